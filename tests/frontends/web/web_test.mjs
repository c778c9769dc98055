// The browser edition in headless Chromium: whole games through the page's buttons,
// the records in the browser and between the browser and the desktop's record
// reader, and what the browser adds to the rules (reveal pacing, queued clicks, the
// question box over the running refresh, the sound queue, import, a tab closed
// during a save, offline play).
//
// Usage: node web_test.mjs SITE_DIR WORK_DIR (WORK_DIR holds record_dump, the
// desktop's record reader, and receives the downloads and screenshots).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { launch, openGame, playToTheEnd, serve, sleep, testRunner } from './harness.mjs';

const [site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const dump = path.join(work, 'record_dump');
const { test, finish } = testRunner('browser');

// --- helpers over the page ---------------------------------------------------------

// Waits until the form rests: no action runs and no click waits (or, with `orBox`,
// until a box asks something).
async function idle(page, orBox = false) {
  try {
    await page.waitForFunction((orBox) => (!Zabel.isBusy() && Zabel.queueLength() === 0) ||
      (orBox && document.getElementById('box').open), { timeout: 60000 }, orBox);
  } catch (e) {
    const state = await page.evaluate(() => ({ busy: Zabel.isBusy(), queue: Zabel.queueLength(),
      box: document.getElementById('box').open, text: document.getElementById('box-text').textContent,
      log: Zabel.log.slice(-3) })).catch(() => 'no answer');
    throw new Error(`the form did not come to rest: ${JSON.stringify(state)}`);
  }
}
const fileText = (page, p) => page.evaluate((p) => {
  const FS = Module.FS;
  return FS.analyzePath(p).exists ? Zabel.cp932Decode(FS.readFile(p)) : null;
}, p);
const fileBytes = (page, p) => page.evaluate((p) => {
  const FS = Module.FS;
  return FS.analyzePath(p).exists ? Array.from(FS.readFile(p)) : null;
}, p);
const storedBytes = (page) => page.evaluate(async () => {
  const all = await Zabel.store.readAll();
  const out = {};
  for (const [k, v] of all) out[k] = Array.from(v);
  return out;
});
const labelText = (page, id) => page.$eval(`#${id}`, (n) => Array.from(n.querySelectorAll('.lines > div')).map((d) => d.textContent).join('\n'));
const enabled = (page, id) => page.$eval(`#${id}`, (n) => !n.disabled && !n.hidden);
const boxOpen = (page) => page.$eval('#box', (d) => d.open);

async function answerAnyBox(page) {
  if (!(await boxOpen(page))) return false;
  const kind = await page.$eval('#box', (d) => d.dataset.kind);
  await page.click(kind === '0' ? '#box-yes' : '#box-ok');
  return true;
}

// Waits until the form is at rest, answering the boxes a turn may open on its way
// (the mysterious shop asks a question in the middle of its turn).
async function settle(page) {
  do await idle(page, true); while (await answerAnyBox(page));
  await idle(page);
}

function readRecord(file) {
  const lines = execFileSync(dump, ['read', file]).toString('utf8').split('\n');
  return { name: lines[0], numbers: lines.slice(1, 19).map(Number) };
}

// A number as the score texts show it, grouped by 万 and 億.
function grouped(n) {
  const oku = Math.floor(n / 1e8), man = Math.floor((n % 1e8) / 1e4), rest = n % 1e4;
  if (oku) return `${oku}億${String(man).padStart(4, '0')}万${String(rest).padStart(4, '0')}`;
  if (man) return `${man}万${String(rest).padStart(4, '0')}`;
  return String(rest);
}

// The record in a my.dat as the page holds it: name and the 18 numbers.
function parseSave(text) {
  const lines = text.split('\r\n');
  return { name: lines[0], numbers: lines.slice(1, 19).map(Number) };
}

async function downloadsTo(page, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
}

// The entries of a zip, by the zip library the page uses.
async function unzipped(file) {
  const { unzipSync } = await import(new URL('../../../frontends/web/node_modules/fflate/esm/index.mjs', import.meta.url));
  const out = {};
  for (const [n, bytes] of Object.entries(unzipSync(new Uint8Array(fs.readFileSync(file))))) out[n] = bytes;
  return out;
}

async function waitForFiles(dir, names, ms = 10000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (names.every((n) => fs.existsSync(path.join(dir, n)))) return;
    await sleep(100);
  }
  throw new Error(`downloads missing in ${dir}: ${names.filter((n) => !fs.existsSync(path.join(dir, n)))}`);
}

// --- the tests ---------------------------------------------------------------------

const server = await serve(site);
const fast = `${server.url}?timescale=0.05`;
let browser = await launch();

await test('the page opens on the title with every control and no script error', async () => {
  const page = await openGame(browser, server.url);
  for (const id of ['moji_l', 'state_l', 'cg', 'stage_l', 'score_l', 'hi_l', 'score_ll', 'time_l', 'hp_l', 'mp_l',
    'bouken_b', 're', 'magic_b', 'entry_box', 'tokkun_b', 'shop_b', 'BitBtn1', 'Label10', 'Label12', 'entry_l',
    'Label1', 'Button3', 'Button2', 'Label13']) {
    assert.ok(await page.$(`#${id}`), `control ${id}`);
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 're', 're has the focus');
  assert.equal(await enabled(page, 'bouken_b'), false);
  assert.match(await labelText(page, 'score_l'), /It's too Far/);
  // The intro's ideographic spaces push the title to the last lines of the label.
  const intro = (await labelText(page, 'moji_l')).split('\n');
  assert.ok(intro.length >= 5 && intro.length <= 7, `intro lines ${intro.length}`);
  assert.match(intro[intro.length - 1], /ザベルザベルミルト２/);
  // The tab order of the form: bouken_b, re, magic_b, the box, tokkun_b, shop_b, BitBtn1;
  // from the title only re and the hidden reset below the window are reachable.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'BitBtn1');
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('the hidden reset in a game: Tab from the window\'s last button reaches it, Shift+Tab from 冒険 leaves the window', async () => {
  const page = await openGame(browser, fast);
  await page.click('#re');
  await idle(page);
  // The window's buttons after 冒険 that a Tab stops at, then the reset.
  const want = await page.evaluate(() => ['re', 'magic_b', 'tokkun_b', 'shop_b']
    .filter((id) => { const n = document.getElementById(id); return !n.hidden && !n.disabled; }).concat('BitBtn1'));
  await page.focus('#bouken_b');
  const steps = [];
  for (let k = 0; k < want.length; k++) {
    await page.keyboard.press('Tab');
    steps.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(steps, want);
  await page.focus('#bouken_b');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'import', 'Shift+Tab from 冒険 goes to the bar\'s last button');
  await page.close();
});

await test('the title: every tick draws its frame, the screen shows at most one a refresh', async () => {
  const page = await openGame(browser, server.url);
  const seen = await page.evaluate(() => new Promise((resolve) => {
    const drawn0 = Zabel.titleFramesDrawn, shown0 = Zabel.titleFramesShown;
    let refreshes = 0;
    // Counts the screen's refreshes until 60 more title frames were drawn.
    const count = () => {
      refreshes++;
      if (Zabel.titleFramesDrawn - drawn0 < 60) requestAnimationFrame(count);
      else resolve({ drawn: Zabel.titleFramesDrawn - drawn0, shown: Zabel.titleFramesShown - shown0, refreshes });
    };
    requestAnimationFrame(count);
  }));
  assert.ok(seen.shown >= 1 && seen.shown <= seen.refreshes, JSON.stringify(seen));
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('the title: the page wakes once a refresh and runs every 5 ms tick due by then', async () => {
  const page = await openGame(browser, server.url);
  const seen = await page.evaluate(() => new Promise((resolve) => {
    const turns0 = Zabel.turns, ticks0 = Zabel.ticks[3];
    let refreshes = 0;
    const count = () => {
      if (++refreshes < 60) requestAnimationFrame(count);
      else resolve({ turns: Zabel.turns - turns0, ticks: Zabel.ticks[3] - ticks0, refreshes });
    };
    requestAnimationFrame(count);
  }));
  // A wake-up per tick would make as many turns as ticks, three or four a refresh.
  assert.ok(seen.turns <= seen.refreshes + 1, `more turns than refreshes: ${JSON.stringify(seen)}`);
  assert.ok(seen.ticks > seen.turns, `one tick a turn: ${JSON.stringify(seen)}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('one animation-frame callback a frame does the page\'s work, from the load through the title and the restart', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Counts the page's callbacks by the frame they ran in (not the test driver's own:
  // its waits poll in animation frames).
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.testRaf = raf;
    window.callbacksByFrame = new Map();
    window.requestAnimationFrame = (f) => {
      if (/pptr:/.test(new Error().stack)) return raf(f);
      return raf((t) => { callbacksByFrame.set(t, (callbacksByFrame.get(t) || 0) + 1); f(t); });
    };
  });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  const frames = (n) => page.evaluate((n) => new Promise((resolve) => {
    let k = 0;
    const count = () => { if (++k < n) testRaf(count); else resolve(); };
    testRaf(count);
  }), n);
  await frames(60);
  await page.click('#re');
  await idle(page);
  await frames(10);
  const seen = await page.evaluate(() => ({ frames: callbacksByFrame.size, most: Math.max(...callbacksByFrame.values()),
    crowded: [...callbacksByFrame.values()].filter((n) => n > 1).length, turns: Zabel.turns }));
  assert.ok(seen.frames >= 30, `the title ran in the frames: ${JSON.stringify(seen)}`);
  assert.equal(seen.most, 1, `frames with more than one callback: ${JSON.stringify(seen)}`);
  assert.deepEqual(errors, []);
  await page.close();
});

await test('the image\'s canvas is not drawn again to show what it shows; what it shows is the same', async () => {
  const page = await browser.newPage();
  // Counts what is drawn on the image's canvas.
  await page.evaluateOnNewDocument(() => {
    window.cgDraws = 0;
    const proto = CanvasRenderingContext2D.prototype;
    for (const m of ['drawImage', 'clearRect', 'fillRect', 'putImageData']) {
      const f = proto[m];
      proto[m] = function (...a) { if (this.canvas.id === 'cg') cgDraws++; return f.apply(this, a); };
    }
  });
  await page.goto(fast, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  await page.click('#re');
  await idle(page);
  const r = await page.evaluate(() => {
    const pixels = () => Array.from(document.getElementById('cg').getContext('2d').getImageData(0, 0, 273, 200).data).join();
    const step = (what) => { const d0 = cgDraws, p0 = pixels(); what(); return { draws: cgDraws - d0, same: pixels() === p0 }; };
    const a = '/game/cg/boss.bmp', b = '/game/cg/hi.bmp';
    const size = [Zabel.pictures.get(a).width, Zabel.pictures.get(a).height];
    return {
      size,
      first: step(() => Zabel.loadPicture(0, a)),
      again: step(() => Zabel.loadPicture(0, a)),
      stretchOff: step(() => Zabel.setStretch(false)),
      stretchOn: step(() => Zabel.setStretch(true)),
      other: step(() => Zabel.loadPicture(0, b)),
      back: step(() => Zabel.loadPicture(0, a)),
    };
  });
  assert.deepEqual(r.size, [273, 200]);
  // A new picture is drawn; the same picture, or its stretch at the canvas's own size, is not.
  assert.ok(r.other.draws > 0 && !r.other.same && r.back.draws > 0, JSON.stringify(r));
  for (const k of ['again', 'stretchOff', 'stretchOn']) assert.deepEqual(r[k], { draws: 0, same: true }, `${k}: ${JSON.stringify(r)}`);
  await page.close();
});

let finalRecord = null;
await test('a whole game: new record, name typed, OK, reload: the high score and the name come back', async () => {
  const page = await openGame(browser, fast);
  const turns = await playToTheEnd(page);
  // The game is seeded from the clock: it may end in the final battle or, early, by a
  // death without revival; either way it is over and its score is a new record.
  assert.ok(turns >= 1, `turns ${turns}`);
  assert.equal(await enabled(page, 'bouken_b'), false, 'the game is over');
  assert.equal(await page.$eval('#entry_box', (n) => !n.hidden), true, 'the new-record box is open (high score 0)');
  assert.equal(await enabled(page, 're'), false, 're is disabled under the new-record box');
  await page.screenshot({ path: path.join(work, 'screenshot-web-record.png'),
    clip: await page.$eval('#stage', (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; }) });
  // The name field has the focus with its default text selected, and a click into it
  // selects the whole text again: typing replaces it.
  const selection = () => page.evaluate(() => {
    const n = document.activeElement;
    return [n.id, n.value.slice(n.selectionStart, n.selectionEnd)];
  });
  assert.deepEqual(await selection(), ['entry_l', '？？？？']);
  await page.click('#entry_l');
  assert.deepEqual(await selection(), ['entry_l', '？？？？'], 'a click placed the caret in the default name');
  await page.keyboard.type('テスト勇者ABC');  // ten bytes: the C does not fit
  assert.equal(await page.$eval('#entry_l', (n) => n.value), 'テスト勇者');
  const savesBefore = await page.evaluate(() => Zabel.store.saves);
  // Enter anywhere in the box presses OK !!!, also with the focus on ＴＩＰＳ; after
  // OK the focus is on ＲｅＳＴＡＲＴ.
  await page.focus('#Button3');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await boxOpen(page), false, 'Enter pressed ＴＩＰＳ');
  assert.equal(await page.$eval('#entry_box', (n) => n.hidden), true, 'Enter did not press OK !!!');
  assert.equal(await page.evaluate(() => document.activeElement.id), 're');
  await page.waitForFunction((n) => Zabel.store.saves > n, {}, savesBefore);
  const saved = parseSave(await fileText(page, '/game/dat/my.dat'));
  assert.equal(saved.name, 'テスト勇者');
  assert.ok(saved.numbers[16] > 0, 'high score');
  const result = await fileText(page, '/game/結果.txt');
  assert.match(result, /テスト勇者/);
  const stored = await storedBytes(page);
  assert.deepEqual(stored['/game/dat/my.dat'], await fileBytes(page, '/game/dat/my.dat'), 'IndexedDB holds the bytes');

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Zabel.firstTitleFrame !== undefined);
  assert.deepEqual(parseSave(await fileText(page, '/game/dat/my.dat')), saved);
  await page.click('#re');
  await idle(page);
  const hi = await labelText(page, 'hi_l');
  assert.ok(hi.includes('テスト勇者') && hi.includes(grouped(saved.numbers[16])), `hi_l: ${hi}`);
  // The run is in the history of runs, with its record's name, after the reload too.
  const runs = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
  assert.equal(runs.length, 1);
  assert.equal(runs[0].record, true);
  assert.equal(runs[0].name, 'テスト勇者');
  assert.equal(runs[0].score, saved.numbers[16]);
  await page.click('#records-open');
  assert.match(await page.$eval('#records-history', (n) => n.textContent), /★テスト勇者/);
  await page.click('#records .close');
  finalRecord = saved;
  assert.deepEqual(page.errors, []);
  await page.close();
});

// As the desktop's close: a tab closed while the new-record box is open stores the
// record under the name in the box, as OK !!! would. In a profile of its own, so the
// game's score is a new record (high score 0) and the other tests keep theirs.
await test('a tab closed with the new-record box open stores the record under the typed name', async () => {
  const context = await browser.createBrowserContext();
  try {
    let page = await openGame(context, fast);
    await playToTheEnd(page);
    assert.equal(await page.$eval('#entry_box', (n) => !n.hidden), true, 'the new-record box is open (high score 0)');
    assert.equal(await fileText(page, '/game/dat/my.dat') === null ||
      parseSave(await fileText(page, '/game/dat/my.dat')).numbers[16] === 0, true, 'no record before the close');
    await page.click('#entry_l');
    await page.keyboard.type('閉じた勇者');
    const closed = new Promise((r) => page.once('close', r));
    await page.close({ runBeforeUnload: true });
    await closed;
    page = await openGame(context, server.url);
    const saved = parseSave(await fileText(page, '/game/dat/my.dat'));
    assert.equal(saved.name, '閉じた勇者');
    assert.ok(saved.numbers[16] > 0, 'the high score');
    const runs = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
    assert.equal(runs.length, 1);
    assert.deepEqual([runs[0].record, runs[0].name, runs[0].score], [true, '閉じた勇者', saved.numbers[16]]);
    await page.click('#re');
    await idle(page);
    const hi = await labelText(page, 'hi_l');
    assert.ok(hi.includes('閉じた勇者') && hi.includes(grouped(saved.numbers[16])), `hi_l: ${hi}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    await context.close();
  }
});

// A real paste into the name field: the text on the clipboard, then the editor's own
// paste command, as Ctrl+V gives it.
async function pasteInto(page, selector, text) {
  await page.focus(selector);
  await page.$eval(selector, (n) => n.select());
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['Paste'] });
  await page.keyboard.up('Control');
}

// The name is one line of my.dat, history.dat and 結果.txt: a line break, NUL or any
// other control character, and what would store nothing (a zero-width joiner), never
// gets into the field, pasted or typed; the rest stays in order, as on the desktop.
await test('the name field takes no line break or control character, pasted or typed', async () => {
  const context = await browser.createBrowserContext();
  try {
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await openGame(context, fast);
    await page.$eval('#entry_box', (n) => { n.hidden = false; });  // the field alone, no game needed
    const cases = [
      ['ab\ncd', 'abcd'],
      ['ab\rcd', 'abcd'],
      ['a\0b\x01\x1a\r\nc\td', 'abcd'],
      ['x\x7f\x1by', 'xy'],
      ['ザ\u0085ベ\u2028ル\u2029', 'ザベル'],
      ['\u200bz\u200d', 'z'],
      ['あいう\nえおか', 'あいうえお'],
    ];
    const value = () => page.$eval('#entry_l', (n) => n.value);
    for (const [put, after] of cases) {
      await pasteInto(page, '#entry_l', put);
      assert.equal(await value(), after, `pasted ${JSON.stringify(put)}`);
      // Typed (an input method's commit gives the whole text at once).
      await page.$eval('#entry_l', (n) => n.select());
      await page.keyboard.sendCharacter(put);
      assert.equal(await value(), after, `typed ${JSON.stringify(put)}`);
      assert.equal(await page.evaluate(() => Zabel.cp932Bytes(document.getElementById('entry_l').value)),
        await page.evaluate((t) => Zabel.cp932Bytes(t), after));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    await context.close();
  }
});

// A name the field lets go of entirely is no name: a tab closed with such a box stores
// the record under the box's start name, as for an emptied box. Every kind of character
// the field drops, each in a profile of its own (high score 0), side by side.
await test('a tab closed with a name the field dropped wholly stores the default name', async () => {
  const rows = [
    ['zero-width space and joiner', '\u200b\u200d'],
    ['emoji', '😀👍🏽👨\u200d👩\u200d👧'],
    ['byte-order mark, soft hyphen and variation selector', '\ufeff\u00ad\ufe0f'],
    ['control characters', '\t\x01\x1a\u0085\u2028'],
  ];
  await Promise.all(rows.map(async ([kind, typed]) => {
    const context = await browser.createBrowserContext();
    try {
      let page = await openGame(context, fast);
      await playToTheEnd(page);
      assert.equal(await page.$eval('#entry_box', (n) => !n.hidden), true, `${kind}: the new-record box is open`);
      await page.$eval('#entry_l', (n) => n.select());
      await page.keyboard.sendCharacter(typed);
      assert.equal(await page.$eval('#entry_l', (n) => n.value), '', `${kind}: the field let go of every character`);
      const closed = new Promise((r) => page.once('close', r));
      await page.close({ runBeforeUnload: true });
      await closed;
      page = await openGame(context, server.url);
      const saved = parseSave(await fileText(page, '/game/dat/my.dat'));
      assert.equal(saved.name, '？？？？', kind);
      assert.ok(saved.numbers[16] > 0, `${kind}: the high score`);
      const runs = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
      assert.equal(runs.length, 1, kind);
      assert.deepEqual([runs[0].record, runs[0].name, runs[0].score], [true, '？？？？', saved.numbers[16]], kind);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      await context.close();
    }
  }));
});

await test('export is one zip of my.dat, ex.dat, 結果.txt and the history; the desktop reader loads the same record', async () => {
  assert.ok(finalRecord, 'needs the whole game before');
  const page = await openGame(browser, server.url);
  const dir = path.join(work, 'downloads');
  await downloadsTo(page, dir);
  await page.click('#export');
  const name = await page.evaluate(() => Zabel.lastExport);
  assert.match(name, /^zabel2-records-\d{8}-\d{4}\.zip$/);
  await waitForFiles(dir, [name]);
  const files = await unzipped(path.join(dir, name));
  assert.deepEqual(Object.keys(files).sort(), ['ex.dat', 'history.dat', 'my.dat', '結果.txt'].sort());
  for (const [n, p] of [['my.dat', '/game/dat/my.dat'], ['ex.dat', '/game/dat/ex.dat'], ['結果.txt', '/game/結果.txt'], ['history.dat', '/game/dat/history.dat']]) {
    assert.deepEqual(Array.from(files[n]), await fileBytes(page, p), n);
  }
  const out = path.join(work, 'unzipped');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out);
  for (const [n, bytes] of Object.entries(files)) fs.writeFileSync(path.join(out, n), bytes);
  assert.deepEqual(readRecord(path.join(out, 'my.dat')), finalRecord);
  const ex = (await fileText(page, '/game/dat/ex.dat')).split('\r\n').slice(0, 9).map(Number);
  assert.deepEqual(execFileSync(dump, ['readex', path.join(out, 'ex.dat')]).toString().trim().split('\n').map(Number), ex);
  assert.equal(execFileSync(dump, ['runs', path.join(out, 'history.dat')]).toString().trim(), '1');
  // Info-ZIP's unzip lists and extracts every entry under its own name (結果.txt is no
  // DOS-code-page mojibake) as a file its owner can read, with the page's bytes.
  const env = { ...process.env, LC_ALL: 'C.UTF-8' };
  const listed = execFileSync('unzip', ['-Z1', path.join(dir, name)], { env }).toString('utf8').trim().split('\n');
  assert.deepEqual(listed.sort(), Object.keys(files).sort(), 'unzip -Z1');
  assert.match(execFileSync('unzip', ['-l', path.join(dir, name)], { env }).toString('utf8'), /\s結果\.txt\n/, 'unzip -l');
  const extracted = path.join(work, 'unzip-x');
  fs.rmSync(extracted, { recursive: true, force: true });
  execFileSync('unzip', ['-q', '-d', extracted, path.join(dir, name)], { env });
  assert.deepEqual(fs.readdirSync(extracted).sort(), Object.keys(files).sort(), 'unzip extracts under the names');
  for (const [n, bytes] of Object.entries(files)) {
    assert.ok((fs.statSync(path.join(extracted, n)).mode & 0o600) === 0o600, `${n}: readable and writable by its owner`);
    assert.deepEqual(fs.readFileSync(path.join(extracted, n)), Buffer.from(bytes), `${n}: unzip's bytes`);
  }
  // The zip imports back as it is: the check passes it, the page asks first.
  const before = await storedBytes(page);
  await (await page.$('#import-file')).uploadFile(path.join(dir, name));
  await page.waitForFunction(() => document.getElementById('io-box').open);
  assert.match(await page.$eval('#io-text', (n) => n.textContent), /my\.dat.*置き換えますか/);
  await page.click('#io-box button[data-value="no"]');
  assert.deepEqual(await storedBytes(page), before, 'No keeps the records');
  await page.close();
});

// The reveal's pacing is held against the waits the form asks of the page (20 ms after
// each step, 400 ms after the whole text), never against the time that passed: the
// time it takes in real time is a figure of the browser benchmark.
await test('the reveal: two bytes a step, a 20 ms wait a step and 400 ms after the whole text', async () => {
  const page = await openGame(browser, fast);
  await page.click('#re');
  await idle(page);
  const runs = [];
  for (let k = 0; k < 3; k++) {
    if (!(await enabled(page, 'bouken_b'))) break;
    const before = await page.evaluate(() => { Zabel.trace = []; return { count: Zabel.waitsAsked.count, ms: Zabel.waitsAsked.ms, log: Zabel.log.length }; });
    await page.click('#bouken_b');
    await settle(page);
    runs.push(await page.evaluate((before) => {
      const t = Zabel.trace;
      Zabel.trace = null;
      return { trace: t, texts: Zabel.log.slice(before.log), count: Zabel.waitsAsked.count - before.count, ms: Zabel.waitsAsked.ms - before.ms };
    }, before));
  }
  assert.ok(runs.length >= 1, 'a turn was played');
  // The live region holds the last message, whole, once its reveal is over.
  const lastShown = runs[runs.length - 1].trace.filter((e) => e.shown !== undefined).pop().shown;
  assert.equal(await page.$eval('#live', (n) => n.textContent), lastShown);
  assert.equal(await page.$eval('#live', (n) => n.getAttribute('aria-live')), 'polite');
  for (const run of runs) {
    const { trace } = run;
    const shown = trace.find((e) => e.shown !== undefined);
    assert.ok(shown, 'the message is announced once it is fully shown');
    const first = trace.findIndex((e) => e.text === '');
    const steps = trace.slice(first, trace.indexOf(shown)).filter((e) => e.text !== undefined);
    const bytes = await page.evaluate((s) => Zabel.cp932Bytes(s), shown.shown.replace(/\n/g, '\r'));
    const expected = Math.floor((bytes + 1) / 2) + 1;
    // Steps whose text is the same as the one before do not reach the page.
    assert.ok(steps.length <= expected && steps.length >= expected - 1, `steps ${steps.length} of ${expected}`);
    assert.equal(steps[steps.length - 1].text.replace(/\n/g, ''), shown.shown.replace(/\n/g, ''));
    // Every message of the turn (a level-up or a death reveals one of its own): a wait
    // of 20 ms after each of its steps, then one of 400 ms.
    assert.ok(run.texts.length >= 1 && run.texts[0] === shown.shown, `the turn's messages ${JSON.stringify(run.texts)}`);
    let allSteps = 0;
    for (const t of run.texts) allSteps += await page.evaluate((s) => Math.floor((Zabel.cp932Bytes(s) + 1) / 2) + 1, t.replace(/\n/g, '\r'));
    assert.equal(run.count, allSteps + run.texts.length, 'one wait a step and one after each text');
    assert.equal(run.ms, 20 * allSteps + 400 * run.texts.length, 'the waits asked: 20 ms a step, 400 ms after');
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('the reveal never draws or announces a character cut in half', async () => {
  const page = await openGame(browser, fast);
  await page.click('#re');
  await idle(page);
  await page.evaluate(() => { Zabel.trace = []; });
  await page.evaluate(() => {
    // What the message label holds for a screen reader, at every change.
    window.mojiSamples = [];
    new MutationObserver(() => window.mojiSamples.push(document.getElementById('moji_l').textContent))
      .observe(document.getElementById('moji_l'), { childList: true, subtree: true, characterData: true });
  });
  for (let k = 0; k < 8 && (await enabled(page, 'bouken_b')); k++) {
    await page.click('#bouken_b');
    await settle(page);
  }
  const trace = await page.evaluate(() => { const t = Zabel.trace; Zabel.trace = null; return t; });
  const samples = await page.evaluate(() => window.mojiSamples);
  const cut = [];
  for (const e of trace) if (e.text !== undefined && e.text.includes('\uFFFD')) cut.push(e.text);
  for (const t of samples) if (t.includes('\uFFFD')) cut.push(t);
  assert.ok(trace.filter((e) => e.text !== undefined).length > 50, `only ${trace.length} paints`);
  assert.deepEqual(cut, [], 'a cut character was drawn');
  await page.close();
});

// The message speed in the extras: the form's reveal asks for waits of 20 / speed ms
// after each step (none at 一瞬) and keeps its steps and its 400 ms pause. Held
// against the waits the form asks of the page, never against the time that passed.
await test('message speed: ×4 asks a quarter of the steps\' waits, 一瞬 none; the choice is kept', async () => {
  const page = await openGame(browser, fast);
  assert.equal(await page.$eval('#speed', (n) => n.value), '1', '×1 by default');
  assert.deepEqual(await page.$$eval('#speed option', (o) => o.map((n) => n.textContent)), ['×1', '×2', '×4', '一瞬']);
  await page.click('#re');
  await idle(page);
  // The turns played at the chosen speed: the reveals' steps (from the texts' bytes),
  // and the waits asked meanwhile.
  const playAt = async (speed) => {
    if (speed !== null) await page.select('#speed', speed);
    const before = await page.evaluate(() => ({ count: Zabel.waitsAsked.count, ms: Zabel.waitsAsked.ms, log: Zabel.log.length }));
    for (let turn = 0; turn < 4; turn++) {
      // A hero who died early: the new record is taken as it is, and a new game starts.
      if (await page.$eval('#entry_box', (n) => !n.hidden)) { await page.click('#Button2'); await settle(page); }
      if (!(await enabled(page, 'bouken_b'))) { await page.click('#re'); await settle(page); }
      await page.click('#bouken_b');
      await settle(page);
    }
    return page.evaluate((before) => {
      const texts = Zabel.log.slice(before.log);
      let steps = 0;
      for (const t of texts) steps += Math.floor((Zabel.cp932Bytes(t.replace(/\n/g, '\r')) + 1) / 2) + 1;
      return { reveals: texts.length, steps, count: Zabel.waitsAsked.count - before.count, ms: Zabel.waitsAsked.ms - before.ms };
    }, before);
  };
  const stepWaits = (r) => r.ms - 400 * r.reveals;
  const x1 = await playAt(null);
  assert.ok(x1.reveals >= 1, 'a turn was played');
  assert.equal(x1.count, x1.steps + x1.reveals, '×1: one wait a step and the pause');
  assert.equal(stepWaits(x1), 20 * x1.steps, '×1: today\'s 20 ms a step');
  const x4 = await playAt('4');
  assert.ok(x4.reveals >= 1, 'a turn was played at ×4');
  assert.equal(x4.count, x4.steps + x4.reveals, '×4: the same steps and the pause');
  assert.equal(4 * stepWaits(x4), 20 * x4.steps, '×4: a quarter of the steps\' waits');
  const once = await playAt('0');
  assert.ok(once.reveals >= 1, 'a turn was played at 一瞬');
  assert.equal(once.count, once.reveals, '一瞬: no wait between the steps, the pause only');
  assert.equal(once.ms, 400 * once.reveals);
  // Kept in the browser: after a reload the page offers ×4 and the form reveals at ×4.
  await page.select('#speed', '4');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  assert.equal(await page.$eval('#speed', (n) => n.value), '4');
  await page.click('#re');
  await idle(page);
  const again = await playAt(null);
  assert.ok(again.reveals >= 1);
  assert.equal(4 * stepWaits(again), 20 * again.steps, 'the kept ×4 paces the reveals');
  assert.deepEqual(page.errors, []);
  // The tests after this one share the profile: they reveal at ×1 again.
  await page.evaluate(() => Zabel.settings.choose('display/messageSpeed', 1));
  await page.close();
});

await test('clicks made during a reveal are handled after it, in order', async () => {
  const page = await openGame(browser, server.url);
  await page.click('#re');
  await idle(page);
  const turnsBefore = await page.evaluate(() => Zabel.clicksHandled);
  await page.evaluate(() => { Zabel.trace = []; });
  await page.click('#bouken_b');
  await page.waitForFunction(() => Zabel.trace.some((e) => e.text === ''));  // inside the first reveal
  assert.equal(await page.evaluate(() => Zabel.isBusy()), true);
  await page.click('#bouken_b');
  await page.click('#bouken_b');
  // A turn may meet the mysterious shop, whose question holds the turn (and the
  // clicks behind it) until it is answered.
  await settle(page);
  const trace = await page.evaluate(() => { const t = Zabel.trace; Zabel.trace = null; return t; });
  // Three whole reveals, one after the other: each announced before the next starts.
  const marks = trace.map((e) => (e.shown !== undefined ? 'S' : e.text === '' ? 'E' : '')).join('');
  // (a level-up or a death in between reveals a message of its own, just as whole)
  assert.match(marks, /^(ES)+$/, marks);
  assert.ok(marks.length / 2 >= 3, `reveals ${marks.length / 2}`);
  // Each click played one turn of its own, after the one before (the days a turn
  // takes vary: events charge more, the time castle gives days back).
  assert.equal(await page.evaluate(() => Zabel.clicksHandled) - turnsBefore, 3, 'three clicks, three turns');
  await page.close();
});

await test('while the refresh runs the score is painted at most ten times a second, the gauge at its value', async () => {
  const page = await openGame(browser, server.url);
  await page.click('#re');
  await idle(page);
  const paints = await page.evaluate(() => new Promise((resolve) => {
    const node = document.querySelector('#score_l .lines');
    const seen = [];
    const watch = new MutationObserver(() => seen.push({ t: performance.now(), text: node.textContent }));
    watch.observe(node, { subtree: true, childList: true, characterData: true });
    setTimeout(() => { watch.disconnect(); resolve(seen); }, 2000);
  }));
  // The score has a random term: it changes on nearly every tick, 100 times a second.
  assert.ok(paints.length >= 10 && paints.length <= 21, `score paints in 2 s: ${paints.length}`);
  for (let k = 1; k < paints.length; k++) {
    assert.ok(paints[k].t - paints[k - 1].t >= 90, `paints ${(paints[k].t - paints[k - 1].t).toFixed(1)} ms apart`);
  }
  for (const p of paints) assert.match(p.text, /^POINT:.+点$/);
  const gauge = await page.$eval('#score_ll', (n) => ({ now: +n.getAttribute('aria-valuenow'),
    max: +n.getAttribute('aria-valuemax'), bar: parseFloat(n.firstElementChild.style.width) }));
  assert.equal(gauge.bar, Math.floor((273 * gauge.now) / gauge.max), JSON.stringify(gauge));
  await page.close();
});

// The pace is the session's, as the generator wrote it into the form script, and the
// page has no number of its own: a page handed another pace paints at that one.
await test('the score is painted at the pace of the generated form script', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    let form;
    Object.defineProperty(window, 'ZabelForm', {
      configurable: true,
      get: () => form,
      set: (f) => { form = f; window.generatedPace = f.scorePaintMs; f.scorePaintMs = 400; },
    });
  });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && window.Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  const generated = await page.evaluate(() => window.generatedPace);
  assert.ok(Number.isInteger(generated) && generated > 0, `the form script's pace: ${generated}`);
  await page.click('#re');
  await idle(page);
  const paints = await page.evaluate(() => new Promise((resolve) => {
    const node = document.querySelector('#score_l .lines');
    const seen = [];
    const watch = new MutationObserver(() => {
      seen.push(performance.now());
      if (seen.length === 5) { watch.disconnect(); resolve(seen); }
    });
    watch.observe(node, { subtree: true, childList: true, characterData: true });
  }));
  for (let k = 1; k < paints.length; k++) {
    assert.ok(paints[k] - paints[k - 1] >= 390, `paints ${(paints[k] - paints[k - 1]).toFixed(1)} ms apart`);
  }
  await page.close();
});

await test('the question box: the refresh keeps ticking under it; No keeps the game, Yes restarts', async () => {
  const page = await openGame(browser, fast);
  await page.click('#re');
  await idle(page);
  await page.click('#bouken_b');
  await settle(page);
  if (!(await enabled(page, 'bouken_b'))) return;  // died on the first turn: nothing to ask over
  const daysText = await labelText(page, 'time_l');
  await page.click('#re');
  await page.waitForFunction(() => document.getElementById('box').open);
  assert.equal(await page.$eval('#box-caption', (n) => n.textContent), '確認');
  assert.equal(await page.$eval('#box-text', (n) => n.textContent), 'もう一度スタートしなおしますか？\n（今までのデータは消えます）');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'box-yes', 'Yes is the default');
  const t0 = await page.evaluate(() => Zabel.ticks[2]);
  await sleep(500);
  const ticked = (await page.evaluate(() => Zabel.ticks[2])) - t0;
  assert.ok(ticked >= 30, `refresh ticks while the box is open: ${ticked}`);
  // The game's buttons cannot be reached while the box is open.
  await page.click('#bouken_b').catch(() => {});
  await page.keyboard.press('Escape');  // Escape is No
  await idle(page);
  assert.equal(await boxOpen(page), false);
  assert.equal(await labelText(page, 'time_l'), daysText, 'No changes nothing');
  await page.click('#re');
  await page.waitForFunction(() => document.getElementById('box').open);
  await page.keyboard.press('y');
  await idle(page);
  assert.match(await labelText(page, 'time_l'), /365日/);
  assert.equal(await labelText(page, 'moji_l'), 'どうしますか？');
  await page.close();
});

await test('the sound queue: each sound starts when the one before it has ended (offline context)', async () => {
  const page = await openGame(browser, server.url);
  const r = await page.evaluate(async () => {
    const ctx = new OfflineAudioContext(1, 44100 * 6, 44100);
    const q = new Zabel.SoundQueue(ctx, ctx.destination);
    const names = ['/game/dat/1.wav', '/game/dat/start.wav', '/game/dat/teki.wav', '/game/dat/hp.wav'];
    const buffers = await Promise.all(names.map((n) => q.decode(n, Module.FS.readFile(n))));
    const played = [q.play(names[0]), q.play(names[1]), q.play('/game/dat/none.wav'), q.play(names[2]), q.play(names[3])];
    await q.chain;
    const rendered = (await ctx.startRendering()).getChannelData(0);
    // Where each sound lies in the rendering, the rendering is that sound alone.
    const mismatches = q.log.map((e, k) => {
      const data = buffers[k].getChannelData(0);
      const at = Math.round(e.at * 44100);
      let bad = 0;
      for (let j = 0; j < data.length && at + j < rendered.length; j += 97) if (Math.abs(rendered[at + j] - data[j]) > 1e-4) bad++;
      return bad;
    });
    return { played, log: q.log.map((e) => ({ path: e.path, at: e.at, duration: e.duration })), mismatches };
  });
  assert.deepEqual(r.played, [true, true, false, true, true], 'a missing file is not played');
  assert.deepEqual(r.log.map((e) => e.path), ['/game/dat/1.wav', '/game/dat/start.wav', '/game/dat/teki.wav', '/game/dat/hp.wav']);
  assert.equal(r.log[0].at, 0);
  for (let k = 1; k < r.log.length; k++) {
    assert.ok(Math.abs(r.log[k].at - (r.log[k - 1].at + r.log[k - 1].duration)) < 1e-6, `sound ${k} starts at the end of ${k - 1}`);
  }
  assert.deepEqual(r.mismatches, [0, 0, 0, 0]);
  await page.close();
});

await test('the sounds of a game play one after the other, after the first click', async () => {
  // As a browser holds sound back until the first gesture (headless Chromium does not).
  const fresh = await launch();
  const page = await openGame(fresh, server.url);
  await page.evaluate(() => Zabel.sound() && Zabel.sound().ctx.suspend());
  await page.click('#re');
  await idle(page);
  await page.click('#bouken_b');
  await settle(page);
  // The context's clock ran past the second sound's start: nothing held it back.
  await page.waitForFunction(() => { const a = Zabel.sound(); return a.queue.log.length >= 2 && a.ctx.currentTime > a.queue.log[1].at; }, { timeout: 20000 });
  const r = await page.evaluate(async () => { await Zabel.sound().queue.chain; return { log: Zabel.sound().queue.log }; });
  assert.deepEqual(r.log.slice(0, 2).map((e) => e.path), ['/game/dat/1.wav', '/game/dat/start.wav']);
  for (let k = 1; k < r.log.length; k++) assert.ok(r.log[k].at >= r.log[k - 1].at + r.log[k - 1].duration - 1e-6);
  await fresh.close();
});

await test('the sound context: made at the first gesture, suspended while nothing plays, a queued sound starts at once', async () => {
  const fresh = await launch();
  const page = await openGame(fresh, server.url);
  assert.equal(await page.evaluate(() => Zabel.sound()), null, 'no context before the first gesture');
  await page.click('#re');
  await idle(page);
  // The restart's sounds play, then the queue is empty and the context rests.
  const rests = () => page.waitForFunction(() => { const a = Zabel.sound(); return a && a.queue.playing === 0 && a.ctx.state === 'suspended'; }, { timeout: 20000 });
  await rests();
  const heard = await page.evaluate(() => Zabel.sound().queue.log.length);
  assert.ok(heard >= 1, 'the restart played its sound');
  for (const names of [['/game/dat/1.wav'], ['/game/dat/teki.wav', '/game/dat/hp.wav']]) {
    const asked = await page.evaluate((names) => {
      const a = Zabel.sound();
      const clock = a.ctx.currentTime, logged = a.queue.log.length, resumes = a.queue.resumes.length;
      for (const n of names) Zabel.playWave(n);
      return { clock, logged, resumes };
    }, names);
    await page.waitForFunction((asked, n) => { const q = Zabel.sound().queue; return q.log.length >= asked.logged + n && q.resumes.length > asked.resumes; }, { timeout: 20000 }, asked, names.length);
    const r = await page.evaluate((asked) => {
      const q = Zabel.sound().queue;
      return { log: q.log.slice(asked.logged), resumed: q.resumes[asked.resumes] };
    }, asked);
    assert.deepEqual(r.log.map((e) => e.path), names);
    // The first starts where the resting clock stood, within one frame of the clock
    // running again; the one after it when it ends.
    assert.ok(r.log[0].at - asked.clock <= 1 / 60, JSON.stringify({ asked, r }));
    assert.ok(r.log[0].at <= r.resumed + 1 / 60, JSON.stringify({ asked, r }));
    for (let k = 1; k < r.log.length; k++) assert.ok(Math.abs(r.log[k].at - (r.log[k - 1].at + r.log[k - 1].duration)) < 1e-6);
    await rests();
  }
  assert.deepEqual(page.errors, []);
  await fresh.close();
});

await test('import of a damaged my.dat is refused with what is wrong, nothing changed', async () => {
  const page = await openGame(browser, server.url);
  await page.waitForFunction(() => Zabel.ioReady === true);
  const before = { file: await fileBytes(page, '/game/dat/my.dat'), stored: await storedBytes(page) };
  const bad = path.join(work, 'bad');
  fs.mkdirSync(bad, { recursive: true });
  fs.writeFileSync(path.join(bad, 'my.dat'), Buffer.from('ABC\r\n12\r\nnot a number\r\n', 'latin1'));
  await (await page.$('#import-file')).uploadFile(path.join(bad, 'my.dat'));
  await page.waitForFunction(() => document.getElementById('io-box').open, { timeout: 10000 });
  assert.equal(await page.$eval('#io-text', (n) => n.textContent),
    '読み込みませんでした。\nmy.dat の3行目が数値ではありません。\n今の記録はそのままです。');
  await page.click('#io-box button');
  assert.deepEqual(await fileBytes(page, '/game/dat/my.dat'), before.file);
  assert.deepEqual(await storedBytes(page), before.stored);
  await page.close();
});

await test('a record written by the desktop imports and plays on in the browser', async () => {
  const page = await openGame(browser, server.url);
  const dir = path.join(work, 'desktop');
  fs.mkdirSync(dir, { recursive: true });
  execFileSync(dump, ['write', path.join(dir, 'my.dat'), 'デスクトップ', '4321']);
  fs.copyFileSync(path.join(site, '..', '..', 'data', 'dat', 'ex.dat'), path.join(dir, 'ex.dat'));
  const input = await page.$('#import-file');
  await input.uploadFile(path.join(dir, 'my.dat'), path.join(dir, 'ex.dat'));
  await page.waitForFunction(() => document.getElementById('io-box').open);
  assert.match(await page.$eval('#io-text', (n) => n.textContent), /読み込む記録: デスクトップ（ハイスコア 4321点）/);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#io-box button[data-value="yes"]')]);
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined);
  assert.deepEqual(Array.from(fs.readFileSync(path.join(dir, 'my.dat'))), await fileBytes(page, '/game/dat/my.dat'));
  await page.click('#re');
  await idle(page);
  assert.match(await labelText(page, 'hi_l'), /4321.*デスクトップ/);
  await page.click('#bouken_b');
  await settle(page);
  assert.match(await labelText(page, 'time_l'), /36[13]日|死/);
  await page.close();
});

await test('a tab closed in the middle of a save keeps the old record', async () => {
  let page = await openGame(browser, server.url);
  const old = await fileBytes(page, '/game/dat/my.dat');
  assert.match(Buffer.from(old).toString('latin1'), /4321/);
  await page.evaluate(() => { Zabel.store.holdNextSave = true; });
  // The hidden reset below the window: Tab to it, Space. It saves a cleared record.
  await page.focus('#BitBtn1');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => Zabel.saveHeld === true);
  assert.notDeepEqual(await fileBytes(page, '/game/dat/my.dat'), old, 'the save has begun');
  await page.close();
  page = await openGame(browser, server.url);
  assert.deepEqual(await fileBytes(page, '/game/dat/my.dat'), old);
  await page.close();
});

await test('records survive a browser restart; after the first visit the game plays offline', async () => {
  let page = await openGame(browser, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const record = await fileBytes(page, '/game/dat/my.dat');
  await page.close();
  const profile = browser.profile;
  await browser.close();
  browser = await launch(profile);
  server.offline(true);
  try {
    page = await openGame(browser, server.url);
    assert.deepEqual(await fileBytes(page, '/game/dat/my.dat'), record, 'the record after a restart, offline');
    await page.click('#re');
    await idle(page);
    assert.match(await labelText(page, 'time_l'), /365日/);
    await page.close();
  } finally {
    server.offline(false);
  }
});

await test('the labels break their lines where the desktop\'s labels do', async () => {
  // The desktop's wrap (frontends/desktop/form/TextLabel.cpp with Qt and the same IPA fonts) against
  // the page's, for the texts a game shows: the start texts, every message of a game
  // and the status panel as it stands.
  const desktop = path.join(work, 'wrap_dump');
  const page = await openGame(browser, fast);
  const cases = [['moji_l', await page.evaluate(() => Zabel.labelText('moji_l'))],
    ['state_l', await page.evaluate(() => Zabel.labelText('state_l'))],
    ['Label1', await page.evaluate(() => Zabel.labelText('Label1'))],
    ['Label13', await page.evaluate(() => Zabel.labelText('Label13'))]];
  await page.click('#re');
  await idle(page);
  for (let k = 0; k < 40; k++) {
    if (await answerAnyBox(page)) { await idle(page, true); continue; }
    if (!(await enabled(page, 'bouken_b'))) {
      // A hero who died early: the record (if any) as it is, and a new game, until
      // there are texts enough.
      if (await page.$eval('#entry_box', (n) => !n.hidden)) await page.click('#Button2');
      await idle(page, true);
      if (await answerAnyBox(page)) await idle(page, true);
      await page.click('#re');
      await idle(page, true);
      if (await answerAnyBox(page)) await idle(page, true);
      continue;
    }
    await page.click('#bouken_b');
    await idle(page, true);
    for (const id of ['state_l', 'score_l', 'hi_l']) cases.push([id, await page.evaluate((id) => Zabel.labelText(id), id)]);
  }
  for (const m of await page.evaluate(() => Zabel.log.slice())) cases.push(['moji_l', m.replace(/\n/g, '\r')]);
  const look = { moji_l: 'ＭＳ Ｐ明朝\t16\t0\t0\t273\t1', state_l: 'ＭＳ ゴシック\t16\t1\t0\t177\t1',
    score_l: 'ＭＳ Ｐゴシック\t16\t1\t0\t273\t0', hi_l: 'ＭＳ Ｐゴシック\t12\t1\t0\t453\t0',
    Label1: 'ＭＳ Ｐゴシック\t11\t1\t1\t265\t1', Label13: 'ＭＳ Ｐゴシック\t11\t1\t1\t129\t1' };
  const input = cases.map(([id, text]) => `${look[id]}\t${text.replace(/\r/g, '\\r')}`).join('\n') + '\n';
  const out = execFileSync(desktop, [], { input, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } })
    .toString('utf8').split('\n');
  const differ = [];
  let wrapped = 0;
  for (let k = 0; k < cases.length; k++) {
    const [id, text] = cases[k];
    const mine = await page.evaluate((id, text) => Zabel.wrapLabel(id, text), id, text);
    const theirs = out[k] === '' ? [] : out[k].split('\x1e');
    if (JSON.stringify(mine) !== JSON.stringify(theirs)) differ.push({ id, mine, theirs });
    if (theirs.length > text.split('\r').length) wrapped++;
  }
  assert.ok(cases.length > 40, `cases ${cases.length}`);
  assert.ok(wrapped >= 3, `texts that wrap for want of room: ${wrapped}`);
  console.log(`  ${cases.length} texts, ${wrapped} of them wrapped for want of room`);
  assert.deepEqual(differ, [], `${differ.length} of ${cases.length} texts wrap otherwise`);
  await page.close();
});

// The game keys come from the menu rows, as the desktop's: a key alone clicks its
// button only while a click can reach it, a held key plays once, the name box keeps
// its letters, and the help's key opens the help.
await test('the game keys of the menu rows click their buttons while a click reaches them', async () => {
  const page = await openGame(browser, server.url);  // a turn at its own pace: keys come during it
  const turns = () => page.evaluate(() => Zabel.clicksHandled);
  await page.keyboard.press('b');  // the adventure is still disabled on the title
  assert.equal(await page.evaluate(() => Zabel.queueLength() + (Zabel.isBusy() ? 1 : 0)), 0, 'B on the title queued a click');
  await page.keyboard.press('r');  // the restart, as a click on ＲｅＳＴＡＲＴ
  await settle(page);
  const before = await turns();
  await page.keyboard.down('b');
  await page.waitForFunction(() => Zabel.isBusy());  // the turn runs
  await page.keyboard.down('b');  // the key held down: a repeat, which queues nothing
  assert.equal(await page.evaluate(() => Zabel.queueLength()), 0, 'a held key queued a second turn');
  await page.keyboard.up('b');
  await page.keyboard.press('b');  // pressed again during the turn: it waits in line, as a click does
  assert.equal(await page.evaluate(() => Zabel.queueLength()), 1, 'B during a turn did not wait in line');
  await settle(page);
  assert.equal(await turns() - before, 2, 'the first press and the one during the turn: two turns');
  // The shop under the training button takes no key.
  await page.evaluate(() => { document.getElementById('tokkun_b').hidden = false; });
  const queued = await page.evaluate(() => Zabel.queueLength());
  await page.keyboard.press('s');
  assert.equal(await page.evaluate(() => Zabel.queueLength() + (Zabel.isBusy() ? 1 : 0)), queued, 'S reached the covered shop');
  await page.evaluate(() => { document.getElementById('tokkun_b').hidden = true; });
  await page.keyboard.press('F1');
  assert.equal(await page.$eval('#help', (d) => d.open), true, 'F1 opened no help');
  await page.close();
});

// Whether a click can reach a button is the session's rule, from the form's state: a
// button that only the page's markup makes clickable takes no key and no stand-in press.
await test('a game key reaches a button only where the session says a click can', async () => {
  const page = await openGame(browser, server.url);
  const reaches = (id) => page.evaluate((id) => Zabel.reachable(document.getElementById(id)), id);
  assert.equal(await reaches('re'), true, 'the restart on the title');
  await page.evaluate(() => { document.getElementById('bouken_b').disabled = false; });  // the markup alone
  assert.equal(await reaches('bouken_b'), false, 'the adventure the session holds disabled');
  await page.keyboard.press('b');
  assert.equal(await page.evaluate(() => Zabel.queueLength() + (Zabel.isBusy() ? 1 : 0)), 0, 'B reached it');
  await page.close();
});

await test('the extras outside the window: help, message log, mute and zoom, remembered', async () => {
  const page = await openGame(browser, fast);
  await page.click('#re');
  await idle(page);
  await page.click('#bouken_b');
  await idle(page, true);
  await answerAnyBox(page);
  await idle(page);
  await page.click('#log-open');
  const logged = await page.$$eval('#log-list li .log-text', (li) => li.map((n) => n.textContent));
  assert.ok(logged.length >= 1, 'the turn\'s message is in the log');
  assert.equal(logged[logged.length - 1], await page.$eval('#live', (n) => n.textContent));
  await page.click('#log .close');
  await page.click('#help-open');
  assert.match(await page.$eval('#help', (n) => n.textContent), /冒険！！！/);
  await page.click('#help .close');
  await page.click('#mute');
  await page.select('#zoom', '3');
  assert.equal(await page.evaluate(() => Zabel.sound().gain.gain.value), 0);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Zabel.firstTitleFrame !== undefined);
  assert.equal(await page.$eval('#mute', (n) => n.getAttribute('aria-pressed')), 'true');
  // The sound is made at the first gesture: opening the help is one.
  await page.click('#help-open');
  await page.click('#help .close');
  assert.equal(await page.evaluate(() => Zabel.sound().gain.gain.value), 0);
  assert.equal(await page.evaluate(() => Zabel.scale), 3);
  // Nothing of the window moved: the stage is the window at three times its size.
  assert.deepEqual(await page.$eval('#stage', (n) => [n.offsetWidth, n.offsetHeight]), [454 * 3, 349 * 3]);
  await page.click('#mute');
  await page.select('#zoom', '0');  // 自動
  await page.close();
});

await test('the page at scale 2 (screenshot)', async () => {
  const fresh = await launch();
  try {
    const page = await fresh.newPage();
    await page.setViewport({ width: 940, height: 760 });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined);
    assert.equal(await page.evaluate(() => Zabel.scale), 2);
    await page.click('#re');
    await idle(page);
    await sleep(200);
    const box = await page.$eval('#stage', (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
    assert.deepEqual([box.width, box.height], [908, 698]);
    await page.screenshot({ path: path.join(work, 'screenshot-web.png'), clip: box });
  } finally {
    await fresh.close();
  }
});

await browser.close();
await server.close();
finish();
