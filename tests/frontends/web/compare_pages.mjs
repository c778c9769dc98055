// Holds one built site against another: the computed style of every element of the
// game area, and screenshots after the restart and with the new-record box shown.
// Used to check that a change of how the page is made changes nothing of the form.
// Usage: node tests/frontends/web/compare_pages.mjs SITE_A SITE_B OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve, sleep } from './harness.mjs';

const [a, b, out] = process.argv.slice(2);
const browser = await launch();
async function look(dir, tag) {
  const server = await serve(path.resolve(dir));
  const page = await browser.newPage();
  await page.setViewport({ width: 940, height: 760 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Zabel && Zabel.firstTitleFrame !== undefined);
  const styles = await page.evaluate(() => {
    const props = ['left', 'top', 'width', 'height', 'font', 'color', 'background-color', 'background-image',
      'z-index', 'font-style', 'font-weight', 'line-height', 'padding', 'border', 'display', 'visibility'];
    const rows = [];  // class names may differ; what they give may not
    for (const n of document.querySelectorAll('#form, #form *')) {
      const cs = getComputedStyle(n);
      rows.push(`${n.tagName}#${n.id} ` + props.map((p) => `${p}=${cs.getPropertyValue(p)}`).join(' '));
      const lines = n.querySelector && n.querySelector(':scope > .lines > div');
      if (lines) rows.push(`  lines ${getComputedStyle(lines).height} ${getComputedStyle(lines).lineHeight}`);
    }
    return rows;
  });
  await page.click('#re');
  await page.waitForFunction(() => !Zabel.busy, { timeout: 60000 }).catch(() => {});
  await sleep(1500);
  const box = await page.$eval('#stage', (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
  await page.screenshot({ path: path.join(out, `${tag}-restart.png`), clip: box });
  await page.evaluate(() => { document.getElementById('entry_box').hidden = false; document.getElementById('tokkun_b').hidden = false; });
  await sleep(300);
  await page.screenshot({ path: path.join(out, `${tag}-box.png`), clip: box });
  await page.close();
  await server.close();
  return styles;
}
const sa = await look(a, 'a');
const sb = await look(b, 'b');
let differ = 0;
for (let i = 0; i < Math.max(sa.length, sb.length); ++i) {
  if (sa[i] !== sb[i]) { ++differ; console.log(`- ${sa[i]}\n+ ${sb[i]}`); }
}
console.log(`${sa.length} elements, ${differ} differ`);
await browser.close();
process.exit(differ ? 1 : 0);
