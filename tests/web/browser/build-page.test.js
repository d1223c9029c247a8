// The build part of the page in chromium, driven as a user drives it: projects chosen through the
// page's own file inputs, the frame list reordered by drag and by keys, settings changed in the
// form, Build clicked and the DEF read back from the download link. SPRITEL_SCREENSHOTS=DIR also
// writes screenshots of the page in both languages at two window sizes into DIR.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { root, startBrowser, toBase64Files } = require('./page.js');

const fixtures = path.join(root, 'tests', 'fixtures');
const examples = path.join(root, 'examples');
let browser;
let scratch;
before(async () => {
  browser = await startBrowser();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'spritel-build-page-'));
});
after(async () => {
  await browser?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A folder of the scratch space made of `parts`: {"name in the folder": source path or bytes}.
function folderOf(name, parts) {
  const folder = path.join(scratch, name);
  for (const [inside, source] of Object.entries(parts)) {
    const target = path.join(folder, inside);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    if (typeof source === 'string') fs.cpSync(source, target, { recursive: true });
    else fs.writeFileSync(target, source);
  }
  return folder;
}

// A 32 x 32 8-bit BMP whose pixels are `seed`-coloured stripes on a palette of greys (of reds
// with `reds`).
function smallBmp(seed, { reds = false } = {}) {
  const width = 32;
  const height = 32;
  const header = Buffer.alloc(14 + 40 + 1024);
  header.write('BM', 0, 'latin1');
  header.writeUInt32LE(header.length + width * height, 2);
  header.writeUInt32LE(header.length, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(8, 28);
  header.writeUInt32LE(width * height, 34);
  header.writeUInt32LE(256, 46);
  for (let i = 0; i < 256; ++i) header.writeUInt32LE(reds && i >= 8 ? i << 16 : i * 0x010101, 54 + 4 * i);
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 8; x < 24; ++x) pixels[y * width + x] = 8 + ((x + y + seed) % 200);
  return Buffer.concat([header, pixels]);
}

// Chooses files through one of the page's inputs and waits for the page to say what it opened
// (the status line is emptied first: opening the same folder again says the same).
async function choose(page, input, paths) {
  await page.$eval('#status', (s) => { s.textContent = ''; });
  await (await page.$(input)).uploadFile(...paths);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 60000 });
}
const openFolder = (page, folder) => choose(page, '#build-folder', [folder]);
const openFiles = (page, files) => choose(page, '#build-files', files);

// Clicks Build and waits for the DEF link or a message; answers the DEF's bytes (null when none
// is offered), the status line and the result's text.
async function clickBuild(page, { timeout = 60000 } = {}) {
  await page.click('#build-page .build');
  await page.waitForFunction(() => !document.querySelector('#build-page .build').disabled
    && document.querySelector('#build-page .cancel').hidden, { timeout });
  return readOutcome(page);
}

async function readOutcome(page) {
  return page.evaluate(async () => {
    const link = document.querySelector('#build-page .download-def');
    let def = null;
    if (link) {
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      def = btoa(text);
    }
    return { def, name: link?.download, status: document.getElementById('status').textContent,
      statusIsError: document.getElementById('status').classList.contains('error'),
      result: document.querySelector('#build-page .result').textContent };
  }).then((outcome) => ({ ...outcome, def: outcome.def === null ? null : Buffer.from(outcome.def, 'base64') }));
}

// The module's own build of a DefList the test writes (in the page's worker).
async function moduleBuild(page, list, files, options = {}) {
  const answer = await page.evaluate(async (name, given, extra) => {
    const bytes = Object.fromEntries(Object.entries(given).map(([file, text]) =>
      [file, Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]));
    const result = await window.spritelPage.client.call('build', [{ ...extra, list: name, files: bytes }]);
    return { error: result.error, def: result.def && btoa(String.fromCharCode(...result.def)) };
  }, list, toBase64Files(files), options);
  assert.equal(answer.error, undefined);
  return Buffer.from(answer.def, 'base64');
}

const rowTexts = (page) => page.$$eval('.frame-list .row .text', (rows) => rows.map((r) => r.textContent));

test('a project chosen through the page gives the DEF the command line gave, settings changed in the form too', async () => {
  const cases = [
    { name: 'a DefList with its frames', folder: () => path.join(examples, 'creature'),
      expected: 'example-creature', defName: 'creature.def' },
    { name: 'true-colour frames with --quantize and --shadow-from-alpha ticked', folder: () => path.join(examples, 'render'),
      boxes: ['quantize', 'shadowFromAlpha'], expected: 'example-render', defName: 'render.def' },
    { name: 'frames in a folder beside the DefList, with --check typed in',
      folder: () => folderOf('marked', { 'case/project.h3l': path.join(fixtures, 'f1-creature-shadow-border', 'project.h3l'),
        frames: path.join(fixtures, 'frames') }),
      checked: '1,3,4', expected: 'f1-creature-shadow-border' },
  ];
  const page = await browser.openPage();
  for (const c of cases) {
    await openFolder(page, c.folder());
    for (const box of c.boxes ?? []) await page.click(`[data-build="${box}"]`);
    if (c.checked) await page.type('#build-checked', c.checked);
    const outcome = await clickBuild(page);
    assert.ok(outcome.def, `${c.name}: ${outcome.status}`);
    assert.ok(outcome.def.equals(fs.readFileSync(path.join(fixtures, c.expected, 'expected.def'))),
      `${c.name}: the page's DEF differs from the command line's`);
    if (c.defName) assert.equal(outcome.name, c.defName, c.name);
    assert.match(outcome.result, new RegExp(`${outcome.def.length} bytes`), c.name);
    // The built DEF opens in the viewer with one click, under its name.
    const opened = await page.$eval('#viewer-page', (section) => section.dataset.opened ?? '0');
    await page.click('#build-page .view-def');
    await page.waitForFunction((before) => (document.getElementById('viewer-page').dataset.opened ?? '0') !== before, {}, opened);
    assert.match(await page.$eval('#viewer-summary', (p) => p.textContent),
      new RegExp(`^${outcome.name ?? '\\S+'}: ${outcome.def.length} bytes`), c.name);
    await page.click('#tabs [data-tab="build-page"]');
    // The next case starts from a fresh form.
    for (const box of c.boxes ?? []) await page.click(`[data-build="${box}"]`);
    if (c.checked) await page.$eval('#build-checked', (input) => { input.value = ''; });
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('files dropped on the section open as the project, a DefList with its frames or frames alone', async () => {
  const page = await browser.openPage();
  // What the browser hands the section when files (no folders) are dropped on it.
  const drop = async (files) => {
    await page.$eval('#status', (s) => { s.textContent = ''; });
    await page.$eval('#build-page', (section, dropped) => {
      const transfer = new DataTransfer();
      for (const [name, base64] of dropped) transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      section.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, files);
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 60000 });
  };
  const creature = path.join(examples, 'creature');
  const files = fs.readdirSync(creature).map((name) => [name, fs.readFileSync(path.join(creature, name)).toString('base64')]);
  await drop(files);
  const outcome = await clickBuild(page);
  assert.ok(outcome.def?.equals(fs.readFileSync(path.join(fixtures, 'example-creature', 'expected.def'))), outcome.status);

  // Frames alone: one group numbered 0, in the order dropped, as `spritel build --group 0` makes it.
  const frames = files.filter(([name]) => name.endsWith('.bmp')).slice(0, 3);
  await drop(frames);
  assert.deepEqual(await rowTexts(page), [...frames.map(([name]) => name), 'group 0']);
  const alone = await clickBuild(page);
  assert.ok(alone.def, alone.status);
  const outline = await page.evaluate(async (base64) =>
    window.spritelPage.client.call('inspect', [Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]), alone.def.toString('base64'));
  assert.deepEqual(outline.groups.map((g) => [g.number, g.frames.map((f) => f.name)]),
    [[0, ['mossat01.pcx', 'mossat02.pcx', 'mossat03.pcx']]], 'frame names as the DEF writes them');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the frame list shows groups as the core numbers them, and a setting changes the numbers', async () => {
  const page = await browser.openPage({ language: 'en' });
  await openFolder(page, path.join(examples, 'creature'));
  const separators = () => page.$$eval('.frame-list .separator .text', (rows) => rows.map((r) => r.textContent));
  assert.deepEqual(await separators(), ['group 0', 'group 2', 'group 3', 'group 5', 'group 12']);
  assert.deepEqual(await page.$$eval('.frame-list .row .position', (p) => p.slice(0, 5).map((e) => e.textContent)),
    ['1', '2', '3', '4', '5']);
  // With the numbers counted on from the first group's, as the command line's --creature-type none.
  await page.select('#setting-creature-type', 'none');
  await page.waitForFunction(() => document.querySelector('.frame-list .separator:nth-of-type(5) .text')
    ?.textContent === 'group 1' || [...document.querySelectorAll('.frame-list .separator .text')].map((r) => r.textContent).join() === 'group 0,group 1,group 2,group 3,group 4');
  assert.deepEqual(await separators(), ['group 0', 'group 1', 'group 2', 'group 3', 'group 4']);
  // A frame type brings the DEF type that goes with it, as on the command line.
  await page.select('#setting-frame-type', 'terrain');
  await page.waitForFunction(() => document.getElementById('setting-def-type').value === 'terrain');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a reorder in the page changes the DEF as the same reorder in a DefList does', async () => {
  const folder = path.join(examples, 'creature');
  const listText = fs.readFileSync(path.join(folder, 'creature.h3l'), 'latin1');
  const frameLines = listText.split('\r\n');
  // The DefList with its first frame line moved after its third: what both moves below do.
  const first = frameLines.findIndex((line) => /mosswk01/.test(line));
  const moved = [...frameLines];
  const [line] = moved.splice(first, 1);
  moved.splice(first + 2, 0, line);
  const files = { 'creature/creature.h3l': Buffer.from(moved.join('\r\n'), 'latin1') };
  for (const name of fs.readdirSync(folder)) if (name.endsWith('.bmp')) files[`creature/${name}`] = fs.readFileSync(path.join(folder, name));

  const moves = {
    'drag onto the third row': async (page) => {
      await page.setDragInterception(true);
      const rows = await page.$$('.frame-list .row');
      await rows[0].dragAndDrop(rows[2]);
      await page.setDragInterception(false);
    },
    'Alt+Down twice on the focused row': async (page) => {
      await page.focus('.frame-list .row');
      await page.keyboard.down('Alt');
      await page.keyboard.press('ArrowDown');
      await page.waitForFunction(() => document.querySelector('.frame-list .row:nth-child(2) .text').textContent === 'mosswk01.bmp');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.up('Alt');
    },
    'the down button twice': async (page) => {
      await page.click('.frame-list .row:nth-child(1) button[aria-label="Down"]');
      await page.waitForFunction(() => document.querySelector('.frame-list .row:nth-child(2) .text').textContent === 'mosswk01.bmp');
      await page.click('.frame-list .row:nth-child(2) button[aria-label="Down"]');
    },
  };
  const page = await browser.openPage();
  const expected = await moduleBuild(page, 'creature/creature.h3l', files);
  const original = fs.readFileSync(path.join(fixtures, 'example-creature', 'expected.def'));
  assert.ok(!expected.equals(original), 'the reorder must change the DEF for this case to show anything');
  for (const [name, move] of Object.entries(moves)) {
    await openFolder(page, folder);
    await move(page);
    await page.waitForFunction(() => document.querySelector('.frame-list .row:nth-child(3) .text').textContent === 'mosswk01.bmp',
      { timeout: 5000 }).catch(() => {});
    assert.deepEqual((await rowTexts(page)).slice(0, 4), ['mosswk02.bmp', 'mosswk03.bmp', 'mosswk01.bmp', 'mosswk04.bmp'], name);
    const outcome = await clickBuild(page);
    assert.ok(outcome.def?.equals(expected), `${name}: ${outcome.status}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('rows are removed, separators added and the list cleared as in the window', async () => {
  const edits = [
    { what: 'the remove button', edit: (page) => page.click('.frame-list .row:nth-child(1) button[aria-label="Remove"]'),
      rows: 18, first: 'mosswk02.bmp' },
    { what: 'Delete on the focused row', edit: async (page) => { await page.focus('.frame-list .row:nth-child(2)'); await page.keyboard.press('Delete'); },
      rows: 18, first: 'mosswk01.bmp', second: 'mosswk03.bmp' },
    // A separator goes to the end, and its group takes the table's next number (0).
    { what: 'Add separator', edit: (page) => page.click('#build-page .add-separator'), rows: 20, last: 'group 0' },
    { what: 'New, not confirmed', dialog: 'dismiss', edit: (page) => page.click('#build-page .new-list'), rows: 19 },
    { what: 'New, confirmed', dialog: 'accept', edit: (page) => page.click('#build-page .new-list'), rows: 0 },
  ];
  const page = await browser.openPage();
  for (const e of edits) {
    await openFolder(page, path.join(examples, 'creature'));
    const answer = (dialog) => (e.dialog === 'accept' ? dialog.accept() : dialog.dismiss());
    if (e.dialog) page.once('dialog', answer);
    await e.edit(page);
    await page.waitForFunction((n) => document.querySelectorAll('.frame-list .row').length === n, { timeout: 5000 }, e.rows)
      .catch(() => {});
    const texts = await rowTexts(page);
    assert.equal(texts.length, e.rows, e.what);
    if (e.first) assert.equal(texts[0], e.first, e.what);
    if (e.second) assert.equal(texts[1], e.second, e.what);
    if (e.last) assert.equal(texts.at(-1), e.last, e.what);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('DefList frames that were not given are named in one message', async () => {
  const page = await browser.openPage();
  await openFiles(page, [path.join(examples, 'creature', 'creature.h3l'), path.join(examples, 'creature', 'mosswk01.bmp')]);
  const status = await page.$eval('#status', (s) => ({ text: s.textContent, error: s.classList.contains('error') }));
  assert.ok(status.error);
  assert.match(status.text, /mosswk02\.bmp, .*mossat03\.bmp/);
  assert.doesNotMatch(status.text, /mosswk01\.bmp/);
  assert.equal((await page.$$('.frame-list .row.missing')).length, 13);
  await page.close();
});

test('a damaged frame gives one message naming it, and the page then builds a good project', async () => {
  const good = smallBmp(1);
  const folder = folderOf('damaged', { 'cut/a.bmp': good, 'cut/b.bmp': good.subarray(0, 600), 'cut/c.bmp': smallBmp(2) });
  const page = await browser.openPage();
  await openFolder(page, folder);
  const outcome = await clickBuild(page);
  assert.equal(outcome.def, null);
  assert.ok(outcome.statusIsError);
  assert.match(outcome.status, /cut\/b\.bmp/);
  assert.equal(outcome.status.split('cut/b.bmp').length, 2, `the file is named once: ${outcome.status}`);
  await openFolder(page, path.join(examples, 'creature'));
  const rebuilt = await clickBuild(page);
  assert.ok(rebuilt.def?.equals(fs.readFileSync(path.join(fixtures, 'example-creature', 'expected.def'))), rebuilt.status);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a 2,000-frame project builds with the page responsive, and Cancel stops it', async () => {
  const parts = {};
  const frames = [smallBmp(0), smallBmp(1), smallBmp(2), smallBmp(3)];
  for (let i = 0; i < 2000; ++i) parts[`many/f${String(i).padStart(4, '0')}.bmp`] = frames[i % frames.length];
  const folder = folderOf('many', parts);
  const page = await browser.openPage();
  await openFolder(page, folder);
  assert.equal((await page.$$('.frame-list .row:not(.separator)')).length, 2000);

  // The longest gap between two turns of the page's event loop while the build runs is printed
  // (bench/README.md keeps the figures; a timed test holds no target). What the test holds: the
  // page answers the user while the worker builds, here a language switch redrawing the list.
  await page.evaluate(() => {
    window.longestGap = 0;
    window.stopWatch = false;
    let last = performance.now();
    const tick = () => {
      const now = performance.now();
      window.longestGap = Math.max(window.longestGap, now - last);
      last = now;
      if (!window.stopWatch) setTimeout(tick, 5);
    };
    setTimeout(tick, 5);
  });
  await page.click('#build-page .build');
  await page.waitForFunction(() => Number(document.querySelector('#build-page .build-progress').value) > 0, { timeout: 120000 });
  await page.select('#language', 'pl');
  // The page answers at once (the first rows are relabelled in the same turn); the rest of the
  // list follows a slice per frame, down to its last row, the separator.
  const answeredDuringBuild = await page.evaluate(() => ({
    building: !document.querySelector('#build-page .cancel').hidden,
    firstRow: document.querySelector('.frame-list .row [data-action="up"]').title,
  }));
  await page.waitForFunction(() => document.querySelector('.frame-list .separator .text').textContent === 'grupa 0',
    { timeout: 60000 });
  await page.waitForFunction(() => document.querySelector('#build-page .cancel').hidden, { timeout: 300000 });
  const gap = await page.evaluate(() => { window.stopWatch = true; return window.longestGap; });
  console.log(`# 2,000 frames: longest gap of the page's event loop during the build ${gap.toFixed(1)} ms `
    + `(load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')})`);
  const built = await readOutcome(page);
  assert.ok(built.def, built.status);
  assert.match(built.result, /2000 frames|klatki: 2000/);
  if (answeredDuringBuild.building) assert.equal(answeredDuringBuild.firstRow, 'W górę');
  await page.select('#language', 'en');

  // Cancel is clicked in the frame the bar first passes entry 100, so that it always comes in
  // the middle of the build, however fast the machine.
  await page.click('#build-page .build');
  await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const cancel = document.querySelector('#build-page .cancel');
      if (!cancel.hidden && Number(document.querySelector('#build-page .build-progress').value) > 100) {
        cancel.click();
        resolve();
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }));
  await page.waitForFunction(() => document.querySelector('#build-page .cancel').hidden);
  const cancelled = await readOutcome(page);
  assert.equal(cancelled.def, null, 'no DEF is offered after Cancel');
  assert.match(cancelled.status, /cancelled/);
  const again = await clickBuild(page, { timeout: 300000 });
  assert.ok(again.def?.equals(built.def), again.status);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the project is downloaded as the DefList the module writes, and builds the same DEF again', async () => {
  const page = await browser.openPage();
  await openFolder(page, path.join(examples, 'creature'));
  await page.click('.frame-list .row:nth-child(2) input[type="checkbox"]');
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function keep() {
      HTMLAnchorElement.prototype.click = click;
      fetch(this.href).then((r) => r.text()).then((text) => resolve({ name: this.download, text }));
    };
    document.querySelector('#build-page .save-list').click();
  }));
  assert.equal(saved.name, 'creature.h3l');
  assert.match(saved.text, /\r\nchecked: 2\r\n?$/);
  const outcome = await clickBuild(page);
  const files = { 'creature/creature.h3l': Buffer.from(saved.text, 'utf8') };
  for (const name of fs.readdirSync(path.join(examples, 'creature')))
    if (name.endsWith('.bmp')) files[`creature/${name}`] = fs.readFileSync(path.join(examples, 'creature', name));
  assert.ok(outcome.def.equals(await moduleBuild(page, 'creature/creature.h3l', files)));
  await page.close();
});

test('frames with another palette are asked about, and built only when the user agrees', async () => {
  const folder = folderOf('palettes', { 'p/a.bmp': smallBmp(1), 'p/b.bmp': smallBmp(2, { reds: true }) });
  const answers = [
    { button: '.dont', built: false },
    { button: '.anyway', built: true },
  ];
  const page = await browser.openPage();
  await openFolder(page, folder);
  await page.click('#setting-palette-check');
  await page.waitForFunction(() => document.getElementById('setting-palette-check').checked);
  for (const answer of answers) {
    const asked = await clickBuild(page);
    assert.equal(asked.def, null);
    assert.match(asked.result, /p\/b\.bmp \(entry 2\): another palette than the first frame's/);
    assert.equal(await page.$eval('#build-page .question', (q) => q.hidden), false);
    await page.click(`#build-page ${answer.button}`);
    if (answer.built) await page.waitForSelector('#build-page .download-def');
    const outcome = await readOutcome(page);
    assert.equal(outcome.def !== null, answer.built, answer.button);
    assert.equal(await page.$eval('#build-page .question', (q) => q.hidden), true);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the check lists findings at their DefList lines, as spritel check does', async () => {
  const page = await browser.openPage();
  await openFolder(page, folderOf('findings', { 'p/project.h3l': Buffer.from('a.bmp\r\nmissing.bmp  0+\r\n'), 'p/a.bmp': smallBmp(3) }));
  await page.click('#build-page .check');
  await page.waitForSelector('#build-page .result .findings');
  const lines = await page.$$eval('#build-page .result .findings li', (items) => items.map((i) => i.textContent));
  assert.ok(lines.some((line) => /^error: findings\/p\/project\.h3l: line 2: .*missing\.bmp/.test(line)), lines.join('\n'));
  await page.close();
});

test('screenshots in both languages with a project loaded and after a build', { skip: !process.env.SPRITEL_SCREENSHOTS }, async () => {
  const folder = path.resolve(process.env.SPRITEL_SCREENSHOTS);
  fs.mkdirSync(folder, { recursive: true });
  for (const language of ['pl', 'en']) {
    for (const [width, height] of [[1280, 900], [1366, 768]]) {
      const page = await browser.openPage({ language, width, height });
      await openFolder(page, path.join(examples, 'creature'));
      await page.screenshot({ path: path.join(folder, `build-page-${language}-${width}x${height}-loaded.png`) });
      await clickBuild(page);
      await page.screenshot({ path: path.join(folder, `build-page-${language}-${width}x${height}-built.png`) });
      // The README's picture.
      if (language === 'pl' && width === 1280) await page.screenshot({ path: path.join(folder, 'web-page.png') });
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  }
});
