// The draw cases every driver draws (tests/support/DrawCases.h), drawn by the browser
// game's renderer (the WebGL driver, pictures decoded by the browser), trimmed and
// whole, against the software canvas's frames of the same cases, within the native
// driver table's tolerances.
//
// The WebGL side is the page MAKEOVER_WEB_DIR/cmake/draw_cases (tools/web.sh builds it);
// the canvas's frames come from draw_case_frames, beside the native makeover
// (MAKEOVER_BINARY's folder, tests/draw_case_frames) unless MAKEOVER_DRAW_CASE_FRAMES
// names it.

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/serve_web.mjs';
import {binary, browserPath, webDir} from './common.mjs';

const pageDir = path.join(webDir, 'cmake', 'draw_cases');
const framesTool = process.env.MAKEOVER_DRAW_CASE_FRAMES || path.join(path.dirname(binary), 'tests', 'draw_case_frames');

test('the WebGL driver draws the draw cases as the software canvas does', async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, 'draw_cases.html')), `no draw cases page in ${pageDir}: run tools/web.sh`);
  assert.ok(fs.existsSync(framesTool), `no ${framesTool}: build the native tree's draw_case_frames`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'makeover-draw-cases-'));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  for (const f of ['draw_cases.html', 'draw_cases.js', 'draw_cases.wasm'])
    fs.copyFileSync(path.join(pageDir, f), path.join(dir, f));
  const made = spawnSync(framesTool, [path.join(dir, 'canvas')], {encoding: 'utf8'});
  assert.equal(made.status, 0, made.stderr);
  const names = fs.readFileSync(path.join(dir, 'canvas', 'cases.txt'), 'utf8').split('\n').filter(Boolean);

  const server = await serve(dir, 0);
  t.after(() => server.close());
  const browser = await chromium.launch({executablePath: browserPath(), headless: true,
                                         args: ['--disable-gpu', '--no-first-run', '--disable-background-networking']});
  t.after(() => browser.close());
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' || /broken|missing/.test(m.text())) errors.push(m.text()); });
  const ready = page.waitForEvent('console', {predicate: (m) => /draw cases: ready/.test(m.text()), timeout: 30000});
  await page.goto(`http://127.0.0.1:${server.address().port}/draw_cases.html`);
  await ready;

  const pageNames = await page.evaluate(() => {
    const out = [];
    for (let i = 0; i < Module._draw_cases_count(); ++i) out.push(UTF8ToString(Module._draw_cases_name(i)));
    return out;
  });
  assert.deepEqual(pageNames, names, 'the page and the canvas draw the same table');
  const count = names.length;

  // Over the pixels the case draws (where either frame is not its background alone),
  // as the native table measures: the mean difference a channel, and the share off by
  // more than 64 in some channel.
  const results = await page.evaluate(async (count) => {
    const frame = async (i, trimming) => {
      while (!Module._draw_cases_draw(i, trimming ? 1 : 0)) await new Promise((r) => setTimeout(r, 10));
      return window.drawCaseFrame;
    };
    const canvas = async (name) => new Uint8Array(await (await fetch(`canvas/${name}.rgb`)).arrayBuffer());
    const canvasBack = await canvas('back');
    const out = [];
    for (const trimming of [true, false]) {
      const back = await frame(-1, trimming);
      for (let i = 0; i < count; ++i) {
        const gl = await frame(i, trimming);
        const reference = await canvas(`case-${i}`);
        let sum = 0, far = 0, shown = 0;
        for (let p = 0, q = 0; q < reference.length; p += 4, q += 3) {
          let drawn = false, worst = 0, total = 0;
          for (let c = 0; c < 3; ++c) {
            drawn = drawn || gl[p + c] !== back[p + c] || reference[q + c] !== canvasBack[q + c];
            const d = Math.abs(gl[p + c] - reference[q + c]);
            worst = Math.max(worst, d);
            total += d;
          }
          if (!drawn) continue;
          sum += total;
          ++shown;
          if (worst > 64) ++far;
        }
        out.push({i, trimming, shown, meanAbs: shown ? sum / (shown * 3) : 0, farFraction: shown ? far / shown : 0});
      }
    }
    return out;
  }, count);

  // A picture the browser cannot decode, and one not there: the frame is drawn without
  // them (never waits for them), each said once however often it is drawn.
  const unloadable = await page.evaluate(async () => {
    let tries = 0;
    while (!Module._draw_cases_draw(-2, 1) && ++tries < 500) await new Promise((r) => setTimeout(r, 10));
    for (let i = 0; i < 5; ++i) Module._draw_cases_draw(-2, 1);
    return tries < 500;
  });
  assert.ok(unloadable, 'the frame with pictures that cannot be had is drawn');
  const said = errors.splice(0);
  assert.equal(said.filter((l) => /^makeover: broken picture broken\.png: /.test(l)).length, 1, said.join('\n'));
  assert.equal(said.filter((l) => /^makeover: missing picture missing\.png: /.test(l)).length, 1, said.join('\n'));
  assert.equal(said.length, 2, said.join('\n'));

  for (const r of results) {
    const what = `${names[r.i]}, ${r.trimming ? 'trimmed' : 'whole'}: ${JSON.stringify(r)}`;
    console.log(`figure: WebGL against the canvas, ${what}`);
    assert.ok(r.shown > 200, what);
    assert.ok(r.meanAbs < 6.0, what);
    assert.ok(r.farFraction < 0.03, what);
  }
  assert.deepEqual(errors, []);
});
