// The WebAssembly module in node: every golden case of tests/fixtures built through the module's
// build() gives exactly its expected.def, and inspect() and extract() answer as the command line
// does. Run with the site folder that `make web` writes:
//   node --test tests/web/module.test.js            (SPRITEL_WEB_SITE=DIR, default build-web/site)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before } = require('node:test');
const { filesUnder, requestOf } = require('./golden_case.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.SPRITEL_WEB_SITE || path.join(root, 'build-web', 'site'));
const fixtures = path.join(root, 'tests', 'fixtures');

let spritel;
before(async () => {
  const createSpritel = require(path.join(site, 'spritel.js'));
  // Handed over as bytes: node's fetch() takes no file paths.
  spritel = await createSpritel({ wasmBinary: fs.readFileSync(path.join(site, 'spritel.wasm')) });
});

const cases = fs.readdirSync(fixtures).filter((name) => fs.existsSync(path.join(fixtures, name, 'args')));

for (const name of cases) {
  test(`fixture ${name} builds into its expected.def`, () => {
    const caseDir = path.join(fixtures, name);
    const result = spritel.build(requestOf(caseDir));
    assert.equal(result.error, undefined);
    assert.equal(result.ok, true);
    const expected = fs.readFileSync(path.join(caseDir, 'expected.def'));
    assert.equal(result.size, expected.length);
    assert.ok(Buffer.from(result.def).equals(expected), `${name}: the built DEF differs from expected.def`);
  });
}

// Faults come back as {ok: false, error} naming what is wrong, never as a thrown exception.
test('build() reports faults in its answer', () => {
  const frames = filesUnder(path.join(fixtures, 'frames'), fixtures);
  const list = fs.readFileSync(path.join(fixtures, 'f1-cut-offsets', 'project.h3l'));
  const cases = [
    { what: 'a file name leaving the folder', request: { list: 'a.h3l', files: { '../a.h3l': list } },
      error: /^\.\.\/a\.h3l: a project file must be named by a path inside the project's folder$/ },
    { what: 'an absolute file name', request: { list: 'a.h3l', files: { '/a.h3l': list } },
      error: /^\/a\.h3l: a project file must be named by a path inside the project's folder$/ },
    { what: 'a DefList outside the folder', request: { list: '/etc/passwd', files: {} },
      error: /^\/etc\/passwd: a project file must be named by a path inside the project's folder$/ },
    { what: 'a missing DefList', request: { list: 'case/project.h3l', files: frames },
      error: /^case\/project\.h3l: cannot open file: No such file or directory$/ },
    { what: 'a DEF file given as the DefList', request: { list: 'walk.h3l', files: { 'walk.h3l': fs.readFileSync(path.join(fixtures, 'raw-tiles', 'expected.def')) } },
      error: /^walk\.h3l is a DEF file, not a DefList project$/ },
    { what: 'a missing frame', request: { list: 'case/project.h3l', files: { 'case/project.h3l': list } },
      error: /^case\/project\.h3l: entry 1: case\/\.\.\/frames\/frame1\.bmp: cannot open file/ },
    { what: 'check marks that are no positions', request: { list: 'case/project.h3l', files: { 'case/project.h3l': list, ...frames }, checked: '1,x' },
      error: /^checked: 'x' is not a list position/ },
    { what: 'an empty list', request: { list: 'empty.h3l', files: { 'empty.h3l': new Uint8Array(0) } },
      error: /^empty\.h3l: the project holds no frame entries; nothing written$/ },
  ];
  for (const c of cases) {
    const result = spritel.build(c.request);
    assert.equal(result.ok, false, c.what);
    assert.match(result.error, c.error, c.what);
    assert.equal(result.def, undefined, c.what);
  }
});

// What inspect() lists of every golden DEF agrees with what build() said of it, and a DEF cut
// short is refused at the offset where it ends.
test('inspect() lists the groups and frames build() reported', () => {
  for (const name of cases) {
    const built = spritel.build(requestOf(path.join(fixtures, name)));
    const outline = spritel.inspect(built.def);
    assert.equal(outline.ok, true, name);
    assert.equal(outline.fileSize, built.size, name);
    assert.equal(outline.groups.length, built.groups, name);
    assert.equal(outline.groups.reduce((sum, group) => sum + group.frames.length, 0), built.frames, name);
    for (const group of outline.groups)
      for (const frame of group.frames) {
        assert.ok(frame.offset > 0 && frame.offset < built.size, `${name}: ${frame.name}`);
        assert.deepEqual(frame.notes, [], `${name}: ${frame.name}: our own records carry no notes`);
      }
    const cut = spritel.inspect(built.def.slice(0, built.size - 1));
    assert.equal(cut.ok, false, name);
    assert.match(cut.error, /^byte offset \d+: /, name);
  }
});

// extract() hands back a project (pictures and DefList) that build() turns into the same bytes,
// where the extraction says so.
test('extract() gives projects that build() turns back into the DEF', () => {
  for (const name of cases) {
    const def = fs.readFileSync(path.join(fixtures, name, 'expected.def'));
    for (const format of ['bmp', 'png']) {
      const extracted = spritel.extract(new Uint8Array(def), { name: `${name}.def`, format });
      assert.equal(extracted.ok, true, `${name} ${format}: ${extracted.error}`);
      assert.equal(extracted.project, `${name}.h3l`);
      assert.ok(extracted.files[extracted.project] instanceof Uint8Array);
      const pictures = Object.keys(extracted.files).filter((file) => file.endsWith(`.${format}`));
      assert.equal(pictures.length, extracted.pictures, `${name} ${format}`);
      if (extracted.rebuildDifferences.length > 0)
        continue;
      const rebuilt = spritel.build({ list: extracted.project, files: extracted.files, shareFrames: extracted.sharesRecords });
      assert.equal(rebuilt.ok, true, `${name} ${format}: ${rebuilt.error}`);
      assert.ok(Buffer.from(rebuilt.def).equals(def), `${name} ${format}: the rebuilt DEF differs`);
    }
  }
  const damaged = spritel.extract(new Uint8Array([0x42, 0, 0]), { name: 'damaged.def' });
  assert.equal(damaged.ok, false);
  assert.match(damaged.error, /^damaged\.def: byte offset \d+: /);
});

test('version() is the project version', () => {
  const cmake = fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8');
  assert.equal(spritel.version(), /project\(Spritel VERSION ([0-9.]+)/.exec(cmake)[1]);
});

// What the DefList reader took leniently comes back as warnings naming the list and line; the
// build goes on as the command line's does.
test('build() passes on the DefList reader\'s notes as warnings', () => {
  const caseDir = path.join(fixtures, 'f1-cut-offsets');
  const lines = fs.readFileSync(path.join(caseDir, 'project.h3l'), 'latin1').split('\r\n');
  assert.equal(lines[2], 'out.def');
  lines[2] = 'C:\\Games\\out.def';
  const marker = lines.indexOf('../frames/frame3.bmp  0+');
  lines[marker] += '  ';
  const request = { list: 'case/project.h3l', files: { ...filesUnder(path.join(fixtures, 'frames'), fixtures) } };
  request.files['case/project.h3l'] = Buffer.from(lines.join('\r\n'), 'latin1');
  const result = spritel.build(request);
  assert.equal(result.ok, true, result.error);
  assert.deepEqual(result.warnings, [
    "case/project.h3l: line 3: DEF path 'C:\\Games\\out.def' names Windows folders; the DEF file is written beside the project as 'out.def'",
    `case/project.h3l: line ${marker + 1}: blanks after the group marker's "+" ignored`,
  ]);
  assert.ok(Buffer.from(result.def).equals(fs.readFileSync(path.join(caseDir, 'expected.def'))));
});

// A setting the build refuses is named by its line in the settings block, as on the command line.
test('build() names a refused setting by its line', () => {
  const lines = fs.readFileSync(path.join(fixtures, 'f1-cut-offsets', 'project.h3l'), 'latin1').split('\r\n');
  const frames = filesUnder(path.join(fixtures, 'frames'), fixtures);
  const cases = [
    { line: 1, value: '9', error: /^case\/project\.h3l: line 1: frame type 9 does not exist/ },
    { line: 2, value: '77', error: /^case\/project\.h3l: line 2: DEF type 77 does not exist/ },
    { line: 8, value: '-100000', error: /^case\/project\.h3l: line 8: canvas height '-100000' is not a whole number/ },
  ];
  for (const c of cases) {
    const changed = [...lines];
    changed[c.line - 1] = c.value;
    const files = { ...frames, 'case/project.h3l': Buffer.from(changed.join('\r\n'), 'latin1') };
    const result = spritel.build({ list: 'case/project.h3l', files });
    assert.equal(result.ok, false, `line ${c.line}`);
    assert.match(result.error, c.error);
  }
});

// The page's round trip: the module opens a golden case's DefList, the page hands back its
// entries and settings as option texts, the module writes them as a DefList, and that DefList
// builds the command line's DEF. Settings, check marks and group numbers all pass through it.
test('a golden case opened and written back by the module builds its expected.def', () => {
  for (const name of cases) {
    const request = requestOf(path.join(fixtures, name));
    // The DefList of the case and no other text file, so that it is the project the module finds.
    const files = Object.fromEntries(Object.entries(request.files).filter(([file]) =>
      file === request.list || /\.(bmp|png)$/i.test(file)));
    const opened = spritel.openProject({ files });
    assert.equal(opened.error, undefined, name);
    assert.equal(opened.list, request.list, name);
    assert.deepEqual(opened.missing, [], name);
    const written = spritel.projectText({ entries: opened.entries, groupNumbers: opened.groupNumbers,
      settings: opened.settings, defPath: opened.defPath });
    assert.equal(written.error, undefined, name);
    const result = spritel.build({ ...request, files: { ...files, [request.list]: new TextEncoder().encode(written.text) } });
    assert.equal(result.error, undefined, name);
    assert.ok(Buffer.from(result.def).equals(fs.readFileSync(path.join(fixtures, name, 'expected.def'))),
      `${name}: the DefList the module wrote builds another DEF`);
  }
});

// Which of the given files is the project: the DefList reader's own test, not the extension.
test('openProject() finds the DefList among the files, or makes a project of the frames', () => {
  const frame = fs.readFileSync(path.join(fixtures, 'frames', 'frame1.bmp'));
  const settingsList = fs.readFileSync(path.join(fixtures, 'f1-cut-offsets', 'project.h3l'));
  const bytes = (text) => new TextEncoder().encode(text);
  const cases = [
    { what: 'a settings block wins over a .h3l without one', files: { 'notes.txt': settingsList, 'other.h3l': bytes('a.bmp  0+\r\n'), 'a.bmp': frame },
      list: 'notes.txt', otherLists: ['other.h3l'] },
    { what: 'a .h3l comes before another text', files: { 'readme.txt': bytes('hello\r\n'), 'p.h3l': bytes('a.bmp  0+\r\n'), 'a.bmp': frame },
      list: 'p.h3l', otherLists: ['readme.txt'] },
    { what: 'a picture named .h3l is no DefList', files: { 'x.h3l': frame, 'a.bmp': frame }, list: '', otherLists: [] },
  ];
  for (const c of cases) {
    const opened = spritel.openProject({ files: c.files });
    assert.equal(opened.error, undefined, c.what);
    assert.equal(opened.list, c.list, c.what);
    assert.deepEqual(opened.otherLists, c.otherLists, c.what);
  }
  // Frames alone: one group in natural order, numbered as written.
  const alone = spritel.openProject({ files: { 'f/walk10.bmp': frame, 'f/walk2.bmp': frame } });
  assert.deepEqual(alone.entries.map((e) => e.separator ? '|' : e.text), ['f/walk2.bmp', 'f/walk10.bmp', '|']);
  assert.equal(alone.settings['creature-type'], 'own');
  // An Aseprite file comes in as its frames, as `spritel build --group 0` takes it.
  const sprite = spritel.openProject({ files: { 'art/ball.aseprite': fs.readFileSync(path.join(root, 'examples', 'aseprite', 'ball.aseprite')) } });
  assert.equal(sprite.list, '');
  assert.deepEqual(sprite.entries.slice(0, 2).map((e) => e.text), ['art/ball.aseprite#1', 'art/ball.aseprite#2']);
  assert.deepEqual(sprite.missing, []);
});

// The form's options are the command line's, and an edited option wins as the last one given.
test('projectText() applies the page\'s option texts as the command line does', () => {
  const options = spritel.settingOptions();
  assert.deepEqual(options.map((o) => o.name), ['frame-type', 'def-type', 'creature-type', 'shadow', 'border', 'size',
    'no-size', 'name-mask', 'palette-check', 'offset-x', 'offset-y']);
  const entries = [{ text: 'a.bmp' }, { separator: true }, { text: 'b.bmp', checked: true }, { separator: true }];
  const cases = [
    { what: 'a frame type brings its DEF type', settings: { 'frame-type': 'terrain', 'def-type': 'creature' }, changed: 'frame-type',
      expect: { 'frame-type': 'terrain', 'def-type': 'terrain' } },
    { what: 'a DEF type given after it stays', settings: { 'frame-type': 'terrain', 'def-type': 'creature' }, changed: 'def-type',
      expect: { 'def-type': 'creature' } },
    { what: '--no-size edited last replaces --size', settings: { size: '32x32', 'no-size': '' }, changed: 'no-size',
      expect: { size: null, 'no-size': '' } },
    { what: '--size edited last replaces --no-size', settings: { size: '32x16', 'no-size': '' }, changed: 'size',
      expect: { size: '32x16', 'no-size': null } },
  ];
  for (const c of cases) {
    const written = spritel.projectText({ entries, groupNumbers: [4, 9], settings: c.settings, changed: c.changed });
    assert.equal(written.error, undefined, c.what);
    for (const [option, text] of Object.entries(c.expect)) assert.equal(written.settings[option], text, `${c.what}: ${option}`);
  }
  const own = spritel.projectText({ entries, groupNumbers: [4, 9], settings: { 'creature-type': 'own' } });
  assert.deepEqual(own.groups, [4, 9]);
  assert.match(own.text, /\r\nchecked: 3\r\n/);
  const refused = spritel.projectText({ entries, settings: { size: '0x5' } });
  assert.match(refused.error, /^--size: '0x5'/);
});
