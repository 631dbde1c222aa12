// ./bench web: the browser build in the system's Chromium (headless, a phone's
// page: 412x915 at device scale 2.6), served on localhost, beside the desktop
// build in the same run. Prints figures:
//  - bytes fetched before the first frame and in all (the whole site once
//    every pack has arrived), and the site's size on disk;
//  - time to the first frame and to the first accepted touch (the launch
//    settled), a fresh visit and a visit with the save;
//  - the frame time (update, drawing and showing it in the canvas) of the
//    guide dungeon's battle and of the cross-fades between screens on the new
//    player's way in, against the desktop build's headless frames of the same
//    moments (update and drawing) (target: within 2x);
//  - the page's memory (the game's WebAssembly memory and the JavaScript heap).
// Usage: node tools/web/bench.mjs SITE_DIR GAME_BINARY SCRIPT
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {CLOCK, GamePage, parseScript, startSite} from './harness.mjs';

const [siteDir, binary, scriptFile] = process.argv.slice(2).map((a) => path.resolve(a));
if (process.argv.length < 5) {
  console.error('usage: bench.mjs SITE_DIR GAME_BINARY SCRIPT');
  process.exit(2);
}
const mb = (bytes) => (bytes / 1e6).toFixed(1) + ' MB';
const ms = (v) => v.toFixed(2) + ' ms';

function siteBytes(dir) {
  let total = 0;
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    total += e.isDirectory() ? siteBytes(p) : fs.statSync(p).size;
  }
  return total;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : 0;
}
function mean(values) {
  return values.length ? values.reduce((s, v) => s + v, 0) / values.length : 0;
}

// ---- the launch: a fresh visit (nothing cached, no save) and a second one ----
async function launch(site, query, label) {
  const page = await site.browser.context.newPage();
  await page.goto(`${site.base}/?${query}`);
  await page.waitForFunction(() => window.Module && Module.kgSettledAt !== undefined, null, {timeout: 120000});
  const figures = await page.evaluate(() => {
    const first = Module.kgFirstFrameAt;
    let before = 0, all = 0;
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    for (const e of entries) {
      // What came over the network (a revalidated or cached answer is its headers or nothing).
      const bytes = e.transferSize || 0;
      all += bytes;
      if (e.responseEnd <= first) before += bytes;
    }
    return {first, settled: Module.kgSettledAt, before, all, memory: Module.kgFirstFrameMemory};
  });
  // Everything the page fetches, once the remaining packs have arrived.
  await page.waitForFunction(() => Module.kgAllResources === true, null, {timeout: 120000});
  const total = await page.evaluate(() => {
    let all = 0;
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    for (const e of entries) all += e.transferSize || 0;
    return all;
  });
  console.log(`  ${label.padEnd(30)} first frame ${ms(figures.first).padStart(10)}   first accepted touch ` +
              `${ms(figures.settled).padStart(10)}   fetched before the first frame ${mb(figures.before).padStart(8)}` +
              `   in all ${mb(total).padStart(8)}   memory at the first frame ${mb(figures.memory)}`);
  await page.close();
}

// ---- frames of the way in, browser and desktop ------------------------------------
const commands = parseScript(fs.readFileSync(scriptFile, 'utf8'));
// The guide dungeon's battle (from its first room to before its end) and the
// screen changes from the start to the town.
const battleFrom = 172, battleTo = 177;

async function browserFrames(site, renderer) {
  const game = await GamePage.open(site.browser.context, site.base,
                                   new URLSearchParams({pace: 'test', seed: '7', clock: CLOCK, renderer}).toString());
  const battle = [], fades = [], shows = [];
  let untilTime = battleTo;
  // Every frame drawn and shown: the play's own steps are timed in the page.
  await game.page.evaluate(([from, to]) => {
    Module.kgTimes = [];
    // The runtime puts each export in place at its first call: called once
    // first, so that the timed step below stays the one the play calls.
    Module._kg_step(0, 0);
    Module._kg_frames();
    Module._kg_in_transition();
    const step = Module._kg_step;
    // Frames are drawn and shown only where they are measured: the battle's
    // seconds and the cross-fades.
    Module._kg_step = (n, show) => {
      for (let i = 0; i < n; i++) {
        const t = (Module._kg_frames() + 1) / 60;
        const t0 = performance.now();
        step(1, 0);
        const t1 = performance.now();
        const fading = Module._kg_in_transition();
        if (!fading && !(t >= from && t < to)) continue;
        step(0, 1);
        // WebGL draws when the GPU gets to it: one pixel read back waits for it.
        const gl = Module.kgGL === undefined ? (Module.kgGL = Module.canvas.getContext('webgl2') ||
                                                              Module.canvas.getContext('webgl')) : Module.kgGL;
        if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
        const t2 = performance.now();
        Module.kgTimes.push([Module._kg_frames(), t1 - t0, t2 - t1, fading]);
      }
      if (n === 0 && show) step(0, 1);
    };
  }, [battleFrom, battleTo]);
  await game.play(commands, {untilTime});
  const told = game.log.find((l) => l.includes('Web: renderer auto: '));
  const choice = told ? told.slice(told.indexOf('Web: renderer auto: ') + 20) : renderer;
  const times = await game.page.evaluate(() => Module.kgTimes);
  for (const [frame, update, draw, fading] of times) {
    const t = frame / 60;
    if (fading) fades.push(update + draw);
    else if (t >= battleFrom && t < battleTo) battle.push(update + draw);
    shows.push(draw);
  }
  const memory = await game.page.evaluate(() => ({
    wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  await game.close();
  return {battle, fades, memory, choice};
}

function nativeFrames() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kg-bench-web-'));
  const times = path.join(dir, 'frames.txt');
  try {
    execFileSync(binary, ['--headless', '--seed', '7', '--clock', CLOCK, '--data-dir', path.join(dir, 'data'),
      '--script', scriptFile, '--seconds', String(battleTo)],
    {stdio: ['ignore', 'ignore', 'ignore'], cwd: dir, env: {...process.env, KESTRELGATE_FRAME_TIMES: times}});
    const battle = [], fades = [];
    for (const line of fs.readFileSync(times, 'utf8').split('\n')) {
      const [frame, milliseconds, fading] = line.split(' ').map(Number);
      if (!line) continue;
      const t = frame / 60;
      if (fading) fades.push(milliseconds);
      else if (t >= battleFrom && t < battleTo) battle.push(milliseconds);
    }
    return {battle, fades};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const site = await startSite(siteDir);
try {
  console.log(`web: the site ${siteDir}: ${mb(siteBytes(siteDir))} on disk`);
  console.log('launch in headless Chromium on localhost, a phone page (412x915 at 2.6):');
  await site.wipeStorage();
  await launch(site, new URLSearchParams({seed: '7', clock: CLOCK}).toString(), 'a new player, nothing cached');
  await launch(site, new URLSearchParams({seed: '7', clock: CLOCK}).toString(), 'again, the same browser');

  const web = await browserFrames(site, 'gpu');
  const software = await browserFrames(site, 'software');
  const auto = await browserFrames(site, 'auto');
  const native = nativeFrames();
  console.log('frames on the new player\'s way in (update + drawing; the browser also shows it in the canvas,');
  console.log(`through WebGL or with the software rasteriser; auto here: ${auto.choice}):`);
  const row = (label, a, b) => {
    console.log(`  ${label.padEnd(30)} browser ${ms(mean(a)).padStart(9)} (p95 ${ms(percentile(a, 0.95)).padStart(9)})` +
                `   desktop ${ms(mean(b)).padStart(9)} (p95 ${ms(percentile(b, 0.95)).padStart(9)})` +
                `   ratio ${(mean(a) / Math.max(1e-9, mean(b))).toFixed(2)}   (${a.length} and ${b.length} frames)`);
  };
  row('the battle, WebGL', web.battle, native.battle);
  row('the battle, software', software.battle, native.battle);
  row('cross-fades, WebGL', web.fades, native.fades);
  row('cross-fades, software', software.fades, native.fades);
  console.log(`page memory after the battle: WebAssembly ${mb(software.memory.wasm)}, JavaScript heap ` +
            `${mb(software.memory.js)} (software); ${mb(web.memory.wasm)}, ${mb(web.memory.js)} (WebGL)`);
} finally {
  await site.close();
}
