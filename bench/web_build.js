// One golden case of tests/fixtures built by the WebAssembly module in node, for bench/web-speed:
//   node bench/web_build.js SITE CASE_DIR              the DEF on standard output (the whole run:
//                                                      node's start, the module's compile, the build)
//   node bench/web_build.js SITE CASE_DIR --load-only  the same run up to the build, which is left out
//   node bench/web_build.js SITE CASE_DIR --calls N    the module loaded once, build() called N times
//                                                      (each DEF checked): the median call in ms
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { requestOf } = require('../tests/web/golden_case.js');

const [site, caseDir, mode, count] = process.argv.slice(2);

const request = requestOf(caseDir);

require(path.resolve(site, 'spritel.js'))({ wasmBinary: fs.readFileSync(path.resolve(site, 'spritel.wasm')) }).then((spritel) => {
  if (mode === '--load-only')
    return;
  if (mode !== '--calls') {
    const result = spritel.build(request);
    if (!result.ok) throw new Error(result.error);
    process.stdout.write(result.def);
    return;
  }
  const expected = fs.readFileSync(path.join(caseDir, 'expected.def'));
  const times = [];
  for (let i = 0; i < Number(count); ++i) {
    const start = process.hrtime.bigint();
    const result = spritel.build(request);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (!result.ok || !Buffer.from(result.def).equals(expected)) throw new Error(result.error || 'the module built other bytes');
  }
  times.sort((a, b) => a - b);
  console.log(times[Math.floor(times.length / 2)].toFixed(2));
});
