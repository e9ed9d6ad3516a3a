// Figures of the page on a phone's link, side by side with another build of it (e.g.
// an older one): bytes on the wire before the first frame, the first frame on a
// 9 Mbit/s, 40 ms link with the processor slowed 4 x (Chromium's own throttling; the
// median of cold loads, each in a fresh profile), the pack's bytes, and what drawing
// a frame of the dress-up costs (unthrottled, the paused frame drawn again and again:
// the page's main thread in the call, and the whole when the last frame is waited for).
//
//   node tests/web/measure.mjs NAME=DIR[:SERVER] ... [--loads 5]
//
// SERVER is the serve_web.mjs that serves DIR (default this tree's), so each build is
// served as its own server serves it. Not a test: a tool for the figures, run by hand.

import {chromium} from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import {Session, browserPath, viewport} from './common.mjs';

const args = process.argv.slice(2);
let loads = 5;
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--loads') loads = Number(args[++i]);
  else {
    const [name, rest] = args[i].split('=');
    const [dir, server = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../tools/serve_web.mjs')] =
        rest.split(':');
    builds.push({name, dir: path.resolve(dir), server});
  }
}

const packBytes = (dir) => fs.readdirSync(dir).filter((f) => /\.(pack|data)$/.test(f))
                                 .reduce((n, f) => n + fs.statSync(path.join(dir, f)).size, 0);

async function coldLoad(browser, url) {
  const context = await browser.newContext({viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                            serviceWorkers: 'block'});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 40,
                                                      downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8});
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  // Bytes on the wire of every response finished, counted as the first frame is said.
  let wire = 0, bytes = -1;
  cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
  const first = page.waitForEvent('console', {predicate: (m) => {
    if (!/first frame \d+ ms/.test(m.text())) return false;
    bytes = wire;
    return true;
  }, timeout: 120000});
  await page.goto(url);
  const ms = Number(/first frame (\d+) ms/.exec((await first).text())[1]);
  await context.close();
  return {ms, bytes};
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The dress-up reached by taps as a player does, paused, then drawn again and again
// at the page's size (each draw sizes the canvas again, as a capture does).
async function drawCost(browser, url, draws = 300) {
  const context = await browser.newContext({viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                            serviceWorkers: 'block'});
  const s = new Session(await context.newPage());
  await s.open(url);
  await s.waitScene('Scene_Home', 2.4);
  await s.tap(490, 548);
  await s.waitScene('Scene_DailyBonus', 1.0);
  await s.tap(320, 188);
  await s.waitScene('Scene_Selection', 3.5);
  await s.tap(195, 448);
  await s.waitScene('Scene_DressUp', 1.5);
  const cost = await s.page.evaluate(async (draws) => {
    window.makeover.pause(true);
    const draw = Module['_makeover_web_draw_at'];
    while (!draw(0, 0)) await new Promise((r) => setTimeout(r, 20));
    const gl = Module['canvas'].getContext('webgl');
    const pixel = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    let inCall = 0;
    const start = performance.now();
    for (let i = 0; i < draws; ++i) {
      const t = performance.now();
      draw(0, 0);
      inCall += performance.now() - t;
    }
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const all = (performance.now() - start) / draws;
    window.makeover.pause(false);
    return {call: inCall / draws, all};
  }, draws);
  await context.close();
  return cost;
}

const browser = await chromium.launch({executablePath: browserPath(), headless: true,
                                       args: ['--disable-gpu', '--no-first-run', '--disable-background-networking']});
const servers = [];
for (const b of builds) {
  const {serve} = await import(b.server);
  const server = await serve(b.dir, 0);
  servers.push(server);
  b.url = `http://127.0.0.1:${server.address().port}/index.html?seed=7`;
  b.runs = [];
  await coldLoad(browser, b.url); // the server's first answers (its compression) made once, not measured
}
for (let i = 0; i < loads; ++i)
  for (const b of builds) b.runs.push(await coldLoad(browser, b.url));
// Taken in turns, the median of three, as the machine's load comes and goes.
for (const b of builds) b.draws = [];
for (let i = 0; i < 3; ++i)
  for (const b of builds) b.draws.push(await drawCost(browser, b.url));
await browser.close();
for (const s of servers) s.close();

console.log('build | bytes on the wire before the first frame | first frame (median of %d; all) | pack bytes | ' +
            'a dress-up frame drawn (in the call; to the last pixel)', loads);
for (const b of builds) {
  console.log(`${b.name} | ${median(b.runs.map((r) => r.bytes))} | ${median(b.runs.map((r) => r.ms))} ms ` +
              `(${b.runs.map((r) => r.ms).join(', ')}) | ${packBytes(b.dir)} | ` +
              `${median(b.draws.map((d) => d.call)).toFixed(2)} ms; ${median(b.draws.map((d) => d.all)).toFixed(2)} ms`);
}
