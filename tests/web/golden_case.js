// A golden case of tests/fixtures as a request for the module's build(), for the module's tests
// and its benchmark alike.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

// Every file under `folder`, named by its path from `base` with "/" between folders.
function filesUnder(folder, base, into = {}) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) filesUnder(full, base, into);
    else into[path.relative(base, full).split(path.sep).join('/')] = new Uint8Array(fs.readFileSync(full));
  }
  return into;
}

// `args` names the DefList (relative to the case folder) and the options. The module gets the
// tree the DefList's paths reach into: the folder above its own.
function requestOf(caseDir) {
  const args = fs.readFileSync(path.join(caseDir, 'args'), 'utf8').split('\n').filter((line) => line !== '');
  const list = path.resolve(caseDir, args[0]);
  const top = path.dirname(path.dirname(list));
  const request = { list: path.relative(top, list).split(path.sep).join('/'), files: filesUnder(top, top) };
  for (let i = 1; i < args.length; ++i) {
    const option = args[i];
    if (option === '--quantize') request.quantize = true;
    else if (option === '--shadow-from-alpha') request.shadowFromAlpha = true;
    else if (option === '--check') request.checked = args[++i];
    else throw new Error(`${caseDir}/args: ${option} is not an option the module's build() takes`);
  }
  return request;
}

module.exports = { filesUnder, requestOf };
