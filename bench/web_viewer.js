// The page viewer's calls in a loaded module, in node, against their floor:
//   node bench/web_viewer.js SITE DEF [PAIRS]
// A pair is groupFrames() of every group of DEF (reading, checking and drawing each group's
// frames, as the page does when a group is chosen) and, right after it, inspect() called as many
// times (the same reading and checking, nothing drawn): what drawing adds. groupGif() of the
// first group at 10 frames a second and contactSheet() run in the same turns. Each figure is the
// median over PAIRS turns (default 15) of the mean of 20 calls, after 3 warm-up turns; the load
// average is printed before and after.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [site, defPath, pairs = '15'] = process.argv.slice(2);
const load = () => os.loadavg().map((x) => x.toFixed(2)).join(' ');

require(path.resolve(site, 'spritel.js'))({ wasmBinary: fs.readFileSync(path.resolve(site, 'spritel.wasm')) }).then((spritel) => {
  const bytes = fs.readFileSync(defPath);
  const groups = spritel.inspect(bytes).groups.length;
  const checked = (answer) => { if (answer.ok === false) throw new Error(answer.error); };
  const runs = {
    'groupFrames, every group': () => { for (let g = 0; g < groups; ++g) checked(spritel.groupFrames(bytes, { group: g, markSpecial: true })); },
    'inspect as often (floor)': () => { for (let g = 0; g < groups; ++g) checked(spritel.inspect(bytes)); },
    'groupGif, first group': () => checked(spritel.groupGif(bytes, { group: spritel.inspect(bytes).groups[0].number, fps: 10 })),
    contactSheet: () => checked(spritel.contactSheet(bytes, {})),
  };
  const mean = (run) => {
    const start = process.hrtime.bigint();
    for (let i = 0; i < 20; ++i) run();
    return Number(process.hrtime.bigint() - start) / 20e6;
  };
  for (let i = 0; i < 3; ++i) Object.values(runs).forEach(mean);
  const times = Object.fromEntries(Object.keys(runs).map((name) => [name, []]));
  console.log(`load average before: ${load()}`);
  for (let i = 0; i < Number(pairs); ++i)
    for (const [name, run] of Object.entries(runs)) times[name].push(mean(run));
  for (const [name, values] of Object.entries(times)) {
    values.sort((a, b) => a - b);
    console.log(`${name}: ${values[Math.floor(values.length / 2)].toFixed(2)} ms`);
  }
  console.log(`load average after: ${load()}`);
});
