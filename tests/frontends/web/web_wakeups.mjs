// How often the page wakes (a measurement, not a test): animation-frame callbacks,
// timeouts and turns of the form's loop a second, over 4 s of the title and 4 s of the
// game waiting for a click after ＲｅＳＴＡＲＴ (its refresh due every 10 ms).
// Usage: node web_wakeups.mjs SITE_DIR
import path from 'node:path';
import { launch, serve, sleep } from './harness.mjs';
const site = path.resolve(process.argv[2]);
const server = await serve(site);
const browser = await launch();
const page = await browser.newPage();
await page.evaluateOnNewDocument(() => {
  window.__raf = 0; window.__to = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => { window.__raf++; f(t); });
  const st = window.setTimeout.bind(window);
  window.setTimeout = (f, ms, ...a) => st((...b) => { window.__to++; if (typeof f === 'function') f(...b); }, ms, ...a);
});
await page.goto(server.url, { waitUntil: 'load' });
await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined, { timeout: 20000 });
const count = async (label) => {
  const a = await page.evaluate(() => [__raf, __to, Zabel.turns || 0]);
  await sleep(4000);
  const b = await page.evaluate(() => [__raf, __to, Zabel.turns || 0]);
  console.log(`${label}: rAF ${(b[0] - a[0]) / 4}/s, timeouts ${(b[1] - a[1]) / 4}/s, turns ${(b[2] - a[2]) / 4}/s`);
};
await count('title');
await page.click('#re');
await page.waitForFunction(() => !Zabel.isBusy());
await sleep(1000);
await count('idle game');
await browser.close();
await server.close();
