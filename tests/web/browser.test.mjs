// The browser build in headless Chromium, held like a phone: a portrait viewport, touch, a device
// pixel ratio of 2. One page plays through: it loads and shows the level, a tap buys line 0, a swipe
// tears one of its tubes, the first-run tutorial is played to its end, and a reload finds the line
// and the gold again, with the network on and then off, and a second tab says it is one and saves
// nothing; then the canvas follows a new size and pixel ratio. Other pages: the server's encodings,
// installability, a new build taking over, a fresh page's audio waiting for its first tap, two hours
// away from a hidden page paying for them, a browser set to Chinese showing the game in Chinese, a
// wide screen, bad options and scene data, and a browser without WebGL 2. Run through scripts/test-web.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { Phone, launchPhone, serve, waitForGame as waitFor } from './harness.mjs';

const siteDir = process.env.JL_WEB_SITE;    // build/web
const outDir = process.env.JL_WEB_TEST_OUT; // screenshots and the page's console go here
const Timeout = 180_000; // SwiftShader renders on the CPU; a cold start takes a while
// Waits for play on the maxed level, which a loaded 2-core machine draws at a frame or two a second.
const PlayTimeout = 600_000;
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

let server, chromium, page;
const problems = []; // console errors and uncaught exceptions, checked by every test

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

// A few frames of play after the first: the camera settles on the selected line.
const waitForGame = () => waitFor(page, 30, Timeout);

const report = () => page.evaluate(() => report());
// For pages whose pixels do not matter: SwiftShader draws a small one quickly.
const Small = { ...Phone, width: 180, height: 370, deviceScaleFactor: 1 };

before(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  server = await serve(siteDir);
  chromium = await launchPhone();
  page = chromium.page;
  // Every vibration the page asks for, kept for the tests.
  await page.evaluateOnNewDocument(() => {
    window.jlVibrations = [];
    navigator.vibrate = (pattern) => { window.jlVibrations.push(pattern); return true; };
  });
  const log = fs.createWriteStream(path.join(outDir, 'console.log'));
  page.on('console', (m) => {
    log.write(`${m.type()}: ${m.text()}\n`);
    // The game logs to stderr (console warnings); a character missing from the page's fonts is a fault,
    // and so is a call WebGL refused (a warning too, and a draw missing from the picture).
    if (m.type() === 'error' || /No font has|WebGL: INVALID_/.test(m.text())) problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // Chromium now and then reports a finished download as aborted; a missing file fails the test.
  page.on('requestfailed', (r) => {
    const why = r.failure()?.errorText;
    if (why !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()} (${why})`);
  });
});

after(async () => {
  await chromium?.close();
  server?.close();
});

test('the page loads without console errors and the canvas shows the level', async () => {
  await page.goto(server.url, { waitUntil: 'load', timeout: Timeout });
  await waitForGame();
  const firstFrame = await page.evaluate(() => window.jlFirstFrameMs);
  console.log(`first frame after ${Math.round(firstFrame)} ms`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
  assert.deepEqual(canvas, { width: Phone.width * 2, height: Phone.height * 2,
                             cssWidth: Phone.width, cssHeight: Phone.height }, 'the canvas fills the phone');
  // The browser speaks English here (navigator.language): so does every text on screen.
  const texts = (await report()).texts.map((t) => t.text);
  assert.equal(await page.evaluate(() => navigator.language.slice(0, 2)), 'en');
  assert.ok(texts.includes('Buy'), JSON.stringify(texts));
  assert.ok(texts.every((t) => !/[\u3000-\u9fff]/.test(t)), JSON.stringify(texts));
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

const get = (url, headers = {}) => new Promise((resolve, reject) => {
  http.get(url, { headers }, (res) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
  }).on('error', reject);
});

test('serve-web sends each file with its type, and the precompressed copy a browser accepts', async () => {
  const wasm = fs.readFileSync(path.join(siteDir, 'jellyline.wasm'));
  const cases = [
    { accept: 'gzip, deflate, br, zstd', coding: 'br', decode: zlib.brotliDecompressSync },
    { accept: 'gzip, deflate', coding: 'gzip', decode: zlib.gunzipSync },
    { accept: 'br;q=0, gzip', coding: 'gzip', decode: zlib.gunzipSync },
    { accept: undefined, coding: undefined, decode: (b) => b },
  ];
  for (const c of cases) {
    const r = await get(server.url + 'jellyline.wasm', c.accept ? { 'Accept-Encoding': c.accept } : {});
    assert.equal(r.status, 200, c.accept);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers['content-encoding'], c.coding, c.accept);
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.ok(c.decode(r.body).equals(wasm), `the ${c.coding || 'plain'} body is the file`);
    const again = await get(server.url + 'jellyline.wasm', { ...(c.accept ? { 'Accept-Encoding': c.accept } : {}),
                                                             'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, 'an unchanged file is not sent again');
  }
  const types = { '': 'text/html', 'index.html': 'text/html', 'jellyline.js': 'text/javascript', 'sw.js': 'text/javascript',
                  'manifest.webmanifest': 'application/manifest+json', 'icon-512.png': 'image/png',
                  'jellyline.data': 'application/octet-stream' };
  for (const [name, type] of Object.entries(types))
    assert.equal((await get(server.url + name)).headers['content-type'].split(';')[0], type, name);
  for (const name of ['missing.js', 'jellyline.wasm.gz', '../README.md'])
    assert.equal((await get(server.url + name)).status, 404, name);
});

test('the page is installable: its manifest, maskable icons of 192 and 512 px, no installability error', async () => {
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    for (const icon of m.icons) {
      const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
      icon.drawn = `${bitmap.width}x${bitmap.height}`;
    }
    return m;
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  for (const size of ['192x192', '512x512'])
    assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose === 'maskable' && i.drawn === size),
              `a maskable ${size} icon: ${JSON.stringify(manifest.icons)}`);
  await cdp.detach();
  assert.deepEqual(problems, []);
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const untilStep = (step) =>
  page.waitForFunction((n) => report().tutorial_step >= n, { timeout: 60_000, polling: 100 }, step);
const tapAt = async (path) => {
  const at = await page.evaluate((p) => Module.screenPointOf(p), path);
  if (!at) {
    const r = await report();
    assert.fail(`${path} is not on screen at step ${r.tutorial_step}: ${JSON.stringify(r.texts.map((t) => t.text))}`);
  }
  await page.touchscreen.tap(at.x, at.y);
};
const Line0 = 'ProductionLine 0/Main/';

// A finger drawn across the first nozzle's tube, left to right or back.
async function swipeTube(backwards = false) {
  const nozzle = Line0 + 'TubesMachine/TubeExtruder 0';
  let [from, to] = await page.evaluate((path) => [Module.screenPointOf(path, [-0.35, -0.55, 0]),
                                                   Module.screenPointOf(path, [0.35, -0.55, 0])], nozzle);
  if (backwards) [from, to] = [to, from];
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 5; i++) {
    await sleep(40);
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
  }
  await page.touchscreen.touchEnd();
}

// A finger that presses the first pin and draws it out backwards (its forward is +x).
async function pullPin() {
  const pin = Line0 + 'TubesMachine/Pin 0';
  const [from, to] = await page.evaluate((path) => [Module.screenPointOf(path), Module.screenPointOf(path, [-1, 0, 0])], pin);
  if (!from || !to) return;
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 8; i++) {
    await sleep(30);
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
  }
  await page.touchscreen.touchEnd();
}

// A new player meets the tutorial: after the buy it lets only the tubes machine be picked, then asks
// for an upgrade (steps 4 and 6 of its script); a cut tears a tube all the same.
test('a touch swipe across a tube of line 0 tears it, and its haptic pulses vibrate', async () => {
  await untilStep(4);
  await tapAt(Line0 + 'TubesMachine'); // the tubes machine's view: the camera moves there
  await untilStep(6);
  const selectedAt = (await report()).seconds;
  await page.waitForFunction((t) => report().seconds > t + 1.5, { timeout: 60_000, polling: 200 }, selectedAt);
  await swipeTube();
  await page.waitForFunction(() => report().lines[0].tubes_torn > 0, { timeout: 30_000, polling: 100 });
  await page.screenshot({ path: path.join(outDir, 'torn.png') });
  // The game's haptic pulses (it had some for the buy and the cut) reach the browser's vibrate.
  const { haptics, vibrations } = await page.evaluate(() => ({ haptics: report().haptics, vibrations: window.jlVibrations }));
  const pulses = Object.values(haptics).reduce((a, b) => a + b, 0);
  assert.ok(pulses > 0, JSON.stringify(haptics));
  assert.equal(vibrations.length, pulses, JSON.stringify({ haptics, vibrations }));
  assert.ok(vibrations.every((p) => p.length > 0 && p.every((ms) => ms > 0)), JSON.stringify(vibrations));
  assert.deepEqual(problems, []);
});

// The rest of the tutorial by touch, as its hints ask: pay the upgrade, pull a pin, cut until the
// container is full, back, pick the container and bake, back, pick the sell area and tap to speed it
// up, back. Nothing is saved
// before its end, so the reload below needs it finished.
test('the tutorial plays to its end by touch', async () => {
  const deadline = Date.now() + 150_000;
  let swipes = 0;
  for (;;) {
    const r = await report();
    if (r.tutorial_finished) break;
    if (Date.now() > deadline) {
      await page.screenshot({ path: path.join(outDir, 'tutorial_stuck.png') });
      assert.fail(`the tutorial is stuck at step ${r.tutorial_step}: ${JSON.stringify(r.lines[0])}`);
    }
    switch (r.tutorial_step) {
      case 6: await tapAt('UpgradeButton'); await sleep(500); break;
      case 7: await pullPin(); await sleep(300); break;
      case 8: await swipeTube(swipes++ % 2 === 1); await sleep(150); break;
      case 9: case 14: case 19: // Back shows in a station's view; back in the line view, the step ends by itself
        if (await page.evaluate(() => Module.screenPointOf('BackButton'))) await tapAt('BackButton');
        await sleep(500);
        break;
      case 11: case 13: await tapAt(Line0 + 'Container'); await sleep(300); break;
      case 16: case 18: await tapAt(Line0 + 'SellArea'); await sleep(300); break;
      default: await sleep(200);
    }
  }
  assert.deepEqual(problems, []);
});

test('after a reload the bought line and the gold are still there', async () => {
  const before = await report();
  await page.reload({ waitUntil: 'load', timeout: Timeout }); // the page is hidden: it saves
  await waitForGame();
  const again = await report();
  assert.deepEqual(again.lines_bought, before.lines_bought);
  assert.equal(again.gold, before.gold);
  assert.equal(again.tutorial_finished, true);
  assert.deepEqual(problems, []);
});

test('with the network off, the page starts from its service worker and keeps its progress', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60_000, polling: 200 });
  const before = await report();
  const asked = server.requests().length;
  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: 'load', timeout: Timeout });
    await waitForGame();
    const again = await report();
    assert.deepEqual(again.lines_bought, before.lines_bought);
    assert.equal(again.gold, before.gold);
    assert.equal(again.tutorial_finished, true);
    // Offline mode holds the page's requests; the worker's own check for a new build goes around it.
    const reached = server.requests().slice(asked).filter((p) => p !== '/sw.js');
    assert.deepEqual(reached, [], `nothing the page asked for reached the server: ${reached}`);
  } finally {
    await page.setOfflineMode(false);
  }
  assert.deepEqual(problems, []);
});

test('a second tab of the game says so and never writes the saves', async () => {
  const second = await chromium.browser.newPage();
  await second.setViewport(Phone);
  await second.goto(server.url, { waitUntil: 'load', timeout: Timeout });
  await waitFor(second, 5, Timeout);
  assert.equal(await second.evaluate(() => Module.jlOwnsSaves), false);
  assert.match(await second.$eval('#jl-other-tab', (e) => e.textContent), /open in another tab/);
  assert.deepEqual((await second.evaluate(() => report())).lines_bought, (await report()).lines_bought);
  await second.evaluate(() => { Module._JlPageHidden(); Module.jlPersist(); }); // a save, as when hidden
  await sleep(500);
  assert.equal(await second.evaluate(() => Module.jlPersisted), 0);
  await second.close();
  assert.equal(await page.evaluate(() => Module.jlOwnsSaves), true);
  assert.deepEqual(problems, []);
});

test('the canvas follows a resize and a new device pixel ratio', async () => {
  const larger = { ...Phone, width: 412, height: 915, deviceScaleFactor: 3 };
  await page.setViewport(larger);
  await page.waitForFunction((w, h) => Module.canvas.width === w && Module.canvas.height === h,
                             { timeout: 30_000, polling: 100 }, larger.width * 3, larger.height * 3);
  const frames = (await report()).frames;
  await page.waitForFunction((n) => report().frames > n + 5, { timeout: 30_000, polling: 100 }, frames);
  await page.setViewport(Phone);
  assert.deepEqual(problems, []);
});

// Browsers keep a page's audio suspended until a gesture; on a phone the first one is a touch, whose
// start does not count (its end does). Headless Chromium lets any audio start, whatever its
// --autoplay-policy and its user activation say, so here the page gets the rule: a context starts
// suspended, and resume() works only in the 5 s after an event that activates a page (HTML's list).
// A fresh profile: no tap of the other page counts. The maxed level rings a coin for every sale, so
// sounds play before the tap: they count, and none is refused for voices that wait on the context.
test('audio waits for the first touch tap, and the sounds before it are counted, none lost', async () => {
  // The first page is done with: its frames would take the software GPU from the pages from here on
  // (on two cores this page drew too few frames for five sales in ten minutes).
  await page.goto('about:blank');
  const context = await chromium.browser.createBrowserContext();
  const fresh = await context.newPage();
  await fresh.setViewport(Small);
  await fresh.evaluateOnNewDocument(() => {
    let activated = -Infinity;
    const activates = { keydown: () => true, mousedown: () => true, touchend: () => true,
                        pointerdown: (e) => e.pointerType === 'mouse', pointerup: (e) => e.pointerType !== 'mouse' };
    for (const [type, counts] of Object.entries(activates))
      window.addEventListener(type, (e) => { if (counts(e)) activated = performance.now(); }, true);
    const active = () => performance.now() - activated < 5000;
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        if (!active()) super.suspend();
      }
      resume() { return active() ? super.resume() : Promise.resolve(); }
    };
  });
  const errors = [];
  fresh.on('pageerror', (e) => errors.push(e.message));
  await fresh.goto(server.url + '?preset=maxed', { waitUntil: 'load', timeout: Timeout });
  await fresh.bringToFront();
  await waitFor(fresh, 30, Timeout);
  const sum = (counts) => Object.values(counts).reduce((a, b) => a + b, 0);
  const sounds = () => fresh.evaluate(() => ({ played: report().sounds, dropped: report().sounds_dropped,
                                               state: Module.audioState() }));
  // Sales ring coins while the context waits: more of them than the coin's three voices.
  await fresh.waitForFunction(() => report().sounds.coin + report().sounds_dropped.coin > 4,
                              { timeout: PlayTimeout, polling: 200 });
  const before = await sounds();
  assert.equal(before.state, 'suspended');
  assert.equal(sum(before.dropped), 0, `plays refused before the tap: ${JSON.stringify(before)}`);
  await fresh.touchscreen.tap(Small.width / 2, Small.height - 20); // the floor: nothing to press there
  await fresh.waitForFunction(() => Module.audioState() === 'running', { timeout: 10_000, polling: 100 })
    .catch(async () => assert.fail(`audio after a tap: ${await fresh.evaluate(() => Module.audioState())}`));
  // The context plays: its clock moves, and the game's plays go on being counted.
  const clock = await fresh.evaluate(() => Module.SDL2.audioContext.currentTime);
  await fresh.waitForFunction((n) => report().sounds.coin > n, { timeout: PlayTimeout, polling: 200 }, before.played.coin);
  await fresh.waitForFunction((t) => Module.SDL2.audioContext.currentTime > t + 0.2, { timeout: 10_000, polling: 100 }, clock);
  assert.deepEqual(errors, []);
  await context.close();
});

// The maxed preset (the page passes its address's options to the game) in a page of its own, whose
// clock (Date.now) is moved two hours on while the page is hidden: shown again, it pays each line
// for the time away and opens the welcome-back window. The page's visibility is set by the test,
// since a really hidden page draws no frames for the report to read.
test('two hours away while the page is hidden pay the lines for them', async () => {
  const context = await chromium.browser.createBrowserContext();
  const away = await context.newPage();
  await away.setViewport(Phone);
  await away.evaluateOnNewDocument(() => {
    const realNow = Date.now.bind(Date);
    window.jlClockShift = 0;
    Date.now = () => realNow() + window.jlClockShift;
    let state = 'visible';
    Object.defineProperty(document, 'visibilityState', { get: () => state, configurable: true });
    Object.defineProperty(document, 'hidden', { get: () => state === 'hidden', configurable: true });
    window.jlSetVisibility = (s) => { state = s; document.dispatchEvent(new Event('visibilitychange')); };
  });
  const errors = [];
  away.on('pageerror', (e) => errors.push(e.message));
  await away.goto(server.url + '?arg=--preset&arg=maxed', { waitUntil: 'load', timeout: Timeout });
  await waitFor(away, 30, Timeout);
  const play = () => away.evaluate(() => report());
  // Long enough that every line's saw has been measured, so the rate holds from here on.
  await away.waitForFunction(() => report().seconds > 33, { timeout: PlayTimeout, polling: 500 });
  const before = await play();
  assert.equal(before.lines_bought.length, 5);
  assert.ok(before.offline_rate > 0, JSON.stringify(before.offline_rate));
  await away.evaluate(() => jlSetVisibility('hidden'));
  await away.evaluate(() => { window.jlClockShift += 2 * 3600 * 1000; });
  await away.evaluate(() => jlSetVisibility('visible'));
  const after = await play();
  assert.equal(after.offline_payments, 1);
  // The two hours, plus the wall seconds between the two calls when a slow page drew no frame then.
  assert.ok(after.offline_seconds > 7190 && after.offline_seconds <= 7210, String(after.offline_seconds));
  const expected = before.offline_rate * 7200;
  assert.ok(Math.abs(after.offline_gold - expected) < 0.01 * expected,
            `paid ${after.offline_gold}, expected about ${Math.round(expected)}`);
  const rise = after.gold - before.gold;
  assert.ok(rise >= after.offline_gold && rise < after.offline_gold + 0.001 * expected,
            `gold rose by ${rise} for a payment of ${after.offline_gold}`);
  await away.waitForFunction(() => report().windows_open.includes('WelcomeBackWindow'),
                             { timeout: 30_000, polling: 100 });
  await away.screenshot({ path: path.join(outDir, 'welcome_back.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

// A browser set to Chinese gets the game in Chinese, the game's own texts as they stand.
test('the language follows navigator.language', async () => {
  const context = await chromium.browser.createBrowserContext();
  const zh = await context.newPage();
  await zh.setViewport(Phone);
  await zh.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => 'zh-CN' });
  });
  await zh.goto(server.url, { waitUntil: 'load', timeout: Timeout });
  await waitFor(zh, 30, Timeout);
  const texts = (await zh.evaluate(() => report())).texts.map((t) => t.text);
  assert.ok(texts.includes('购买'), JSON.stringify(texts));
  assert.ok(!texts.includes('Buy'), JSON.stringify(texts));
  await zh.screenshot({ path: path.join(outDir, 'zh.png') });
  await context.close();
});

// A wasm custom section: the same module to the browser, other bytes to the cache.
const withCustomSection = (wasm, text) => {
  const name = Buffer.from('jl-build'), payload = Buffer.from(text);
  const body = Buffer.concat([Buffer.from([name.length]), name, payload]);
  return Buffer.concat([wasm, Buffer.from([0, body.length]), body]); // body under 128 bytes
};
const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A copy of the site gets two new builds: the first is deployed while a page of the old one runs,
// the second while no page is open. Each is a real build as far as the page can tell: another
// index.html and .wasm, and the build's last step (scripts/web-site) run again.
test('a new build is picked up at the next start, and a running page never mixes it in', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'jl-site-'));
  fs.cpSync(siteDir, copy, { recursive: true });
  const site = await serve(copy);
  const context = await chromium.browser.createBrowserContext();
  const errors = [];
  let p;
  const open = async () => {
    p = await context.newPage();
    await p.setViewport(Small);
    p.on('pageerror', (e) => errors.push(e.message));
    await p.goto(site.url, { waitUntil: 'load', timeout: Timeout });
    await waitFor(p, 2, Timeout);
  };
  // The next start: the page is closed and, a moment later, opened again (a reload may keep the old
  // build, whole, while the closing page holds its worker).
  const close = async () => {
    await p.close();
    await sleep(1000);
  };
  const start = async () => {
    await close();
    await open();
  };
  const deploy = (mark) => {
    const html = path.join(copy, 'index.html'), wasm = path.join(copy, 'jellyline.wasm');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8')
      .replace(/(<meta name="jl-build"[^>]*>)?<title>/, `<meta name="jl-build" content="${mark}"><title>`));
    fs.writeFileSync(wasm, withCustomSection(fs.readFileSync(path.join(siteDir, 'jellyline.wasm')), mark));
    fs.rmSync(wasm + '.gz');
    fs.rmSync(wasm + '.br', { force: true });
    execFileSync(path.join(repo, 'scripts/web-site'), [copy], { stdio: 'ignore' });
    return sha(fs.readFileSync(wasm));
  };
  const state = () => p.evaluate(async () => ({
    mark: document.querySelector('meta[name=jl-build]')?.content || null,
    caches: (await caches.keys()).filter((k) => k.startsWith('jellyline-')),
    wasm: [...new Uint8Array(await crypto.subtle.digest('SHA-256', await (await fetch('jellyline.wasm')).arrayBuffer()))]
      .map((b) => b.toString(16).padStart(2, '0')).join(''),
  }));
  try {
    await open();
    await p.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: 60_000 });
    await start(); // the first start under the worker
    const first = await state();
    assert.equal(first.mark, null);
    assert.equal(first.caches.length, 1);
    assert.equal(first.wasm, sha(fs.readFileSync(path.join(siteDir, 'jellyline.wasm'))));

    // Build 2 while the page runs: the worker finds it and caches it beside the old one; the page
    // goes on with its own build's files.
    const second = deploy('2');
    await p.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await p.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting,
                            { timeout: 60_000, polling: 200 });
    const running = await state();
    assert.equal(running.caches.length, 2, 'both builds are cached while the old page runs');
    assert.equal(running.wasm, first.wasm, 'the running page still gets its own .wasm');
    assert.equal(running.mark, null);

    await start();
    const next = await state();
    assert.deepEqual([next.mark, next.wasm, next.caches.length], ['2', second, 1]);

    // Build 3 with no page open: the next start asks the server and takes it. The page waits a
    // second for the answer; on a loaded machine it may come later, and then the start after it
    // runs the new build.
    await close();
    const third = deploy('3');
    await open();
    let last = await state();
    if (last.mark !== '3') {
      console.log(`the server's answer came after the first start's second (${last.mark}); one more start`);
      await start();
      last = await state();
    }
    assert.deepEqual([last.mark, last.wasm, last.caches.length], ['3', third, 1]);
    assert.notEqual(last.caches[0], next.caches[0]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    site.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

// A landscape desktop window: the game is a centred portrait column, the loading screen in the same
// column, and every pixel beside it is the page's plain background.
test('on a wide screen the portrait column is centred and nothing is drawn outside it', async () => {
  const wide = await chromium.browser.newPage();
  const screen = { width: 1280, height: 720, deviceScaleFactor: 1 };
  await wide.setViewport(screen);
  await wide.goto(server.url, { waitUntil: 'load', timeout: Timeout });
  const overlay = await wide.$eval('#overlay', (o) => { const r = o.getBoundingClientRect(); return [r.left, r.width, r.height]; });
  await waitFor(wide, 30, Timeout);
  const column = await wide.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.width, r.height]; });
  const width = screen.height * 9 / 16;
  assert.deepEqual(column.map(Math.round), [Math.round((screen.width - width) / 2), Math.round(width), screen.height]);
  assert.deepEqual(overlay.map(Math.round), column.map(Math.round), 'the loading screen fills the same column');
  // The line's placeholder is drawn inside the column.
  const at = await wide.evaluate(() => Module.screenPointOf('ProductionLine 0/Placeholder'));
  assert.ok(at.x > column[0] && at.x < column[0] + column[1], JSON.stringify(at));
  const png = await wide.screenshot({ path: path.join(outDir, 'wide.png') });
  const outside = await wide.evaluate(async (b64, left, right) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const px = c.getImageData(0, 0, bitmap.width, bitmap.height).data, seen = new Set();
    for (let y = 0; y < bitmap.height; y++)
      for (let x = 0; x < bitmap.width; x++) {
        if (x >= left - 1 && x <= right) continue;
        const i = 4 * (y * bitmap.width + x);
        seen.add(`${px[i]},${px[i + 1]},${px[i + 2]}`);
      }
    return [...seen];
  }, png.toString('base64'), Math.floor(column[0]), Math.ceil(column[0] + column[1]));
  const background = await wide.evaluate(() => getComputedStyle(document.body).backgroundColor.match(/\d+/g).join(','));
  assert.deepEqual(outside, [background]);
  await wide.close();
});

// The game's options and scene data report their faults by C++ exceptions, thrown and caught
// inside the wasm: each must end in its message, not in an abort or a silent start.
test('bad options and bad scene data are caught and said', async () => {
  const bad = await chromium.browser.newPage();
  await bad.setViewport(Small);
  const errors = [];
  bad.on('pageerror', (e) => errors.push(e.message));
  const cases = [
    ['?arg=--dt&arg=abc', "--dt: expected a number from 0.0001 to 1, got 'abc'"],
    ['?arg=--frames', '--frames needs a value'],
    ['?arg=--level&arg=/data/levels/canyon.json', '/data/levels/canyon.json: layers: missing (expected an object)'],
  ];
  for (const [query, message] of cases) {
    const said = new Promise((resolve) => bad.on('console', (m) => { if (m.text().includes(message)) resolve(); }));
    await bad.goto(server.url + query, { waitUntil: 'load', timeout: Timeout });
    let timer;
    const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${query}: no "${message}"`)), Timeout); });
    // A pending timer would keep the test process alive for its whole timeout after the suite.
    await Promise.race([said, late]).finally(() => clearTimeout(timer));
  }
  assert.deepEqual(errors, []);
  await bad.close();
});

test('a browser without WebGL 2 gets a clear message instead of the game', async () => {
  const bare = await chromium.browser.newPage();
  await bare.setViewport(Phone);
  const errors = [];
  bare.on('pageerror', (e) => errors.push(e.message));
  await bare.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await bare.goto(server.url, { waitUntil: 'load', timeout: Timeout });
  const message = await bare.$eval('#message', (m) => m.textContent);
  assert.match(message, /needs WebGL 2/);
  assert.equal(await bare.evaluate(() => typeof Module), 'undefined', 'the game is not loaded');
  assert.deepEqual(errors, []);
  await bare.close();
});
