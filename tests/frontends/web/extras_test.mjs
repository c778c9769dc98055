// The browser edition on every screen and at par with the desktop's extras, in
// headless Chromium: the window's box on phones and desktop windows, a whole game by
// taps on a portrait phone, reduced flashing, the log's day, colour and picture, the
// records window's chart and titles, panels that leave the game playable, imports that
// cannot lose a record (the check, the question, the undo), the zip between two
// browsers and the desktop's reader, the install icons, a new version announced, and
// axe-core's accessibility rules.
//
// Usage: node extras_test.mjs SITE_DIR WORK_DIR (WORK_DIR holds record_dump and
// receives the downloads and screenshots).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

import { keepSettings, keepShownTexts, launch, serve, testRunner } from './harness.mjs';

const require = createRequire(new URL('../../../frontends/web/package.json', import.meta.url));
const axePath = require.resolve('axe-core/axe.min.js');
const { unzipSync } = await import(new URL('../../../frontends/web/node_modules/fflate/esm/index.mjs', import.meta.url));

const [site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const dump = path.join(work, 'record_dump');
const shots = path.join(work, 'screens');
fs.mkdirSync(shots, { recursive: true });
const { test, finish } = testRunner('extras');

// --- helpers -------------------------------------------------------------------------

const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

async function open(browser, url, viewport = { width: 1000, height: 800 }, before) {
  const page = await browser.newPage();
  await keepShownTexts(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.text())) errors.push(m.text()); });
  page.errors = errors;
  await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(url, { waitUntil: 'load' });
  await started(page);
  return page;
}
const started = (page) => page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined && Zabel.ioReady === true,
  { timeout: 20000 });

async function idle(page, orBox = false) {
  await page.waitForFunction((orBox) => (!Zabel.isBusy() && Zabel.queueLength() === 0) ||
    (orBox && document.getElementById('box').open), { timeout: 60000 }, orBox);
}
const enabled = (page, id) => page.$eval(`#${id}`, (n) => !n.disabled && !n.hidden);
const boxOpen = (page) => page.$eval('#box', (d) => d.open);
const labelText = (page, id) => page.$eval(`#${id}`, (n) => Array.from(n.querySelectorAll('.lines > div')).map((d) => d.textContent).join('\n'));
const daysLeft = async (page) => Number((await labelText(page, 'time_l')).match(/(\d+)日/)[1]);
const fileBytes = (page, p) => page.evaluate((p) => (Module.FS.analyzePath(p).exists ? Array.from(Module.FS.readFile(p)) : null), p);
const storedBytes = (page) => page.evaluate(async () => {
  const out = {};
  for (const [k, v] of await Zabel.store.readAll()) if (k.startsWith('/game/')) out[k] = Array.from(v);
  return out;
});

// Press a control the way the page's player does: a tap on a phone, a click elsewhere.
const press = (page, sel) => (page.viewport().hasTouch ? page.tap(sel) : page.click(sel));

async function answerAnyBox(page) {
  if (!(await boxOpen(page))) return false;
  const kind = await page.$eval('#box', (d) => d.dataset.kind);
  await press(page, kind === '0' ? '#box-yes' : '#box-ok');
  return true;
}
async function settle(page) {
  do await idle(page, true); while (await answerAnyBox(page));
  await idle(page);
}

// Where the window is, and whether the page scrolls sideways.
const geometry = (page) => page.evaluate(() => {
  const r = document.getElementById('form').getBoundingClientRect();
  return { left: r.left, top: r.top + scrollY, right: r.right, bottom: r.bottom + scrollY, width: document.documentElement.clientWidth,
    height: innerHeight, scrollWidth: document.documentElement.scrollWidth, scale: Zabel.scale };
});
function assertInside(g, what) {
  const eps = 0.01;
  assert.ok(g.left >= -eps && g.top >= -eps && g.right <= g.width + eps && g.bottom <= g.height + eps,
    `${what}: the window's box ${JSON.stringify(g)} leaves the viewport`);
  assert.ok(g.scrollWidth <= g.width, `${what}: the page scrolls sideways (${g.scrollWidth} > ${g.width})`);
}

async function uploadTo(page, files) {
  await (await page.$('#import-file')).uploadFile(...files);
  await page.waitForFunction(() => document.getElementById('io-box').open, { timeout: 10000 });
  return page.$eval('#io-text', (n) => n.textContent);
}

async function downloadsTo(page, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
}
async function waitForFile(file) {
  for (let k = 0; k < 200 && !fs.existsSync(file); k++) await new Promise((r) => setTimeout(r, 50));
  assert.ok(fs.existsSync(file), `download ${file}`);
}

function readRecord(file) {
  const lines = execFileSync(dump, ['read', file]).toString('utf8').split('\n');
  return { name: lines[0], numbers: lines.slice(1, 19).map(Number) };
}

// axe-core on the page as it stands: the serious and critical violations, less the
// game area's own colours (the window's colours are the game's, as are the message
// colours the log repeats on the message label's black).
async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => {
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
      nodes: v.nodes.map((n) => ({ target: n.target.join(' '), html: n.html.slice(0, 120),
        gameColours: v.id === 'color-contrast' && !!document.querySelector(n.target.join(' '))?.closest('#form, #log-list .log-text') })) }));
  });
  return found.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => ({ ...v, nodes: v.nodes.filter((n) => !n.gameColours) })).filter((v) => v.nodes.length);
}

// --- the tests -----------------------------------------------------------------------

const server = await serve(site);
const fast = `${server.url}?timescale=0.05`;
let browser = await launch();

await test('the window is whole on every screen: whole scales where they fit, a fraction on phones', async () => {
  const cases = [
    // [viewport, pick, scale, note]
    [{ width: 390, height: 844, isMobile: true, hasTouch: true }, 'auto', 390 / 454, 'portrait phone'],
    [{ width: 360, height: 640, isMobile: true, hasTouch: true }, 'auto', 360 / 454, 'small portrait phone'],
    [{ width: 844, height: 390, isMobile: true, hasTouch: true }, 'auto', 1, 'landscape phone'],
    [{ width: 1000, height: 800 }, 'auto', 2, 'desktop window'],
    [{ width: 1000, height: 800 }, '1', 1, 'desktop window at ×1'],
    [{ width: 1920, height: 1080 }, 'auto', 3, 'full HD'],
    [{ width: 700, height: 500 }, 'auto', 1, 'small desktop window'],
    // ×2 fits the height only beside the bar: the bar goes to the side.
    [{ width: 1280, height: 720 }, 'auto', 2, 'laptop window'],
    [{ width: 1280, height: 720 }, '1', 1, 'laptop window at ×1'],
  ];
  for (const [vp, pick, want, note] of cases) {
    const page = await open(browser, server.url, vp, keepSettings(`[display]\r\nzoom=${pick === 'auto' ? 0 : pick}\r\n`));
    const g = await geometry(page);
    assertInside(g, note);
    if (Number.isInteger(want)) assert.equal(g.scale, want, `${note}: scale`);
    else assert.ok(g.scale <= want && g.scale > want - 0.01, `${note}: scale ${g.scale}, about ${want}`);
    const compact = vp.width < 720 || vp.height < 480 || note === 'laptop window';
    assert.equal(await page.$eval('#bar', (n) => n.classList.contains('compact')), compact, `${note}: compact menu`);
    if (note === 'landscape phone') {
      await page.tap('#re');
      await idle(page);
      assertInside(await geometry(page), `${note}, in a game`);
      await page.screenshot({ path: path.join(shots, 'web-phone-landscape.png') });
    }
    await page.close();
  }
  // ×4 on a 1280 px desktop: wider than the screen, it starts at the page's left edge
  // and every edge can be scrolled to.
  const page = await open(browser, server.url, { width: 1280, height: 800 }, keepSettings('[display]\r\nzoom=4\r\n'));
  const g = await geometry(page);
  assert.equal(g.scale, 4);
  assert.ok(g.left >= 0 && g.scrollWidth >= g.right - 0.5, `×4: ${JSON.stringify(g)}`);
  await page.evaluate(() => scrollTo(document.documentElement.scrollWidth, 0));
  const r = await page.$eval('#form', (n) => n.getBoundingClientRect().right);
  const cw = await page.evaluate(() => document.documentElement.clientWidth);
  assert.ok(Math.abs(r - cw) <= 1, `×4: the right edge scrolls into view (${r} of ${cw})`);
  // A resize to a phone's width takes the window along.
  await page.evaluate(() => { Zabel.settings.choose('display/zoom', 0); });
  await page.setViewport({ width: 400, height: 700 });
  await page.waitForFunction(() => Zabel.scale < 1);
  assertInside(await geometry(page), 'after a resize');
  await page.close();
});

// The saved zoom is there at the first paint, before the game's runtime (and with it
// the settings' codec) has loaded: the window shows at no other size on the way to the
// game. The runtime is held back until the page has painted its first frame, as on a
// slow network. (自動 would be ×3 on this screen.)
await test('the first paint is at the saved zoom: no jump once the game has loaded', async () => {
  const b = await launch();
  const page = await b.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ width: 1920, height: 1080 });
  await keepSettings('[display]\r\nzoom=2\r\n')(page);
  await page.evaluateOnNewDocument(() => {
    window.stageWidths = [];
    document.addEventListener('DOMContentLoaded', () => {
      const stage = document.getElementById('stage');
      const note = () => stageWidths.push(stage.getBoundingClientRect().width);
      new ResizeObserver(note).observe(stage);
      requestAnimationFrame(() => {
        window.firstFrame = { width: stage.getBoundingClientRect().width, zoom: document.getElementById('zoom').value,
          runtime: !!(window.Module && Module.calledRun) };
      });
    });
  });
  let release;
  const held = new Promise((r) => { release = r; });
  await page.setRequestInterception(true);
  page.on('request', (r) => { if (/\.wasm$/.test(new URL(r.url()).pathname)) held.then(() => r.continue()); else r.continue(); });
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.firstFrame !== undefined, { timeout: 20000 });
  const first = await page.evaluate(() => window.firstFrame);
  release();
  await started(page);
  const seen = await page.evaluate(() => ({ widths: stageWidths, scale: Zabel.scale }));
  assert.deepEqual(first, { width: 908, zoom: '2', runtime: false }, 'the first frame, painted before the runtime came');
  assert.equal(seen.scale, 2);
  assert.deepEqual([...new Set(seen.widths)], [908], `the window's widths from the first paint on: ${seen.widths}`);
  assert.deepEqual(errors, []);
  await b.close();
});

await test('a whole game by taps on a portrait phone (390 × 844), the window inside the viewport at every step', async () => {
  const page = await open(browser, fast, PHONE);
  await page.screenshot({ path: path.join(shots, 'web-phone-title.png') });
  assertInside(await geometry(page), 'the title');
  await page.tap('#re');
  await idle(page);
  let turns = 0;
  let shot = false;
  for (; turns < 2000; turns++) {
    assertInside(await geometry(page), `turn ${turns}`);
    if (await answerAnyBox(page)) { await idle(page, true); continue; }
    if (await page.$eval('#entry_box', (n) => !n.hidden)) break;
    const choices = [];
    for (const id of ['bouken_b', 'bouken_b', 'bouken_b', 'magic_b', 'shop_b', 'tokkun_b']) if (await enabled(page, id)) choices.push(id);
    if (!choices.length) break;
    await page.tap(`#${choices[turns % choices.length]}`);
    await idle(page, true);
    if (!shot && turns === 6) { await page.screenshot({ path: path.join(shots, 'web-phone-game.png') }); shot = true; }
  }
  assert.ok(turns >= 1, `turns ${turns}`);
  assert.equal(await page.$eval('#entry_box', (n) => !n.hidden), true, 'the new-record box is open');
  await page.screenshot({ path: path.join(shots, 'web-phone-record.png') });
  await page.tap('#Button2');
  await settle(page);
  assertInside(await geometry(page), 'after the record');
  const runs = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
  assert.equal(runs.length, 1);
  assert.equal(runs[0].record, true);
  // The compact menu opens by a tap, its picks are there, Escape closes it.
  await page.tap('#menu-toggle');
  assert.equal(await page.$eval('#menu-toggle', (n) => n.getAttribute('aria-expanded')), 'true');
  for (const id of ['help-open', 'log-open', 'records-open', 'mute', 'zoom', 'calm', 'export', 'import']) {
    assert.ok(await page.$eval(`#${id}`, (n) => n.getBoundingClientRect().height > 0), `${id} in the menu`);
  }
  await page.screenshot({ path: path.join(shots, 'web-phone-menu.png') });
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#bar-items', (n) => n.getBoundingClientRect().height), 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

await test('reduced flashing: with reduced motion asked for, the title shows no black frame', async () => {
  // Counted over the same number of the title timer's ticks, once with the system's
  // reduced motion and once without (the black frames are there).
  const frames = async (reduce) => {
    const page = await open(browser, server.url, { width: 1000, height: 800 }, (p) =>
      p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: reduce ? 'reduce' : 'no-preference' }]));
    // Each paint of the title's surface from the first title frame on (before it the
    // picture is black on both front ends), sampled: a frame is black when every
    // sample is.
    await page.evaluate(() => {
      Zabel.blackSeen = 0;
      Zabel.blackFrames = 0;
      Zabel.calmedFrames = 0;
      const cg = document.getElementById('cg').getContext('2d');
      const sample = () => {
        const d = cg.getImageData(0, 0, 273, 200).data;
        let lit = false;
        for (let k = 0; k < d.length && !lit; k += 4 * 97) lit = d[k] + d[k + 1] + d[k + 2] > 0;
        if (!lit) Zabel.blackSeen++;
      };
      const black = Zabel.blackFrame;
      Zabel.blackFrame = () => { black(); sample(); };
      const title = Zabel.titleFrame;
      Zabel.titleFrame = (r) => { title(r); sample(); };
    });
    // Until ten black frames were both chosen and painted, or (where none may come) ten
    // were shown as title frames; then at least 30 ticks of the title timer. The page
    // paints at most one frame a screen refresh, so the count waits for paints, not time.
    const t0 = await page.evaluate(() => Zabel.ticks[3]);
    await page.waitForFunction((t0) => Zabel.ticks[3] >= t0 + 30 &&
      ((Zabel.blackFrames >= 10 && Zabel.blackSeen >= 10) || Zabel.calmedFrames >= 10), { timeout: 60000 }, t0);
    const r = await page.evaluate(() => ({ black: Zabel.blackFrames, calmed: Zabel.calmedFrames, seen: Zabel.blackSeen,
      box: document.getElementById('calm').checked }));
    await page.close();
    return r;
  };
  const calm = await frames(true);
  assert.equal(calm.box, true, 'the switch is on by default');
  assert.equal(calm.black, 0);
  assert.equal(calm.seen, 0, 'no black picture was painted');
  assert.ok(calm.calmed >= 10, `black frames shown as title frames: ${calm.calmed}`);
  const plain = await frames(false);
  assert.equal(plain.box, false);
  assert.ok(plain.black >= 10 && plain.seen >= 10, `without reduced motion the black frames are there: ${JSON.stringify(plain)}`);
  // The player's choice outweighs the system's.
  const page = await open(browser, server.url);
  // The switch has the desktop menu's name for the setting, and its box is in it.
  assert.equal(await page.$eval('#calm-label', (n) => n.textContent.trim()), 'タイトルの点滅を抑える');
  assert.equal(await page.$eval('#calm-label', (n) => n.contains(document.getElementById('calm'))), true);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.evaluate(() => Zabel.settings.choose('display/reducedFlashing', 0));
  assert.equal(await page.evaluate(() => Zabel.calm()), false);
  await page.evaluate(() => localStorage.removeItem(Zabel.settings.KEY));
  await page.close();
});

// The page makes its sound at the player's first gesture: opening and closing the help
// is one that changes nothing else.
async function firstGesture(page) {
  await page.click('#help-open');
  await page.click('#help .close');
}

// The page's settings controls against the settings rows the generator exported: one
// control per row, of the row's kind, offering the row's values with its default
// chosen; each one changed is kept in the one settings text and shown again after a
// reload. A row the generator writes and the page does not build or keep fails here.
await test('the settings: one control per row, of its kind, each kept in one text across a reload', async () => {
  const b = await launch();
  const page = await open(b, server.url);
  const rows = await page.evaluate(() => window.ZabelForm.settings);
  assert.ok(rows.length >= 4, `the page's rows: ${rows.map((r) => r.key)}`);
  const shown = () => page.evaluate((rows) => rows.map((r) => {
    const n = document.getElementById(r.id);
    if (!n) return { key: r.key, missing: true };
    if (r.kind === 'choice') {
      return { key: r.key, tag: n.tagName, value: +n.value,
        choices: Array.from(n.options).map((o) => [+o.value, o.textContent]) };
    }
    if (r.button) return { key: r.key, tag: n.tagName, value: n.getAttribute('aria-pressed') === 'true' ? 0 : 1, text: n.textContent };
    return { key: r.key, tag: n.tagName, type: n.type, value: n.checked ? 1 : 0, label: n.parentElement.textContent.trim() };
  }), rows);
  const defaults = await shown();
  // A control for a new row that only follows the system until chosen (reduced flashing)
  // shows the system's value; this browser asks for no reduced motion, so every row's
  // default is what the control shows.
  rows.forEach((r, k) => {
    const c = defaults[k];
    assert.ok(!c.missing, `${r.key}: no control #${r.id}`);
    assert.equal(c.value, r.byDefault, `${r.key}: the default`);
    if (r.kind === 'choice') {
      assert.equal(c.tag, 'SELECT', r.key);
      assert.deepEqual(c.choices, r.choices, `${r.key}: the row's values`);
    } else if (r.button) {
      assert.equal(c.tag, 'BUTTON', r.key);
      assert.equal(c.text, `${r.button}: ${r.choices.find((x) => x[0] === r.byDefault)[1]}`, r.key);
    } else {
      assert.deepEqual([c.tag, c.type, c.label], ['INPUT', 'checkbox', r.text], r.key);
    }
  });
  // Every control changed to a value other than its default, as the player would.
  const chosen = {};
  for (const r of rows) {
    if (r.kind === 'choice') {
      const v = r.choices.map((x) => x[0]).find((x) => x !== r.byDefault);
      await page.select(`#${r.id}`, String(v));
      chosen[r.key] = v;
    } else {
      await page.click(`#${r.id}`);
      chosen[r.key] = r.byDefault ? 0 : 1;
    }
  }
  const stored = await page.evaluate(() => {
    const keys = [];
    for (let k = 0; k < localStorage.length; k++) keys.push(localStorage.key(k));
    return { keys, text: localStorage.getItem(Zabel.settings.KEY) };
  });
  assert.deepEqual(stored.keys.filter((k) => !/journal|imported/.test(k)), ['zabel2.settings'], 'one key holds the settings');
  for (const r of rows) {
    const [group, name] = r.key.split('/');
    const value = r.kind === 'switch' ? String(!!chosen[r.key]) : String(chosen[r.key]);
    assert.match(stored.text, new RegExp(`\\[${group}\\]\\r\\n(?:[^[]*\\r\\n)?${name}=${value}\\r\\n`), `${r.key} in ${JSON.stringify(stored.text)}`);
  }
  await page.reload({ waitUntil: 'load' });
  await started(page);
  const after = await shown();
  rows.forEach((r, k) => assert.equal(after[k].value, chosen[r.key], `${r.key}: kept across the reload`));
  await firstGesture(page);
  assert.equal(await page.evaluate(() => Zabel.sound().gain.gain.value), 0, 'the sound switch acts after the reload');
  assert.deepEqual(page.errors, []);
  await page.close();
  await b.close();
});

// The first start after the settings went into one text reads what the builds before
// kept under keys of their own, writes it into the text and drops the old keys: the
// player's choices stay. A value those builds could not have written is the default.
await test('the settings kept under the old keys are read once into the one text, and the old keys dropped', async () => {
  const b = await launch();
  const page = await open(b, server.url);
  const old = { 'zabel2.calm': '1', 'zabel2.zoom': '3', 'zabel2.mute': '1', 'zabel2.display/messageSpeed': '4' };
  await page.evaluate((old) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(old)) localStorage.setItem(k, v);
  }, old);
  const look = async () => {
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await firstGesture(page);
    return page.evaluate((keys) => ({
      old: keys.map((k) => localStorage.getItem(k)),
      calm: document.getElementById('calm').checked, zoom: document.getElementById('zoom').value, scale: Zabel.scale,
      mute: document.getElementById('mute').getAttribute('aria-pressed'), gain: Zabel.sound().gain.gain.value,
      speed: document.getElementById('speed').value, text: localStorage.getItem(Zabel.settings.KEY),
    }), Object.keys(old));
  };
  const first = await look();
  assert.deepEqual(first.old, [null, null, null, null], 'the old keys are gone');
  assert.deepEqual([first.calm, first.zoom, first.scale, first.mute, first.gain, first.speed], [true, '3', 3, 'true', 0, '4']);
  assert.equal(first.text, '[display]\r\nmessageSpeed=4\r\nreducedFlashing=true\r\nzoom=3\r\n\r\n[sound]\r\nenabled=false\r\n');
  const second = await look();
  assert.deepEqual(second, first, 'read from the one text at the next start');
  // Old values no build wrote: the defaults, and the old keys dropped all the same.
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem('zabel2.zoom', '7');
    localStorage.setItem('zabel2.mute', 'yes');
  });
  const odd = await look();
  assert.deepEqual([odd.old[1], odd.old[2], odd.zoom, odd.mute], [null, null, '0', 'false']);
  assert.equal(odd.text, '');
  assert.deepEqual(page.errors, []);
  await page.close();
  await b.close();
});

await test('the log: each message with its day, colour and picture; it stays open while the game plays on', async () => {
  const page = await open(browser, fast, PHONE);
  await page.tap('#re');
  await idle(page);
  await page.tap('#menu-toggle');   // the compact menu's pick
  await page.tap('#log-open');
  assert.equal(await page.$eval('#log', (d) => d.open), true);
  // Not modal: the adventure button behind the log takes taps while it is open.
  for (let k = 0; k < 4 && (await enabled(page, 'bouken_b')); k++) {
    const before = await daysLeft(page);
    const items = await page.$$eval('#log-list li', (l) => l.length);
    const turns = await page.evaluate(() => Zabel.clicksHandled);
    await page.tap('#bouken_b');
    await settle(page);
    const after = await daysLeft(page);
    assert.equal(await page.evaluate(() => Zabel.clicksHandled) - turns, 1, 'one tap, one turn');
    // (a turn charges its days; the time castle gives ten back, so the days change either way)
    assert.notEqual(after, before, `the turn ran under the log: ${before} -> ${after}`);
    assert.ok((await page.$$eval('#log-list li', (l) => l.length)) > items, 'the open log follows');
    assertInside(await geometry(page), `log open, turn ${k}`);
    const last = await page.$eval('#log-list li:last-child', (li) => ({
      day: li.querySelector('.log-day').textContent, text: li.querySelector('.log-text').textContent,
      colour: li.querySelector('.log-text').style.color, picture: li.querySelector('.log-picture').getAttribute('src') }));
    // The message came on the day before the turn's days were charged, as the desktop's log.
    const days = await page.evaluate(() => Zabel.logEntries[Zabel.logEntries.length - 1].day);
    assert.equal(last.day, `${days}日目`);
    // Within the turn's days: an event may move the days by up to ten (the time castle
    // gives ten back) before or after its message, and a box's answer may spend more.
    const [lo, hi] = [365 - before, 365 - after].sort((a, b) => a - b);
    assert.ok(days >= lo - 10 && days <= hi + 10, `day ${days} within the turn (${lo}..${hi}, give or take ten)`);
    assert.equal(last.text, await page.$eval('#live', (n) => n.textContent));
    assert.match(last.colour, /^rgb\(/);
    assert.match(last.picture || '', /^data:image\/png/, 'the event\'s picture as an icon');
  }
  await page.screenshot({ path: path.join(shots, 'web-phone-log.png') });
  // A new run starts an empty log.
  await page.tap('#re');
  await page.waitForFunction(() => document.getElementById('box').open);
  await page.tap('#box-yes');
  await settle(page);
  assert.equal(await page.evaluate(() => Zabel.logEntries.length), 0);
  await page.close();
});

await test('the records window: the chart of the last scores drawn, each title\'s progress; the game plays under it', async () => {
  const page = await open(browser, fast, PHONE);
  await page.tap('#menu-toggle');
  await page.tap('#records-open');
  assert.equal(await page.$eval('#records', (d) => d.open), true);
  const runs = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())));
  assert.ok(runs.length >= 1, 'a finished run from the phone game');
  const bars = await page.evaluate(() => Zabel.chartBars);
  assert.equal(bars.length, Math.min(50, runs.length));
  // The canvas holds the bars in their colours where the chart put them.
  const px = await page.evaluate((b) => {
    const c = document.getElementById('records-chart');
    const ratio = c.width / c.clientWidth;
    const x = c.getContext('2d');
    return b.map((bar) => Array.from(x.getImageData(Math.round((bar.x + bar.w / 2) * ratio), Math.floor((bar.bottom - 1) * ratio), 1, 1).data));
  }, bars);
  bars.forEach((b, k) => {
    if (b.h < 3) return;
    assert.deepEqual(px[k].slice(0, 3), b.record ? [255, 64, 64] : [64, 160, 255], `bar ${k}`);
  });
  assert.match(await page.$eval('#records-chart', (n) => n.getAttribute('aria-label')), /最近\d+回の得点の棒グラフ/);
  const titles = await page.$$eval('#records-titles tbody tr', (rows) => rows.map((r) => Array.from(r.cells).map((c) => c.textContent)));
  assert.equal(titles.length, 9);
  assert.deepEqual(titles[0].slice(0, 1), ['【ﾌﾜﾌﾜﾏﾆｱ】']);
  // What each title rests on and what earns it, in the words of the desktop's records window.
  assert.deepEqual([titles[0][1], titles[0][3]], ['フワフワに品物をもらった回数', '21回以上']);
  assert.deepEqual([titles[8][1], titles[8][3]], ['お金が9999Gを超えた', '達成で1']);
  for (const [, , value, , progress] of titles) assert.match(progress, /^(獲得|未達成|あと\d+回（-?\d+\/21）)$/, `${value} ${progress}`);
  assert.match(await page.$eval('#records-hiscore', (n) => n.textContent), /ハイスコア \d/);
  await page.screenshot({ path: path.join(shots, 'web-phone-records.png') });
  // Not modal: the restart behind it takes a tap.
  await page.tap('#re');
  await idle(page);
  assert.match(await labelText(page, 'time_l'), /365日/);
  assert.equal(await page.$eval('#records', (d) => d.open), true);
  await page.close();
});

const rect = (page, sel) => page.$eval(sel, (n) => { const r = n.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; });
const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
// Opens a panel of the bar the way the page's player does (through the compact menu
// where the bar is one).
async function openPanel(page, id) {
  if (await page.$eval('#bar', (n) => n.classList.contains('compact'))) await press(page, '#menu-toggle');
  await press(page, `#${id}`);
}

await test('the log and records panels stand beside the window where the screen has room, below it where only that has', async () => {
  const TOUCH = { isMobile: true, hasTouch: true };
  const cases = [
    // [viewport, where the panels go]
    [{ width: 1366, height: 768 }, 'beside'],
    [{ width: 1920, height: 1080 }, 'beside'],
    [{ width: 1280, height: 720 }, 'beside'],
    [{ width: 844, height: 390, ...TOUCH }, 'beside'],
    [{ width: 390, height: 844, ...TOUCH }, 'below'],
    [{ width: 360, height: 640, ...TOUCH }, 'below'],
  ];
  for (const [vp, where] of cases) {
    const what = `${vp.width} × ${vp.height}`;
    const page = await open(browser, fast, vp);
    await press(page, '#re');
    await idle(page);
    const before = { form: await rect(page, '#form'), scale: await page.evaluate(() => Zabel.scale) };
    for (const [id, dlg] of [['log-open', 'log'], ['records-open', 'records']]) {
      await openPanel(page, id);
      assert.equal(await page.$eval(`#${dlg}`, (d) => d.open), true, `${what}: ${dlg} open`);
      const form = await rect(page, '#form');
      const panel = await rect(page, `#${dlg}`);
      const view = await page.evaluate(() => ({ w: document.documentElement.clientWidth, h: innerHeight }));
      // The window is drawn as it was (its scale and size), and no part of it is under the panel.
      assert.equal(await page.evaluate(() => Zabel.scale), before.scale, `${what}: scale`);
      assert.ok(Math.abs((form.right - form.left) - (before.form.right - before.form.left)) < 0.5, `${what}: the window's width`);
      assert.ok(!meets(panel, form), `${what}: ${dlg} ${JSON.stringify(panel)} covers the window ${JSON.stringify(form)}`);
      for (const label of ['moji_l', 'state_l', 'stage_l', 'score_l', 'hi_l', 'time_l']) {
        assert.ok(!meets(panel, await rect(page, `#${label}`)), `${what}: ${dlg} covers ${label}`);
      }
      assert.ok(panel.left >= 0 && panel.top >= 0 && panel.right <= view.w && panel.bottom <= view.h, `${what}: ${dlg} inside the screen`);
      assert.ok(panel.right - panel.left >= 200, `${what}: ${dlg} is ${panel.right - panel.left} px wide`);
      if (where === 'beside') assert.ok(panel.left >= form.right, `${what}: ${dlg} beside the window`);
      else assert.ok(panel.top >= form.bottom, `${what}: ${dlg} below the window`);
      // On a touch screen the thumb bar stays free as well.
      if (vp.hasTouch) assert.ok(!meets(panel, await rect(page, '#thumbs')), `${what}: ${dlg} covers the thumb bar`);
      // The game plays on beside it.
      const turns = await page.evaluate(() => Zabel.clicksHandled);
      await press(page, '#bouken_b');
      await settle(page);
      assert.equal(await page.evaluate(() => Zabel.clicksHandled) - turns, 1, `${what}: a turn with ${dlg} open`);
      await page.screenshot({ path: path.join(shots, `web-panel-${dlg}-${vp.width}x${vp.height}.png`) });
      await press(page, `#${dlg} .close`);
      // Closed, the window is back where it was.
      await page.waitForFunction((b) => { const r = document.getElementById('form').getBoundingClientRect(); return r.left === b.left && r.top === b.top; },
        { timeout: 5000 }, before.form).catch(() => {});
      assert.deepEqual(await rect(page, '#form'), before.form, `${what}: the window back after ${dlg}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

await test('the thumb bar on touch screens: the game\'s five buttons at least 44 px tall, as the window\'s buttons are, a press as a tap', async () => {
  const BUTTONS = ['bouken_b', 'magic_b', 'tokkun_b', 'shop_b', 're'];
  // Each stand-in against its button in the window: shown, enabled and captioned alike.
  const states = (page) => page.evaluate((ids) => ids.map((id) => {
    const a = document.getElementById(id);
    const t = document.getElementById(`thumb-${id}`);
    return { id, hidden: [a.hidden, t.hidden], disabled: [a.disabled, t.disabled], caption: [a.textContent, t.textContent] };
  }), BUTTONS);
  const mirrored = (page) => page.waitForFunction((ids) => ids.every((id) => {
    const a = document.getElementById(id);
    const t = document.getElementById(`thumb-${id}`);
    return a.hidden === t.hidden && a.disabled === t.disabled && a.textContent === t.textContent;
  }), { timeout: 5000 }, BUTTONS).catch(async () => assert.fail(`not mirrored: ${JSON.stringify(await states(page))}`));
  // No thumb bar where the pointer is a mouse.
  const desk = await open(browser, server.url);
  assert.equal(await desk.$eval('#thumbs', (n) => n.hidden), true, 'a thumb bar on a desktop');
  await desk.close();

  for (const vp of [{ width: 360, height: 640, isMobile: true, hasTouch: true }, { width: 390, height: 844, isMobile: true, hasTouch: true }]) {
    const what = `${vp.width} × ${vp.height}`;
    const page = await open(browser, server.url, vp);
    const form = await rect(page, '#form');
    const sizes = async () => {
      for (const id of BUTTONS) {
        if (await page.$eval(`#thumb-${id}`, (n) => n.hidden)) continue;
        const r = await rect(page, `#thumb-${id}`);
        assert.ok(r.bottom - r.top >= 44 && r.right - r.left >= 44, `${what}: ${id} is ${r.right - r.left} × ${r.bottom - r.top}`);
        assert.ok(r.left >= 0 && r.right <= vp.width && r.bottom <= vp.height, `${what}: ${id} inside the screen`);
        assert.ok(!meets(r, form), `${what}: ${id} over the window`);
      }
    };
    // The title: only ＲｅＳＴＡＲＴ takes a press.
    await mirrored(page);
    await sizes();
    assert.deepEqual((await states(page)).filter((s) => !s.hidden[0] && !s.disabled[0]).map((s) => s.id), ['re']);
    await page.screenshot({ path: path.join(shots, `web-thumbs-title-${vp.width}.png`) });
    // A press is a click on the button in the window: the game starts.
    const clicks = await page.evaluate((ids) => {
      window.areaClicks = [];
      for (const id of ids) document.getElementById(id).addEventListener('click', () => areaClicks.push(id));
    }, BUTTONS);
    await page.tap('#thumb-re');
    await settle(page);
    assert.deepEqual(await page.evaluate(() => areaClicks), ['re']);
    assert.match(await labelText(page, 'time_l'), /365日/);
    await mirrored(page);
    await sizes();
    // A press of 冒険 plays one turn, as a tap on the window's 冒険 does.
    for (const sel of ['#thumb-bouken_b', '#bouken_b']) {
      const turns = await page.evaluate(() => Zabel.clicksHandled);
      const days = await daysLeft(page);
      const said = await page.evaluate(() => Zabel.log.length);
      await page.tap(sel);
      await settle(page);
      assert.equal(await page.evaluate(() => Zabel.clicksHandled) - turns, 1, `${sel}: one turn`);
      assert.notEqual(await daysLeft(page), days, `${sel}: the turn's days`);
      assert.ok(await page.evaluate((n) => Zabel.log.length > n, said), `${sel}: the turn's message`);
      await mirrored(page);
      if (!(await enabled(page, 'bouken_b'))) break;
    }
    if (await enabled(page, 'bouken_b')) {
      // A press during a turn waits in line, as a tap does, and plays after it.
      const turns = await page.evaluate(() => Zabel.clicksHandled);
      await page.evaluate(() => { Zabel.timeScale = 1; });
      await page.tap('#thumb-bouken_b');
      await page.waitForFunction(() => Zabel.isBusy());
      await page.tap('#thumb-bouken_b');
      assert.equal(await page.evaluate(() => Zabel.queueLength()), 1, 'the press during the turn waits in line');
      await page.evaluate(() => { Zabel.timeScale = 0.05; });
      await settle(page);
      const handled = await page.evaluate(() => Zabel.clicksHandled) - turns;
      // (unless the first turn ended the game, which disables 冒険 for the second)
      assert.ok(handled === 2 || !(await enabled(page, 'bouken_b')), `two presses, ${handled} turns`);
    }
    // The shop under the training button: covered in the window, covered in the bar; a
    // press of it (by the keyboard: no finger reaches it) clicks nothing.
    await page.evaluate(() => {
      document.getElementById('tokkun_b').hidden = false;
      document.getElementById('shop_b').disabled = false;
    });
    await mirrored(page);
    const covered = await page.evaluate(() => {
      areaClicks.length = 0;
      const r = document.getElementById('thumb-shop_b').getBoundingClientRect();
      const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      document.getElementById('thumb-shop_b').click();
      return { top: top.closest('button').id, clicks: areaClicks.slice(), queued: Zabel.queueLength() + (Zabel.isBusy() ? 1 : 0) };
    });
    assert.deepEqual(covered, { top: 'thumb-tokkun_b', clicks: [], queued: 0 }, 'the covered shop took a press');
    await page.screenshot({ path: path.join(shots, `web-thumbs-game-${vp.width}.png`) });
    await page.evaluate(() => { document.getElementById('tokkun_b').hidden = true; });
    // Under the question box nothing of the bar takes a press.
    if (await enabled(page, 're')) {
      await page.tap('#thumb-re');
      await page.waitForFunction(() => document.getElementById('box').open);
      await page.evaluate(() => { areaClicks.length = 0; document.getElementById('thumb-re').click(); document.getElementById('thumb-bouken_b').click(); });
      assert.deepEqual(await page.evaluate(() => areaClicks), [], 'a press under the box');
      await page.keyboard.press('Escape');
      await settle(page);
    }
    // axe-core's target size: every button of the bar passes.
    if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
    const axe = await page.evaluate(async () => {
      const r = await axe.run({ include: [['#thumbs']] }, { runOnly: ['target-size'] });
      return { passes: r.passes.reduce((n, v) => n + v.nodes.length, 0), violations: r.violations.map((v) => v.nodes.map((n) => n.target.join(' '))) };
    });
    assert.deepEqual(axe.violations, [], `${what}: target-size`);
    assert.ok(axe.passes >= 4, `${what}: target-size looked at ${axe.passes} buttons`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

await test('a panel closed on a phone gives the focus back to what opened it', async () => {
  const page = await open(browser, server.url, PHONE);
  for (const dlg of ['help', 'log', 'records']) {
    for (const how of ['close box', 'Escape']) {
      await openPanel(page, `${dlg}-open`);
      assert.equal(await page.$eval(`#${dlg}`, (d) => d.open), true);
      if (how === 'Escape') await page.keyboard.press('Escape'); else await page.tap(`#${dlg} .close`);
      // (the focus moves when the panel's close event comes, after it has closed)
      await page.waitForFunction((d) => !document.getElementById(d).open && document.activeElement !== document.getElementById(`${d}`).querySelector('.close')
        && document.activeElement.id !== '', { timeout: 5000 }, dlg).catch(() => {});
      // The pick that opened it is in the menu, closed since: the menu's button has it.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-toggle', `${dlg}, ${how}`);
    }
  }
  await page.close();
  // On a desktop the bar's own button.
  const desk = await open(browser, server.url);
  await desk.click('#log-open');
  await desk.keyboard.press('Escape');
  await desk.waitForFunction(() => document.activeElement.id === 'log-open', { timeout: 5000 }).catch(() => {});
  assert.equal(await desk.evaluate(() => document.activeElement.id), 'log-open');
  await desk.close();
});

await test('the compact bar at 360 and 390 px: its button and what the page says on one line each, nothing cut', async () => {
  const texts = ['my.dat、ex.dat、history.dat か、書き出した zip を選んでください', '書き出す記録がまだありません', '記録を読み込みました', '読み込む前の記録に戻しました'];
  for (const width of [360, 390]) {
    const page = await open(browser, server.url, { width, height: 740, isMobile: true, hasTouch: true });
    const form = await rect(page, '#form');
    // One line: no taller than a line of its font (plus its box), nothing beyond its box.
    const oneLine = (sel) => page.$eval(sel, (n) => {
      const range = document.createRange();
      range.selectNodeContents(n);
      const tops = new Set(Array.from(range.getClientRects()).filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      const b = n.getBoundingClientRect();
      return { lines: tops.size, cut: n.scrollWidth > n.clientWidth + 0.5 || b.right > document.documentElement.clientWidth + 0.5 || b.left < -0.5 };
    });
    for (const [what, show] of [['update', () => { document.getElementById('update').hidden = false; }],
      ...texts.map((t) => [t, (t) => Zabel.notice(t)])]) {
      await page.evaluate(show, what);
      for (const sel of ['#menu-toggle', what === 'update' ? '#update > span' : '#notice', ...(what === 'update' ? ['#update-reload'] : [])]) {
        assert.deepEqual(await oneLine(sel), { lines: 1, cut: false }, `${width} px, ${what}: ${sel}`);
      }
      assert.ok(!meets(await rect(page, what === 'update' ? '#update' : '#notice'), form), `${width} px, ${what}: over the window`);
      await page.screenshot({ path: path.join(shots, `web-bar-${width}-${what === 'update' ? 'update' : texts.indexOf(what)}.png`) });
      await page.evaluate(() => { document.getElementById('update').hidden = true; document.getElementById('notice').textContent = ''; });
    }
    await page.close();
  }
});

await test('an import cannot lose a record: damaged files refused, the records unchanged; an accepted one asked and undone', async () => {
  const page = await open(browser, server.url);
  const before = { file: await fileBytes(page, '/game/dat/my.dat'), stored: await storedBytes(page) };
  assert.ok(before.stored['/game/dat/my.dat'], 'a stored record to lose');
  const dir = path.join(work, 'damaged');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const whole = Buffer.from(before.file);
  const png = fs.readFileSync(path.join(site, 'icons', 'zabel2-48.png'));
  let seed = 19;
  const noise = Buffer.from(Array.from({ length: 300 }, () => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed >> 16 & 255; }));
  const cases = [
    ['truncated', 'my.dat', whole.subarray(0, 35), /my\.dat は途中で切れています/],
    ['garbage', 'my.dat', noise, /my\.dat は記録のファイルではありません/],
    ['empty', 'my.dat', Buffer.alloc(0), /my\.dat は空のファイルです/],
    ['a PNG', 'my.dat', png, /my\.dat は記録のファイルではありません/],
    ['ex.dat of eight values', 'ex.dat', Buffer.from('0\r\n'.repeat(8)), /ex\.dat は途中で切れています（9行目/],
    ['history without header', 'history.dat', Buffer.from('2026-01-01 00:00\t1\t1\t1\tdied\t0\t\r\n'), /history\.dat は履歴のファイルではありません/],
  ];
  for (const [what, name, bytes, want] of cases) {
    const sub = path.join(dir, what.replace(/\W+/g, '-'));
    fs.mkdirSync(sub);
    fs.writeFileSync(path.join(sub, name), bytes);
    const text = await uploadTo(page, [path.join(sub, name)]);
    assert.match(text, /^読み込みませんでした。/, what);
    assert.match(text, want, what);
    assert.match(text, /今の記録はそのままです。$/, what);
    if (what === 'truncated') await page.screenshot({ path: path.join(shots, 'web-import-refused.png') });
    await page.click('#io-box button');
    assert.deepEqual(await fileBytes(page, '/game/dat/my.dat'), before.file, what);
    assert.deepEqual(await storedBytes(page), before.stored, what);
  }
  // A whole record alongside a damaged one: nothing is taken.
  const mixed = path.join(dir, 'mixed');
  fs.mkdirSync(mixed);
  execFileSync(dump, ['write', path.join(mixed, 'my.dat'), '上書き', '99']);
  fs.writeFileSync(path.join(mixed, 'ex.dat'), '1\r\n2\r\n');
  assert.match(await uploadTo(page, [path.join(mixed, 'my.dat'), path.join(mixed, 'ex.dat')]), /ex\.dat は途中で切れています/);
  await page.click('#io-box button');
  assert.deepEqual(await storedBytes(page), before.stored, 'mixed');
  // A whole record: asked first, No keeps everything.
  fs.rmSync(path.join(mixed, 'ex.dat'));
  const ask = await uploadTo(page, [path.join(mixed, 'my.dat')]);
  assert.match(ask, /my\.dat で、このブラウザの記録を置き換えますか？/);
  assert.match(ask, /読み込む記録: 上書き（ハイスコア 99点）/);
  await page.screenshot({ path: path.join(shots, 'web-import-ask.png') });
  await page.keyboard.press('Escape');
  assert.deepEqual(await storedBytes(page), before.stored, 'Escape is No');
  assert.equal(await page.$eval('#import-undo', (n) => n.hidden), true);
  // Yes: replaced, announced, and one undo kept.
  await uploadTo(page, [path.join(mixed, 'my.dat')]);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#io-box button[data-value="yes"]')]);
  await started(page);
  assert.deepEqual(readRecordBytes(await fileBytes(page, '/game/dat/my.dat')).name, '上書き');
  assert.equal(await page.$eval('#notice', (n) => n.textContent), '記録を読み込みました');
  assert.equal(await page.$eval('#import-undo', (n) => n.hidden), false);
  await page.click('#import-undo');
  await page.waitForFunction(() => document.getElementById('io-box').open);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#io-box button[data-value="yes"]')]);
  await started(page);
  assert.deepEqual(await fileBytes(page, '/game/dat/my.dat'), before.file, 'the record before the import is back');
  assert.deepEqual(await storedBytes(page), before.stored, 'and so is the store');
  assert.equal(await page.$eval('#notice', (n) => n.textContent), '読み込む前の記録に戻しました');
  assert.equal(await page.$eval('#import-undo', (n) => n.hidden), true, 'one undo: it is used up');
  assert.deepEqual(page.errors, []);
  await page.close();
});

function readRecordBytes(bytes) {
  const file = path.join(work, 'probe-my.dat');
  fs.writeFileSync(file, Buffer.from(bytes));
  return readRecord(file);
}

await test('the zip: exported in one browser, imported into another, read by the desktop\'s record reader', async () => {
  const page = await open(browser, server.url);
  const dir = path.join(work, 'zip');
  await downloadsTo(page, dir);
  await page.click('#export');
  const name = await page.evaluate(() => Zabel.lastExport);
  const zip = path.join(dir, name);
  await waitForFile(zip);
  const exported = { my: await fileBytes(page, '/game/dat/my.dat'), history: await fileBytes(page, '/game/dat/history.dat'),
    runs: await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._zabel_history_json())).length) };
  assert.ok(exported.runs >= 1, 'the phone game is in the history');
  await page.close();
  const files = unzipSync(new Uint8Array(fs.readFileSync(zip)));
  assert.deepEqual(Array.from(files['my.dat']), exported.my);
  const out = path.join(dir, 'out');
  fs.mkdirSync(out);
  for (const [n, b] of Object.entries(files)) fs.writeFileSync(path.join(out, n), b);
  const desktop = readRecord(path.join(out, 'my.dat'));
  assert.ok(desktop.numbers[16] > 0, 'the desktop reads the high score');
  assert.equal(execFileSync(dump, ['runs', path.join(out, 'history.dat')]).toString().trim(), String(exported.runs));
  // A fresh browser takes the zip whole.
  const other = await launch();
  try {
    const p2 = await open(other, server.url);
    assert.match(await uploadTo(p2, [zip]), /ex\.dat|my\.dat/);
    await Promise.all([p2.waitForNavigation({ waitUntil: 'load' }), p2.click('#io-box button[data-value="yes"]')]);
    await started(p2);
    assert.deepEqual(await fileBytes(p2, '/game/dat/my.dat'), exported.my);
    assert.deepEqual(await fileBytes(p2, '/game/dat/history.dat'), exported.history);
    await p2.click('#re');
    await idle(p2);
    assert.match(await labelText(p2, 'hi_l'), new RegExp(desktop.name));
    await p2.close();
  } finally {
    await other.close();
  }
});

await test('the manifest: 192 and 512 px icons and a maskable one, as PNGs of those sizes', async () => {
  const m = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const size = (f) => { const b = fs.readFileSync(path.join(site, f)); return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`; };
  const by = (s, purpose) => m.icons.find((i) => i.sizes === s && (i.purpose || 'any').split(' ').includes(purpose));
  for (const [s, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = by(s, purpose);
    assert.ok(icon, `${s} ${purpose}`);
    assert.equal(size(icon.src), s, icon.src);
  }
  // The maskable icon fills its square (no see-through corner for the mask to show).
  const page = await open(browser, server.url);
  const corner = await page.evaluate(async (src) => {
    const b = await createImageBitmap(await (await fetch(src)).blob());
    const c = new OffscreenCanvas(b.width, b.height).getContext('2d');
    c.drawImage(b, 0, 0);
    return Array.from(c.getImageData(0, 0, 1, 1).data);
  }, by('512x512', 'maskable').src);
  assert.equal(corner[3], 255);
  await page.close();
});

await test('a new version cached while the page is open: the page says so and reloads on a tap', async () => {
  // A copy of the site whose service worker is then rebuilt with another version.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zabel2-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const s2 = await serve(copy);
  try {
    const page = await open(browser, s2.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.equal(await page.$eval('#update', (n) => n.hidden), true, 'nothing to say yet');
    const sw = path.join(copy, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next-build'"));
    await page.evaluate(() => Zabel.serviceWorker.update());
    await page.waitForFunction(() => Zabel.updateReady === true, { timeout: 20000 });
    assert.equal(await page.$eval('#update', (n) => n.hidden), false);
    assert.match(await page.$eval('#update', (n) => n.textContent), /新しい版があります.*再読み込み/);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#update-reload')]);
    await started(page);
    assert.equal(await page.$eval('#update', (n) => n.hidden), true);
    assert.ok(await page.evaluate(async () => (await caches.keys()).includes('zabel2-next-build')));
    await page.close();
  } finally {
    await s2.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

await test('axe-core: no serious or critical violation outside the game area\'s colours, at the title, in a game, with each window open', async () => {
  const report = {};
  for (const [label, vp] of [['desktop', { width: 1000, height: 800 }], ['phone', PHONE]]) {
    const page = await open(browser, fast, vp);
    const check = async (where) => { report[`${label}: ${where}`] = await axeViolations(page); };
    await check('title');
    await press(page, '#re');
    await idle(page);
    await press(page, '#bouken_b');
    await settle(page);
    await check('game');
    const openExtra = async (id) => {
      if (label === 'phone') await page.tap('#menu-toggle');
      await press(page, `#${id}`);
    };
    if (label === 'phone') {
      await page.tap('#menu-toggle');
      await check('menu');
      await page.keyboard.press('Escape');
    }
    for (const [id, dlg] of [['help-open', 'help'], ['log-open', 'log'], ['records-open', 'records']]) {
      await openExtra(id);
      assert.equal(await page.$eval(`#${dlg}`, (d) => d.open), true, dlg);
      await check(dlg);
      await page.click(`#${dlg} .close`);
    }
    if (await enabled(page, 're')) {
      await press(page, '#re');
      await page.waitForFunction(() => document.getElementById('box').open);
      await check('question box');
      await page.keyboard.press('Escape');
      await idle(page);
    }
    fs.mkdirSync(path.join(work, 'empty'), { recursive: true });
    fs.writeFileSync(path.join(work, 'empty', 'my.dat'), '');
    await uploadTo(page, [path.join(work, 'empty', 'my.dat')]);
    await check('import box');
    await page.click('#io-box button');
    await page.close();
  }
  fs.writeFileSync(path.join(work, 'axe-report.json'), JSON.stringify(report, null, 2));
  const bad = Object.entries(report).filter(([, v]) => v.length);
  console.log(`  axe: ${Object.keys(report).length} states checked, ${bad.length} with serious or critical violations`);
  assert.deepEqual(bad, []);
});

await browser.close();
await server.close();
finish();
