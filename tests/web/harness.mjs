// Shared by the browser tests and the browser benchmark: scripts/serve-web for build/web on
// 127.0.0.1 and the system's Chromium, headless, emulating a phone held upright.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

export const Phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Serves `root` with scripts/serve-web on a free port of 127.0.0.1; resolves to { url, close,
// requests }, where requests() lists the paths asked for so far.
export async function serve(root) {
  const script = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web');
  const server = spawn('python3', [script, '--port', '0', '--dir', root], { stdio: ['ignore', 'pipe', 'pipe'] });
  const asked = [];
  let err = '';
  server.stderr.setEncoding('utf8').on('data', (text) => {
    err += text;
    for (const m of text.matchAll(/"GET ([^ ]+) HTTP/g)) asked.push(m[1]);
  });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.setEncoding('utf8').on('data', (text) => {
      out += text;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${err}`)));
  });
  return { url, close: () => server.kill(), requests: () => [...asked] };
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
    protocolTimeout: 900_000, // a wait's own timeout decides, not the protocol's 180 s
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
