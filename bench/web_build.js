// One golden case of tests/fixtures built by the WebAssembly module in node, for bench/web-speed:
//   node bench/web_build.js SITE CASE_DIR              the DEF on standard output (the whole run:
//                                                      node's start, the module's compile, the build)
//   node bench/web_build.js SITE CASE_DIR --load-only  the same run up to the build, which is left out
//   node bench/web_build.js SITE CASE_DIR --calls N    the module loaded once, build() called N times
//                                                      (each DEF checked): the median call in ms
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [site, caseDir, mode, count] = process.argv.slice(2);

// As tests/web/module.test.js lays a case out: the tree above the DefList's folder.
function filesUnder(folder, base, into = {}) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) filesUnder(full, base, into);
    else into[path.relative(base, full).split(path.sep).join('/')] = new Uint8Array(fs.readFileSync(full));
  }
  return into;
}

const args = fs.readFileSync(path.join(caseDir, 'args'), 'utf8').split('\n').filter((line) => line !== '');
const list = path.resolve(caseDir, args[0]);
const top = path.dirname(path.dirname(list));
const request = { list: path.relative(top, list).split(path.sep).join('/'), files: filesUnder(top, top) };
for (let i = 1; i < args.length; ++i) {
  if (args[i] === '--quantize') request.quantize = true;
  else if (args[i] === '--shadow-from-alpha') request.shadowFromAlpha = true;
  else if (args[i] === '--check') request.checked = args[++i];
}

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
