// A zip archive of files stored as they are (no compression): the pictures a DEF is taken apart
// into are PNGs (already compressed) or BMPs, and a stored zip opens everywhere. Names are UTF-8
// with the flag that says so; every size is checked against what a plain (not zip64) archive
// holds, and what it cannot hold is refused rather than written as a broken file.

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

// The CRC-32 of `bytes` (the one zip, PNG and gzip use).
export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

const MAX_32 = 0xffffffff;
const MAX_16 = 0xffff;
const UTF8_NAMES = 1 << 11;

// A date as MS-DOS stores it (local time, two-second steps, 1980 to 2107).
function dosDateTime(date) {
  const year = Math.min(Math.max(date.getFullYear(), 1980), 2107);
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    day: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// The archive of `files` ([{name, bytes: Uint8Array}], names with "/" between folders) as one
// Uint8Array, every file dated `date`. Throws an Error naming what a zip cannot hold: a file of
// 4 GiB or more, an archive that large, more than 65535 files, a name longer than 65535 bytes,
// an empty name, one that starts with "/" or climbs out with "..", or two files of one name.
export function storedZip(files, date = new Date()) {
  if (files.length > MAX_16) throw new Error(`a zip holds at most ${MAX_16} files, not ${files.length}`);
  const { time, day } = dosDateTime(date);
  const encoder = new TextEncoder();
  const seen = new Set();
  const entries = files.map(({ name, bytes }) => {
    if (name === '' || name.startsWith('/') || name.split('/').includes('..'))
      throw new Error(`"${name}" cannot name a file in a zip`);
    if (seen.has(name)) throw new Error(`"${name}" stands twice in the zip`);
    seen.add(name);
    const encoded = encoder.encode(name);
    if (encoded.length > MAX_16) throw new Error(`"${name.slice(0, 40)}…" is too long a name for a zip`);
    if (bytes.length > MAX_32) throw new Error(`${name}: ${bytes.length} bytes are more than a zip file holds`);
    return { name: encoded, bytes };
  });

  const localSize = entries.reduce((sum, e) => sum + 30 + e.name.length + e.bytes.length, 0);
  const centralSize = entries.reduce((sum, e) => sum + 46 + e.name.length, 0);
  // Every local header's offset and the central directory's start must fit 32 bits.
  if (localSize + centralSize + 22 > MAX_32)
    throw new Error(`${localSize + centralSize + 22} bytes are more than a zip holds`);
  for (const e of entries) e.crc = crc32(e.bytes);

  const out = new Uint8Array(localSize + centralSize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  const u16 = (value) => { view.setUint16(at, value, true); at += 2; };
  const u32 = (value) => { view.setUint32(at, value, true); at += 4; };
  const put = (bytes) => { out.set(bytes, at); at += bytes.length; };
  // What the local header and the central directory both say of a file.
  const common = (e) => { u16(UTF8_NAMES); u16(0); u16(time); u16(day); u32(e.crc); u32(e.bytes.length); u32(e.bytes.length); u16(e.name.length); u16(0); };

  for (const e of entries) {
    e.offset = at;
    u32(0x04034b50); u16(20); common(e); put(e.name); put(e.bytes);
  }
  const centralStart = at;
  for (const e of entries) {
    u32(0x02014b50); u16(20); u16(20); common(e);
    u16(0); u16(0); u16(0); u32(0); u32(e.offset); put(e.name);
  }
  const directorySize = at - centralStart;
  u32(0x06054b50); u16(0); u16(0); u16(entries.length); u16(entries.length);
  u32(directorySize); u32(centralStart); u16(0);
  return out;
}
