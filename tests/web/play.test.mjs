// The game in the page, as a player on a phone meets it: it boots to the main menu drawn with
// WebGL 2, a tap on a button acts, sound starts with the first touch, and the saves come back from
// IndexedDB after a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open, phone, booted, screenshot, frames } from './harness.mjs';

const pages = pageTests();

// Pixel statistics of what the page draws, from its own screenshot (the canvas keeps no drawing
// buffer between frames): distinct colours (4 bits a channel), the commonest one's share, the mean.
async function canvasStats(page) {
  const shot = await screenshot(page);
  return { width: shot.width, height: shot.height, ratio: shot.ratio, ...shot.stats.all };
}

test('the page boots to the main menu, drawn at a capped pixel ratio scaled up to the screen', async () => {
  const log = [];
  const page = await open(pages.browser, pages.url, { log });
  await booted(page);
  const s = await canvasStats(page);
  // At most 1.5 canvas pixels per CSS pixel on this 2.6 phone, at least 1 (the frame adapts).
  assert.ok(s.ratio >= 1 && s.ratio <= 1.5, `drawn at ${s.ratio} pixels per CSS pixel`);
  assert.equal(s.width, Math.round(phone.width * s.ratio), log.join('\n'));
  assert.equal(s.height, Math.round(phone.height * s.ratio));
  const css = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.width, r.height];
  });
  assert.deepEqual(css, [phone.width, phone.height], 'the canvas fills the page');
  assert.ok(s.colours > 40, `the menu shows ${s.colours} colours`);
  assert.ok(s.commonest < 0.6, `one colour covers ${(s.commonest * 100).toFixed(0)}% of the screen`);
  assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
  await page.close();
});

test('?ratio= pins the pixel ratio, at most the device\'s', async () => {
  for (const [asked, drawn] of [['2.6', 2.6], ['1', 1], ['9', 2.6]]) {
    const page = await open(pages.browser, `${pages.url}?ratio=${asked}`);
    await booted(page, 500);
    const s = await canvasStats(page);
    assert.ok(Math.abs(s.ratio - drawn) < 1e-3, `?ratio=${asked} drew at ${s.ratio}`);
    assert.equal(s.width, Math.round(phone.width * drawn), `?ratio=${asked}`);
    await page.close();
  }
});

test('a tap on the menu\'s first button opens the next screen', async () => {
  const page = await open(pages.browser, pages.url);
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
  const page = await open(pages.browser, pages.url);
  await booted(page);
  assert.equal(await page.evaluate(() => window.haulroadAudio.playing()), 0, 'no sound before a touch');
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.55);  // between the menu's buttons
  await page.waitForFunction(() => window.haulroadAudio.playing() > 0, { timeout: 10000 });
  await page.close();
});

test('the saves are written to IndexedDB and read back after a reload', async () => {
  const page = await open(pages.browser, pages.url);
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

// WebGL answers a question about its state only once the GPU has worked through every command
// before it: a frame that asks waits in the middle for the picture to finish drawing. The page asks
// one, and only when the GPU has not finished the frame before (here, under software rendering,
// it often has not): the scissor box, its way of waiting.
const stateQueries = ['getParameter', 'isEnabled', 'getError', 'getIndexedParameter', 'getVertexAttrib',
  'getTexParameter', 'getBufferParameter', 'getProgramParameter', 'getShaderParameter', 'getUniform',
  'getFramebufferAttachmentParameter', 'getRenderbufferParameter', 'checkFramebufferStatus', 'readPixels',
  'getBufferSubData', 'finish', 'getQueryParameter', 'getSyncParameter'];

test('a played frame asks WebGL at most one question, the wait for a GPU that is behind', async () => {
  for (const query of ['', '?level=summer:1']) {
    const log = [];
    const page = await open(pages.browser, `${pages.url}${query}`, {
      log,
      prepare: (p) => p.evaluateOnNewDocument((names) => {
        window.stateQueries = [];
        const proto = WebGL2RenderingContext.prototype;
        for (const name of names) {
          const f = proto[name];
          proto[name] = function (...args) {
            if (window.countQueries) {
              const wait = name === 'getParameter' && args[0] === this.SCISSOR_BOX;
              window.stateQueries.push(wait ? 'wait' : `${name}(${args[0]})`);
            }
            return f.apply(this, args);
          };
        }
      }, stateQueries),
    });
    await booted(page);
    const from = await page.evaluate(() => { window.countQueries = true; return window.haulroadFramesPlayed(); });
    await frames(page, 20);
    const [asked, to] = await page.evaluate(() => { window.countQueries = false; return [window.stateQueries, window.haulroadFramesPlayed()]; });
    const where = `${query || 'the menu'}: asked ${asked.join(', ')}\n${log.join('\n')}`;
    assert.deepEqual(asked.filter((q) => q !== 'wait'), [], where);
    // One frame more: the frame in progress when counting began.
    assert.ok(asked.length <= to - from + 1, `${asked.length} waits in ${to - from} frames; ${where}`);
    await page.close();
  }
});
