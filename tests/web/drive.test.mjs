// A level played as a phone's player plays it: a tap on Drive, then a thumb held on the on-screen
// throttle, to the pick-up stand, where the cargo is loaded; two thumbs at once, one on the
// throttle and one steering; and the same start with a gamepad
// through the Gamepad API (A presses Drive, the right trigger is the throttle). What happened is
// read from the state dump and the page's screenshot layout, never from pixels or the journal.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open, booted, dump, componentsOf, screenshot, tapElement, centreOf, Fingers, sleep } from './harness.mjs';

const pages = pageTests();

function truck(state) {
  let found;
  const walk = (o) => {
    if (o.tag === 'Player' && o.activeInHierarchy) found = o;
    (o.children || []).forEach(walk);
  };
  state.objects.forEach(walk);
  return found;
}
const orbitX = (state) => componentsOf(state, 'CameraMove').find((c) => c.active && c.fields.canDrag).fields.x;

test('a level played with a thumb on the on-screen throttle reaches its pick-up stand', async () => {
  const page = await open(pages.browser, `${pages.url}?level=summer:1`);
  await booted(page);
  await tapElement(page, (e) => e.role === 'drive' && e.interactable, 'the Drive button');
  // The controls show once the truck is released.
  let shot;
  for (let i = 0; i < 20; i++) {
    shot = await screenshot(page);
    if (shot.layout.elements.some((e) => e.role === 'control')) break;
    await sleep(250);
  }
  const throttle = shot.layout.elements.find((e) => e.role === 'control' && e.name.endsWith('/Throttle'));
  assert.ok(throttle, 'the on-screen throttle shows once the truck is released');
  const start = await dump(page);
  const from = truck(start).position;

  const thumb = new Fingers(page);
  const c = centreOf(throttle, shot.ratio);
  await thumb.down([[c.x, c.y]]);
  let loading = false;
  for (let i = 0; i < 60 && !loading; i++) {
    await sleep(500);
    const s = await screenshot(page);
    loading = s.layout.elements.some((e) => e.role === 'progress');
  }
  const there = await dump(page);
  await thumb.up();
  assert.ok(loading, 'the stand\'s loading bar came up');
  const to = truck(there).position;
  const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
  assert.ok(moved > 5, `the truck drove ${moved.toFixed(1)} m`);
  // The thumb was the control's alone: the camera did not turn with it.
  assert.equal(orbitX(there), orbitX(start), 'the held control turned the camera');
  await page.close();
});

test('a throttle key held before the level starts presses Drive and drives, as in the window', async () => {
  // The keys content/input.toml binds to the throttle; the on-screen pads show only once the truck
  // is released, so before that the key is the throttle a player can hold.
  for (const key of ['ArrowUp', 'KeyW']) {
    const page = await open(pages.browser, `${pages.url}?level=summer:1`);
    await booted(page);
    const before = await screenshot(page);
    assert.ok(before.layout.elements.some((e) => e.role === 'drive' && e.interactable), `${key}: Drive shows`);
    assert.ok(!before.layout.elements.some((e) => e.role === 'control'), `${key}: no pads before Drive`);
    const from = truck(await dump(page)).position;
    await page.keyboard.down(key);
    await page.waitForFunction(() => window.haulroadScreenshot().layout.elements.some((e) => e.role === 'control'),
                               { timeout: 10000 }).catch(() => assert.fail(`${key} held did not press Drive`));
    await sleep(2500);
    const to = truck(await dump(page)).position;
    await page.keyboard.up(key);
    const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
    assert.ok(moved > 2, `${key} held drove the truck ${moved.toFixed(1)} m`);
    await page.close();
  }
});

test('two thumbs at once drive and steer in free driving, and neither turns the camera', async () => {
  const page = await open(pages.browser, `${pages.url}?level=free`);
  await booted(page);
  let shot;
  for (let i = 0; i < 20; i++) {
    shot = await screenshot(page);
    if (shot.layout.elements.some((e) => e.role === 'control')) break;
    await sleep(250);
  }
  const at = (name) => centreOf(shot.layout.elements.find((e) => e.role === 'control' && e.name.endsWith(name)), shot.ratio);
  const start = await dump(page);
  const thumbs = new Fingers(page);
  const throttle = at('/Throttle'), left = at('/SteerLeft');
  await thumbs.down([[throttle.x, throttle.y]]);
  await sleep(300);
  await thumbs.down([[throttle.x, throttle.y], [left.x, left.y]]);
  await sleep(2500);
  const end = await dump(page);
  await thumbs.up();
  const turned = Math.abs(((truck(end).euler[1] - truck(start).euler[1] + 540) % 360) - 180);
  assert.ok(turned > 10, `the truck turned ${turned.toFixed(0)} degrees with the left thumb held`);
  assert.equal(orbitX(end), orbitX(start), 'a held control turned the camera');
  await page.close();
});

test('a gamepad presses Drive with A and drives with the right trigger', async () => {
  // One pad in the standard layout, whose buttons the test sets (A is 0, the right trigger 7).
  const page = await open(pages.browser, `${pages.url}?level=summer:1`, {
    prepare: (p) => p.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                         axes: [0, 0, 0, 0], buttons };
      window.setPadButton = (i, value) => {
        buttons[i] = { pressed: value > 0.5, touched: value > 0, value };
        window.testPad.timestamp++;
      };
      navigator.getGamepads = () => [window.testPad];
    }),
  });
  await booted(page);
  const from = truck(await dump(page)).position;
  await page.evaluate(() => window.setPadButton(0, 1));
  await sleep(500);
  await page.evaluate(() => window.setPadButton(0, 0));
  await page.waitForFunction(() => window.haulroadScreenshot().layout.elements.some((e) => e.role === 'control'),
                             { timeout: 10000 }).catch(() => assert.fail('A did not press Drive (no controls show)'));
  await page.evaluate(() => window.setPadButton(7, 1));
  await sleep(3000);
  const to = truck(await dump(page)).position;
  await page.evaluate(() => window.setPadButton(7, 0));
  const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
  assert.ok(moved > 2, `the right trigger drove the truck ${moved.toFixed(1)} m`);
  await page.close();
});
