// The page as an installed game: its manifest and icons, a build served after another
// is the one a reload shows (never a mix of the two), and with the server stopped
// the kept build plays from the splash to an activity.

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve} from '../../tools/serve_web.mjs';
import {Session, phone, root, seed, webDir} from './common.mjs';

// A second build of the same game, as a new build would be served: its own hash.
function secondBuild() {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'makeover-build-'));
  const cmake = path.join(webDir, 'cmake');
  execFileSync('python3', [path.join(root, 'backends/web/make_page.py'), '--assets', path.join(cmake, 'assets'),
                           '--game', path.join(cmake, 'game'), '--icons', path.join(cmake, 'icons'),
                           '--sources', path.join(root, 'backends/web'), '--root', root, '--out', out,
                           '--note', 'the second build']);
  return out;
}

const build = (dir) => /"build":"([0-9a-f]{12})"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];
// The names alone: opening a cache by name makes it again if a worker has just
// deleted it, so names are watched while workers change and caches opened after.
const names = (page) => page.evaluate(() => caches.keys());
const kept = (page) => page.evaluate(async () => {
  const names = await caches.keys();
  const out = {};
  for (const name of names) out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
  return out;
});

test('the page as an installed game', async (t) => {
  const second = secondBuild();
  t.after(() => fs.rmSync(second, {recursive: true, force: true}));
  const [first, next] = [build(webDir), build(second)];
  assert.notEqual(first, next);
  const server = await serve(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=${seed}`;
  const context = await phone(t);
  const page = context.pages()[0] || (await context.newPage());
  const s = new Session(page);
  const asked = [];
  context.on('request', (r) => asked.push(new URL(r.url()).pathname));

  await t.test('the manifest, its icons and the favicon', async () => {
    await s.open(url);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.theme_color, '#2a1030');
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    const icons = await page.evaluate(async (names) => Promise.all(names.map(async (n) => {
      const bitmap = await createImageBitmap(await (await fetch(n)).blob());
      return [bitmap.width, bitmap.height];
    })), ['icon-16.png', 'icon-32.png', 'icon-180.png', 'icon-192.png', 'icon-512.png']);
    assert.deepEqual(icons, [[16, 16], [32, 32], [180, 180], [192, 192], [512, 512]]);
    assert.equal(await page.evaluate(() => document.querySelector('link[rel=icon]').getAttribute('href')), 'icon-32.png');
  });

  await t.test('the build is kept once the service worker runs', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8'))[1]);
    assert.deepEqual(Object.keys(await kept(page)), [`makeover-${first}`]);
    assert.deepEqual((await kept(page))[`makeover-${first}`].sort(), files.map((f) => '/' + f).sort());
  });

  await t.test('a build served after another is the one a reload shows', async () => {
    server.serveFrom(second);
    asked.length = 0;
    const firstFrame = page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await page.reload();
    await firstFrame;
    assert.equal(await page.evaluate(() => window.makeoverBuild), next);
    // Every file the page asked for is one of the second build.
    const files = new Set(fs.readdirSync(second).map((f) => '/' + f));
    const foreign = asked.filter((p) => !files.has(p) && p !== '/index.html');
    assert.deepEqual(foreign, []);
    // The new worker takes over and keeps the new build alone.
    for (let tries = 0; (await names(page)).join() !== `makeover-${next}`; ++tries) {
      assert.ok(tries < 600, JSON.stringify(await names(page))); // a minute, for a loaded machine
      await page.waitForTimeout(100);
    }
    const nextFiles = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(second, 'sw.js'), 'utf8'))[1]);
    assert.deepEqual((await kept(page))[`makeover-${next}`].sort(), nextFiles.map((f) => '/' + f).sort());
    const again = page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await page.reload();
    await again;
    assert.equal(await page.evaluate(() => window.makeoverBuild), next);
  });

  await t.test('with the server stopped, a second visit plays from the splash to an activity', async () => {
    await new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    });
    await page.close();
    const v = new Session(await context.newPage());
    await v.open(url);
    assert.equal(await v.page.evaluate(() => window.makeoverBuild), next);
    await v.tap(320, 548); // sound on
    await v.waitScene('Scene_Home', 2.4);
    await v.tap(490, 548);
    await v.waitScene('Scene_DailyBonus', 1.0);
    await v.tap(320, 188);
    await v.waitKey('coin', (c) => c === 7000);
    await v.waitScene('Scene_Selection', 3.5);
    await v.tap(195, 448);
    await v.waitScene('Scene_DressUp', 1.0);
    await v.page.waitForFunction(() => window.makeover.capture(64, 110).then(() => true), null, {timeout: 10000});
    assert.deepEqual(v.errors, []);
    assert.deepEqual(v.lines(/makeover: (missing|broken|cannot)/), []);
    assert.deepEqual(s.errors, []);
  });
});
