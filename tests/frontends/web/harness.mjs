// What the browser edition's tests and measurements share: a static server for the
// built site on 127.0.0.1 and a headless Chromium from the system, driven by
// puppeteer-core.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../../../frontends/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.woff2': 'font/woff2', '.png': 'image/png', '.bmp': 'image/bmp',
  '.webmanifest': 'application/manifest+json',
};

// Serves `dir`; gzip when the browser asks for it. `offline()` makes every request fail.
export function serve(dir) {
  let down = false;
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    requests.push(url);
    if (down) { req.socket.destroy(); return; }
    let p = path.join(dir, url);
    if (!p.startsWith(dir)) { res.writeHead(403); res.end(); return; }
    if (url.endsWith('/')) p = path.join(p, 'index.html');
    fs.readFile(p, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const headers = { 'Content-Type': TYPES[path.extname(p)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        data = zlib.gzipSync(data, { level: 6 });
      }
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        offline: (on = true) => { down = on; },
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
      });
    });
  });
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  return null;
}

// A fresh headless Chromium with a new empty profile (kept in `profile` when given, so
// a test can start the browser again on the same profile); `extraArgs` for its command line.
export async function launch(profile, extraArgs = []) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'zabel2-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`,
    '--autoplay-policy=user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir,
    defaultViewport: { width: 1000, height: 800 } });
  browser.profile = userDataDir;
  return browser;
}

// The texts the page announced, in Zabel.log, kept from the start of each load of
// `page` (the page keeps no log of its own: Zabel.log is the tests').
export const keepShownTexts = (page) =>
  page.evaluateOnNewDocument(() => { window.Zabel = Object.assign(window.Zabel || {}, { log: [] }); });

// Opens the game and waits until the form runs its loop.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  await keepShownTexts(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.text())) errors.push(m.text()); });
  page.errors = errors;
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && window.Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  return page;
}

// A `before` for a page to open: the page's settings text (INI, as settings.ini) is
// `text` when its scripts start, under the key of the site's path.
export function keepSettings(text) {
  return (p) => p.evaluateOnNewDocument((t) => {
    const scope = new URL('.', location.href).pathname;
    localStorage.setItem(scope === '/' ? 'zabel2.settings' : `zabel2:${scope}.settings`, t);
  }, text);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The suites' runner: `test(name, body)` runs one case (only those matching
// ZABEL_WEB_TESTS when it is set) and prints ok / not ok; `finish()` prints the closing
// "LABEL: N passed, N failed" line and ends the process with its verdict.
export function testRunner(label) {
  const results = [];
  const only = process.env.ZABEL_WEB_TESTS ? new RegExp(process.env.ZABEL_WEB_TESTS) : null;
  async function test(name, body) {
    if (only && !only.test(name)) return;
    const t0 = Date.now();
    try {
      await body();
      results.push(true);
      console.log(`ok - ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      results.push(false);
      console.log(`not ok - ${name}\n  ${String(e && e.stack || e).split('\n').join('\n  ')}`);
    }
  }
  function finish() {
    const failed = results.filter((ok) => !ok).length;
    console.log(`${label}: ${results.length - failed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  }
  return { test, finish };
}

// --- the page's form at rest ------------------------------------------------------------

// Waits until the form rests: no action runs and no click waits (or, with `orBox`,
// until a box asks something).
export async function idle(page, orBox = false) {
  await page.waitForFunction((orBox) => (!Zabel.isBusy() && Zabel.queueLength() === 0) ||
    (orBox && document.getElementById('box').open), { timeout: 60000 }, orBox);
}

// Answers the form's box, if one is open, with Yes or OK: whether one was.
export async function answerAnyBox(page) {
  if (!(await page.$eval('#box', (d) => d.open))) return false;
  const kind = await page.$eval('#box', (d) => d.dataset.kind);
  await page.click(kind === '0' ? '#box-yes' : '#box-ok');
  return true;
}

// Plays from the restart until the game is over, pressing enabled action buttons
// (mostly the adventure); returns the turns played when the new-record box is open or
// every action button is disabled.
export async function playToTheEnd(page) {
  const enabled = (id) => page.$eval(`#${id}`, (n) => !n.disabled && !n.hidden);
  await page.click('#re');
  await idle(page);
  let turns = 0;
  for (; turns < 2000; turns++) {
    if (await answerAnyBox(page)) { await idle(page, true); continue; }
    if (await page.$eval('#entry_box', (n) => !n.hidden)) break;
    const choices = [];
    for (const id of ['bouken_b', 'bouken_b', 'bouken_b', 'bouken_b', 'bouken_b', 'magic_b', 'shop_b', 'tokkun_b']) {
      if (await enabled(id)) choices.push(id);
    }
    if (!choices.length) break;
    await page.click(`#${choices[turns % choices.length]}`);
    await idle(page, true);
  }
  return turns;
}
