// The browser game in a real headless Chromium, played with a finger in a phone-sized
// page: sound unlocked by the first tap, the front road to the dress-up, a purchase
// kept over a reload, the canvas against the headless runner at the same moment,
// the back key, a damaged stored value, and the page's size and first-frame figures.
//
// MAKEOVER_WEB_DIR: the built page (default build-web); MAKEOVER_BINARY: a native
// makeover for the headless replay (default build-test/makeover); MAKEOVER_CHROMIUM:
// the browser (default Debian's, else chromium on the PATH).

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve} from '../../tools/serve_web.mjs';
import {Session, binary, difference, phone, replayScript, seed, setHidden, webDir} from './common.mjs';

const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'makeover-web-'));

test('the browser game', async (t) => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no page in ${webDir}: run tools/web.sh first`);
  const server = await serve(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=${seed}`;
  t.after(() => server.close());
  const context = await phone(t);
  const page = context.pages()[0] || (await context.newPage());
  const s = new Session(page);
  const bought = {};

  const game = fs.readdirSync(webDir).filter((f) => /^makeover\.[0-9a-f]{12}\.(wasm|js)$/.test(f)).sort().reverse();
  const bytes = game.map((f) => fs.statSync(path.join(webDir, f)).size);
  console.log(`figure: ${game.join(' + ')}: ${((bytes[0] + bytes[1]) / 1e6).toFixed(3)} MB (the pack apart)`);

  await t.test('the first tap unlocks sound', async () => {
    // Nothing is evaluated in the page before the tap: an evaluation counts as a
    // gesture of its own and would unlock sound by itself.
    const ms = await s.open(url);
    console.log(`figure: first frame of the splash ${ms} ms after navigation`);
    assert.equal(s.lines(/sound waits for the first touch/).length, 1);
    assert.equal(s.lines(/sound on/).length, 0);
    const on = page.waitForEvent('console', {predicate: (m) => /makeover: sound on/.test(m.text()), timeout: 5000});
    await s.tap(320, 548); // the splash takes no touch: this one only unlocks
    await on;
    const sound = await page.evaluate(() => window.makeover.sound());
    assert.equal(sound.state, 'running');
  });

  await t.test('taps play the road to the dress-up', async () => {
    await s.waitScene('Scene_Home', 2.4);
    // The home music was asked for before the unlock and plays since.
    const sound = await page.evaluate(() => window.makeover.sound());
    assert.equal(sound.loop, '/assets/m_bg.mp3');
    assert.ok(sound.playing.length >= 1, JSON.stringify(sound));
    await page.screenshot({path: path.join(shots, 'home.png')});
    await s.tap(490, 548);
    await s.waitScene('Scene_DailyBonus', 1.0);
    await s.tap(320, 188);
    await s.waitKey('coin', (v) => v === 7000);
    await s.waitScene('Scene_Selection', 3.5);
    await s.tap(195, 448);
    await s.waitScene('Scene_DressUp', 1.0);
    await page.screenshot({path: path.join(shots, 'dressup.png')});
    // The loading bar asked for the advertisement on the way.
    assert.equal(s.lines(/^makeover: advertisement request AdmobManager\.ShowInterstitialAd$/).length, 1);
  });

  await t.test('a purchase in the dress-up', async () => {
    await s.tap(80, 898); // the dresses
    await s.waitTime((await s.state()).time + 0.3);
    await s.tap(560, 598); // a locked one: its price
    await s.waitTime((await s.state()).time + 1.1);
    assert.ok(await s.shown('c_coin_bg.png'), 'the price popup is up');
    const before = (await s.state()).keys.coin;
    await s.tap(240, 456); // buy
    bought.dress1 = await s.waitKey('dress1');
    await s.waitTime((await s.state()).time + 1.6);
    bought.coin = (await s.state()).keys.coin;
    assert.equal(bought.coin, before - bought.dress1, `the dress cost ${bought.dress1} of ${before}`);
    assert.equal(await page.evaluate(() => localStorage.getItem('coin')), String(bought.coin));
    await page.screenshot({path: path.join(shots, 'purchase.png')});
  });

  // The frame on screen, paused, against the headless runner's replay of the inputs.
  const againstHeadless = async (name) => {
    await page.evaluate(() => window.makeover.pause(true));
    const state = await s.state();
    const inputs = await page.evaluate(() => window.makeover.inputs());
    const recording = await page.evaluate(() => window.makeover.recording());
    const canvas = await page.evaluate(() => window.makeover.capture(640, 1096));
    fs.writeFileSync(path.join(shots, `${name}-browser.png`), Buffer.from(canvas.split(',')[1], 'base64'));
    await page.evaluate(() => window.makeover.pause(false));
    const script = path.join(shots, `${name}-replay.txt`);
    fs.writeFileSync(script, replayScript(inputs, state, `${name}-headless.png`));
    const run = spawnSync(binary, ['--headless', '--seed', String(seed), '--script', script],
                          {cwd: shots, encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    assert.equal(run.status, 0, `the replay of ${script} ends elsewhere: ${run.stderr}`);
    // The page's own recording, the script the desktop's --record writes, ends here too.
    const session = path.join(shots, `${name}-session.txt`);
    fs.writeFileSync(session, recording);
    assert.match(recording, new RegExp(`^# A recorded session\\. Replay: makeover --headless --seed ${seed} `));
    const replayed = spawnSync(binary, ['--headless', '--seed', String(seed), '--script', session],
                               {cwd: shots, encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    assert.equal(replayed.status, 0, `the page's recording ${session} ends elsewhere: ${replayed.stderr}`);
    const d = await difference(context, path.join(shots, `${name}-browser.png`), path.join(shots, `${name}-headless.png`));
    console.log(`figure: ${name}: canvas against headless at frame ${state.frames}: mean ${d.meanAbs.toFixed(2)}, ` +
                `far ${(100 * d.farFraction).toFixed(2)} %`);
    assert.ok(d.meanAbs < 6.0, JSON.stringify(d));
    assert.ok(d.farFraction < 0.03, JSON.stringify(d));
  };

  await t.test('the canvas shows what the headless runner shows at that frame', () => againstHeadless('dressup'));

  await t.test('a lost WebGL context: the game waits, and shows the scene again once it is back', async () => {
    // The extension takes the context away and gives it back as a browser does.
    await page.evaluate(() => new Promise((done) => {
      const canvas = document.getElementById('canvas');
      window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      canvas.addEventListener('webglcontextlost', () => setTimeout(done, 0), {once: true});
      window.loseContext.loseContext();
    }));
    const at = (await s.state()).time;
    await page.waitForTimeout(400);
    assert.equal((await s.state()).time, at, 'no game time passes with nothing to draw on');
    await page.evaluate(() => new Promise((done) => {
      document.getElementById('canvas').addEventListener('webglcontextrestored', () => setTimeout(done, 0), {once: true});
      window.loseContext.restoreContext();
    }));
    assert.equal(s.lines(/lost its WebGL context/).length, 1);
    await s.waitTime(at + 0.5);
    await againstHeadless('restored');
  });

  await t.test('a reload keeps the coins and the bought dress', async () => {
    const firstFrame = page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await page.reload();
    console.log(`figure: first frame after a reload ${/(\d+) ms/.exec((await firstFrame).text())[1]} ms`);
    const keys = (await s.state()).keys;
    assert.equal(keys.coin, bought.coin);
    assert.equal(keys.dress1, bought.dress1);
    assert.equal(await page.evaluate(() => localStorage.getItem('dress1')), String(bought.dress1));
  });

  await t.test('hiding the page sends the game to the background', async () => {
    await s.tap(320, 548); // sound on again after the reload (the splash takes no touch)
    await page.waitForFunction(() => window.makeover.sound().state === 'running', null, {timeout: 5000});
    await s.waitTime(1.0);
    await setHidden(page, true);
    const hiddenAt = await s.state();
    assert.equal(hiddenAt.background, true);
    await page.waitForTimeout(500);
    assert.equal((await s.state()).time, hiddenAt.time);
    await page.waitForFunction(() => window.makeover.sound().state === 'suspended', null, {timeout: 5000});
    await setHidden(page, false);
    assert.equal((await s.state()).background, false);
    await s.waitTime(hiddenAt.time + 0.5);
    await page.waitForFunction(() => window.makeover.sound().state === 'running', null, {timeout: 5000});
  });

  await t.test('the store opens in a new tab', async () => {
    await context.route('https://play.google.com/**', (route) => route.fulfill({body: 'the store'}));
    await s.waitScene('Scene_Home', 1.5);
    const tab = context.waitForEvent('page', {timeout: 5000});
    await s.tap(550, 198); // rate us
    const store = await tab;
    await store.waitForURL(/play\.google\.com\/store\/apps\/details\?id=/, {timeout: 5000});
    await store.close();
    assert.equal(page.url(), url, 'the game stays in its own tab');
    assert.deepEqual((await s.state()).urls.slice(-1), [store.url()]);
  });

  await t.test('escape and the back gesture in home open the exit dialog', async () => {
    await s.waitScene('Scene_Home', 1.5);
    assert.equal(await s.shown('e_btn_yes.png'), false);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => {
      const find = (n) => (n.picture === 'e_btn_yes.png' && n.shown) || n.children.some(find);
      return find(window.makeover.state().tree);
    }, null, {polling: 50, timeout: 5000});
    await page.screenshot({path: path.join(shots, 'exit-dialog.png')});
    // The back key again (past the dialog's one-second guard) closes it; the
    // browser's back, after a touch has armed it, opens it again.
    await s.waitTime((await s.state()).time + 1.2);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => {
      const find = (n) => (n.picture === 'e_btn_yes.png' && n.shown) || n.children.some(find);
      return !find(window.makeover.state().tree);
    }, null, {polling: 50, timeout: 5000});
    await s.tap(320, 900); // the home board: no button there
    await s.waitTime((await s.state()).time + 1.2);
    await page.goBack({waitUntil: 'commit'}).catch(() => {});
    assert.ok(page.url().startsWith(url.split('?')[0]), page.url());
    await page.waitForFunction(() => {
      const find = (n) => (n.picture === 'e_btn_yes.png' && n.shown) || n.children.some(find);
      return find(window.makeover.state().tree);
    }, null, {polling: 50, timeout: 5000});
  });

  await t.test('a damaged stored value is set aside with one message', async () => {
    // The home scene reads DBCOUNT as it is built.
    await page.evaluate(() => localStorage.setItem('DBCOUNT', 'seven'));
    const before = s.lines(/stored value of DBCOUNT was damaged/).length;
    const firstFrame = page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await page.reload();
    await firstFrame;
    await s.waitScene('Scene_Home', 1.0);
    assert.equal(s.lines(/stored value of DBCOUNT was damaged/).length - before, 1);
    assert.equal(await page.evaluate(() => localStorage.getItem('DBCOUNT.damaged-1')), 'seven');
    assert.equal(await page.evaluate(() => localStorage.getItem('DBCOUNT')), null);
    assert.equal((await s.state()).keys.coin, bought.coin);
  });

  await t.test('the completion popup\'s camera keeps the look as a download', async () => {
    await s.waitScene('Scene_Home', 2.4);
    await s.tap(490, 548); // play: the selection (the damaged count read as none)
    await s.waitScene('Scene_Selection', 3.5);
    await s.tap(195, 448);
    await s.waitScene('Scene_DressUp', 1.0);
    // An item of every category, then the next button; the popup is in 3 s later.
    for (const [category, item] of [[748, 898], [598, 748], [448, 898], [298, 748], [898, 748]]) {
      await s.tap(80, category);
      await s.waitTime((await s.state()).time + 0.3);
      await s.tap(560, item);
      await s.waitTime((await s.state()).time + 1.2);
    }
    await s.tap(120, 1018);
    await s.waitTime((await s.state()).time + 4.5);
    assert.ok(await s.shown('ui_camera.png'), 'the camera is beside the popup');
    const download = page.waitForEvent('download', {timeout: 10000});
    await s.tap(320, 292);
    // The line shows for 4 s of game time: read while it is there, the download may come later.
    const said = await (await page.waitForFunction(() => {
      const find = (n) => (n.text && n.shown && /^Saved as /.test(n.text) ? n.text : n.children.map(find).find(Boolean));
      return find(window.makeover.state().tree);
    }, null, {polling: 50, timeout: 10000})).jsonValue();
    const file = await download;
    assert.match(file.suggestedFilename(), /^makeover-\d{4}-\d\d-\d\d-\d{6}\.png$/);
    await file.saveAs(path.join(shots, 'look.png'));
    const png = fs.readFileSync(path.join(shots, 'look.png'));
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    // The design area's size, from the header.
    assert.equal(png.readUInt32BE(16), 640);
    assert.equal(png.readUInt32BE(20), 1096);
    assert.equal(said, `Saved as ${file.suggestedFilename()}`);
  });

  await t.test('no console errors, no page errors, no broken assets', () => {
    const errors = s.console.filter((l) => l.type === 'error');
    assert.deepEqual(errors, []);
    assert.deepEqual(s.errors, []);
    assert.deepEqual(s.lines(/makeover: (missing|broken|cannot)/), []);
    console.log(`screenshots: ${shots}`);
  });

  await t.test('a sound the browser cannot decode: one message naming it, no page error', async () => {
    // From the home scene of a fresh page (the camera's test left the dress-up's popup).
    const firstFrame = page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await page.reload();
    await firstFrame;
    await s.waitScene('Scene_Home', 4.0);
    await s.tap(320, 900); // sound on again after the reload: the home board, no button there
    await page.waitForFunction(() => window.makeover.sound().state === 'running', null, {timeout: 5000});
    // The click, not played since the reload, damaged where the game reads it.
    await page.evaluate(() => {
      Module.FS_unlink('/assets/m_click.mp3');
      Module.FS_createDataFile('/assets', 'm_click.mp3', new TextEncoder().encode('not a sound at all'), true, false);
    });
    await s.waitScene('Scene_Home', 2.4);
    await s.tap(490, 548); // play: a click
    await s.waitScene('Scene_Selection', 3.5);
    await s.tap(195, 448); // a girl: a click again
    await s.waitScene('Scene_Loading', 0.5);
    assert.equal(s.lines(/^makeover: cannot play \/assets\/m_click\.mp3: /).length, 1, JSON.stringify(s.lines(/cannot/)));
    assert.deepEqual(s.lines(/makeover: (missing|broken|cannot)/).length, 1);
    assert.deepEqual(s.errors, []);
  });
});
