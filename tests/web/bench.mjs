// Browser benchmark: time to first frame, then line 0 in production for a while; prints one JSON
// line with the page's numbers and where the tap went (screen pixels, origin bottom left), so that
// scripts/bench-web can play the same tap natively. Run through scripts/bench-web.
import { Phone, launchPhone, serve, waitForGame } from './harness.mjs';

const seconds = Number(process.env.JL_BENCH_SECONDS || 20);
const server = await serve(process.env.JL_WEB_SITE);
// JL_BENCH_VIEWPORT=WxHxRATIO (CSS pixels and device pixel ratio) shrinks the drawing, e.g. to
// compare what the CPU does with little left for the software rasteriser.
const [w, h, ratio] = (process.env.JL_BENCH_VIEWPORT || '').split('x').map(Number);
const viewport = w ? { ...Phone, width: w, height: h, deviceScaleFactor: ratio || 1 } : Phone;
const { page, close } = await launchPhone(viewport);
try {
  await page.goto(server.url, { waitUntil: 'load', timeout: 180_000 });
  await waitForGame(page, 30, 180_000);
  const firstFrameMs = await page.evaluate(() => window.jlFirstFrameMs);
  const tap = await page.evaluate(() => {
    const raw = Module.ccall('JlScreenPointOf', 'string', ['string', 'number', 'number', 'number'],
                             ['ProductionLine 0/Placeholder', 0, 0, 0]);
    const [x, y] = raw.split(',').map(Number);
    return { x, y, page: Module.screenPointOf('ProductionLine 0/Placeholder'), at: report().seconds };
  });
  await page.touchscreen.tap(tap.page.x, tap.page.y);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const r = await page.evaluate(() => report());
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  console.log(JSON.stringify({ firstFrameMs: Math.round(firstFrameMs), canvas, tap: { t: tap.at, x: tap.x, y: tap.y },
                               frames: r.frames, seconds: r.seconds, frame_ms: r.frame_ms,
                               lines_bought: r.lines_bought }));
} finally {
  await close();
  server.close();
}
