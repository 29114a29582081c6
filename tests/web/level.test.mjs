// Screenshots of a level in a phone's page, taken by the page itself (the pixels read back right
// after they are drawn, with the layout file the window writes beside each): the season's ground,
// the truck in the middle of the view, and a HUD laid out inside the screen at readable sizes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open, booted, screenshot } from './harness.mjs';

const pages = pageTests();

// Pixel tests, as source text run in the page on 0..255 channels.
const classes = {
  grass: '(r, g, b) => g > 1.2 * r && g > 1.2 * b',
  snow: '(r, g, b) => r > 204 && g > 204 && b > 204',
  truck: '(r, g, b) => r > 90 && r > 2.2 * g && r > 2.2 * b',
};
// In portrait the ground beside the road shows in a band under the horizon, and the truck stands
// in the middle of the lower half, below the HUD.
const boxes = {
  ground: [0, 0.18, 1, 0.4],
  top: [0, 0, 1, 0.25], left: [0, 0.35, 0.5, 0.8], right: [0.5, 0.35, 1, 0.8],
};

test('a level\'s screenshot shows its season, the truck and its HUD', async () => {
  const cases = [
    { level: 'summer:1', ground: 'grass', not: 'snow', countdown: false },
    { level: 'winter:1', ground: 'snow', not: 'grass', countdown: true },
  ];
  for (const c of cases) {
    const log = [];
    const page = await open(pages.browser, `${pages.url}?level=${c.level}`, { log });
    await booted(page, 2500);
    const shot = await screenshot(page, { boxes, classes });
    const { stats, layout } = shot;
    const where = `${c.level} (${JSON.stringify(stats.ground.share)})`;
    // The picture and its layout file describe the canvas as it is drawn.
    assert.deepEqual(layout.size, [shot.width, shot.height], where);
    assert.equal(shot.width, Math.round(412 * shot.ratio), where);
    assert.ok(stats.all.colours > 40 && stats.all.commonest < 0.5, `${where}: ${stats.all.colours} colours`);
    assert.ok(stats.ground.share[c.ground] > 0.1, `${where}: no ${c.ground} on the ground`);
    assert.ok(stats.ground.share[c.not] < 0.03, `${where}: ${c.not} on the ground`);
    const { left, right, top } = { left: stats.left.share.truck, right: stats.right.share.truck, top: stats.top.share.truck };
    assert.ok(left > 0.03 && right > 0.03, `${where}: no truck in the view (${left}, ${right})`);
    assert.ok(left < 2 * right && right < 2 * left, `${where}: the truck is not in the middle (${left}, ${right})`);
    assert.ok(top < 0.01, `${where}: truck paint up among the HUD and the sky (${top})`);

    const [w, h] = layout.size;
    for (const e of layout.elements) {
      const [x, y, ew, eh] = e.rect;
      assert.ok(x >= -1 && y >= -1 && x + ew <= w + 1 && y + eh <= h + 1, `${where}: ${e.name} leaves the screen`);
      if (e.text) assert.ok(e.fontPx >= 0.025 * h - 0.5, `${where}: ${e.name}'s text is ${e.fontPx} px`);
      assert.ok(!/[[\]]|Pannel|\//.test(e.text), `${where}: "${e.text}" is no player's text`);
    }
    const role = (r) => layout.elements.filter((e) => e.role === r);
    assert.equal(role('pause').length, 1, `${where}: one pause button`);
    assert.ok(layout.elements.some((e) => e.name.includes('/Objective/') && e.text.length > 0), `${where}: an objective`);
    assert.equal(role('countdown').length > 0, c.countdown, `${where}: the countdown`);
    assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
    await page.close();
  }
});
