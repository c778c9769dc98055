// The seeds and the replays of the browser edition, in headless Chromium: every replay
// of tests/replays played by the page's own playback gives the headless player's
// messages and record files byte for byte; a run from a typed seed and from the day's
// seed, and a text that is no seed; the records window's seeds and its kept replays
// (played and stopped with the game locked, exported, removed, imported, a damaged file
// refused), kept across a reload, and room in the store for a hundred of them.
//
// Usage: node replays_test.mjs SITE_DIR WORK_DIR ROOT (WORK_DIR holds replay_dump and
// receives the downloads and screenshots; ROOT is the source tree with tests/replays/).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { answerAnyBox, idle, keepSettings, keepShownTexts, launch, serve, testRunner } from './harness.mjs';

const [site, work, root] = process.argv.slice(2).map((p) => path.resolve(p));
const replayDump = path.join(work, 'replay_dump');
const fixtures = path.join(root, 'tests', 'replays');
const shots = path.join(work, 'screens');
fs.mkdirSync(shots, { recursive: true });
const { test, finish } = testRunner('replays');

// The fastest messages and no sound; the reveal's pause at a twentieth (the tests' own scale).
const FASTEST = '[display]\r\nmessageSpeed=0\r\n\r\n[sound]\r\nenabled=false\r\n';
// The game's message for a typed text that is no seed (session/Seeds.cpp).
const NOT_A_SEED = '種は 0 から 18446744073709551615 までの数字で入れてください。';
const RECORD_PATHS = { 'my.dat': '/game/dat/my.dat', 'ex.dat': '/game/dat/ex.dat', '結果.txt': '/game/結果.txt' };
// Where a playback writes what its run saves: a folder of its own, never the player's files.
const PLAYBACK_DIR = '/game/dat/replays/playing';

const server = await serve(site);
const fast = `${server.url}?timescale=0.05`;

async function open(browser, { settings = FASTEST, viewport = { width: 1000, height: 800 } } = {}) {
  const page = await browser.newPage();
  await keepShownTexts(page);
  await page.evaluateOnNewDocument(() => { window.Zabel = Object.assign(window.Zabel || {}, { rawLog: [] }); });
  await keepSettings(settings)(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.text())) errors.push(m.text()); });
  page.errors = errors;
  await page.setViewport(viewport);
  await page.goto(fast, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true,
    { timeout: 20000 });
  return page;
}

const fileBytes = (page, p) => page.evaluate((p) => (Module.FS.analyzePath(p).exists ? Array.from(Module.FS.readFile(p)) : null), p);
const storedKeys = (page) => page.evaluate(async () => Array.from((await Zabel.store.readAll()).keys()));
const boxText = (page) => page.$eval('#box-text', (n) => n.textContent);
const boxOpen = (page) => page.$eval('#box', (d) => d.open);
const messageCount = (page) => page.evaluate(() => Zabel.rawLog.length);

// The messages as the headless player prints them: each on one line, its own line
// breaks (CR) as "\n" and a backslash as "\\".
const asPrinted = (messages) => messages.map((m) => `${m.replace(/\\/g, '\\\\').replace(/\r\n?|\n/g, '\\n')}\n`).join('');

// Waits until the form rests after the playback that began has ended. A plain message
// box a handler opens shows in a playback too, and waits for its OK as in play: it is
// answered (`orBoxes`) as the player would.
async function playbackEnds(page, endedBefore, orBoxes = false) {
  for (;;) {
    await page.waitForFunction((n, orBoxes) => ((Zabel.playbacksEnded || 0) > n && !Zabel.isBusy() && Zabel.queueLength() === 0) ||
      (orBoxes && document.getElementById('box').open), { timeout: 120000 }, endedBefore, orBoxes);
    if (!(orBoxes && await page.$eval('#box', (d) => d.open))) return;
    assert.equal(await page.$eval('#box', (d) => d.dataset.kind), '1', 'no question box in a playback');
    await page.click('#box-ok');
  }
}

// Clicks `selector` (a button of the game area) and waits until the form took the
// click: handled, or a box up (a question comes before its handler is over).
async function clickTaken(page, selector) {
  const before = await page.evaluate(() => Zabel.clicksHandled);
  await page.click(selector);
  await page.waitForFunction((n) => Zabel.clicksHandled > n || document.getElementById('box').open,
    { timeout: 20000 }, before);
}

// Settles the form: every box answered Yes or OK, then at rest.
async function settle(page) {
  do await idle(page, true); while (await answerAnyBox(page));
  await idle(page);
}

// A run from `seed` through the bar's box, the restart's question answered yes.
async function startTyped(page, seed) {
  await page.click('#seeded-start');
  await page.waitForFunction(() => document.getElementById('seed-box').open);
  await page.$eval('#seed-text', (n) => { n.value = ''; });
  await page.type('#seed-text', seed);
  if (!fs.existsSync(path.join(shots, 'replays-seed-box.png'))) await page.screenshot({ path: path.join(shots, 'replays-seed-box.png') });
  await page.click('#seed-go');
  await settle(page);
}

// `n` adventures, each waited for and followed by two refresh ticks (a level-up is
// drawn by the refresh), answering any box: the messages they showed.
async function adventures(page, n) {
  const from = await messageCount(page);
  for (let k = 0; k < n; k++) {
    if (!(await page.$eval('#bouken_b', (b) => !b.disabled && !b.hidden))) break;
    await clickTaken(page, '#bouken_b');
    await settle(page);
    const ticks = await page.evaluate(() => Zabel.ticks[2]);
    await page.waitForFunction((t) => Zabel.ticks[2] >= t + 2, { timeout: 20000 }, ticks);
  }
  return page.evaluate((from) => Zabel.rawLog.slice(from), from);
}

// Plays the run in play to its end by clicks (mostly adventures), naming a record.
async function playOn(page) {
  const enabled = (id) => page.$eval(`#${id}`, (n) => !n.disabled && !n.hidden);
  for (let turn = 0; turn < 2000; turn++) {
    if (await answerAnyBox(page)) { await idle(page, true); continue; }
    if (await page.$eval('#entry_box', (n) => !n.hidden)) {
      await page.$eval('#entry_l', (n) => { n.value = ''; });
      await page.type('#entry_l', '種太郎');
      await page.click('#Button2');
      await settle(page);
      return;
    }
    const choices = [];
    for (const id of ['bouken_b', 'bouken_b', 'bouken_b', 'magic_b', 'tokkun_b']) if (await enabled(id)) choices.push(id);
    if (!choices.length) return;
    await page.click(`#${choices[turn % choices.length]}`);
    await idle(page, true);
  }
}

// --- the proof: the page plays the fixtures as the headless player does -----------------

await test('every replay of tests/replays plays in the page as in the headless player: the same messages, my.dat, ex.dat and 結果.txt', async () => {
  const files = fs.readdirSync(fixtures).filter((n) => n.endsWith('.replay')).sort();
  assert.ok(files.length > 0, 'the replay fixtures');
  for (const name of files) {
    const replay = path.join(fixtures, name);
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'zabel2-replay-'));
    const printed = execFileSync(replayDump, [path.join(root, 'data'), replay, out]).toString('utf8');
    // A fresh browser each: the page starts from the game's starting records, as the
    // headless player does in an empty folder.
    const browser = await launch();
    try {
      const page = await open(browser);
      const before = await page.evaluate(() => Zabel.rawLog.length);
      const players = {};
      for (const [file, at] of Object.entries(RECORD_PATHS)) players[file] = await fileBytes(page, at);
      const why = await page.evaluate((b) => Zabel.playBytes(Uint8Array.from(b)), Array.from(fs.readFileSync(replay)));
      assert.equal(why, '', name);
      await page.waitForFunction(() => Zabel.playingBack || (Zabel.playbacksEnded || 0) > 0, { timeout: 20000 });
      await playbackEnds(page, 0, true);
      // The achievements are written by the close, as when the page is hidden.
      assert.equal(await page.evaluate(() => Module._zabel_close_now(0)), 0, name);
      const messages = await page.evaluate(() => Zabel.rawLog);
      assert.ok(messages.length > before, `${name}: the playback showed messages`);
      assert.equal(asPrinted(messages), printed, `${name}: the messages`);
      for (const [file, at] of Object.entries(RECORD_PATHS)) {
        const want = fs.existsSync(path.join(out, file)) ? Array.from(fs.readFileSync(path.join(out, file))) : null;
        assert.deepEqual(await fileBytes(page, `${PLAYBACK_DIR}/${file}`), want, `${name}: ${file}`);
        // The player's own file: as it was (the close wrote it from the player's record).
        assert.deepEqual(await fileBytes(page, at), players[file], `${name}: the player's ${file}`);
      }
      // A playback is no run of the player's: the history keeps no line of it.
      const history = await fileBytes(page, '/game/dat/history.dat');
      assert.ok(history === null || history.length === 0, `${name}: history.dat`);
      assert.deepEqual(page.errors, [], name);
    } finally {
      await browser.close();
      fs.rmSync(out, { recursive: true, force: true });
    }
  }
});

// --- seeds ---------------------------------------------------------------------------------

let browser = await launch();

await test('a typed seed gives the same run each time (full-width digits and blanks too), another seed another; a text that is no seed only a message', async () => {
  const page = await open(browser);
  await page.screenshot({ path: path.join(shots, 'replays-bar.png') });
  await startTyped(page, '424242');
  const first = await adventures(page, 10);
  assert.equal(first.length >= 10, true, `messages: ${first.length}`);
  await startTyped(page, '　４２４２４２ ');
  assert.deepEqual(await adventures(page, 10), first, 'the same seed, typed in full-width digits');
  await startTyped(page, '424243');
  assert.notDeepEqual(await adventures(page, 10), first, 'another seed');

  const played = await page.evaluate(() => Zabel.clicksHandled);
  for (const typed of ['', 'abc', '-1', '12 34', '18446744073709551616']) {
    await page.click('#seeded-start');
    await page.waitForFunction(() => document.getElementById('seed-box').open);
    await page.$eval('#seed-text', (n) => { n.value = ''; });
    if (typed) await page.type('#seed-text', typed);
    await page.click('#seed-go');
    await page.waitForFunction(() => document.getElementById('box').open, { timeout: 20000 });
    assert.equal(await page.$eval('#box', (d) => d.dataset.kind), '1', typed);
    assert.equal(await boxText(page), NOT_A_SEED, typed);
    if (typed === 'abc') await page.screenshot({ path: path.join(shots, 'replays-not-a-seed.png') });
    await page.click('#box-ok');
    await idle(page);
  }
  assert.equal(await page.evaluate(() => Zabel.clicksHandled), played, 'no restart for a text that is no seed');
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('今日の冒険: the seed of the local date, the same run as that seed typed', async () => {
  const page = await open(browser);
  // January is month 1 of the seed (the page's dates count months from 0).
  for (const [y, m, d, seed] of [[2027, 1, 2, '20270102'], [1999, 12, 31, '19991231'], [2030, 10, 9, '20301009']]) {
    assert.equal(await page.evaluate((y, m, d) => Zabel.dailySeedText(new Date(y, m - 1, d, 23, 59)), y, m, d), seed);
  }
  const today = await page.evaluate(() => Zabel.dailySeedText());
  await page.click('#daily-start');
  await settle(page);
  const daily = await adventures(page, 8);
  await startTyped(page, today);
  assert.deepEqual(await adventures(page, 8), daily);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// --- the records window: seeds and kept replays ---------------------------------------------

await test('the records window: each run\'s seed, a run of that seed, its copy; the run kept as a replay that plays locked and stops', async () => {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await open(browser);
  await startTyped(page, '777');
  const opening = await adventures(page, 3);
  await playOn(page);

  await page.click('#records-open');
  await page.waitForSelector('#records-history tbody tr');
  const row = await page.$eval('#records-history tbody tr', (tr) => ({
    seed: tr.querySelector('td.seed').firstChild.textContent,
    again: !!tr.querySelector('.seed-again'), copy: !!tr.querySelector('.seed-copy'),
  }));
  assert.deepEqual(row, { seed: '777', again: true, copy: true });
  const heads = await page.$$eval('#records-history thead th', (th) => th.map((t) => t.textContent));
  assert.equal(heads[heads.length - 1], '種');
  await page.click('#records-history tbody tr .seed-copy');
  await page.waitForFunction(() => /777/.test(document.getElementById('notice').textContent));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '777');

  // The finished run is kept: newest first, with its seed.
  const kept = await page.evaluate(() => Zabel.keptReplays());
  assert.equal(kept.length, 1);
  assert.equal(kept[0].seedText, '777');
  assert.equal(await page.$$eval('#replays tbody tr', (r) => r.length), 1);
  await page.screenshot({ path: path.join(shots, 'replays-records.png') });
  await page.$eval('#replays', (t) => t.scrollIntoView({ block: 'end' }));
  await page.screenshot({ path: path.join(shots, 'replays-kept.png') });
  const stored = await storedKeys(page);
  assert.ok(stored.includes(`/game/dat/replays/${kept[0].file}`), `stored: ${stored}`);

  // Played: the game area takes no click, the bar says so; 「停止」 ends it.
  const ended = await page.evaluate(() => Zabel.playbacksEnded || 0);
  await page.click('#replays tbody tr .replay-play');
  // A game was played: the playback asks first, as it drops the run in play.
  await page.waitForFunction(() => document.getElementById('io-box').open);
  assert.equal(await page.$eval('#io-text', (n) => n.textContent), '再生すると、いまのゲームは消えます。再生しますか？');
  await page.click('#io-box button[data-value="yes"]');
  await page.waitForFunction(() => Zabel.playingBack);
  assert.equal(await page.$eval('#form', (f) => f.inert), true);
  assert.equal(await page.$eval('#replay-status', (s) => !s.hidden), true);
  assert.equal(await page.$eval('#seeded-start', (b) => b.disabled), true);
  await page.waitForFunction(() => Zabel.rawLog.length > 0);
  await page.screenshot({ path: path.join(shots, 'replays-playing.png') });
  const handled = await page.evaluate(() => Zabel.clicksHandled);
  await page.evaluate(() => Zabel.queueEvent(Zabel.CTL.indexOf('bouken_b')));
  await page.waitForFunction(() => Zabel.queueLength() === 0);
  assert.equal(await page.evaluate(() => Zabel.playingBack), true, 'the playback plays on');
  await page.click('#replay-stop');
  await playbackEnds(page, ended);
  assert.equal(await page.evaluate(() => Zabel.clicksHandled), handled, 'the click during the playback reached no handler');
  assert.equal(await page.$eval('#form', (f) => f.inert), false);
  assert.equal(await page.$eval('#replay-status', (s) => s.hidden), true);
  assert.ok(await page.evaluate(() => Zabel.playbacksEnded) === ended + 1);

  // この種でもう一度: the same opening as the run of that seed.
  await page.click('#records-open');
  await page.waitForSelector('#records-history tbody tr .seed-again');
  await page.click('#records-history tbody tr .seed-again');
  await settle(page);
  assert.deepEqual(await adventures(page, 3), opening);
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('kept replays: exported as their file, removed, imported (a damaged file refused with its line), kept across a reload', async () => {
  const page = await open(browser);
  try {
    const downloads = fs.mkdtempSync(path.join(work, 'replay-downloads-'));
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const reload = async () => {
      await page.evaluate(() => Zabel.store.pending);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true);
    };
    if (!(await page.evaluate(() => Zabel.keptReplays().length))) {
      await startTyped(page, '31');
      await playOn(page);
    }
    const [kept] = await page.evaluate(() => Zabel.keptReplays());
    const bytes = Buffer.from(await fileBytes(page, `/game/dat/replays/${kept.file}`));
    const whole = path.join(downloads, 'whole.replay');
    fs.writeFileSync(whole, bytes);

    // Exported: a download of the kept file's bytes, under its name.
    await page.click('#records-open');
    await page.waitForSelector('#replays tbody tr .replay-export');
    await page.click('#replays tbody tr .replay-export');
    const target = path.join(downloads, kept.file);
    await page.waitForFunction(() => Zabel.lastReplayExport);
    for (let k = 0; k < 400 && !fs.existsSync(target); k++) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(fs.readFileSync(target), bytes);

    // Removed: gone from the list, the folder and the store, also after a reload.
    while (await page.$('#replays tbody tr .replay-remove')) await page.click('#replays tbody tr .replay-remove');
    await page.waitForSelector('#replays-none');
    await page.evaluate(() => Zabel.store.pending);
    assert.equal((await storedKeys(page)).some((k) => k.startsWith('/game/dat/replays/')), false);
    await reload();
    assert.deepEqual(await page.evaluate(() => Zabel.keptReplays()), []);

    // A damaged file: its one line, nothing kept.
    const damaged = path.join(downloads, 'damaged.replay');
    fs.writeFileSync(damaged, bytes.toString('latin1').replace(/\n(bouken_b|magic_b|tokkun_b|tick)\b/, '\nbouken_x'), 'latin1');
    await page.click('#records-open');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('.replay-import')]);
    await chooser.accept([damaged]);
    await page.waitForFunction(() => document.getElementById('io-box').open);
    const fault = await page.evaluate(() => Zabel.lastReplayFault);
    assert.ok(fault && !fault.includes('\n') && fault.includes('bouken_x'), `fault: ${fault}`);
    assert.ok((await page.$eval('#io-text', (n) => n.textContent)).includes(fault));
    await page.screenshot({ path: path.join(shots, 'replays-damaged.png') });
    await page.click('#io-box button');
    assert.deepEqual(await page.evaluate(() => Zabel.keptReplays()), []);

    // A whole one, kept: listed with its seed and score, and still there after a reload.
    const [chooser2] = await Promise.all([page.waitForFileChooser(), page.click('.replay-import')]);
    await chooser2.accept([whole]);
    await page.waitForFunction(() => document.getElementById('io-box').open);
    await page.click('#io-box button[data-value="keep"]');
    await page.waitForFunction(() => Zabel.keptReplays().length === 1);
    await reload();
    const back = await page.evaluate(() => Zabel.keptReplays());
    assert.deepEqual(back.map((r) => [r.seedText, r.score, r.date]), [[kept.seedText, kept.score, kept.date]]);
    assert.deepEqual(Buffer.from(await fileBytes(page, `/game/dat/replays/${back[0].file}`)), bytes);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

await test('the store holds a hundred replays of 8 KiB across a reload, and lets go of one the folder lost', async () => {
  const own = await launch();  // a store of its own: none kept before
  const page = await open(own);
  await page.evaluate(async () => {
    const FS = Module.FS;
    FS.mkdirTree(Zabel.REPLAY_DIR);
    for (let k = 0; k < 100; k++) {
      const bytes = new Uint8Array(8191).map((_, i) => 32 + ((i * 7 + k) % 90));
      FS.writeFile(`${Zabel.REPLAY_DIR}/r${String(k).padStart(3, '0')}.replay`, bytes);
    }
    await Zabel.persistRecords();
  });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true);
  const back = await page.evaluate(() => {
    const FS = Module.FS;
    const names = FS.readdir(Zabel.REPLAY_DIR).filter((n) => n.endsWith('.replay')).sort();
    const whole = names.every((n, k) => {
      const b = FS.readFile(`${Zabel.REPLAY_DIR}/${n}`);
      return b.length === 8191 && b.every((x, i) => x === 32 + ((i * 7 + k) % 90));
    });
    return { count: names.length, whole };
  });
  assert.deepEqual(back, { count: 100, whole: true });
  await page.evaluate(async () => {
    Module.FS.unlink(`${Zabel.REPLAY_DIR}/r000.replay`);
    await Zabel.persistRecords();
  });
  const keys = (await storedKeys(page)).filter((k) => k.startsWith('/game/dat/replays/'));
  assert.equal(keys.length, 99);
  assert.equal(keys.includes('/game/dat/replays/r000.replay'), false);
  await own.close();
});

await browser.close();
await server.close();
finish();
