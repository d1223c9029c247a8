// The build page in chromium while its worker builds a project of many small frames: the longest
// gap between turns of the page's event loop (a 5 ms timer in the page) during a build, against
// the same page idle for as long (the floor: what the machine and the browser cost alone). Pairs
// are taken in turn, A B A B, after one warm-up build; medians of PAIRS pairs, with the load
// average before and after. Goal: the build under 100 ms.
// Usage (after make web and scripts/web-test-deps):
//   node bench/web-page-stall.js [FRAMES] [PAIRS]        (default 2000 frames, 9 pairs)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startBrowser } = require('../tests/web/browser/page.js');

const frames = Number(process.argv[2] ?? 2000);
const pairs = Number(process.argv[3] ?? 9);

// A 32 x 32 8-bit BMP with `seed`-coloured stripes on a grey palette.
function smallBmp(seed) {
  const header = Buffer.alloc(14 + 40 + 1024);
  header.write('BM', 0, 'latin1');
  header.writeUInt32LE(header.length + 1024, 2);
  header.writeUInt32LE(header.length, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(32, 18);
  header.writeInt32LE(32, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(8, 28);
  header.writeUInt32LE(1024, 34);
  header.writeUInt32LE(256, 46);
  for (let i = 0; i < 256; ++i) header.writeUInt32LE(i * 0x010101, 54 + 4 * i);
  const pixels = Buffer.alloc(1024);
  for (let y = 0; y < 32; ++y) for (let x = 8; x < 24; ++x) pixels[y * 32 + x] = 8 + ((x + y + seed) % 200);
  return Buffer.concat([header, pixels]);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const load = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'spritel-page-stall-'));
  const folder = path.join(scratch, 'many');
  fs.mkdirSync(folder);
  const bmps = [0, 1, 2, 3].map(smallBmp);
  for (let i = 0; i < frames; ++i) fs.writeFileSync(path.join(folder, `f${String(i).padStart(5, '0')}.bmp`), bmps[i % 4]);
  const browser = await startBrowser();
  try {
    const page = await browser.openPage();
    await (await page.$('#build-folder')).uploadFile(folder);
    await page.waitForFunction((n) => document.querySelectorAll('.frame-list .row:not(.separator)').length === n,
      { timeout: 300000 }, frames);
    // Starts the timer, then (for a build) clicks Build and waits for its end, or (idle) waits
    // `idleMs`; answers the longest gap and how long it ran.
    const run = (build, idleMs = 0) => page.evaluate(async (building, idle) => {
      let longest = 0;
      let last = performance.now();
      let stop = false;
      const tick = () => {
        const now = performance.now();
        longest = Math.max(longest, now - last);
        last = now;
        if (!stop) setTimeout(tick, 5);
      };
      setTimeout(tick, 5);
      const started = performance.now();
      if (building) {
        document.querySelector('#build-page .build').click();
        await new Promise((resolve) => {
          const look = () => (document.querySelector('#build-page .download-def') ? resolve() : setTimeout(look, 20));
          look();
        });
      } else {
        await new Promise((resolve) => setTimeout(resolve, idle));
      }
      stop = true;
      return { longest, duration: performance.now() - started };
    }, build, idleMs);
    console.log(`load before: ${load()}`);
    const warm = await run(true);
    const builds = [];
    const idles = [];
    for (let p = 0; p < pairs; ++p) {
      const idle = await run(false, warm.duration);
      const built = await run(true);
      idles.push(idle.longest);
      builds.push(built.longest);
      console.log(`pair ${p + 1}: idle ${idle.longest.toFixed(1)} ms, build ${built.longest.toFixed(1)} ms `
        + `(build took ${built.duration.toFixed(0)} ms)`);
    }
    console.log(`${frames} frames, ${pairs} pairs: longest gap, median: idle ${median(idles).toFixed(1)} ms, `
      + `during a build ${median(builds).toFixed(1)} ms`);
    console.log(`load after: ${load()}`);
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})();
