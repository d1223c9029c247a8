// The page's stored-zip writer (web/page/zip.js) in node: what it writes is read back by
// python3's zipfile (names, contents, CRC checked on reading), and what a plain zip cannot hold
// is refused before anything is written.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before } = require('node:test');
const { readZip } = require('./read_zip.js');

const source = path.resolve(__dirname, '..', '..', 'web', 'page', 'zip.js');
let zip;
before(async () => {
  // A page module (an ES module in a folder node reads as CommonJS), imported as what it is.
  zip = await import(`data:text/javascript,${encodeURIComponent(fs.readFileSync(source, 'utf8'))}`);
});

test('crc32 gives the check values of the common CRC-32', () => {
  const cases = [
    { text: '', crc: 0 },
    { text: 'a', crc: 0xe8b7be43 },
    { text: '123456789', crc: 0xcbf43926 },
    { text: 'The quick brown fox jumps over the lazy dog', crc: 0x414fa339 },
  ];
  for (const c of cases) assert.equal(zip.crc32(new TextEncoder().encode(c.text)), c.crc, JSON.stringify(c.text));
});

test('python3 reads back every file: UTF-8 names, an empty file, folders, binary contents', () => {
  const every = new Uint8Array(256 * 3).map((_, i) => (i * 7) & 0xff);
  const files = [
    { name: 'walk/walk.h3l', bytes: new TextEncoder().encode('walk01.png\n\n') },
    { name: 'walk/żółw_ćma-01.png', bytes: every },
    { name: 'walk/empty.bmp', bytes: new Uint8Array(0) },
    { name: 'walk/2/ŁĄKA ünï 日本.bmp', bytes: Uint8Array.of(0, 255, 10, 13) },
  ];
  const date = new Date(2026, 11, 18, 10, 41, 58);
  const archive = readZip(zip.storedZip(files, date));
  assert.equal(archive.bad, null, 'a CRC does not match');
  assert.deepEqual(archive.entries.map((e) => e.name), files.map((f) => f.name));
  for (const [i, entry] of archive.entries.entries()) {
    const { name, bytes } = files[i];
    assert.equal(entry.method, 0, `${name}: stored`);
    assert.equal(entry.flags & 0x800, 0x800, `${name}: the UTF-8 names flag`);
    assert.equal(entry.size, bytes.length, name);
    assert.equal(entry.crc, zip.crc32(bytes), name);
    assert.ok(entry.data.equals(Buffer.from(bytes)), `${name}: contents`);
    assert.deepEqual(entry.date, [2026, 12, 18, 10, 41, 58], `${name}: date`);
  }
});

test('an archive of no files is a valid empty zip', () => {
  const bytes = zip.storedZip([]);
  assert.equal(bytes.length, 22);
  assert.deepEqual(readZip(bytes).entries, []);
});

test('what a plain zip cannot hold is refused, not written broken', () => {
  const empty = new Uint8Array(0);
  // Stand-ins that only say their size: the sizes are checked before any byte is read.
  const huge = { length: 2 ** 32 };
  const cases = [
    { what: 'a file of 4 GiB', files: [{ name: 'big.bmp', bytes: huge }], error: /^Error: big\.bmp: 4294967296 bytes are more than a zip file holds$/ },
    { what: 'an archive past 4 GiB', files: [{ name: 'a.bmp', bytes: { length: 2 ** 31 } }, { name: 'b.bmp', bytes: { length: 2 ** 31 } }],
      error: /are more than a zip holds$/ },
    { what: 'more than 65535 files', files: Array.from({ length: 65536 }, (_, i) => ({ name: `${i}.bmp`, bytes: empty })),
      error: /^Error: a zip holds at most 65535 files, not 65536$/ },
    { what: 'a name longer than 65535 bytes', files: [{ name: 'ż'.repeat(40000), bytes: empty }], error: /too long a name for a zip$/ },
    { what: 'an empty name', files: [{ name: '', bytes: empty }], error: /^Error: "" cannot name a file in a zip$/ },
    { what: 'an absolute name', files: [{ name: '/etc/a.bmp', bytes: empty }], error: /cannot name a file in a zip$/ },
    { what: 'a name that climbs out', files: [{ name: 'walk/../../a.bmp', bytes: empty }], error: /cannot name a file in a zip$/ },
    { what: 'one name twice', files: [{ name: 'a.bmp', bytes: empty }, { name: 'a.bmp', bytes: empty }], error: /^Error: "a\.bmp" stands twice in the zip$/ },
  ];
  for (const c of cases) assert.throws(() => zip.storedZip(c.files), (error) => c.error.test(String(error)), c.what);
});
