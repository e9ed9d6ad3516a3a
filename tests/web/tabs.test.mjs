// Two tabs of the game in one browser profile: one saves, the other says so and plays
// without saving; the player moves the game to the other tab and back, with tabs
// hidden, shown and closed on the way, and not a coin is lost or made up.

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {serve} from '../../tools/serve_web.mjs';
import {Session, phone, seed, setHidden, webDir} from './common.mjs';

const elsewhere = (page) => page.evaluate(() => {
  const box = document.getElementById('elsewhere');
  return box.hidden ? null : document.getElementById('elsewhere-text').textContent;
});
const stored = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
const tab = (page) => page.evaluate(() => window.makeover.tab());
const holders = (page) => page.evaluate(async () => (await navigator.locks.query()).held.length);

test('two tabs of the game', async (t) => {
  const server = await serve(webDir, 0);
  t.after(() => server.close());
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=${seed}`;
  const context = await phone(t);
  const a = new Session(context.pages()[0] || (await context.newPage()));
  await a.open(url);
  assert.deepEqual(await tab(a.page), {saving: true, stale: false, holds: true, unsaved: {}});
  assert.equal(await elsewhere(a.page), null, 'one tab plays as it always did');

  // The first tab earns the daily bonus.
  await a.waitScene('Scene_Home', 2.4);
  await a.tap(490, 548);
  await a.waitScene('Scene_DailyBonus', 1.0);
  await a.tap(320, 188);
  await a.waitKey('coin', (v) => v === 7000);

  // A second tab, both on screen: it plays, reads what the first saved, saves nothing.
  const b = new Session(await context.newPage());
  await b.open(url);
  assert.equal(await elsewhere(b.page), 'The game is open in another tab');
  assert.equal((await tab(b.page)).saving, false);
  assert.equal((await b.state()).keys.coin, 7000);
  await b.waitScene('Scene_Home', 2.4);
  await b.tap(490, 548);
  await b.waitScene('Scene_Selection', 0.5); // the bonus was had today: read from the first tab's store
  await a.waitScene('Scene_Selection', 1.0);
  const before = await stored(a.page);
  assert.equal(before.coin, '7000');

  // The first tab hidden, the player plays on in the second: "Play here".
  await setHidden(a.page, true);
  await b.page.click('#elsewhere-take');
  await b.page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
  await a.page.waitForFunction(() => !window.makeover.tab().saving, null, {timeout: 10000});
  assert.equal(await elsewhere(a.page), 'The game is open in another tab');
  assert.deepEqual(await tab(b.page), {saving: true, stale: false, holds: true, unsaved: {}});
  assert.equal(await elsewhere(b.page), null);

  // It earns in the spa.
  await b.waitScene('Scene_Home', 2.4);
  await b.tap(490, 548);
  await b.waitScene('Scene_Selection', 3.5);
  await b.tap(490, 198);
  await b.waitScene('Scene_Spa', 1.0);
  await b.tap(170, 248); // the shampoo
  await b.waitTime((await b.state()).time + 2.1);
  // The soap, rubbed over the face until the foam is full.
  const rubs = Array.from({length: 160}, (_, i) => (i % 2 ? [230, 650] : [410, 880]));
  await b.stroke([[470, 198], [330, 700], ...rubs]);
  const earned = await b.waitKey('coin', (v) => v === 7100);
  assert.equal(earned, 7100);
  // Meanwhile the hidden tab wrote nothing.
  assert.deepEqual((await tab(a.page)).holds, false);
  const last = await stored(b.page);
  await b.page.close();

  // The first tab shown again: the store moved on under it, so it saves nothing
  // until the player asks, and then starts from what the other tab saved.
  await setHidden(a.page, false);
  await a.page.waitForFunction(() => /played/.test(document.getElementById('elsewhere-text').textContent), null,
                               {timeout: 10000});
  assert.equal(await elsewhere(a.page), 'The game was played in another tab');
  await a.waitTime((await a.state()).time + 1.0);
  assert.deepEqual(await stored(a.page), last);
  await a.page.click('#elsewhere-take');
  await a.page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
  assert.deepEqual(await tab(a.page), {saving: true, stale: false, holds: true, unsaved: {}});
  assert.equal(await elsewhere(a.page), null);
  assert.equal(await holders(a.page), 1);
  const keys = (await a.state()).keys;
  assert.equal(keys.coin, 7100);
  assert.deepEqual(await stored(a.page), last);
  assert.deepEqual(a.errors, []);
  assert.deepEqual(b.errors, []);
});
