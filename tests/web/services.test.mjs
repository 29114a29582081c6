// What the page does for the game where a phone's platform would: an ad of the simulated SDKs
// covers the canvas as it covers the desktop's window, links open in a new tab, a share goes to the
// Web Share API or else to a dialog with the text to copy, the daily reminder becomes a
// notification when they are allowed or else a log line, fullscreen comes from the page's button,
// the screen is kept awake while a level is played, and Escape or a hidden tab pause the level.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open, booted, dump, screenshot, tapElement, sleep, phone } from './harness.mjs';

const pages = pageTests();

const named = (last) => (e) => e.kind === 'button' && e.interactable && e.name.endsWith('/' + last);
const overlay = (layout, name) => layout.elements.find((e) => e.name === name);

test('a shown video ad covers the canvas until its SDK closes it, and pays', async () => {
  const page = await open(pages.browser, pages.url);
  await booted(page, 0);
  // The menu offers the video once the third SDK has one ready.
  await page.waitForFunction(() => window.haulroadDump().journal.some((j) => j.kind === 'ad' && j.text === 'third placement loaded'),
                             { timeout: 30000 });
  const coins = (await dump(page)).prefs.Game_Coins?.value ?? 0;
  await tapElement(page, named('WatchVideoButton'), 'the video button');
  await page.waitForFunction(() => window.haulroadScreenshot().layout.elements.some((e) => e.name === 'overlay:ad'),
                             { timeout: 10000 });
  const shown = await screenshot(page, { boxes: { middle: [0.2, 0.3, 0.8, 0.7] } });
  const ad = overlay(shown.layout, 'overlay:ad');
  assert.deepEqual(ad.rect.map(Math.round), [0, 0, shown.width, shown.height], 'the ad covers the whole canvas');
  assert.ok(shown.stats.middle.mean.every((m) => m < 60), `the ad's dark cover: mean ${shown.stats.middle.mean}`);
  await page.waitForFunction(() => !window.haulroadScreenshot().layout.elements.some((e) => e.name === 'overlay:ad'),
                             { timeout: 20000 });
  assert.ok(((await dump(page)).prefs.Game_Coins?.value ?? 0) > coins, 'the watched video paid');
  await page.close();
});

test('links open in a new tab', async () => {
  const page = await open(pages.browser, pages.url);
  await booted(page);
  const opened = new Promise((resolve) => pages.browser.once('targetcreated', (t) => resolve(t.url())));
  await tapElement(page, named('MoreGamesButton'), 'the more games button');
  const url = await Promise.race([opened, sleep(10000).then(() => 'no tab')]);
  assert.match(url, /^https:\/\/store\.example\.invalid\/apps\/developer/);
  await page.close();
});

test('a share goes to the Web Share API where there is one, else to a dialog with its text', async () => {
  const cases = [
    { what: 'with the Web Share API', share: true },
    { what: 'without it', share: false },
  ];
  for (const c of cases) {
    const page = await open(pages.browser, pages.url, {
      prepare: (p) => p.evaluateOnNewDocument((share) => {
        window.haulroadShared = [];
        if (share) navigator.share = async (data) => { window.haulroadShared.push(data); };
        else delete Navigator.prototype.share;
      }, c.share),
    });
    await booted(page);
    await tapElement(page, named('ShareButton'), 'the share button');
    await sleep(1000);
    const seen = await page.evaluate(() => ({
      shared: window.haulroadShared,
      dialog: document.getElementById('dialog').open,
      text: document.getElementById('dialog-text').value,
    }));
    if (c.share) {
      assert.equal(seen.shared.length, 1, c.what);
      assert.ok(seen.shared[0].text.length > 0, `${c.what}: the shared text`);
      assert.equal(seen.dialog, false, `${c.what}: no dialog`);
    } else {
      assert.equal(seen.dialog, true, `${c.what}: the dialog`);
      assert.ok(seen.text.length > 0, `${c.what}: the text to copy`);
    }
    await page.close();
  }
});

test('the daily reminder is a notification when they are allowed, else a log line', async () => {
  const cases = [
    { what: 'allowed', permissions: ['notifications'], by: 'notification' },
    { what: 'not allowed', permissions: [], by: 'log' },
  ];
  for (const c of cases) {
    const context = await pages.browser.createBrowserContext();
    await context.overridePermissions(pages.url, c.permissions);
    const page = await open(context, pages.url);
    await booted(page);
    // A fresh save: the menu's first start is a new day, whose reminder is set.
    await page.waitForFunction(() => (window.haulroadReminders || []).length > 0, { timeout: 15000 });
    const reminders = await page.evaluate(() => window.haulroadReminders);
    assert.equal(reminders[0].by, c.by, c.what);
    assert.ok(reminders[0].seconds > 3600, `${c.what}: due hours later`);
    await context.close();
  }
});

// The GameController's pause panel, as the dump shows it.
async function paused(page) {
  let up = false;
  const walk = (o) => {
    if (o.path.endsWith('/PausePannel') && o.activeInHierarchy) up = true;
    (o.children || []).forEach(walk);
  };
  (await dump(page)).objects.forEach(walk);
  return up;
}

test('the screen is kept awake while a level is played; Escape and a hidden tab pause it', async () => {
  const page = await open(pages.browser, `${pages.url}?level=summer:1`);
  await booted(page);
  await page.waitForFunction(() => window.haulroadWake.wanted === true, { timeout: 20000 });
  assert.equal(await paused(page), false);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.haulroadWake.wanted === false, { timeout: 10000 });
  assert.equal(await paused(page), true, 'Escape paused the level');

  // The pause panel's ad comes and goes (its SDK closes it); then resume, and hide the tab behind another one.
  await page.waitForFunction(() => window.haulroadDump().journal.some((j) => j.kind === 'ad' && j.text.endsWith('interstitial closed')),
                             { timeout: 60000 });
  await sleep(500);
  await tapElement(page, named('ResumeButton'), 'the resume button');
  await page.waitForFunction(() => window.haulroadWake.wanted === true, { timeout: 10000 });
  const other = await pages.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 10000 });
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden, { timeout: 10000 });
  await sleep(500);
  assert.equal(await paused(page), true, 'the hidden tab paused the level');
  // The browser's back (a phone's back gesture) is the player's back: on the pause panel it resumes.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.haulroadWake.wanted === true, { timeout: 20000 });
  assert.equal(await paused(page), false, "the browser's back resumed the level");
  await other.close();
  await page.close();
});

test('the page\'s fullscreen button fills the screen and leaves it again', async () => {
  const page = await open(pages.browser, pages.url);
  await booted(page);
  const button = await page.$('#fullscreen');
  assert.ok(await button.isVisible(), 'the button shows');
  await button.tap();
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 });
  await button.tap();
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
  await page.close();
});
