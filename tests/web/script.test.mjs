// ?script=NAME runs a scenario of the build's data in the page, through the same runner as sim.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageTests, open } from './harness.mjs';

const pages = pageTests();

async function runScript(name) {
  const log = [];
  const page = await open(pages.browser, `${pages.url}?script=${encodeURIComponent(name)}`, { log });
  await page.waitForFunction(() => window.haulroad && window.haulroad.done, { timeout: 180000 });
  const result = await page.evaluate(() => window.haulroad);
  await page.close();
  return { result, log };
}

test('a scenario run through ?script= passes and hands over its journal', async () => {
  const { result, log } = await runScript('core-next-level.scn');
  assert.equal(result.exitCode, 0, `${result.summary}\n${log.join('\n')}`);
  assert.match(result.summary, /core-next-level\.scn/);
  assert.ok(result.journal.length > 0);
  for (const e of result.journal.slice(0, 5)) {
    assert.equal(typeof e.frame, 'number');
    assert.equal(typeof e.time, 'number');
    assert.equal(typeof e.kind, 'string');
    assert.equal(typeof e.text, 'string');
  }
  assert.ok(result.journal.some((e) => e.kind === 'scene' && e.text.includes('GamePlay')),
            'the level was loaded');
});

test('a script name that leaves scenarios/ or does not exist is refused with exit 2', async () => {
  for (const name of ['../config/settings.toml', '/etc/passwd', 'no-such-script.scn']) {
    const { result } = await runScript(name);
    assert.equal(result.exitCode, 2, `${name}: ${result.summary}`);
    assert.ok(result.summary.length > 0, name);
  }
});
