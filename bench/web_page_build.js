// Builds projects in the page (Debian's chromium, the page's own worker) and with the native
// program, in turn, for bench/web-page-speed:
//   node bench/web_page_build.js SITE SPRITEL TIME_PAIRS PAIRS CASE_DIR...
// A CASE_DIR holds an args file as the golden cases do (the DefList, then options). Each pair is
// the native run (`spritel build ARGS -q -j 1 -o -`, started directly by TIME_PAIRS, no shell) and
// the page's build of the same files (timed in the page from the call to its answer: the DefList
// handed to the worker, which holds the frames since the project was opened, the build, the DEF
// handed back). The frames' hand-over at opening is timed once, apart. Both DEF files are
// compared first. Prints a line per case: medians in ms and the load average before and after.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { requestOf } = require('../tests/web/golden_case.js');
const { startBrowser, toBase64Files } = require('../tests/web/browser/page.js');

const [site, spritel, timePairs, pairsText, ...caseDirs] = process.argv.slice(2);
process.env.SPRITEL_WEB_SITE = site;
const pairs = Number(pairsText);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// One native run timed by spritel_time_pairs (fork and exec, no shell; node's own spawn costs 10
// to 25 ms, which is not the program's): its A median over one run, after its warm-up run.
function nativeRun(caseDir) {
  const args = fs.readFileSync(path.join(caseDir, 'args'), 'utf8').split('\n').filter((line) => line !== '');
  const out = path.join(os.tmpdir(), `web-page-speed-${process.pid}.def`);
  const run = spawnSync(timePairs, ['--pairs', '1', '--out-a', out, '--', spritel, 'build', ...args, '-q', '-j', '1', '-o', '-',
    '--', '/bin/true'], { cwd: caseDir, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${caseDir}: ${run.stdout}${run.stderr}`);
  const def = fs.readFileSync(out);
  fs.rmSync(out);
  return { ms: Number(/^a wall=([\d.]+)/m.exec(run.stdout)[1]) * 1000, def };
}

(async () => {
  const browser = await startBrowser();
  const page = await browser.openPage();
  for (const caseDir of caseDirs) {
    const request = requestOf(caseDir);
    // As the build page does: the frames go to the worker once, when the project is opened (the
    // time that takes is printed apart); each build hands over the DefList only.
    const handOver = await page.evaluate(async (list, files, options) => {
      const bytes = Object.fromEntries(Object.entries(files).map(([file, text]) =>
        [file, Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]));
      window.benchRequest = { ...options, list, files: { [list]: bytes[list] }, keptFiles: true };
      const start = performance.now();
      window.spritelPage.client.keepFiles(bytes);
      await window.spritelPage.client.call('version');
      return performance.now() - start;
    }, request.list, toBase64Files(request.files),
    { quantize: request.quantize, shadowFromAlpha: request.shadowFromAlpha, checked: request.checked });
    const pageRun = () => page.evaluate(async () => {
      const start = performance.now();
      const result = await window.spritelPage.client.call('build', [window.benchRequest]);
      const ms = performance.now() - start;
      if (!result.ok) throw new Error(result.error);
      return { ms, size: result.def.length, sum: result.def.reduce((s, b) => (s * 31 + b) >>> 0, 0) };
    });
    const native = nativeRun(caseDir);
    const inPage = await pageRun(); // also the warm-up of both
    const nativeSum = native.def.reduce((s, b) => (s * 31 + b) >>> 0, 0);
    if (inPage.size !== native.def.length || inPage.sum !== nativeSum)
      throw new Error(`${caseDir}: the page built other bytes than the native program`);
    const loadBefore = os.loadavg()[0].toFixed(2);
    const nativeTimes = [];
    const pageTimes = [];
    for (let i = 0; i < pairs; ++i) {
      nativeTimes.push(nativeRun(caseDir).ms);
      pageTimes.push((await pageRun()).ms);
    }
    const loadAfter = os.loadavg()[0].toFixed(2);
    const n = median(nativeTimes);
    const p = median(pageTimes);
    console.log(`${path.basename(caseDir)} | ${n.toFixed(1)} ms | ${p.toFixed(1)} ms | ${(p / n).toFixed(2)}x | ${handOver.toFixed(1)} ms | ${loadBefore} / ${loadAfter}`);
  }
  await browser.close();
})().catch((error) => { console.error(error); process.exit(1); });
