// The page in a real browser for the tests: the site folder that `make web` writes, served on
// 127.0.0.1 by a small static server, opened in Debian's chromium through puppeteer-core (which
// uses the installed browser and downloads none). SPRITEL_WEB_SITE names the site folder
// (default build-web/site), CHROMIUM the browser (default /usr/bin/chromium).
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..', '..');
const site = path.resolve(process.env.SPRITEL_WEB_SITE || path.join(root, 'build-web', 'site'));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
};

// Serves `folder` read-only; names that climb out of it are not found.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Starts the server and the browser once for a test file; openPage() gives a fresh tab on the
// page in `language` ('pl' or 'en'), ready when the module has answered. Errors the page throws
// are collected in page.errors, so that a test can say none happened.
async function startBrowser() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // The tests run as root on CI machines, where chromium's sandbox cannot start; containers may
    // give /dev/shm only a few megabytes, too few for a page holding thousands of frames.
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1280,900'],
  });
  // The language is set as if chosen before; a reload keeps what the page itself stored since.
  async function openPage({ language = 'en', width = 1280, height = 900 } = {}) {
    // A context of its own, so that what one test keeps (the language) does not reach another.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.setViewport({ width, height });
    await page.evaluateOnNewDocument((chosen) => {
      if (!localStorage.getItem('spritel-language')) localStorage.setItem('spritel-language', chosen);
    }, language);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => /Spritel \d|gotowy|ready/.test(document.getElementById('status').textContent)
      && window.spritelPage !== undefined);
    return page;
  }
  async function close() {
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
  }
  return { url, browser, openPage, close };
}

// Files for the page as base64 (what page.evaluate can carry), and back.
function toBase64Files(files) {
  return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]));
}

module.exports = { root, site, startBrowser, toBase64Files };
