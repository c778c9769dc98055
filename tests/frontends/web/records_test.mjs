// The browser edition's records under the things that lose them: a page reloaded
// while a record waits for its name, an import started then, two tabs of one site,
// imports of any size and shape, a my.dat with foreign line ends, and two builds of
// the site under two paths of one host (each offline, each with its own records),
// in headless Chromium.
//
// Usage: node records_test.mjs SITE_DIR WORK_DIR (WORK_DIR holds record_dump).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { idle, launch, openGame, playToTheEnd, serve, testRunner } from './harness.mjs';

const [site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const dump = path.join(work, 'record_dump');
const scratch = path.join(work, 'records-test');
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });
const { test, finish } = testRunner('records');

// --- helpers -------------------------------------------------------------------------

const started = (page) => page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true,
  { timeout: 20000 });
const fileBytes = (page, p) => page.evaluate((p) => (Module.FS.analyzePath(p).exists ? Array.from(Module.FS.readFile(p)) : null), p);
const storedBytes = (page) => page.evaluate(async () => {
  const out = {};
  for (const [k, v] of await Zabel.store.readAll()) if (k.startsWith('/game/')) out[k] = Array.from(v);
  return out;
});
const history = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
const entryOpen = (page) => page.$eval('#entry_box', (n) => !n.hidden);

// The record in a my.dat's bytes as the desktop's reader reads it.
function readRecord(bytes) {
  const file = path.join(scratch, 'probe-my.dat');
  fs.writeFileSync(file, Buffer.from(bytes));
  const lines = execFileSync(dump, ['read', file]).toString('utf8').split('\n');
  return { name: lines[0], hiscore: Number(lines[17]) };
}
// A my.dat written by the desktop's writer.
function saveFile(name, hiscore) {
  const file = path.join(scratch, 'written-my.dat');
  execFileSync(dump, ['write', file, name, String(hiscore)]);
  return fs.readFileSync(file);
}

// Puts files in a folder of their own and returns their paths.
let folders = 0;
function filesIn(files) {
  const dir = path.join(scratch, `upload-${++folders}`);
  fs.mkdirSync(dir);
  return Object.entries(files).map(([name, bytes]) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  });
}
async function upload(page, paths) {
  await (await page.$('#import-file')).uploadFile(...paths);
  await page.waitForFunction(() => document.getElementById('io-box').open, { timeout: 20000 });
  return page.$eval('#io-text', (n) => n.textContent);
}

// A zip written by hand, so that its directory says what a test wants. Each entry:
// path, data (the bytes as they are, deflated when `deflate`), and optionally `size`,
// the size its directory and local header claim (the real one otherwise).
function craftZip(entries) {
  const locals = [];
  const directory = [];
  let at = 0;
  for (const e of entries) {
    const name = Buffer.from(e.path, 'utf8');
    const packed = e.deflate ? zlib.deflateRawSync(e.data) : e.data;
    const size = e.size ?? e.data.length;
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x800, 6);
    local.writeUInt16LE(e.deflate ? 8 : 0, 8);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(name.length, 26);
    const dir = Buffer.alloc(46);
    dir.writeUInt32LE(0x02014b50, 0);
    dir.writeUInt16LE(20, 4);
    dir.writeUInt16LE(20, 6);
    dir.writeUInt16LE(0x800, 8);
    dir.writeUInt16LE(e.deflate ? 8 : 0, 10);
    dir.writeUInt32LE(packed.length, 20);
    dir.writeUInt32LE(size, 24);
    dir.writeUInt16LE(name.length, 28);
    dir.writeUInt32LE(at, 42);
    locals.push(local, name, packed);
    directory.push(dir, name);
    at += local.length + name.length + packed.length;
  }
  const dir = Buffer.concat(directory);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(at, 16);
  return Buffer.concat([...locals, dir, end]);
}

// The page's heap in use (Chromium's performance.memory), in MB.
const heapMb = (page) => page.evaluate(() => performance.memory.usedJSHeapSize / 2 ** 20);

// --- the tests -----------------------------------------------------------------------

const server = await serve(site);
const fast = `${server.url}?timescale=0.05`;

await test('a record waiting for its name outlives a reload whose last save never commits: stored under the name typed', async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, fast);
    await playToTheEnd(page);
    assert.equal(await entryOpen(page), true, 'the first game is a record');
    await page.click('#entry_l', { clickCount: 3 });
    await page.keyboard.type('リロード');
    // The save the page starts on its way out is held open: the reload ends it unfinished,
    // as the browser does with a transaction started while the page goes.
    await page.evaluate(() => { Zabel.store.holdNextSave = true; });
    await page.reload({ waitUntil: 'load' });
    await started(page);
    const my = await fileBytes(page, '/game/dat/my.dat');
    const kept = readRecord(my);
    assert.equal(kept.name, 'リロード');
    assert.ok(kept.hiscore > 0, 'the record\'s score');
    const runs = await history(page);
    assert.equal(runs.length, 1);
    assert.equal(runs[0].record, true);
    assert.equal(runs[0].name, 'リロード');
    assert.equal(runs[0].score, kept.hiscore);
    // And the store holds it now: the next start needs nothing more.
    await page.waitForFunction(() => localStorage.getItem(Zabel.scopedKey('journal')) === null);
    assert.deepEqual((await storedBytes(page))['/game/dat/my.dat'], my);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    assert.equal(readRecord(await fileBytes(page, '/game/dat/my.dat')).name, 'リロード');
    assert.equal((await history(page)).length, 1, 'the run is in the history once');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

await test('an import while the new-record box is open stores the record first, and its question says so', async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, fast);
    await page.waitForFunction(() => Zabel.ioReady === true);
    await playToTheEnd(page);
    assert.equal(await entryOpen(page), true, 'the first game is a record');
    await page.click('#entry_l', { clickCount: 3 });
    await page.keyboard.type('ヨミコミ');
    const text = await upload(page, filesIn({ 'my.dat': saveFile('別の人', 5) }));
    assert.match(text, /名前を入力中だった新記録は「ヨミコミ」で保存しました。/);
    assert.match(text, /今の記録: ヨミコミ（ハイスコア \d+点）/);
    assert.equal(await entryOpen(page), false, 'the box is gone with its record stored');
    const stored = await storedBytes(page);
    assert.equal(readRecord(stored['/game/dat/my.dat']).name, 'ヨミコミ');
    // やめる: the record stays stored, nothing else happens.
    await page.click('#io-box button[data-value="no"]');
    await page.reload({ waitUntil: 'load' });
    await started(page);
    assert.equal(readRecord(await fileBytes(page, '/game/dat/my.dat')).name, 'ヨミコミ');
    const runs = await history(page);
    assert.deepEqual(runs.map((r) => [r.record, r.name]), [[true, 'ヨミコミ']]);
  } finally {
    await browser.close();
  }
});

await test('imports of any size are refused from the zip\'s directory, before anything is inflated; only the record files are read', async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    await page.waitForFunction(() => Zabel.ioReady === true);
    const before = await storedBytes(page);
    const whole = saveFile('ほんもの', 321);
    const hundredMb = Buffer.alloc(100 * 2 ** 20, '0\r\n');
    const heap0 = await heapMb(page);
    const refused = [
      ['a directory that says my.dat is 4 GB (ZIP64)', { 'huge.zip': craftZip([{ path: 'my.dat', data: whole, size: 0xffffffff }]) },
        /my\.dat は記録のファイルではありません（1 MB を超えています）/],
      ['a 1 GB history.dat said by the directory', { 'big.zip': craftZip([{ path: 'save/history.dat', data: Buffer.from('x'), size: 2 ** 30 }]) },
        /history\.dat は記録のファイルではありません（1 MB を超えています）/],
      ['a 100 MB my.dat, deflated in a zip', { 'deflated.zip': craftZip([{ path: 'my.dat', data: hundredMb, deflate: true }]) },
        /my\.dat は記録のファイルではありません（1 MB を超えています）/],
      ['a 100 MB my.dat on its own', { 'my.dat': hundredMb }, /my\.dat は記録のファイルではありません（1 MB を超えています）/],
      ['a directory that says 300 bytes of a my.dat that inflates to 100 MB',
        { 'liar.zip': craftZip([{ path: 'my.dat', data: hundredMb, deflate: true, size: 300 }]) }, /liar\.zip は zip として読めません。/],
      ['two my.dat in two folders', { 'two.zip': craftZip([{ path: 'a/my.dat', data: whole }, { path: 'b/my.dat', data: whole, deflate: true }]) },
        /my\.dat が2つあります（a\/my\.dat、b\/my\.dat）。どれを読み込むか決められません。/],
      ['no zip at all', { 'broken.zip': Buffer.from('PK\x03\x04 and nothing of a zip after it') }, /broken\.zip は zip として読めません。/],
    ];
    for (const [what, files, want] of refused) {
      const text = await upload(page, filesIn(files));
      assert.match(text, /^読み込みませんでした。/, what);
      assert.match(text, want, what);
      assert.match(text, /今の記録はそのままです。$/, what);
      await page.click('#io-box button');
      assert.deepEqual(await storedBytes(page), before, what);
    }
    // Refused without inflating: the heap never held one of the 100 MB files.
    const heap1 = await heapMb(page);
    assert.ok(heap1 - heap0 < 50, `heap grew by ${(heap1 - heap0).toFixed(1)} MB`);
    // A whole my.dat beside a "1 GB" entry of another name: the other entry is never read.
    const text = await upload(page, filesIn({ 'records.zip': craftZip([
      { path: 'pictures/huge.bmp', data: Buffer.from('not even deflate data'), deflate: false, size: 2 ** 30 },
      { path: 'my.dat', data: whole, deflate: true },
    ]) }));
    assert.match(text, /^my\.dat で、このブラウザの記録を置き換えますか？/);
    assert.match(text, /読み込む記録: ほんもの（ハイスコア 321点）/);
    await page.click('#io-box button[data-value="no"]');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

await test('a my.dat with line feeds or carriage returns alone: the question and the records window show what the game reads', async () => {
  const crlf = saveFile('改行テスト', 4321);
  const rows = [['line feeds alone', '\n'], ['carriage returns alone', '\r']];
  for (const [what, end] of rows) {
    const browser = await launch();
    try {
      const page = await openGame(browser, server.url);
      await page.waitForFunction(() => Zabel.ioReady === true);
      const bytes = Buffer.from(crlf.toString('latin1').replace(/\r\n/g, end), 'latin1');
      const text = await upload(page, filesIn({ 'my.dat': bytes }));
      assert.match(text, /読み込む記録: 改行テスト（ハイスコア 4321点）/, what);
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#io-box button[data-value="yes"]')]);
      await started(page);
      await page.click('#records-open');
      await page.waitForFunction(() => document.getElementById('records-hiscore'));
      assert.equal(await page.$eval('#records-hiscore', (n) => n.textContent), 'ハイスコア 4321点　改行テスト', what);
      await page.click('#re');
      await idle(page);
      assert.match(await page.$eval('#hi_l', (n) => n.textContent), /4321/, what);
    } finally {
      await browser.close();
    }
  }
});

await test('two tabs of one site: one plays, the other says so and plays after the first has saved; no record and no run lost', async () => {
  const browser = await launch();
  try {
    const a = await openGame(browser, fast);
    await playToTheEnd(a);
    assert.equal(await entryOpen(a), true, 'the first game is a record');
    await a.click('#entry_l', { clickCount: 3 });
    await a.keyboard.type('タブA');
    // A second tab of the same site: it says that the game plays elsewhere, and waits.
    const b = await browser.newPage();
    b.errors = [];
    b.on('pageerror', (e) => b.errors.push(String(e)));
    await b.goto(fast, { waitUntil: 'load' });
    await b.waitForSelector('#elsewhere #play-here', { timeout: 20000 });
    assert.equal(await b.$eval('#elsewhere-text', (n) => n.textContent), 'このゲームは別のタブで遊んでいます。');
    assert.equal(await b.evaluate(() => Zabel.store.db !== null || Zabel.firstTitleFrame !== undefined), false, 'the second tab has not started a game');
    assert.deepEqual(await b.evaluate(() => ['export', 'import'].map((id) => document.getElementById(id).disabled)), [true, true],
      'no records to export or replace here');
    // Play here: the first tab stores its open record, steps back and says so itself.
    await b.click('#play-here');
    await started(b);
    await a.bringToFront();
    await a.waitForSelector('#elsewhere #play-here', { timeout: 20000 });
    assert.equal(await a.evaluate(() => Zabel.store.db !== null || Zabel.firstTitleFrame !== undefined), false, 'the first tab runs no game now');
    assert.equal(readRecord(await fileBytes(b, '/game/dat/my.dat')).name, 'タブA');
    assert.deepEqual((await history(b)).map((r) => [r.record, r.name]), [[true, 'タブA']]);
    // A game in the second tab; then the first takes the records back.
    await b.bringToFront();
    await playToTheEnd(b);
    if (await entryOpen(b)) {
      await b.click('#entry_l', { clickCount: 3 });
      await b.keyboard.type('タブB');
      await b.click('#Button2');
      await idle(b);
    }
    const inB = await history(b);
    assert.equal(inB.length, 2);
    const myInB = await fileBytes(b, '/game/dat/my.dat');
    await a.bringToFront();
    await a.click('#play-here');
    await started(a);
    await b.waitForSelector('#elsewhere #play-here', { timeout: 20000 });
    assert.deepEqual(await history(a), inB, 'every run of both tabs');
    assert.deepEqual(await fileBytes(a, '/game/dat/my.dat'), myInB, 'the record as the second tab left it');
    assert.deepEqual(a.errors, []);
    assert.deepEqual(b.errors, []);
  } finally {
    await browser.close();
  }
});

await test('two builds under two paths of one host: each plays offline after the other came, each with its own records', async () => {
  // The host: the zip made for static hosts (tools/web.sh zip) laid out under two
  // paths, the second another build (its service worker's version differs), and a
  // page at the root that embeds the first in an iframe, as game sites do.
  const { unzipSync } = await import(new URL('../../../frontends/web/node_modules/fflate/esm/index.mjs', import.meta.url));
  const files = unzipSync(new Uint8Array(fs.readFileSync(path.join(work, 'zabel2-web.zip'))));
  const host = fs.mkdtempSync(path.join(os.tmpdir(), 'zabel2-host-'));
  for (const dir of ['games/zabel', 'games/zabel-beta']) {
    for (const [name, bytes] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(host, dir, name)), { recursive: true });
      fs.writeFileSync(path.join(host, dir, name), bytes);
    }
  }
  const betaSw = path.join(host, 'games/zabel-beta/sw.js');
  fs.writeFileSync(betaSw, fs.readFileSync(betaSw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'beta'"));
  fs.writeFileSync(path.join(host, 'host.html'), '<!doctype html><title>host</title><iframe src="games/zabel/?timescale=0.05" width="900" height="700"></iframe>');
  const s2 = await serve(host);
  const browser = await launch();
  try {
    // A record imported into the first build.
    const main = await openGame(browser, `${s2.url}games/zabel/`);
    await main.evaluate(() => navigator.serviceWorker.ready);
    await main.waitForFunction(() => Zabel.ioReady === true);
    await upload(main, filesIn({ 'my.dat': saveFile('ほんばん', 900) }));
    await Promise.all([main.waitForNavigation({ waitUntil: 'load' }), main.click('#io-box button[data-value="yes"]')]);
    await started(main);
    await main.close();
    // The second build comes and activates its own cache.
    const beta = await openGame(browser, `${s2.url}games/zabel-beta/`);
    await beta.evaluate(() => navigator.serviceWorker.ready);
    assert.equal(readRecord(await fileBytes(beta, '/game/dat/my.dat')).name, '？？？？', 'the beta has records of its own');
    const keys = await beta.evaluate(() => caches.keys());
    assert.ok(keys.some((k) => k.includes('/games/zabel/')), `the first build's cache is still there: ${keys}`);
    assert.ok(keys.some((k) => k.includes('/games/zabel-beta/')), `and the beta's: ${keys}`);
    await beta.close();
    // Offline: both builds load from their caches, each with its records.
    s2.offline();
    for (const [dir, name] of [['games/zabel/', 'ほんばん'], ['games/zabel-beta/', '？？？？']]) {
      const page = await openGame(browser, `${s2.url}${dir}`);
      await started(page);
      assert.equal(readRecord(await fileBytes(page, '/game/dat/my.dat')).name, name, `${dir} offline`);
      assert.equal(await page.$('#insecure'), null, 'this machine is a secure context');
      await page.close();
    }
    s2.offline(false);
    // Inside an iframe of another page of the host, the first build plays with its records.
    const outer = await browser.newPage();
    await outer.goto(`${s2.url}host.html`, { waitUntil: 'load' });
    const frame = await (await outer.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true, { timeout: 20000 });
    assert.equal(readRecord(await frame.evaluate(() => Array.from(Module.FS.readFile('/game/dat/my.dat')))).name, 'ほんばん');
    await frame.click('#re');
    await frame.waitForFunction(() => !Zabel.isBusy() && Zabel.queueLength() === 0);
    assert.match(await frame.$eval('#hi_l', (n) => n.textContent), /900/);
    await outer.close();
  } finally {
    await browser.close();
  }
  // Records kept by earlier builds under the host's one old name: a build under a
  // path, new in this browser, starts from them (and the old database stays).
  const fresh = await launch();
  try {
    const root = await fresh.newPage();
    await root.goto(`${s2.url}host.html`, { waitUntil: 'domcontentloaded' });
    await root.evaluate((bytes) => new Promise((resolve, reject) => {
      const req = indexedDB.open('zabel2', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('files');
      req.onsuccess = () => {
        const tx = req.result.transaction('files', 'readwrite');
        tx.objectStore('files').put(new Uint8Array(bytes), '/game/dat/my.dat');
        tx.oncomplete = () => { req.result.close(); resolve(); };
        tx.onerror = reject;
      };
      req.onerror = reject;
    }), Array.from(saveFile('むかしの人', 77)));
    await root.close();
    const page = await openGame(fresh, `${s2.url}games/zabel-beta/`);
    await started(page);
    assert.equal(readRecord(await fileBytes(page, '/game/dat/my.dat')).name, 'むかしの人');
  } finally {
    await fresh.close();
    await s2.close();
    fs.rmSync(host, { recursive: true, force: true });
  }
});

await test('over plain HTTP from a host name the page says in one line that offline play and install need HTTPS, and plays', async () => {
  const port = new URL(server.url).port;
  const browser = await launch(undefined, ['--host-resolver-rules=MAP zabel.example 127.0.0.1']);
  try {
    const page = await openGame(browser, `http://zabel.example:${port}/?timescale=0.05`);
    assert.equal(await page.evaluate(() => isSecureContext), false);
    assert.equal(await page.$eval('#insecure', (n) => n.textContent), 'オフラインで遊ぶことと、アプリとしてのインストールには HTTPS が必要です');
    await page.click('#re');
    await idle(page);
    await page.click('#bouken_b');
    await idle(page, true);
    assert.ok((await page.evaluate(() => Zabel.clicksHandled)) >= 1, 'the game plays');
  } finally {
    await browser.close();
  }
});

finish();
