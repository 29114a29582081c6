// What the browser tests share: the static server on a free port of the loopback, and headless
// chromium (Debian's) with WebGL 2 through SwiftShader, in a phone-sized viewport with touch.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, '..', '..');
export const pageDir = process.env.HAULROAD_WEB_DIR || join(root, 'build', 'web');

/** Serves build/web on 127.0.0.1 at a port the system picks; resolves to {url, stop}. */
export function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [join(root, 'scripts', 'web_serve.mjs'), pageDir, '127.0.0.1', '0'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/http:\/\/[^\s]+/);
      if (m) resolve({ url: m[0], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`web_serve exited with ${code}`)));
  });
}

/** A phone: 412x915 CSS pixels at a device pixel ratio of 2.6, with touch. */
export const phone = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };

export async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--disable-gpu-sandbox'];
  // Chromium refuses to start as root unless its sandbox is off; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.HAULROAD_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 240000,
  });
}

/** Opens `path` of the page in a new tab with the phone's viewport; console lines go to `log`. */
export async function open(browser, url, { viewport = phone, log = [] } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}
