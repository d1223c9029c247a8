// The module's calls for the page's viewer, in node: a group's frames as the viewer draws them,
// the group's GIF and the contact sheet, and the faults they answer with. Run with the site folder
// `make web` writes (SPRITEL_WEB_SITE=DIR, default build-web/site).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before } = require('node:test');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.SPRITEL_WEB_SITE || path.join(root, 'build-web', 'site'));
const fixtures = path.join(root, 'tests', 'fixtures');
const defOf = (name) => fs.readFileSync(path.join(fixtures, name, 'expected.def'));

let spritel;
before(async () => {
  const createSpritel = require(path.join(site, 'spritel.js'));
  spritel = await createSpritel({ wasmBinary: fs.readFileSync(path.join(site, 'spritel.wasm')) });
});

const cases = fs.readdirSync(fixtures).filter((name) => fs.existsSync(path.join(fixtures, name, 'expected.def')));

test('groupFrames() gives every frame of a group on its record\'s canvas', () => {
  for (const name of cases) {
    const bytes = defOf(name);
    const outline = spritel.inspect(bytes);
    for (const [g, group] of outline.groups.entries()) {
      const answer = spritel.groupFrames(bytes, { name: `${name}.def`, group: g });
      assert.equal(answer.error, undefined, name);
      assert.deepEqual(answer.frames.map((f) => [f.width, f.height, f.pixels.length]),
        group.frames.map((f) => [Math.max(1, f.fullWidth), Math.max(1, f.fullHeight), 4 * Math.max(1, f.fullWidth) * Math.max(1, f.fullHeight)]),
        `${name} group ${group.number}`);
    }
  }
});

test('markSpecial changes indices 1-7 only, into the legend\'s colours', () => {
  const bytes = defOf('f1-creature-shadow-border');
  const special = spritel.specialIndexColours().map((colour) => colour.join());
  const plain = spritel.groupFrames(bytes, { group: 0 }).frames;
  const marked = spritel.groupFrames(bytes, { group: 0, markSpecial: true }).frames;
  let changed = 0;
  for (const [f, frame] of plain.entries())
    for (let p = 0; p < frame.pixels.length; p += 4) {
      const before = [...frame.pixels.subarray(p, p + 4)].join();
      const after = [...marked[f].pixels.subarray(p, p + 4)].join();
      if (frame.pixels[p + 3] === 0) assert.equal(after, '0,0,0,0', 'index 0 stays transparent');
      if (before !== after) {
        assert.ok(special.slice(1).includes(after), `pixel ${p / 4} of frame ${f + 1}: ${after}`);
        ++changed;
      }
    }
  assert.ok(changed > 0, 'the fixture holds shadow or border indices');
});

test('the viewer\'s calls answer faults as {ok: false, error}', () => {
  const good = defOf('raw-tiles');
  const bigCanvas = Buffer.from(good);
  const first = spritel.inspect(good).groups[0].frames[0].offset;
  bigCanvas.writeUInt32LE(1 << 30, first + 8);  // the frame's full width
  const cut = good.subarray(0, 600);
  // Three canvases of 8192 x 4096: 128 MiB each drawn, 384 MiB for the group.
  const bigGroup = Buffer.from(good);
  for (const frame of spritel.inspect(good).groups[0].frames) {
    bigGroup.writeUInt32LE(8192, frame.offset + 8);
    bigGroup.writeUInt32LE(4096, frame.offset + 12);
  }
  const faults = [
    { call: 'groupFrames', args: [cut, { name: 'cut.def', group: 0 }], error: /^cut\.def: byte offset 0: file ends inside the DEF header$/ },
    { call: 'groupFrames', args: [good, { name: 'a.def', group: 1 }], error: /^a\.def: has no group at place 1$/ },
    { call: 'groupFrames', args: [bigCanvas, { name: 'big.def', group: 0 }], error: new RegExp(`^big\\.def: the frame at byte ${first} has a canvas 1073741824 x 32: `) },
    { call: 'groupFrames', args: [bigGroup, { name: 'big.def', group: 0 }], error: /^big\.def: group 0 takes 384\.0 MiB drawn, more than the 256\.0 MiB the page draws of a group$/ },
    { call: 'groupGif', args: [good, { name: 'a.def', group: 9, fps: 10 }], error: /^a\.def: has no group 9 \(its groups: 0\)$/ },
    { call: 'groupGif', args: [good, { name: 'a.def', group: 0, fps: 0 }], error: /^fps: 0 is not a number from 1 to 100$/ },
    { call: 'groupGif', args: [good, { name: '../a.def', group: 0, fps: 10 }], error: /^\.\.\/a\.def: a project file must be named by a path inside/ },
    { call: 'groupGif', args: [cut, { name: 'cut.def', group: 0, fps: 10 }], error: /^cut\.def: byte offset 0: / },
    { call: 'contactSheet', args: [cut, { name: 'cut.def' }], error: /^cut\.def: byte offset 0: / },
  ];
  for (const f of faults) {
    const answer = spritel[f.call](...f.args);
    assert.equal(answer.ok, false, `${f.call} ${f.args[1].name}`);
    assert.match(answer.error, f.error, `${f.call} ${f.args[1].name}`);
  }
});

test('groupGif() times its frames by the speed asked for', () => {
  const bytes = defOf('example-creature');
  // The delay (hundredths of a second) of the first frame's graphic control block.
  const delayOf = (gif) => {
    const at = Buffer.from(gif).indexOf(Buffer.from([0x21, 0xf9, 0x04]));
    return Buffer.from(gif).readUInt16LE(at + 4);
  };
  for (const [fps, delay] of [[1, 100], [10, 10], [20, 5], [60, 2], [100, 1]])
    assert.equal(delayOf(spritel.groupGif(bytes, { group: 0, fps }).gif), delay, `${fps} frames a second`);
});
