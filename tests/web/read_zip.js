// A zip archive as python3's zipfile reads it, for the tests of the page's zip writer: every
// entry's name, flag bits, method, size, CRC, date and contents, after testzip() has checked
// every CRC (`bad` names the first entry whose CRC does not match, null when none).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const script = `
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    entries = [{"name": i.filename, "flags": i.flag_bits, "method": i.compress_type, "size": i.file_size,
                "crc": i.CRC, "date": list(i.date_time), "data": base64.b64encode(z.read(i)).decode()}
               for i in z.infolist()]
print(json.dumps({"bad": bad, "entries": entries}))`;

function readZip(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'spritel-zip-'));
  try {
    const file = path.join(folder, 'read.zip');
    fs.writeFileSync(file, bytes);
    const archive = JSON.parse(execFileSync('python3', ['-c', script, file], { encoding: 'utf8', maxBuffer: 1 << 28 }));
    for (const entry of archive.entries) entry.data = Buffer.from(entry.data, 'base64');
    return archive;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = { readZip };
