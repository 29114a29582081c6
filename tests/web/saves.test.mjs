// The saves of a played page: coins earned and a purchase made just before a reload are there
// after it, since the page writes its store to IndexedDB at the end of every frame that committed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { pageTests, open, root, booted, dump, pref, tapElement, haulroadNode, seedSaves, sleep } from './harness.mjs';

const pages = pageTests();

const named = (last) => (e) => e.kind === 'button' && e.interactable && e.name.endsWith('/' + last);

// Taps the button named `last` and waits until the dump says `done`.
async function press(page, last, done, what) {
  await tapElement(page, named(last), last);
  await page.waitForFunction(done, { timeout: 30000 }).catch(() => {
    throw new Error(`after a tap on ${last}: ${what} did not happen`);
  });
}

test('coins earned and a truck bought survive a reload made right after the purchase', async () => {
  // An earlier visit left 1,400 coins: with the day's reward of 200 the Blue Runner (1,500) is affordable.
  const dir = mkdtempSync(join(root, 'build', 'web-seed-'));
  try {
    const file = join(dir, 'prefs.db');
    await haulroadNode(['prefs', '--prefs', file, 'set', 'Game_Coins', 'int', '1400']);
    await seedSaves(pages.browser, pages.url, readFileSync(file));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  const log = [];
  const page = await open(pages.browser, pages.url, { log });
  await booted(page);
  assert.equal(pref(await dump(page), 'Game_Coins'), 1400, 'the seeded save was read from IndexedDB\n' + log.join('\n'));

  await press(page, 'DailyRewardButton', () => window.haulroadDump().prefs.Game_Coins?.value === 1600, 'the daily reward');
  for (const button of ['OkButton', 'GarageButton', 'NextButton', 'BuyButton']) {
    await sleep(700);  // the screen it opened has been drawn
    await tapElement(page, named(button), button);
  }
  await sleep(700);
  const persisted = await page.evaluate(() => window.haulroadPersists);
  await press(page, 'YesButton', () => window.haulroadDump().prefs.Game_Coins?.value === 100, 'the purchase');
  // The frame that committed the purchase wrote the store out; the reload comes right after.
  await page.waitForFunction((n) => window.haulroadPersists > n, { timeout: 10000 }, persisted);
  await page.reload({ waitUntil: 'load' });
  await booted(page, 0);
  const state = await dump(page);
  assert.equal(pref(state, 'Game_Coins'), 100, 'the balance after the purchase');
  assert.equal(pref(state, '_VehicleType1'), 0, 'the Blue Runner is owned (price 0)');
  await page.close();
});
