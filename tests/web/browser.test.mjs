// The browser build in headless Chromium, held like a phone: a portrait viewport, touch, a device
// pixel ratio of 2. One page plays through: it loads and shows the level, a tap buys line 0, a swipe
// tears one of its tubes, the first-run tutorial is played to its end, and a reload finds the line
// and the gold again; then the canvas follows a new size and pixel ratio, a fresh page's audio waits
// for its first tap, and a browser without WebGL 2 gets a message. Run through scripts/test-web.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Phone, launchPhone, serve, waitForGame as waitFor } from './harness.mjs';

const siteDir = process.env.JL_WEB_SITE;    // build/web
const outDir = process.env.JL_WEB_TEST_OUT; // screenshots and the page's console go here
const Timeout = 180_000; // SwiftShader renders on the CPU; a cold start takes a while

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
    // The game logs to stderr (console warnings); a character missing from the page's fonts is a fault.
    if (m.type() === 'error' || /No font has/.test(m.text())) problems.push(`console: ${m.text()}`);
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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const untilStep = (step) =>
  page.waitForFunction((n) => report().tutorial_step >= n, { timeout: 60_000, polling: 100 }, step);
const tapAt = async (path) => {
  const at = await page.evaluate((p) => Module.screenPointOf(p), path);
  assert.ok(at, `${path} is on screen`);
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

// A new player meets the tutorial: after the buy it lets only the tubes machine be picked, then asks
// for cuts (steps 4 and 6 of its script).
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

// The rest of the tutorial by touch, as its hints ask: cut until the container is full, back, pick
// the container and bake, back, pick the sell area and tap to speed it up, back. Nothing is saved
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
      case 6: await swipeTube(swipes++ % 2 === 1); await sleep(150); break;
      case 7: case 12: case 17: await tapAt('BackButton'); await sleep(500); break;
      case 9: case 11: await tapAt(Line0 + 'Container'); await sleep(300); break;
      case 14: case 16: await tapAt(Line0 + 'SellArea'); await sleep(300); break;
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
  const context = await chromium.browser.createBrowserContext();
  const fresh = await context.newPage();
  await fresh.setViewport(Phone);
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
  await waitFor(fresh, 30, Timeout);
  const sum = (counts) => Object.values(counts).reduce((a, b) => a + b, 0);
  const sounds = () => fresh.evaluate(() => ({ played: report().sounds, dropped: report().sounds_dropped,
                                               state: Module.audioState() }));
  // Sales ring coins while the context waits: more of them than the coin's voices.
  await fresh.waitForFunction(() => report().sounds.coin + report().sounds_dropped.coin > 6,
                              { timeout: 60_000, polling: 200 });
  const before = await sounds();
  assert.equal(before.state, 'suspended');
  assert.equal(sum(before.dropped), 0, `plays refused before the tap: ${JSON.stringify(before)}`);
  await fresh.touchscreen.tap(Phone.width / 2, Phone.height - 40); // the floor: nothing to press there
  await fresh.waitForFunction(() => Module.audioState() === 'running', { timeout: 10_000, polling: 100 })
    .catch(async () => assert.fail(`audio after a tap: ${await fresh.evaluate(() => Module.audioState())}`));
  // The context plays: its clock moves, and the game's plays go on being counted.
  const clock = await fresh.evaluate(() => Module.SDL2.audioContext.currentTime);
  await fresh.waitForFunction((n) => report().sounds.coin > n, { timeout: 30_000, polling: 200 }, before.played.coin);
  await fresh.waitForFunction((t) => Module.SDL2.audioContext.currentTime > t + 0.2, { timeout: 10_000, polling: 100 }, clock);
  assert.deepEqual(errors, []);
  await context.close();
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
