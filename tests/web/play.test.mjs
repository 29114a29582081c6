// The game in the page, as a player on a phone meets it: it boots to the main menu drawn with
// WebGL 2, a tap on a button acts, and the saves come back from IndexedDB after a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, open, phone } from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function booted(page) {
  await page.waitForFunction(() => window.haulroadBooted === true, { timeout: 120000 });
  await new Promise((r) => setTimeout(r, 1500));  // a few frames
}

// Pixel statistics of the canvas, taken in the page: how many distinct colours (4 bits a
// channel), the share of the commonest one, and the mean of each channel.
function canvasStats(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, copy.width, copy.height).data;
    const counts = new Map();
    const mean = [0, 0, 0];
    const step = 4 * 7;  // every 7th pixel is plenty
    let n = 0;
    for (let i = 0; i < d.length; i += step) {
      const key = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      mean[0] += d[i]; mean[1] += d[i + 1]; mean[2] += d[i + 2];
      n++;
    }
    return { width: c.width, height: c.height, colours: counts.size,
             commonest: Math.max(...counts.values()) / n, mean: mean.map((m) => m / n) };
  });
}

test('the page boots to the main menu, drawn sharp at the phone\'s pixel ratio', async () => {
  const log = [];
  const page = await open(browser, server.url, { log });
  await booted(page);
  const s = await canvasStats(page);
  assert.equal(s.width, Math.round(phone.width * phone.deviceScaleFactor), log.join('\n'));
  assert.equal(s.height, Math.round(phone.height * phone.deviceScaleFactor));
  assert.ok(s.colours > 40, `the menu shows ${s.colours} colours`);
  assert.ok(s.commonest < 0.6, `one colour covers ${(s.commonest * 100).toFixed(0)}% of the screen`);
  assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
  await page.close();
});

test('a tap on the menu\'s first button opens the next screen', async () => {
  const page = await open(browser, server.url);
  await booted(page);
  const before = await canvasStats(page);
  // The Play button: the menu's first button, a fifth of the way down the screen.
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.19);
  await new Promise((r) => setTimeout(r, 2000));
  const after = await canvasStats(page);
  const moved = before.mean.reduce((sum, m, i) => sum + Math.abs(m - after.mean[i]), 0);
  assert.ok(moved > 3 || Math.abs(before.colours - after.colours) > 10,
            `the screen did not change (mean colour moved by ${moved.toFixed(1)})`);
  await page.close();
});

test('sound starts with the first touch: the menu\'s music then plays', async () => {
  const page = await open(browser, server.url);
  await booted(page);
  assert.equal(await page.evaluate(() => window.haulroadAudio.playing()), 0, 'no sound before a touch');
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.55);  // between the menu's buttons
  await page.waitForFunction(() => window.haulroadAudio.playing() > 0, { timeout: 10000 });
  await page.close();
});

test('the saves are written to IndexedDB and read back after a reload', async () => {
  const page = await open(browser, server.url);
  await booted(page);
  await page.waitForFunction(() => window.haulroadPersists > 0, { timeout: 30000 });
  await page.reload({ waitUntil: 'load' });
  await booted(page);
  const size = await page.evaluate(() => {
    const p = FS.analyzePath('/saves/prefs.db');
    return p.exists ? p.object.usedBytes || FS.stat('/saves/prefs.db').size : 0;
  });
  assert.ok(size > 0, 'the store came back from IndexedDB');
  await page.close();
});
