// Where a running game's idle time goes (a measurement, not a test): the game after
// ＲｅＳＴＡＲＴ, waiting for a click with the refresh at 100 ticks a second, sampled by
// the DevTools protocol's profiler; prints the functions by self time.
// With TITLE=1 it samples the title screen instead (no click).
// Usage: node web_idle_profile.mjs SITE_DIR [SECONDS]
import path from 'node:path';

import { launch, serve, sleep } from './harness.mjs';

const site = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 5);
const server = await serve(site);
const browser = await launch();
const page = await browser.newPage();
await page.goto(server.url, { waitUntil: 'load' });
await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
if (!process.env.TITLE) {
  await page.click('#re');
  await page.waitForFunction(() => !Zabel.isBusy());
}
await page.mouse.move(0, 0);
await sleep(1000);
const s = await page.createCDPSession();
await s.send('Profiler.enable');
await s.send('Profiler.setSamplingInterval', { interval: 100 });
await s.send('Performance.enable');
const m0 = (await s.send('Performance.getMetrics')).metrics;
await s.send('Profiler.start');
await sleep(seconds * 1000);
const { profile } = await s.send('Profiler.stop');
const m1 = (await s.send('Performance.getMetrics')).metrics;
const get = (m, n) => m.find((x) => x.name === n).value;
const wall = get(m1, 'Timestamp') - get(m0, 'Timestamp');
for (const n of ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration']) {
  console.log(`${n}: ${((get(m1, n) - get(m0, n)) / wall * 100).toFixed(2)} % of a core`);
}
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const self = new Map();
const dt = profile.timeDeltas;
let total = 0;
profile.samples.forEach((id, k) => {
  const n = byId.get(id);
  const f = n.callFrame;
  const key = `${f.functionName || '(anon)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
  const d = dt[k + 1] ?? 0;
  self.set(key, (self.get(key) || 0) + d);
  total += d;
});
const byFile = new Map();
for (const [k, v] of self) {
  const f = k.includes('zabel2.wasm') ? 'wasm' : k.includes('zabel2.js') ? 'zabel2.js (Emscripten glue)' : / (zabel|labels|pictures|sound|boxes|storage|screen|extras|records-io)\.js:/.test(k) ? 'the page\'s scripts' : /^\((idle|program|garbage collector)\)/.test(k) ? k.split(' ')[0] : 'native calls';
  byFile.set(f, (byFile.get(f) || 0) + v);
}
for (const [k, v] of [...byFile].sort((a, b) => b[1] - a[1])) console.log(`${(v / 1000 / seconds).toFixed(3).padStart(8)} ms/s  [${k}]`);
const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, 40);
console.log(`samples over ${(total / 1e6).toFixed(2)} s`);
for (const [k, v] of rows) console.log(`${(v / 1000 / seconds).toFixed(3).padStart(8)} ms/s  ${k}`);
await browser.close();
await server.close();
