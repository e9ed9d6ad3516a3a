// What the browser tests share: the browser, a page played by a finger, the replay of a
// page's inputs in the headless runner, and the difference of two PNGs.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const webDir = path.resolve(process.env.MAKEOVER_WEB_DIR || path.join(root, 'build-web'));
export const binary = path.resolve(process.env.MAKEOVER_BINARY || path.join(root, 'build-test/makeover'));
export const seed = 7;
export const viewport = {width: 390, height: 844};
export const design = {width: 640, height: 1096};

export function browserPath() {
  if (process.env.MAKEOVER_CHROMIUM) return process.env.MAKEOVER_CHROMIUM;
  // The binary inside Debian's package: the wrapper script on the PATH adds flags of its own.
  if (fs.existsSync('/usr/lib/chromium/chromium')) return '/usr/lib/chromium/chromium';
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim();
}

// A design point (origin bottom left, y up) in the page's CSS pixels.
export const cssPoint = (x, y) => [x * viewport.width / design.width, (design.height - y) * viewport.height / design.height];

export class Session {
  constructor(page) {
    this.page = page;
    this.console = []; // {type, text} of every console line, in order
    this.errors = [];  // uncaught errors in the page
    page.on('console', (m) => this.console.push({type: m.type(), text: m.text()}));
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }
  lines(pattern) { return this.console.filter((l) => pattern.test(l.text)); }
  async open(url) {
    const firstFrame = this.page.waitForEvent('console', {predicate: (m) => /first frame/.test(m.text()), timeout: 30000});
    await this.page.goto(url);
    return Number(/first frame (\d+) ms/.exec((await firstFrame).text())[1]);
  }
  async tap(x, y) { await this.page.touchscreen.tap(...cssPoint(x, y)); }
  // One finger pressed at the first design point, moved through the others, one an
  // animation frame, and lifted at the last.
  async stroke(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const at = ([x, y]) => { const [cx, cy] = cssPoint(x, y); return [{x: cx, y: cy, id: 1}]; };
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(points[0])});
    for (const p of points.slice(1)) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(p)});
      await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await cdp.detach();
  }
  state() { return this.page.evaluate(() => window.makeover.state()); }
  // Waits until the running scene is `scene` and `seconds` of game time have passed in it.
  async waitScene(scene, seconds = 0) {
    await this.page.waitForFunction(({scene}) => window.makeover.state().scenes.at(-1).class === scene,
                                    {scene}, {polling: 50, timeout: 30000}).catch(async (e) => {
      const now = await this.state().catch(() => ({scenes: ['no page']}));
      throw new Error(`${e.message}: waiting for ${scene}, at ${JSON.stringify(now.scenes)} ${now.time}`);
    });
    const since = (await this.state()).time;
    await this.waitTime(since + seconds);
  }
  async waitTime(t) {
    await this.page.waitForFunction((t) => window.makeover.state().time >= t, t, {polling: 50, timeout: 30000});
  }
  async waitKey(key, test = () => true, timeout = 10000) {
    const handle = await this.page.waitForFunction(
        ({key}) => window.makeover.state().keys[key], {key}, {polling: 50, timeout});
    const value = await handle.jsonValue();
    assert.ok(test(value), `${key} = ${value}`);
    return value;
  }
  async shown(picture) {
    return this.page.evaluate((picture) => {
      const find = (n) => (n.picture === picture && n.shown) || n.children.some(find);
      return find(window.makeover.state().tree);
    }, picture);
  }
}

// The scenario that replays the page's inputs in the headless runner, frame for frame,
// up to the frame on screen, then checks the scene and the stored keys there.
export function replayScript(inputs, state, shot) {
  const lines = [`# the browser session, replayed (makeover --headless --seed ${seed})`];
  let written = 0;
  const waitUntil = (frame) => {
    if (frame > written) lines.push(`wait ${((frame - written) / 60).toPrecision(12)}`);
    written = Math.max(written, frame);
  };
  for (const {frame, command} of inputs) {
    waitUntil(frame);
    lines.push(command);
    // Background and foreground take no frame of their own; every input takes one.
    if (!/^(background|foreground|#)/.test(command)) written = frame + 1;
  }
  waitUntil(state.frames);
  lines.push(`screenshot ${shot}`);
  lines.push(`expect scene ${state.scenes.at(-1).class}`);
  for (const [key, value] of Object.entries(state.keys)) lines.push(`expect key ${key} ${value}`);
  return lines.join('\n') + '\n';
}

// Per-channel mean difference and the share of pixels off by more than 64 somewhere,
// as the desktop window's test measures them; decoded and compared by the browser.
export async function difference(context, pngA, pngB) {
  const page = await context.newPage();
  const toUrl = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  const result = await page.evaluate(async ([a, b]) => {
    const pixels = async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data};
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.w !== q.w || p.h !== q.h) return {meanAbs: 1e9, farFraction: 1, size: [p.w, p.h, q.w, q.h]};
    let sum = 0, far = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const diff = Math.abs(p.d[i + c] - q.d[i + c]);
        sum += diff;
        worst = Math.max(worst, diff);
      }
      if (worst > 64) ++far;
    }
    const n = p.d.length / 4;
    return {meanAbs: sum / (n * 3), farFraction: far / n};
  }, [toUrl(pngA), toUrl(pngB)]);
  await page.close();
  return result;
}


// A phone-sized Chromium on a profile of its own (removed when `t` ends).
export async function phone(t, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'makeover-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath(),
    headless: true,
    hasTouch: true,
    isMobile: true,
    viewport,
    deviceScaleFactor: 2,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
    ...options,
  });
  t.after(async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  });
  return context;
}

// The page told it is hidden or shown the way a browser tells it (headless Chromium
// keeps every page visible): document.hidden and a visibilitychange event.
export function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => hidden ? 'hidden' : 'visible'});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
