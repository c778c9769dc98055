// The browser edition's performance figures (a measurement, not a test):
//   1. everything the first visit downloads, raw and compressed (gzip -9, brotli);
//   2. from navigation to the first title frame, on a local server, in headless
//      Chromium, first visits (new profile each) and repeat visits;
//   3. the idle cost of a running game in a visible tab against a bare page that runs
//      an empty 10 ms setInterval, side by side in one browser: main-thread task
//      time per second (CDP Performance.getMetrics, TaskDuration), in two browsers
//      running at the same time so that both tabs are visible.
//   4. the title screen in the same way, beside the same bare page;
//   5. the reveal's pace in real time: the time from a message's first step to its
//      last and to its announcement, against the 20 ms a step and 400 ms after that
//      the form asks for (on a loaded machine the page's timers run late).
// With BASE_SITE_DIR, 3 and 4 measure that site's game and title too, at the same
// time (before and after side by side).
// Usage: node web_bench.mjs SITE_DIR WORK_DIR [BASE_SITE_DIR]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, serve, sleep } from './harness.mjs';

const [site, work, baseSite] = process.argv.slice(2).map((p) => path.resolve(p));
const runs = Number(process.env.ZABEL_BENCH_RUNS || 5);
const idleSeconds = Number(process.env.ZABEL_BENCH_IDLE_S || 10);

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

// 1. Download size.
const files = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else files.push(p);
  }
})(site);
let raw = 0, gz = 0, br = 0;
const rows = [];
for (const f of files.sort()) {
  const data = fs.readFileSync(f);
  const g = zlib.gzipSync(data, { level: 9 }).length;
  const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += data.length; gz += g; br += b;
  rows.push(`| ${path.relative(site, f)} | ${kb(data.length)} | ${kb(g)} | ${kb(b)} |`);
}
console.log('## download (every file of the site; the service worker fetches them all on the first visit)');
console.log('| file | raw | gzip -9 | brotli 11 |\n|---|---|---|---|');
console.log(rows.join('\n'));
console.log(`| **all ${files.length} files** | ${kb(raw)} | ${kb(gz)} | ${kb(br)} |`);

const server = await serve(site);

// 2. Navigation to the first title frame.
async function firstFrame(browser) {
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  const t = await page.evaluate(() => Zabel.firstTitleFrame);
  await page.close();
  return t;
}
const cold = [], warm = [];
for (let k = 0; k < runs; k++) {
  const b = await launch();
  cold.push(await firstFrame(b));
  warm.push(await firstFrame(b));
  await b.close();
}
console.log('\n## navigation to the first title frame (ms, performance.now() at the first title picture)');
console.log(`first visit: median ${median(cold).toFixed(0)}, max ${Math.max(...cold).toFixed(0)} (${cold.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`repeat visit (service worker cache): median ${median(warm).toFixed(0)}, max ${Math.max(...warm).toFixed(0)} (${warm.map((t) => t.toFixed(0)).join(', ')})`);

// 3. Idle cost, side by side.
const bareDir = fs.mkdtempSync(path.join(work, 'bare-'));
fs.writeFileSync(path.join(bareDir, 'index.html'),
  '<!doctype html><title>bare</title><p>bare</p><script>setInterval(() => {}, 10);</script>');
const bare = await serve(bareDir);
// One browser a page, so that every tab is visible, all measured at once: the game
// running (after ＲｅＳＴＡＲＴ), the game on its title, the bare page; and the same
// two of the base site when given.
const baseServer = baseSite ? await serve(baseSite) : null;
const pages = [];
async function open(name, url, start) {
  const b = await launch();
  const page = await b.newPage();
  await page.goto(url, { waitUntil: 'load' });
  if (start) {
    await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined);
    if (start === 'restart') {
      await page.click('#re');
      await page.waitForFunction(() => !Zabel.isBusy());
    }
    await page.mouse.move(0, 0);  // the pointer rests outside the window, as a player's may
  }
  pages.push({ name, browser: b, page, session: await page.createCDPSession() });
}
await open('game', server.url, 'restart');
await open('title', server.url, 'title');
if (baseServer) {
  await open('base game', baseServer.url, 'restart');
  await open('base title', baseServer.url, 'title');
}
await open('bare', bare.url, null);
await sleep(1000);
for (const p of pages) await p.session.send('Performance.enable');
const metric = async (s) => Object.fromEntries((await s.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const results = [];
for (let round = 0; round < 3; round++) {
  const before = await Promise.all(pages.map((p) => metric(p.session)));
  await sleep(idleSeconds * 1000);
  const after = await Promise.all(pages.map((p) => metric(p.session)));
  results.push(after.map((a, k) => (a.TaskDuration - before[k].TaskDuration) / (a.Timestamp - before[k].Timestamp)));
}
const visible = await Promise.all(pages.map((p) => p.page.evaluate(() => document.visibilityState)));
console.log(`\n## idle cost of the running game and of the title (main-thread task time, per cent of one core; tabs ${visible.join('/')})`);
const bareAt = pages.length - 1;
for (const r of results) {
  console.log(pages.map((p, k) => `${p.name} ${(r[k] * 100).toFixed(2)} %${k === bareAt ? '' : ` (${(r[k] / r[bareAt]).toFixed(2)}x)`}`).join('  '));
}

const browsers = pages.map((p) => p.browser);
if (baseServer) await baseServer.close();
for (const br of browsers) await br.close();

// 5. The reveal in real time.
{
  const b = await launch();
  const page = await b.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  await page.click('#re');
  await page.waitForFunction(() => !Zabel.isBusy() && Zabel.queueLength() === 0);
  const rows = [];
  for (let k = 0; k < runs * 2; k++) {
    if (await page.$eval('#bouken_b', (n) => n.disabled)) break;
    await page.evaluate(() => { Zabel.trace = []; });
    await page.click('#bouken_b');
    // At rest, answering a box the turn may open on its way.
    for (;;) {
      await page.waitForFunction(() => (!Zabel.isBusy() && Zabel.queueLength() === 0) || document.getElementById('box').open, { timeout: 60000 });
      if (!(await page.$eval('#box', (d) => d.open))) break;
      await page.click((await page.$eval('#box', (d) => d.dataset.kind)) === '0' ? '#box-yes' : '#box-ok');
    }
    const trace = await page.evaluate(() => { const t = Zabel.trace; Zabel.trace = null; return t; });
    const shown = trace.find((e) => e.shown !== undefined);
    const first = trace.findIndex((e) => e.text === '');
    if (!shown || first < 0) continue;
    const steps = trace.slice(first, trace.indexOf(shown)).filter((e) => e.text !== undefined);
    if (steps.length < 2) continue;
    const bytes = await page.evaluate((s) => Zabel.cp932Bytes(s), shown.shown.replace(/\n/g, '\r'));
    const expected = Math.floor((bytes + 1) / 2) + 1;
    rows.push({ stepMs: (steps[steps.length - 1].t - steps[0].t) / (steps.length - 1),
      total: shown.t - steps[0].t, want: expected * 20 + 400 });
  }
  await b.close();
  console.log('\n## the reveal in real time (20 ms a step and 400 ms after the whole text asked)');
  if (!rows.length) {
    console.log('no reveal measured');
  } else {
    const late = rows.map((r) => (r.total - r.want) / r.want * 100);
    console.log(`messages ${rows.length}: step median ${median(rows.map((r) => r.stepMs)).toFixed(2)} ms, max ${Math.max(...rows.map((r) => r.stepMs)).toFixed(2)} ms; ` +
      `whole reveal against 20 ms/step + 400 ms: median ${median(late).toFixed(1)} %, max ${Math.max(...late).toFixed(1)} %`);
  }
}

await bare.close();
await server.close();
fs.rmSync(bareDir, { recursive: true, force: true });
