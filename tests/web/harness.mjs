// What the browser tests share: the static server on a free port of the loopback, and headless
// chromium (Debian's) with WebGL 2 through SwiftShader, in a phone-sized viewport with touch.
import { spawn } from 'node:child_process';
import { before, after } from 'node:test';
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

/** `extraArgs`: more chromium switches (the frame benchmark lifts the display's rate limit). */
export async function launch(extraArgs = []) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--disable-gpu-sandbox', ...extraArgs];
  // Chromium refuses to start as root unless its sandbox is off; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.HAULROAD_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 240000,
  });
}

/**
 * The page's server and a browser for the tests of one file: started before its first test and
 * stopped after its last (each test opens pages of its own). Returns {browser, url}, filled in once
 * they are up. `extraArgs`: more chromium switches.
 */
export function pageTests(extraArgs = []) {
  let server;
  const session = { browser: null, url: null };
  before(async () => {
    server = await serve();
    session.url = server.url;
    session.browser = await launch(extraArgs);
  });
  after(async () => {
    await session.browser?.close();
    server?.stop();
  });
  return session;
}

/**
 * Opens `url` in a new tab with the phone's viewport; console lines go to `log`. `prepare(page)`
 * runs before the page loads (stand-ins for browser APIs, through evaluateOnNewDocument).
 */
export async function open(browser, url, { viewport = phone, log = [], prepare } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  if (prepare) await prepare(page);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

/** Waits until the played game has started in the page, then for `settle` ms (a few frames). */
export async function booted(page, settle = 1500) {
  await page.waitForFunction(() => window.haulroadBooted === true, { timeout: 120000 });
  if (settle) await sleep(settle);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The state dump of the playing game (docs/dump.md). */
export function dump(page) {
  return page.evaluate(() => window.haulroadDump());
}

/** Every component of `type` in the dump's object trees, with the path of its object. */
export function componentsOf(state, type) {
  const found = [];
  const walk = (o) => {
    for (const c of o.components || []) if (c.type === type) found.push({ path: o.path, active: o.activeInHierarchy, ...c });
    for (const child of o.children || []) walk(child);
  };
  for (const o of state.objects) walk(o);
  return found;
}

/** A stored value of the playing game's prefs, or undefined. */
export const pref = (state, key) => state.prefs[key]?.value;

/**
 * A screenshot taken by the page (its PNG and layout file), with pixel statistics computed in the
 * page over the whole picture and over the given boxes (fractions [x0, y0, x1, y1] of it).
 * `classes` name pixel tests as source text of (r, g, b) => bool, each counted per box.
 */
export function screenshot(page, { boxes = {}, classes = {} } = {}) {
  return page.evaluate(async (boxes, classes) => {
    const { png, layout } = window.haulroadScreenshot();
    const ratio = window.haulroadRenderScale();  // now: a frame during the decode may change it
    const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const { data } = g.getImageData(0, 0, bitmap.width, bitmap.height);
    const tests = Object.fromEntries(Object.entries(classes).map(([k, src]) => [k, eval(src)]));
    const measure = ([x0, y0, x1, y1]) => {
      const counts = new Map();
      const share = Object.fromEntries(Object.keys(tests).map((k) => [k, 0]));
      const mean = [0, 0, 0];
      let n = 0;
      const step = 3;  // every third pixel of every third row is plenty
      for (let y = Math.floor(y0 * bitmap.height); y < Math.floor(y1 * bitmap.height); y += step) {
        for (let x = Math.floor(x0 * bitmap.width); x < Math.floor(x1 * bitmap.width); x += step) {
          const i = (y * bitmap.width + x) * 4;
          const r = data[i], gr = data[i + 1], b = data[i + 2];
          const key = ((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4);
          counts.set(key, (counts.get(key) || 0) + 1);
          mean[0] += r; mean[1] += gr; mean[2] += b;
          for (const k in tests) if (tests[k](r, gr, b)) share[k]++;
          n++;
        }
      }
      for (const k in share) share[k] /= n || 1;
      return { colours: counts.size, commonest: n ? Math.max(...counts.values()) / n : 1,
               mean: mean.map((m) => m / (n || 1)), share };
    };
    const stats = { all: measure([0, 0, 1, 1]) };
    for (const [name, box] of Object.entries(boxes)) stats[name] = measure(box);
    return { width: bitmap.width, height: bitmap.height, layout, stats, ratio };
  }, boxes, classes);
}

/** The centre of a layout element, in the page's CSS pixels (the canvas draws `ratio` a pixel). */
export function centreOf(element, ratio) {
  const [x, y, w, h] = element.rect;
  return { x: (x + w / 2) / ratio, y: (y + h / 2) / ratio };
}

/** Finds the drawn element that `match` accepts in a fresh screenshot's layout and taps its centre. */
export async function tapElement(page, match, what) {
  const { layout, ratio } = await screenshot(page);
  const e = layout.elements.filter(match).pop();  // the topmost
  if (!e) throw new Error(`nothing drawn is ${what}; drawn: ${layout.elements.map((x) => x.text || x.name).join(', ')}`);
  const c = centreOf(e, ratio);
  await page.touchscreen.tap(c.x, c.y);
  return e;
}

/** Touches as a phone's screen sends them, any number of fingers at once (CSS pixels). */
export class Fingers {
  constructor(page) { this.page = page; this.session = null; }
  async send(type, points) {
    this.session ??= await this.page.createCDPSession();
    await this.session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })),
    });
  }
  down(points) { return this.send('touchStart', points); }
  move(points) { return this.send('touchMove', points); }
  up() { return this.send('touchEnd', []); }
}

/**
 * Waits for the page to play `n` more frames (a frame callback in which the page waited for the GPU
 * plays none).
 */
export function frames(page, n = 1) {
  return page.evaluate((n) => new Promise((resolve) => {
    const played = () => (window.haulroadFramesPlayed ? window.haulroadFramesPlayed() : 0);
    const from = played();
    let callbacks = 0;
    // Before the game starts no frame is played: its callbacks count instead.
    const tick = () => ((window.haulroadFramesPlayed ? played() - from : ++callbacks) >= n ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

/** The `haulroad` command built for node (scripts/web.sh --build), with `args`; resolves to its output. */
export function haulroadNode(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, ['--no-experimental-fetch', join(root, 'build', 'web-build', 'node', 'haulroad-node.js'), ...args],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (c) => { out += c; });
    child.stderr.on('data', (c) => { out += c; });
    child.on('exit', (code) => (code === 0 ? resolve(out) : reject(new Error(`haulroad ${args.join(' ')}: exit ${code}\n${out}`))));
  });
}

/**
 * Puts `bytes` as the page's saved store into the origin's IndexedDB, where the page's file system
 * keeps /saves (one entry a path: a folder's mode, a file's mode and contents), as an earlier
 * visit would have left it. Run before the page is opened.
 */
export async function seedSaves(browser, url, bytes) {
  const page = await browser.newPage();
  await page.goto(new URL('seed-no-such-file', url).href);  // the origin, without the game
  await page.evaluate(async (contents) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('/saves', 21);
      r.onupgradeneeded = () => {
        const store = r.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    const now = new Date();
    store.put({ timestamp: now, mode: 0o40777 }, '/saves');
    store.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(contents) }, '/saves/prefs.db');
    await new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = () => reject(tx.error); });
    db.close();
  }, [...bytes]);
  await page.close();
}
