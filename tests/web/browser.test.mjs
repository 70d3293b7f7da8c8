// The browser build in headless Chromium, held like a phone: a portrait viewport, touch, a device
// pixel ratio of 2. One page plays through: it loads and shows the level, a tap buys line 0, and a
// reload finds the line and the gold again. Run through scripts/test-web.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const siteDir = process.env.JL_WEB_SITE;          // build/web
const outDir = process.env.JL_WEB_TEST_OUT;       // screenshots go here
const npmDir = process.env.JL_WEB_NPM;            // where puppeteer-core is installed
const chromium = process.env.JL_CHROMIUM || '/usr/bin/chromium';
const puppeteer = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');

const Phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const Timeout = 180_000; // SwiftShader renders on the CPU; a cold start takes a while

let server, browser, page, url, profile;
const problems = []; // console errors and uncaught exceptions, checked by every test

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.png': 'image/png' };
  return http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
}

// Distinct colours in a PNG screenshot, counted in the page (quantised to 5 bits per channel).
async function colourCount(png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const px = c.getImageData(0, 0, bitmap.width, bitmap.height).data, seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
    return seen.size;
  }, png.toString('base64'));
}

async function waitForGame() {
  await page.waitForFunction(() => window.jlFirstFrameMs !== undefined, { timeout: Timeout });
  // A few seconds of play: the camera settles on the selected line.
  await page.waitForFunction(() => report().frames > 30, { timeout: Timeout, polling: 200 });
}

const report = () => page.evaluate(() => report());

before(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  server = serve(path.resolve(siteDir));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  url = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jl-chromium-'));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile, // IndexedDB outlives a reload
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--no-default-browser-check', '--disable-dev-shm-usage'],
  });
  page = await browser.newPage();
  await page.setViewport(Phone);
  const log = fs.createWriteStream(path.join(outDir, 'console.log'));
  page.on('console', (m) => {
    log.write(`${m.type()}: ${m.text()}\n`);
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // Chromium now and then reports a finished download as aborted; a missing file fails the test.
  page.on('requestfailed', (r) => {
    if (r.failure()?.errorText !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('the page loads without console errors and the canvas shows the level', async () => {
  await page.goto(url, { waitUntil: 'load', timeout: Timeout });
  await waitForGame();
  const firstFrame = await page.evaluate(() => window.jlFirstFrameMs);
  console.log(`first frame after ${Math.round(firstFrame)} ms`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
  assert.deepEqual(canvas, { width: Phone.width * 2, height: Phone.height * 2,
                             cssWidth: Phone.width, cssHeight: Phone.height }, 'the canvas fills the phone');
  const png = await page.screenshot({ path: path.join(outDir, 'level.png') });
  const colours = await colourCount(png);
  assert.ok(colours > 200, `a drawn level has many colours, got ${colours}`);
  assert.deepEqual(problems, []);
});

test("a touch tap on line 0's placeholder buys it", async () => {
  assert.deepEqual((await report()).lines_bought, []);
  const at = await page.evaluate(() => Module.screenPointOf('ProductionLine 0/Placeholder'));
  assert.ok(at && at.x > 0 && at.x < Phone.width && at.y > 0 && at.y < Phone.height,
            `the placeholder is on screen: ${JSON.stringify(at)}`);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => report().lines_bought.includes(0), { timeout: 30_000, polling: 100 });
  await page.screenshot({ path: path.join(outDir, 'bought.png') });
  assert.deepEqual(problems, []);
});

test('after a reload the bought line and the gold are still there', async () => {
  const before = await report();
  await page.reload({ waitUntil: 'load', timeout: Timeout }); // the page is hidden: it saves
  await waitForGame();
  const again = await report();
  assert.deepEqual(again.lines_bought, before.lines_bought);
  assert.equal(again.gold, before.gold);
  assert.deepEqual(problems, []);
});
