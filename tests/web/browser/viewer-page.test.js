// The page's viewer in chromium, driven as a user drives it: DEF files opened through its file
// input, groups and frames chosen by clicks and keys, the frames read back from its canvas, and
// its downloads (the GIF, the contact sheet, the zip of "take apart") caught in a folder of the
// test's own. What it shows is checked against the module run in node: inspect() for the lists,
// extract()'s pictures for the canvas, build() for the zip's project.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { readZip } = require('../read_zip.js');
const { root, site, startBrowser } = require('./page.js');

const fixtures = path.join(root, 'tests', 'fixtures');
const defOf = (name) => path.join(fixtures, name, 'expected.def');
let browser;
let spritel;
let scratch;

before(async () => {
  const createSpritel = require(path.join(site, 'spritel.js'));
  spritel = await createSpritel({ wasmBinary: fs.readFileSync(path.join(site, 'spritel.wasm')) });
  browser = await startBrowser();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'spritel-viewer-'));
});
after(async () => {
  await browser?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// --- Driving the page ------------------------------------------------------------------------

// A fresh page on the viewer's tab.
async function viewerPage(options) {
  const page = await browser.openPage(options);
  await page.click('#tabs button[data-tab="viewer-page"]');
  return page;
}

const idle = (page) => page.waitForFunction(() => document.getElementById('viewer-page').getAttribute('aria-busy') === 'false');

// Opens `file` through the page's own file input and waits until the page has answered.
async function upload(page, file) {
  const before = await page.$eval('#viewer-page', (section) => Number(section.dataset.opened ?? 0));
  const input = await page.$('#viewer-file');
  await input.uploadFile(file);
  await page.waitForFunction((n) => Number(document.getElementById('viewer-page').dataset.opened ?? 0) > n, {}, before);
  await idle(page);
}

// A copy of `bytes` under `name` in the scratch folder (what a user would pick).
function fileOf(name, bytes) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, bytes);
  return file;
}

const textOf = (page, selector) => page.$eval(selector, (element) => element.textContent);
const errorOf = (page) => page.$eval('#viewer-error', (line) => (line.hidden ? '' : line.textContent));
const tableOf = (page, id) => page.$$eval(`#${id} tbody tr`, (rows) => rows.map((row) =>
  ({ cells: [...row.cells].map((cell) => cell.textContent), selected: row.getAttribute('aria-selected') === 'true' })));

async function clickAndSettle(page, selector) {
  await page.click(selector);
  await idle(page);
}

// The canvas as it holds the frame (1x): size and RGBA.
function canvasOf(page) {
  return page.$eval('#viewer-canvas', (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, cssWidth: canvas.style.width, pixels: btoa(text) };
  }).then((c) => ({ ...c, pixels: Buffer.from(c.pixels, 'base64') }));
}

// The next file the page downloads after `click()`, saved by chromium into a folder of its own.
async function downloadOf(page, click) {
  const folder = fs.mkdtempSync(path.join(scratch, 'download-'));
  const session = await browser.browser.target().createCDPSession();
  try {
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName', downloadPath: folder, browserContextId: page.browserContext().id, eventsEnabled: true,
    });
    let name;
    const done = new Promise((resolve, reject) => {
      session.on('Browser.downloadWillBegin', (event) => { name = event.suggestedFilename; });
      session.on('Browser.downloadProgress', (event) => {
        if (event.state === 'completed') resolve(event.guid);
        if (event.state === 'canceled') reject(new Error('the download was cancelled'));
      });
    });
    await click();
    const guid = await done;
    return { name, bytes: fs.readFileSync(path.join(folder, guid)) };
  } finally {
    await session.detach();
  }
}

// --- What the module says --------------------------------------------------------------------

// An 8-bit uncompressed BMP as indices (top row first) and its palette.
function decodeBmp8(bytes) {
  const b = Buffer.from(bytes);
  assert.equal(b.toString('latin1', 0, 2), 'BM');
  const headerSize = b.readUInt32LE(14);
  const width = b.readInt32LE(18);
  const storedHeight = b.readInt32LE(22);
  assert.equal(b.readUInt16LE(28), 8, 'an 8-bit picture');
  assert.equal(b.readUInt32LE(30), 0, 'uncompressed');
  const colours = b.readUInt32LE(46) || 256;
  const palette = [];
  for (let i = 0; i < colours; ++i) {
    const at = 14 + headerSize + i * 4;
    palette.push([b[at + 2], b[at + 1], b[at]]);
  }
  const height = Math.abs(storedHeight);
  const stride = (width + 3) & ~3;
  const indices = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const row = storedHeight > 0 ? height - 1 - y : y;
    b.copy(indices, y * width, b.readUInt32LE(10) + row * stride, b.readUInt32LE(10) + row * stride + width);
  }
  return { width, height, indices, palette };
}

// The pictures `spritel extract` writes for each frame of the DEF, group by group, in the order
// of the DefList it writes beside them (a line per frame entry naming its picture).
function extractedFrames(defBytes) {
  const extracted = spritel.extract(defBytes, { name: 'viewed.def', format: 'bmp' });
  assert.equal(extracted.error, undefined);
  const list = Buffer.from(extracted.files[extracted.project]).toString('latin1').split(/\r?\n/);
  const pictures = list.map((line) => /^(.+\.bmp)(\s+\d+\+)?$/.exec(line)?.[1]).filter(Boolean);
  return pictures.map((name) => decodeBmp8(extracted.files[name]));
}

// The RGBA the viewer must show for an extracted picture: index 0 transparent, the marked
// indices in their colours, every other index in the picture's palette.
function expectedRgba(picture, marked) {
  const out = Buffer.alloc(picture.width * picture.height * 4);
  picture.indices.forEach((index, i) => {
    const colour = index === 0 ? [0, 0, 0, 0] : marked?.[index] ?? [...picture.palette[index], 255];
    out.set(colour, i * 4);
  });
  return out;
}

function firstDifference(actual, expected, width) {
  for (let i = 0; i < expected.length; ++i)
    if (actual[i] !== expected[i]) {
      const pixel = Math.floor(i / 4);
      return `pixel (${pixel % width}, ${Math.floor(pixel / width)}): ${[...actual.subarray(pixel * 4, pixel * 4 + 4)]} `
        + `where ${[...expected.subarray(pixel * 4, pixel * 4 + 4)]}`;
    }
  return null;
}

// The number of pictures in a GIF and its logical screen size, read block by block.
function gifFacts(bytes) {
  const b = Buffer.from(bytes);
  assert.equal(b.toString('latin1', 0, 6), 'GIF89a');
  let at = 13 + (b[10] & 0x80 ? 3 * 2 ** ((b[10] & 7) + 1) : 0);
  const skipSubBlocks = () => { while (b[at] !== 0) at += b[at] + 1; at += 1; };
  let images = 0;
  for (;;) {
    const kind = b[at++];
    if (kind === 0x3b) break;
    if (kind === 0x21) { at += 1; skipSubBlocks(); continue; }
    assert.equal(kind, 0x2c, `a GIF block at byte ${at - 1}`);
    images += 1;
    const flags = b[at + 8];
    at += 9 + (flags & 0x80 ? 3 * 2 ** ((flags & 7) + 1) : 0) + 1;
    skipSubBlocks();
  }
  return { width: b.readUInt16LE(6), height: b.readUInt16LE(8), images };
}

// A DEF built by the module whose group lists one frame twice: with shareFrames both entries
// point at one record.
function sharedFramesDef() {
  const list = fs.readFileSync(path.join(fixtures, 'raw-tiles', 'project.h3l'), 'latin1')
    .replace('../frames/tile3.bmp  0+', '../frames/tile1.bmp\r\n../frames/tile3.bmp  0+');
  const files = { 'case/shared.h3l': Buffer.from(list, 'latin1') };
  for (const name of fs.readdirSync(path.join(fixtures, 'frames')))
    files[`frames/${name}`] = fs.readFileSync(path.join(fixtures, 'frames', name));
  const built = spritel.build({ list: 'case/shared.h3l', files, shareFrames: true });
  assert.equal(built.error, undefined);
  const offsets = spritel.inspect(built.def).groups[0].frames.map((frame) => frame.offset);
  assert.deepEqual([offsets.length, new Set(offsets).size], [4, 3], 'two entries share a record');
  return Buffer.from(built.def);
}

// --- The tests ----------------------------------------------------------------------------------

test('an opened DEF shows the groups and frames inspect lists, and its canvas frames are extract\'s pictures', async () => {
  const marked = spritel.specialIndexColours();
  const cases = [
    { fixture: 'example-creature', mark: false },
    { fixture: 'shared-frames', bytes: sharedFramesDef(), mark: false },
    { fixture: 'f3-object-shadow', mark: false },
    // Shadow and border indices, picked out in their colours.
    { fixture: 'f1-creature-shadow-border', mark: true },
  ];
  const page = await viewerPage();
  for (const c of cases) {
    const bytes = c.bytes ?? fs.readFileSync(defOf(c.fixture));
    const outline = spritel.inspect(bytes);
    await upload(page, fileOf(`${c.fixture}.def`, bytes));
    assert.equal(await errorOf(page), '', c.fixture);
    assert.match(await textOf(page, '#viewer-summary'), new RegExp(`^${c.fixture}\\.def: ${bytes.length} bytes, type code 0x${outline.typeCode.toString(16)}, `));
    assert.deepEqual((await tableOf(page, 'viewer-groups')).map((row) => row.cells),
      outline.groups.map((group, g) => [String(g + 1), String(group.number), String(group.frames.length)]), c.fixture);

    if ((await page.$eval('#viewer-mark', (box) => box.checked)) !== c.mark) await clickAndSettle(page, '#viewer-mark');
    await page.select('#viewer-zoom', '1');
    const pictures = extractedFrames(bytes);
    let entry = 0;
    for (const [g, group] of outline.groups.entries()) {
      await clickAndSettle(page, `#viewer-groups tbody tr:nth-child(${g + 1})`);
      const frames = await tableOf(page, 'viewer-frames');
      assert.deepEqual(frames.map((row) => row.cells[0]), group.frames.map((frame) => frame.name), `${c.fixture} group ${group.number}`);
      for (const [f, frame] of group.frames.entries()) {
        const where = `${c.fixture} group ${group.number} frame ${f + 1} (${frame.name})`;
        assert.equal(await textOf(page, '#viewer-position'), `Frame ${f + 1} of ${group.frames.length}`, where);
        assert.deepEqual((await tableOf(page, 'viewer-frames')).map((row) => row.selected), group.frames.map((_, i) => i === f), where);
        const canvas = await canvasOf(page);
        const picture = pictures[entry++];
        assert.deepEqual([canvas.width, canvas.height, canvas.cssWidth], [picture.width, picture.height, `${picture.width}px`], where);
        const expected = expectedRgba(picture, c.mark ? marked : null);
        assert.equal(firstDifference(canvas.pixels, expected, picture.width), null, where);
        if (group.frames.length > 1) await page.click('#viewer-next');
      }
    }
    assert.equal(entry, pictures.length, `${c.fixture}: every extracted picture was shown`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the chosen frame\'s facts, the keys and the zoom', async () => {
  const bytes = fs.readFileSync(defOf('example-creature'));
  const group = spritel.inspect(bytes).groups[0];
  const page = await viewerPage();
  await upload(page, fileOf('creature.def', bytes));
  const facts = () => page.$$eval('#viewer-facts dd', (values) => values.map((value) => value.textContent));
  const factsOf = (frame) => [frame.name, String(frame.offset), String(frame.format), `${frame.fullWidth} x ${frame.fullHeight}`,
    `${frame.width} x ${frame.height}`, `${frame.leftMargin}, ${frame.topMargin}`, String(frame.dataSize),
    frame.notes.length ? frame.notes.join('; ') : 'none'];
  assert.deepEqual(await facts(), factsOf(group.frames[0]));

  const last = group.frames.length;
  const keys = [
    { key: 'End', position: last, zoom: '2' },
    { key: 'ArrowRight', position: 1, zoom: '2' },   // round to the first
    { key: 'ArrowLeft', position: last, zoom: '2' }, // and back
    { key: 'Home', position: 1, zoom: '2' },
    { key: '+', position: 1, zoom: '3' },
    { key: '+', position: 1, zoom: '4' },
    { key: '+', position: 1, zoom: '4' },            // 4x is the largest
    { key: '-', position: 1, zoom: '3' },
  ];
  await page.click('#viewer-summary'); // the keys go to the page, not to a control
  for (const k of keys) {
    await page.keyboard.press(k.key);
    assert.equal(await textOf(page, '#viewer-position'), `Frame ${k.position} of ${last}`, k.key);
    assert.equal(await page.$eval('#viewer-zoom', (select) => select.value), k.zoom, k.key);
    assert.deepEqual(await facts(), factsOf(group.frames[k.position - 1]), k.key);
  }
  // 3x: the element three times the frame, its pixels drawn sharp.
  const look = await page.$eval('#viewer-canvas', (canvas) =>
    ({ width: canvas.width, css: canvas.getBoundingClientRect().width, rendering: getComputedStyle(canvas).imageRendering }));
  assert.equal(look.css, look.width * 3);
  assert.equal(look.rendering, 'pixelated');

  // Space plays (the frame moves on by itself) and pauses.
  await page.keyboard.press(' ');
  assert.equal(await textOf(page, '#viewer-play'), 'Pause');
  await page.waitForFunction((n) => document.getElementById('viewer-position').textContent !== `Frame 1 of ${n}`, {}, last);
  await page.keyboard.press(' ');
  assert.equal(await textOf(page, '#viewer-play'), 'Play');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the group\'s GIF and the contact sheet are what the module\'s preview makes', async () => {
  const bytes = fs.readFileSync(defOf('example-creature'));
  const outline = spritel.inspect(bytes);
  const page = await viewerPage();
  await upload(page, fileOf('creature.def', bytes));
  await clickAndSettle(page, '#viewer-groups tbody tr:nth-child(2)');
  const number = outline.groups[1].number;
  await page.$eval('#viewer-speed', (box) => { box.value = ''; });
  await page.type('#viewer-speed', '20');
  await page.keyboard.press('Tab');

  const gif = await downloadOf(page, () => page.click('#viewer-gif'));
  assert.equal(gif.name, `creature-group${number}.gif`);
  const made = spritel.groupGif(bytes, { name: 'creature.def', group: number, fps: 20 });
  assert.ok(gif.bytes.equals(Buffer.from(made.gif)), 'the GIF is the module\'s at the chosen speed');
  assert.deepEqual(gifFacts(gif.bytes), { width: outline.width, height: outline.height, images: outline.groups[1].frames.length });

  const sheet = await downloadOf(page, () => page.click('#viewer-sheet'));
  assert.equal(sheet.name, 'creature-sheet.png');
  assert.ok(sheet.bytes.equals(Buffer.from(spritel.contactSheet(bytes, { name: 'creature.def' }).png)));
  assert.equal(sheet.bytes.toString('latin1', 1, 4), 'PNG');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('"take apart" gives a zip whose project builds the same DEF, or pictures and a listing', async () => {
  const creature = fs.readFileSync(defOf('example-creature'));
  // A type code no DEF type gives: no project can say it, so only pictures and a listing.
  const odd = Buffer.from(fs.readFileSync(defOf('raw-tiles')));
  odd.writeUInt32LE(16, 0);
  const cases = [
    { name: 'creature.def', bytes: creature, format: 'png' },
    { name: 'shadow.def', bytes: fs.readFileSync(defOf('f3-object-shadow')), format: 'bmp' },
    { name: 'tiles.def', bytes: fs.readFileSync(defOf('example-tiles')), format: 'png' },
    { name: 'shared.def', bytes: sharedFramesDef(), format: 'bmp' },
    { name: 'odd.def', bytes: odd, format: 'bmp', picturesOnly: 'its type code 16 is none a DEF type gives (64 to 73)' },
  ];
  const page = await viewerPage();
  for (const c of cases) {
    await upload(page, fileOf(c.name, c.bytes));
    await page.select('#viewer-apart-format', c.format);
    const zip = await downloadOf(page, () => page.click('#viewer-apart'));
    const stem = c.name.replace(/\.def$/, '');
    assert.equal(zip.name, `${stem}.zip`);
    const archive = readZip(zip.bytes);
    assert.equal(archive.bad, null, c.name);
    const files = Object.fromEntries(archive.entries.map((entry) => [entry.name, new Uint8Array(entry.data)]));
    const pictures = Object.keys(files).filter((name) => name.endsWith(`.${c.format}`));
    assert.ok(pictures.length > 0 && pictures.every((name) => name.startsWith(`${stem}/`)), c.name);
    const report = await textOf(page, '#viewer-apart-result');
    if (c.picturesOnly) {
      assert.ok(files[`${stem}/${stem}.txt`], `${c.name}: the listing`);
      assert.equal(files[`${stem}/${stem}.h3l`], undefined);
      assert.ok(report.includes(`This DEF file cannot be saved as a project: ${c.picturesOnly}`), report);
      continue;
    }
    const shares = new Set(spritel.inspect(c.bytes).groups.flatMap((g) => g.frames.map((f) => f.offset))).size
      < spritel.inspect(c.bytes).groups.reduce((n, g) => n + g.frames.length, 0);
    const rebuilt = spritel.build({ list: `${stem}/${stem}.h3l`, files, shareFrames: shares });
    assert.equal(rebuilt.error, undefined, c.name);
    assert.ok(Buffer.from(rebuilt.def).equals(c.bytes), `${c.name}: the zip's project builds other bytes`);
    assert.match(report, new RegExp(`^Saved ${stem}\\.zip: pictures: ${pictures.length}, `), c.name);
    assert.equal(report.includes('--share-frames'), shares, `${c.name}: the report says how to rebuild it`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a damaged or foreign file gives one message and the page opens a good DEF after it', async () => {
  const good = fs.readFileSync(defOf('raw-tiles'));
  const hugeGroups = Buffer.from(good);
  hugeGroups.writeUInt32LE(0x7fffffff, 12);
  const hugeRecord = Buffer.from(good);
  hugeRecord.writeUInt32LE(0xfffffff0, spritel.inspect(good).groups[0].frames[0].offset);
  const cases = [
    { name: 'cut.def', bytes: good.subarray(0, 500), error: /^cut\.def: byte offset \d+: .+/ },
    { name: 'short.def', bytes: good.subarray(0, 10), error: /^short\.def: byte offset 0: file ends inside the DEF header$/ },
    { name: 'groups.def', bytes: hugeGroups, error: /^groups\.def: byte offset 12: group count 2147483647 is more than the \d+ groups a DEF file may hold$/ },
    { name: 'record.def', bytes: hugeRecord, error: /^record\.def: byte offset \d+: .*data size 4294967280/ },
    { name: 'picture.bmp', bytes: fs.readFileSync(path.join(fixtures, 'frames', fs.readdirSync(path.join(fixtures, 'frames'))[0])), error: /^picture\.bmp: byte offset \d+: / },
  ];
  for (const language of ['en', 'pl']) {
    const page = await viewerPage({ language });
    for (const c of cases) {
      await upload(page, fileOf(c.name, c.bytes));
      assert.match(await errorOf(page), c.error, c.name);
      assert.equal(await page.$eval('#viewer-body', (body) => body.offsetParent), null, `${c.name}: nothing shown`);
    }
    await upload(page, fileOf('tiles.def', good));
    assert.equal(await errorOf(page), '');
    assert.equal((await tableOf(page, 'viewer-groups')).length, 1);
    // A damaged file after a good one: the message says the good one stays.
    await upload(page, fileOf('cut.def', good.subarray(0, 500)));
    const stays = language === 'pl' ? 'Podgląd pokazuje nadal plik tiles.def.' : 'The viewer still shows tiles.def.';
    assert.match(await errorOf(page), new RegExp(`^cut\\.def: byte offset \\d+: .+\\n${stays.replace(/\./g, '\\.')}$`));
    assert.match(await textOf(page, '#viewer-summary'), /^tiles\.def: /);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('openDef() shows bytes handed over by another part of the page; a cancel under it is said', async () => {
  const bytes = fs.readFileSync(defOf('f1-cut-offsets'));
  const page = await browser.openPage({ language: 'pl' });
  const shown = await page.evaluate(async (base64) => {
    const { openDef } = await import('./viewer-page.js');
    return openDef(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), 'zbudowany.def');
  }, bytes.toString('base64'));
  assert.equal(shown, true);
  assert.equal(await page.$eval('#viewer-page', (section) => section.hidden), false, 'the viewer tab is shown');
  assert.match(await textOf(page, '#viewer-summary'), new RegExp(`^zbudowany\\.def: ${bytes.length} bajtów, `));
  assert.equal(await textOf(page, '#viewer-position'), `Klatka 1 z ${spritel.inspect(bytes).groups[0].frames.length}`);

  // The build part's cancel restarts the worker under an open: it says so, and the DEF shown stays.
  const cut = await page.evaluate(async (base64) => {
    const { openDef } = await import('./viewer-page.js');
    const opening = openDef(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), 'inny.def');
    window.spritelPage.client.cancel();
    return opening;
  }, bytes.toString('base64'));
  assert.equal(cut, false);
  assert.equal(await errorOf(page), 'inny.def: Moduł uruchomiono od nowa, zanim odpowiedział; spróbuj jeszcze raz.\n'
    + 'Podgląd pokazuje nadal plik zbudowany.def.');
  assert.match(await textOf(page, '#viewer-summary'), /^zbudowany\.def: /);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a DEF file dropped on the section opens; two at once are refused', async () => {
  const bytes = fs.readFileSync(defOf('f3-cut-offsets'));
  const page = await viewerPage();
  // What the browser hands the section when files are dropped on it.
  const drop = (files) => page.$eval('#viewer-page', (section, dropped) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of dropped) transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    section.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    const marked = section.classList.contains('viewer-dropping');
    section.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    return marked;
  }, files.map(([name, content]) => [name, content.toString('base64')]));

  assert.equal(await drop([['a.def', bytes], ['b.def', bytes]]), true, 'the section shows it takes the drop');
  assert.equal(await errorOf(page), 'Drop one DEF file.');
  const before = await page.$eval('#viewer-page', (section) => Number(section.dataset.opened ?? 0));
  await drop([['dropped.def', bytes]]);
  await page.waitForFunction((n) => Number(document.getElementById('viewer-page').dataset.opened ?? 0) > n, {}, before);
  await idle(page);
  assert.equal(await errorOf(page), '');
  assert.match(await textOf(page, '#viewer-summary'), /^dropped\.def: /);
  assert.equal(await page.$eval('#viewer-page', (section) => section.classList.contains('viewer-dropping')), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});
