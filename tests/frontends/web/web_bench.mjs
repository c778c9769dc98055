// The browser edition's performance figures (a measurement, not a test):
//   1. everything the first visit downloads, raw and compressed (gzip -9, brotli);
//   2. from navigation to the first title frame, on a local server, in headless
//      Chromium, first visits (new profile each) and repeat visits;
//   3. the CPU of a running game in a visible tab, the whole browser's (every process
//      and thread), against a bare page changing a text label ten times a second;
//   4. the title screen in the same way, against a bare page showing a 273 x 200
//      canvas of cached frames at every refresh (both: see below);
//   5. the reveal's pace in real time: the time from a message's first step to its
//      last and to its announcement, against the 20 ms a step and 400 ms after that
//      the form asks for (on a loaded machine the page's timers run late).
// With BASE_SITE_DIRs, 3 and 4 measure their games and titles too, in the same run
// (before and after side by side).
// Usage: node web_bench.mjs SITE_DIR WORK_DIR [BASE_SITE_DIR ...]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, serve, sleep } from './harness.mjs';

const [site, work, ...baseSites] = process.argv.slice(2).map((p) => path.resolve(p));
// Each site given after WORK_DIR is measured beside this one: `base` when one, else by its folder's name.
const baseName = (dir) => (baseSites.length === 1 ? 'base' : path.basename(dir));
// ZABEL_BENCH_RUNS=0 measures only the CPU of 3 and 4.
const runs = Number(process.env.ZABEL_BENCH_RUNS ?? 5);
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

// 2. Navigation to the first title frame, this site and each base site in turn.
async function firstFrame(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
  const t = await page.evaluate(() => Zabel.firstTitleFrame);
  await page.close();
  return t;
}
const navServers = [server, ...(await Promise.all(baseSites.map((d) => serve(d))))];
const navNames = ['this site', ...baseSites.map(baseName)];
const cold = navServers.map(() => []), warm = navServers.map(() => []);
for (let k = 0; k < runs; k++) {
  for (const [j, sv] of navServers.entries()) {
    const b = await launch();
    cold[j].push(await firstFrame(b, sv.url));
    warm[j].push(await firstFrame(b, sv.url));
    await b.close();
  }
}
if (runs > 0) {
  console.log('\n## navigation to the first title frame (ms, performance.now() at the first title picture; the sites in turn)');
  for (const [j, name] of navNames.entries()) {
    console.log(`${name}: first visit median ${median(cold[j]).toFixed(0)}, max ${Math.max(...cold[j]).toFixed(0)} (${cold[j].map((t) => t.toFixed(0)).join(', ')}); ` +
      `repeat visit (service worker cache) median ${median(warm[j]).toFixed(0)}, max ${Math.max(...warm[j]).toFixed(0)} (${warm[j].map((t) => t.toFixed(0)).join(', ')})`);
  }
}
for (const sv of navServers.slice(1)) await sv.close();

// 3 and 4. The idle game and the title against floors that do the same visible work
// outside the project, CPU of the whole browser: every process the browser started
// (found from its root's descendants in /proc: the browser, the renderer, the GPU
// process, the network, storage and audio services), utime + stime of all their
// threads, per second of real time. Every page lives in a browser of its own (so
// every tab is visible), all at once; the measuring windows take the pages in turn,
// round after round (A B A B …), so that before, after and floor share the load of
// the machine. The main thread's task time (CDP) is printed beside it.
// ZABEL_BENCH_ROUNDS=0 leaves this part out.
const rounds = Number(process.env.ZABEL_BENCH_ROUNDS ?? 4);
if (rounds > 0) {
const floorDir = fs.mkdtempSync(path.join(work, 'floors-'));
fs.copyFileSync(new URL('../../../data/cg/title.bmp', import.meta.url), path.join(floorDir, 'title.bmp'));
// The title's floor: a 273 x 200 canvas showing one of four cached frames (the title
// picture at three places, black) at every refresh. Both floors are shown at the
// scale the game's page picks in the same viewport (?scale=), so that the screen
// shows as many pixels of them.
fs.writeFileSync(path.join(floorDir, 'title.html'), `<!doctype html><title>title floor</title>
<body style="margin:0"><canvas id="c" width="273" height="200" style="transform-origin:0 0;image-rendering:pixelated"></canvas><script>
document.getElementById('c').style.transform = \`scale(\${new URLSearchParams(location.search).get('scale') || 1})\`;
(async () => {
  const pic = await createImageBitmap(await (await fetch('title.bmp')).blob());
  const frames = [[0, 0, 273, 200], [-5, 0, 283, 200], [0, -5, 273, 215], null].map((r) => {
    const c = document.createElement('canvas'); c.width = 273; c.height = 200;
    const x = c.getContext('2d');
    x.fillStyle = '#000'; x.fillRect(0, 0, 273, 200);
    if (r) x.drawImage(pic, r[0], r[1], r[2], r[3], 0, 0, r[2], r[3]);
    return c;
  });
  const x = document.getElementById('c').getContext('2d');
  const frame = () => { x.drawImage(frames[Math.floor(Math.random() * 4)], 0, 0); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  window.floorReady = true;
})();
</script>`);
// The idle game's floor: a text label changed ten times a second.
fs.writeFileSync(path.join(floorDir, 'idle.html'), `<!doctype html><title>idle floor</title>
<body style="margin:0"><p id="l" style="transform-origin:0 0;margin:0">0</p><script>
const l = document.getElementById('l');
l.style.transform = \`scale(\${new URLSearchParams(location.search).get('scale') || 1})\`;
setInterval(() => { l.textContent = String(Math.floor(Math.random() * 1e7)); }, 100);
window.floorReady = true;
</script>`);
const floors = await serve(floorDir);
const baseServers = await Promise.all(baseSites.map((d) => serve(d)));
const windowSeconds = Number(process.env.ZABEL_BENCH_WINDOW_S || 5);
const ticksPerSecond = 100;  // USER_HZ on Linux
// Every process of the tree rooted at `root`: pid -> {cpu ticks, kind}.
function processTree(root) {
  const parent = new Map();
  const stats = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      parent.set(+d, +f[1]);
      stats.set(+d, +f[11] + +f[12]);  // utime + stime of every thread, living or ended
    } catch { /* gone meanwhile */ }
  }
  const out = new Map();
  const inTree = (pid) => { for (let p = pid; p > 1; p = parent.get(p)) if (p === root) return true; return false; };
  for (const [pid, ticks] of stats) {
    if (!inTree(pid)) continue;
    let kind = 'browser';
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
      const type = cmd.find((a) => a.startsWith('--type='));
      const sub = cmd.find((a) => a.startsWith('--utility-sub-type='));
      if (type) kind = type.slice(7) + (sub ? `:${sub.slice(19).split('.')[0]}` : '');
    } catch { /* gone meanwhile */ }
    out.set(pid, { ticks, kind });
  }
  return out;
}
const subjects = [];
// ZABEL_BENCH_PAGES=title (or game) measures those pages and their floor only.
const only = process.env.ZABEL_BENCH_PAGES ? new RegExp(process.env.ZABEL_BENCH_PAGES) : null;
const wanted = (name) => !only || only.test(name) || (/title/.test(name) && only.test('title')) || (/game|idle/.test(name) && only.test('game'));
async function open(name, url, start) {
  if (!wanted(name)) return;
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
  } else {
    await page.waitForFunction(() => window.floorReady);
  }
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  subjects.push({ name, browser: b, page, session, root: b.process().pid, cpu: [], task: [], kinds: new Map(), procs: 0 });
}
await open('title', server.url, 'title');
for (const [k, b] of baseServers.entries()) await open(`${baseName(baseSites[k])} title`, b.url, 'title');
let scale = 2;
if (subjects.length) scale = await subjects[0].page.evaluate(() => Zabel.scale);
else { const probe = await launch(); const p = await probe.newPage(); await p.goto(server.url, { waitUntil: 'load' }); await p.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined); scale = await p.evaluate(() => Zabel.scale); await probe.close(); }
await open('title floor', `${floors.url}title.html?scale=${scale}`, null);
await open('game', server.url, 'restart');
for (const [k, b] of baseServers.entries()) await open(`${baseName(baseSites[k])} game`, b.url, 'restart');
await open('idle floor', `${floors.url}idle.html?scale=${scale}`, null);
await sleep(2000);
const metric = async (s) => Object.fromEntries((await s.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const load0 = fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
for (let round = 0; round < rounds; round++) {
  // Each round in the other order, so that no page always follows the same one.
  const order = round % 2 ? [...subjects].reverse() : subjects;
  for (const s of order) {
    const t0 = process.hrtime.bigint();
    const tree0 = processTree(s.root);
    const m0 = await metric(s.session);
    await sleep(windowSeconds * 1000);
    const tree1 = processTree(s.root);
    const m1 = await metric(s.session);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    let total = 0;
    for (const [pid, p] of tree1) {
      // A process started during the window counts from nothing.
      const d = (p.ticks - (tree0.get(pid)?.ticks ?? 0)) / ticksPerSecond / wall;
      total += d;
      s.kinds.set(p.kind, (s.kinds.get(p.kind) || 0) + d / rounds);
    }
    s.procs = Math.max(s.procs, tree1.size);
    s.cpu.push(total);
    s.task.push((m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp));
  }
}
const load1 = fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
const visible = await Promise.all(subjects.map((s) => s.page.evaluate(() => document.visibilityState)));
const pc = (v) => `${(v * 100).toFixed(2)} %`;
const range = (a) => { const s = [...a].sort((x, y) => x - y); return `${s[0].toFixed(2)} / ${median(s).toFixed(2)} / ${s[s.length - 1].toFixed(2)}`; };
console.log(`\n## the title and the idle game at scale ${scale}, whole browser (CPU of every process and thread, per cent of one core; ${rounds} rounds of ${windowSeconds} s a page, A B A B; tabs ${visible.join('/')}; load average ${load0} before, ${load1} after on ${(await import('node:os')).cpus().length} cores)`);
console.log('| page | whole browser, each round | main thread (CDP task time) | processes | by process kind (mean) |\n|---|---|---|---|---|');
for (const s of subjects) {
  const kinds = [...s.kinds].sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${pc(v)}`).join(', ');
  console.log(`| ${s.name} | ${s.cpu.map(pc).join(', ')} | ${s.task.map(pc).join(', ')} | ${s.procs} | ${kinds} |`);
}
const byName = Object.fromEntries(subjects.map((s) => [s.name, s]));
// Each round's page against the floor measured next to it in the same round.
const ratio = (a, b) => byName[a].cpu.map((v, k) => v / byName[b].cpu[k]);
console.log('\nratios to the floor, min / median / max over the rounds:');
const named = ['', ...baseSites.map((d) => `${baseName(d)} `)];
for (const [a, b] of [...named.map((n) => [`${n}title`, 'title floor']), ...named.map((n) => [`${n}game`, 'idle floor'])]) {
  if (byName[a] && byName[b]) console.log(`${a} / ${b}: ${range(ratio(a, b))}`);
}
// The same page of two sites against each other, round by round.
for (const n of named.slice(1)) {
  for (const what of ['title', 'game']) if (byName[what]) console.log(`${what} / ${n}${what}: ${range(ratio(what, `${n}${what}`))}`);
}

for (const s of subjects) await s.browser.close();
for (const b of baseServers) await b.close();
await floors.close();
fs.rmSync(floorDir, { recursive: true, force: true });
}

// 5. The reveal in real time.
if (runs > 0) {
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

await server.close();
