// The orbit camera of a level under a phone's touches, read through the page's state dump (never
// from pixels): one finger turns it, two fingers spreading move it away and closing bring it nearer,
// two fingers sliding together turn it without a zoom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open, phone, booted, dump, componentsOf, Fingers, frames } from './harness.mjs';

const pages = pageTests();

async function orbit(page) {
  const cams = componentsOf(await dump(page), 'CameraMove').filter((c) => c.active && c.enabled && c.fields.canDrag);
  assert.equal(cams.length, 1, 'one orbit camera takes touches in the level');
  return cams[0].fields;
}

// Moves fingers from `from` to `to` (lists of [x, y] in CSS pixels) over `steps` frames.
async function gesture(page, from, to, steps = 8) {
  const fingers = new Fingers(page);
  await fingers.down(from);
  await frames(page, 2);
  for (let i = 1; i <= steps; i++) {
    await fingers.move(from.map(([x, y], f) => [x + ((to[f][0] - x) * i) / steps, y + ((to[f][1] - y) * i) / steps]));
    await frames(page, 1);
  }
  await fingers.up();
  await frames(page, 3);
}

test('touches turn and zoom the orbit camera of a level', async () => {
  const page = await open(pages.browser, `${pages.url}?level=summer:1`);
  await booted(page);
  await page.waitForFunction(() => {
    const s = window.haulroadDump();
    return s.scene === 'GamePlay' && s.time > 1;  // the camera has its target and azimuth by then
  }, { timeout: 60000 });
  const cx = phone.width / 2, cy = phone.height * 0.45;
  const cases = [
    { what: 'one finger dragged sideways', from: [[cx - 60, cy]], to: [[cx + 60, cy]], zoom: 0, turns: true },
    { what: 'two fingers spreading', from: [[cx - 40, cy], [cx + 40, cy]], to: [[cx - 110, cy], [cx + 110, cy]], zoom: 1, turns: false },
    { what: 'two fingers closing', from: [[cx - 110, cy], [cx + 110, cy]], to: [[cx - 40, cy], [cx + 40, cy]], zoom: -1, turns: false },
    { what: 'two fingers sliding together', from: [[cx - 60, cy], [cx + 60, cy]], to: [[cx - 10, cy], [cx + 110, cy]], zoom: 0, turns: true },
  ];
  for (const c of cases) {
    const was = await orbit(page);
    await gesture(page, c.from, c.to);
    const now = await orbit(page);
    const moved = now.distance - was.distance;
    if (c.zoom > 0) assert.ok(moved > 0.2, `${c.what}: the distance went from ${was.distance} to ${now.distance}`);
    else if (c.zoom < 0) assert.ok(moved < -0.2, `${c.what}: the distance went from ${was.distance} to ${now.distance}`);
    else assert.ok(Math.abs(moved) < 0.05, `${c.what} zoomed: ${was.distance} to ${now.distance}`);
    assert.ok(now.distance >= now.minDistance && now.distance <= now.maxDistance + 1, `${c.what}: ${now.distance}`);
    const turned = Math.abs(now.x - was.x);
    if (c.turns) assert.ok(turned > 5, `${c.what}: the azimuth went from ${was.x} to ${now.x}`);
    else assert.ok(turned < 1, `${c.what} turned the camera from ${was.x} to ${now.x}`);
  }
  await page.close();
});
