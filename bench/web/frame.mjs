// The browser build's frame time in headless chromium (WebGL 2 through SwiftShader) and its
// download size. Measures the wall time between animation frames of the page on the main menu and
// in summer level 1 (the truck on its start), at 1280x720 and at a phone's 412x915 with pixel
// ratio 2.6: as the page plays (the canvas drawn at the ratio the frame time allows, at most 1.5)
// and pinned at the device's full ratio (?ratio=, the page before its cap). Chromium runs without
// its display rate limit, so a frame's time is its own cost rather than a whole number of 60 Hz
// refreshes. Prints the medians beside the aim (16.7 ms in the level at the phone size) with the
// cores chromium may use, and the .wasm plus data size gzip-compressed (aim < 8 MB).
// Usage: node bench/web/frame.mjs   (after scripts/web.sh --build; taskset -c 0,1 for two cores)
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { availableParallelism } from 'node:os';
import { serve, launch, open, pageDir } from '../../tests/web/harness.mjs';

// The wall time of each frame the page played, over `seconds`. A frame callback in which the page
// only waited for the GPU to catch up plays none: its time counts into the next frame played.
async function frameTimes(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    let last = 0;
    let played = window.haulroadFramesPlayed();
    const end = performance.now() + s * 1000;
    const tick = (t) => {
      const now = window.haulroadFramesPlayed();
      if (now !== played) {
        if (last) times.push((t - last) / (now - played));
        last = t;
        played = now;
      }
      if (t < end) requestAnimationFrame(tick); else resolve(times);
    };
    requestAnimationFrame(tick);
  }), seconds);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const server = await serve();
const browser = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
const viewports = [
  { name: '1280x720', width: 1280, height: 720, deviceScaleFactor: 1 },
  { name: '412x915@2.6', width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true },
];
const screens = [
  { name: 'main menu', query: '' },
  { name: 'level', query: 'level=summer:1' },
];
console.log(`web frame, headless chromium with SwiftShader, ${availableParallelism()} cores`);
for (const v of viewports) {
  for (const s of screens) {
    for (const pinned of [false, true]) {
      if (pinned && v.deviceScaleFactor === 1) continue;  // the same picture as the adaptive one
      const query = [s.query, pinned ? `ratio=${v.deviceScaleFactor}` : ''].filter(Boolean).join('&');
      const page = await open(browser, `${server.url}${query ? '?' + query : ''}`, { viewport: v });
      await page.waitForFunction(() => window.haulroadBooted === true, { timeout: 120000 });
      // Long enough for the page to settle at the ratio its frames allow.
      await frameTimes(page, pinned ? 1 : 6);
      const ms = median(await frameTimes(page, 4));
      const ratio = await page.evaluate(() => window.haulroadRenderScale());
      const aim = v.deviceScaleFactor > 1 && s.name === 'level' && !pinned ? ' (aim: 16.7 ms)' : '';
      const how = pinned ? `pinned at ratio ${ratio.toFixed(2)}` : `drawn at ratio ${ratio.toFixed(2)}`;
      console.log(`  ${v.name.padEnd(12)} ${s.name.padEnd(9)} ${ms.toFixed(1).padStart(6)} ms a frame, ${how}${aim}`);
      await page.close();
    }
  }
}
await browser.close();
server.stop();

let wasm = 0;
let data = 0;
for (const f of readdirSync(pageDir)) {
  const bytes = gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length;
  if (f.endsWith('.wasm')) wasm += bytes;
  if (f.endsWith('.data')) data += bytes;
}
const mb = (b) => (b / 1e6).toFixed(2);
console.log(`  download (gzip): .wasm ${mb(wasm)} MB + data ${mb(data)} MB = ${mb(wasm + data)} MB (aim: under 8 MB)`);
