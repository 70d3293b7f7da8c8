// Shared by the browser tests and the browser benchmark: a static server for build/web on
// 127.0.0.1 and the system's Chromium, headless, emulating a phone held upright.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

export const Phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// Serves `root` on a free port; resolves to { url, close }.
export async function serve(root) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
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
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Chromium with WebGL 2 on SwiftShader and a profile of its own (IndexedDB outlives reloads);
// `viewport` defaults to the phone; resolves to { browser, page, close }.
export async function launchPhone(viewport = Phone) {
  const npmDir = process.env.JL_WEB_NPM;
  const puppeteer = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jl-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.JL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--no-default-browser-check', '--disable-dev-shm-usage'],
  });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, page, close };
}

// Resolves once the game has drawn its first frame and played `frames` more.
export async function waitForGame(page, frames, timeout) {
  await page.waitForFunction(() => window.jlFirstFrameMs !== undefined, { timeout });
  await page.waitForFunction((n) => report().frames > n, { timeout, polling: 200 }, frames);
}
