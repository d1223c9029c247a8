// The page's shell in chromium: it loads its module in a worker, speaks Polish and English, and
// every golden case of tests/fixtures built through the page's worker is byte for byte its
// expected.def.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { requestOf } = require('../golden_case.js');
const { root, startBrowser, toBase64Files } = require('./page.js');

const fixtures = path.join(root, 'tests', 'fixtures');
let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

test('the page starts in the chosen language and the switch changes it', async () => {
  const page = await browser.openPage({ language: 'pl' });
  const tabText = () => page.$eval('#tabs button', (button) => button.textContent);
  assert.equal(await tabText(), 'Zbuduj DEF');
  assert.match(await page.$eval('#status', (s) => s.textContent), /^Spritel \d+\.\d+\.\d+ jest gotowy\.$/);
  await page.select('#language', 'en');
  assert.equal(await tabText(), 'Build a DEF');
  await page.reload({ waitUntil: 'load' });
  assert.equal(await tabText(), 'Build a DEF', 'the choice is kept');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the golden cases built in the page give their expected.def', async () => {
  const page = await browser.openPage();
  const cases = fs.readdirSync(fixtures).filter((name) => fs.existsSync(path.join(fixtures, name, 'args')));
  assert.ok(cases.length >= 9);
  for (const name of cases) {
    const request = requestOf(path.join(fixtures, name));
    const answer = await page.evaluate(async (list, files, options) => {
      const bytes = Object.fromEntries(Object.entries(files).map(([file, text]) =>
        [file, Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]));
      const result = await window.spritelPage.client.call('build', [{ ...options, list, files: bytes }]);
      return { ok: result.ok, error: result.error, def: result.def && btoa(String.fromCharCode(...result.def)) };
    }, request.list, toBase64Files(request.files), { quantize: request.quantize, shadowFromAlpha: request.shadowFromAlpha, checked: request.checked });
    assert.equal(answer.error, undefined, name);
    const expected = fs.readFileSync(path.join(fixtures, name, 'expected.def'));
    assert.ok(Buffer.from(answer.def, 'base64').equals(expected), `${name}: the page's DEF differs from expected.def`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
