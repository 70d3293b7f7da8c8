// The browser build as a phone meets it; prints one JSON line. Run through scripts/bench-web.
//   node phone-bench.mjs network SITE   first frame on Chromium's "Fast 4G", a fresh profile, then a
//                                       second visit served by the service worker
//   node phone-bench.mjs cpu SITE RATE QUERY   the page's own work per animation frame (p50, p95)
//                                       at RATE times CPU throttling, on line 0 producing after a
//                                       tap (QUERY '') or on the maxed level (QUERY '?preset=maxed');
//                                       also the frame interval and the play each frame simulated;
//                                       JL_BENCH_DT=1 makes every frame one fixed 1/60 s step;
//                                       and the page's script and task time per frame (DevTools);
//                                       JL_BENCH_PLAY=S starts measuring after S s of play (unthrottled
//                                       until then), JL_BENCH_SERIES=1 adds each frame's work in order
import { Phone, launchPhone, serve, waitForGame } from './harness.mjs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [mode, site, ...rest] = process.argv.slice(2);
const { PredefinedNetworkConditions } = createRequire(path.join(process.env.JL_WEB_NPM, 'package.json'))('puppeteer-core');
const Timeout = 300_000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Throttles the page and, once there is one, its service worker (whose own requests, such as the
// check for a new build, go through the network too).
async function throttle(browser, page, conditions) {
  await page.emulateNetworkConditions(conditions);
  for (const target of browser.targets().filter((t) => t.type() === 'service_worker')) {
    const cdp = await target.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: conditions.latency,
      downloadThroughput: conditions.download, uploadThroughput: conditions.upload });
  }
}

async function network() {
  const server = await serve(site);
  const { browser, page, close } = await launchPhone(Phone);
  try {
    const net = PredefinedNetworkConditions['Fast 4G'];
    await throttle(browser, page, net);
    await page.goto(server.url, { waitUntil: 'load', timeout: Timeout });
    await waitForGame(page, 1, Timeout);
    const first = await page.evaluate(() => window.jlFirstFrameMs);
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: Timeout });
    await page.close();
    const again = await browser.newPage();
    await again.setViewport(Phone);
    await throttle(browser, again, net);
    await again.goto(server.url, { waitUntil: 'load', timeout: Timeout });
    await waitForGame(again, 1, Timeout);
    const second = await again.evaluate(() => ({ ms: window.jlFirstFrameMs, worker: !!navigator.serviceWorker.controller }));
    const served = server.requests();
    console.log(JSON.stringify({ firstMs: Math.round(first), secondMs: Math.round(second.ms),
                                 secondFromWorker: second.worker, requests: served.length }));
  } finally {
    await close();
    server.close();
  }
}

async function cpu(rate, query) {
  const server = await serve(site);
  const { page, close } = await launchPhone(Phone);
  try {
    // Every animation frame's callback timed: the page's own work (script, wasm, WebGL calls).
    await page.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.jlWork = [];
      window.requestAnimationFrame = (cb) => raf((t) => {
        const start = performance.now();
        cb(t);
        window.jlWork.push(performance.now() - start);
      });
    });
    // JL_BENCH_DT=1: each frame simulates 1/60 s (the game's --dt), as on a phone that keeps up;
    // the software rasteriser's slow frames otherwise put several fixed steps into each.
    const fixed = process.env.JL_BENCH_DT === '1' ? `arg=--dt&arg=${1 / 60}` : '';
    const address = query + (fixed ? (query ? '&' : '?') + fixed : '');
    await page.goto(server.url + address, { waitUntil: 'load', timeout: Timeout });
    await waitForGame(page, 30, Timeout);
    if (!query) {
      const at = await page.evaluate(() => Module.screenPointOf('ProductionLine 0/Placeholder'));
      const tappedAt = await page.evaluate(() => report().seconds);
      await page.touchscreen.tap(at.x, at.y);
      // Said at once: a tap the game did not take otherwise waits out the protocol's own 180 s, which
      // looks like a page that stopped answering.
      await page.waitForFunction(() => report().lines_bought.includes(0), { timeout: 30_000, polling: 100 })
        .catch((e) => { throw new Error(`the tap at ${tappedAt} s of play did not buy line 0 (${e.message})`); });
    }
    // The first seconds of a start are its own: a restored pile gets its bodies, glyphs are drawn
    // for the first time. JL_BENCH_PLAY measures the play after them.
    const settle = Number(process.env.JL_BENCH_PLAY || 0);
    if (settle > 0)
      await page.waitForFunction((s) => report().seconds >= s, { timeout: Timeout * 2, polling: 500 }, settle);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await sleep(3000); // settle under the throttle
    // The browser's own sums of script and task time: on a loaded machine they wander less than the
    // frames' wall clocks.
    const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    await page.evaluate(() => { window.jlWork = []; });
    const seconds = await page.evaluate(() => report().seconds);
    const before = await metrics();
    await sleep(Number(process.env.JL_BENCH_SECONDS || 10) * 1000);
    const series = await page.evaluate(() => window.jlWork);
    const work = [...series].sort((a, b) => a - b);
    const after = await metrics();
    const played = (await page.evaluate(() => report().seconds)) - seconds;
    const perFrame = (name) => Math.round((after[name] - before[name]) * 1000 / work.length * 100) / 100;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const at = (q) => Math.round(work[Math.min(work.length - 1, Math.floor(q * work.length))] * 100) / 100;
    console.log(JSON.stringify({ rate, level: query ? 'maxed' : 'line 0', fixed_dt: process.env.JL_BENCH_DT === '1', frames: work.length,
                                 interval_ms: Math.round(1000 * Number(process.env.JL_BENCH_SECONDS || 10) / work.length),
                                 played_per_frame_ms: Math.round(1000 * played / work.length * 10) / 10,
                                 p50: at(0.5), p95: at(0.95), max: at(1),
                                 script_ms_per_frame: perFrame('ScriptDuration'), task_ms_per_frame: perFrame('TaskDuration'),
                                 play_from_s: Math.round(seconds * 100) / 100,
                                 ...(process.env.JL_BENCH_SERIES === '1' ? { series: series.map((w) => Math.round(w * 10) / 10) } : {}) }));
  } finally {
    await close();
    server.close();
  }
}

if (mode === 'network') await network();
else if (mode === 'cpu') await cpu(Number(rest[0]), rest[1] || '');
else throw new Error(`unknown mode ${mode}: network or cpu`);
