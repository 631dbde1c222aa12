// Drives the browser build in the system's Chromium for the browser tests
// and ./bench web: serves the site, opens it on a phone-sized page, steps the
// game's frames in the page's paced mode and plays an input script there as
// real touch events (the Chrome DevTools protocol's Input.dispatchTouchEvent)
// at the very frames the headless run delivers them, and reads the save back.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {launchBrowser} from './browser.mjs';
import {startServer} from './serve.mjs';

export const CLOCK = '2026-12-22 12:00:00';

// An input script as the game reads it (engine/InputScript): "at T KIND ...".
export function parseScript(text) {
  const commands = [];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const f = line.split(/\s+/);
    if (f[0] !== 'at') throw new Error(`not a script line: ${line}`);
    const c = {time: Number(f[1]), kind: f[2]};
    const n = f.slice(3).map(Number);
    if (c.kind === 'tap' || c.kind === 'press' || c.kind === 'move' || c.kind === 'release') {
      c.from = c.to = [n[0], n[1]];
    } else if (c.kind === 'drag') {
      c.from = [n[0], n[1]];
      c.to = [n[2], n[3]];
      c.seconds = f.length > 7 ? n[4] : 0.3;
    } else if (c.kind === 'screenshot') {
      c.file = f[3];
    }
    commands.push(c);
  }
  return commands.sort((a, b) => a.time - b.time);
}

export class GamePage {
  constructor(context, page, base) {
    this.context = context;
    this.page = page;
    this.base = base;
    this.errors = [];
    this.log = [];
    page.on('console', (m) => {
      if (m.type() === 'error') this.errors.push(m.text());
      this.log.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }

  static async open(context, base, query) {
    const page = await context.newPage();
    const game = new GamePage(context, page, base);
    await game.goto(query);
    return game;
  }

  async goto(query) {
    await this.page.goto(`${this.base}/?${query}`);
    await this.waitStarted();
  }

  async reload() {
    await this.page.reload();
    await this.waitStarted();
  }

  async waitStarted() {
    await this.page.waitForFunction(() => window.Module && Module.kgRunning === true, null, {timeout: 120000});
    this.cdp = await this.context.newCDPSession(this.page);
    this.inputs = await this.page.evaluate(() => Module.kgInputs);
    this.box = null;
  }

  frames() {
    return this.page.evaluate(() => Module._kg_frames());
  }

  // Runs `frames` frames; the canvas shows the last one when `show` is set
  // (drawing changes nothing in the game).
  // Every touch sent before is handed to the game first.
  async step(frames, show = false) {
    for (;;) {
      const stepped = await this.page.evaluate(([n, s, inputs]) => {
        if (Module.kgInputs < inputs) return false;
        Module._kg_step(n, s ? 1 : 0);
        return true;
      }, [frames, show, this.inputs]);
      if (stepped) return;
      await this.page.waitForFunction((n) => Module.kgInputs >= n, this.inputs, {polling: 5});
    }
  }

  // Design coordinates (x from the left, y from the bottom) to the page's CSS pixels.
  async toPage(design) {
    if (!this.box) {
      this.box = await this.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, w: r.width, h: r.height, fw: Module.kgFrame.width, fh: Module.kgFrame.height};
      });
    }
    const b = this.box;
    return {x: b.x + design[0] * b.w / b.fw, y: b.y + (b.fh - design[1]) * b.h / b.fh};
  }

  // One touch event, waited for until the page has handed it to the game.
  async touch(type, design) {
    const points = type === 'touchEnd' ? [] : [await this.toPage(design)];
    if (type === 'touchEnd') this.lastPoint = undefined;
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    this.inputs++;  // the next step waits until the page has handed it over
  }

  async back() {
    await this.page.evaluate(() => Module._kg_back());
  }

  // Plays the script from the current frame as the headless run's script
  // player does: before each frame the input due by its end, taps released
  // one frame later, drags moved over their frames. Screenshots go to
  // onScreenshot(command); `untilTime` stops early.
  async play(commands, {onScreenshot = null, untilTime = Infinity} = {}) {
    const interval = 1 / 60, eps = 1e-6;
    let frame = await this.frames();
    let next = 0, nextAfter = 0;
    let active = [];
    while (next < commands.length || active.length || nextAfter < commands.length) {
      if (!active.length && next < commands.length) {
        // Frames without input run in one go, up to the one a command is due in.
        const due = Math.max(frame + 1, Math.ceil((commands[next].time - eps) / interval - 1e-9));
        const target = Math.min(due - 1, Math.floor(untilTime / interval + eps));
        if (target > frame) {
          await this.step(target - frame);
          frame = target;
        }
      }
      const t = (frame + 1) * interval;
      if (t > untilTime + eps) return false;
      const kept = [];
      for (const g of active) {
        g.done++;
        if (g.kind === 'tap') {
          await this.touch('touchEnd', g.to);
        } else {
          const k = Math.min(1, g.done / g.frames);
          await this.touch('touchMove', [g.from[0] + (g.to[0] - g.from[0]) * k, g.from[1] + (g.to[1] - g.from[1]) * k]);
          if (g.done < g.frames) kept.push(g);
          else await this.touch('touchEnd', g.to);
        }
      }
      active = kept;
      while (next < commands.length && commands[next].time <= t + eps) {
        const c = commands[next++];
        if (c.kind === 'tap') {
          await this.touch('touchStart', c.from);
          active.push({...c, done: 0, frames: 1});
        } else if (c.kind === 'drag') {
          await this.touch('touchStart', c.from);
          active.push({...c, done: 0, frames: Math.max(1, Math.round(c.seconds / interval))});
        } else if (c.kind === 'press') {
          await this.touch('touchStart', c.from);
        } else if (c.kind === 'move') {
          await this.touch('touchMove', c.from);
        } else if (c.kind === 'release') {
          await this.touch('touchEnd', c.from);
        } else if (c.kind === 'back') {
          await this.back();
        }
      }
      await this.step(1);
      frame++;
      while (nextAfter < commands.length && commands[nextAfter].time <= t + eps) {
        const c = commands[nextAfter++];
        if (c.kind === 'screenshot' && onScreenshot) {
          await this.step(0, true);
          await onScreenshot(c);
        }
        if (c.kind === 'quit') return true;
      }
    }
    return true;
  }

  // The save's files as the page's storage holds them (IndexedDB), written
  // into `dir`: what a reload would start from.
  async storedSave(dir) {
    const files = await this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('kestrelgate', 1);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const out = {};
        const tx = open.result.transaction('files', 'readonly');
        const cursor = tx.objectStore('files').openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          let s = '';
          const bytes = new Uint8Array(c.value);
          for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          out[c.key] = btoa(s);
          c.continue();
        };
        tx.oncomplete = () => {
          open.result.close();
          resolve(out);
        };
      };
    }));
    fs.mkdirSync(dir, {recursive: true});
    for (const [name, data] of Object.entries(files)) {
      const file = path.join(dir, name);
      fs.mkdirSync(path.dirname(file), {recursive: true});
      fs.writeFileSync(file, Buffer.from(data, 'base64'));
    }
    return Object.keys(files);
  }

  // What the canvas shows (a screenshot of it at the device's pixels, so
  // WebGL and the 2D canvas alike) against a PNG file (the native headless
  // picture) drawn by the browser at that size: the mean difference of the
  // colour channels (0..255) and the share of pixels off by more than 48.
  async compareCanvas(pngFile) {
    const shot = await this.page.locator('#canvas').screenshot();
    const mine = 'data:image/png;base64,' + shot.toString('base64');
    const theirs = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
    return this.page.evaluate(async ([a, b]) => {
      const load = async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return image;
      };
      const shown = await load(a), reference = await load(b);
      const w = shown.naturalWidth, h = shown.naturalHeight;
      const pixels = (image) => {
        const canvas = new OffscreenCanvas(w, h);
        const ctx = canvas.getContext('2d');
        ctx.imageSmoothingQuality = 'high';
        ctx.drawImage(image, 0, 0, w, h);
        return ctx.getImageData(0, 0, w, h).data;
      };
      const p = pixels(shown), q = pixels(reference);
      let sum = 0, off = 0;
      for (let i = 0; i < p.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(p[i + c] - q[i + c]);
          sum += d;
          if (d > worst) worst = d;
        }
        if (worst > 48) off++;
      }
      return {mean: sum / (w * h * 3), offShare: off / (w * h), width: w, height: h};
    }, [mine, theirs]);
  }

  close() {
    return this.page.close({runBeforeUnload: false});
  }
}

export async function startSite(site) {
  const server = await startServer(site, {port: 0});
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  return {
    base,
    browser,
    // Empties the page's storage (the save) for a test that starts afresh.
    async wipeStorage() {
      const page = await browser.context.newPage();
      await page.goto(`${base}/res/index.json`);
      await page.evaluate(() => new Promise((resolve, reject) => {
        const r = indexedDB.deleteDatabase('kestrelgate');
        r.onsuccess = resolve;
        r.onerror = () => reject(r.error);
        r.onblocked = () => reject(new Error('the save is still open in a page'));
      }));
      await page.close();
    },
    async close() {
      await browser.close();
      await new Promise((r) => server.close(r));
    },
  };
}

// The native headless run of the same script, for comparison.
export function runNative(binary, dataDir, scriptFile, {seed = 7, extra = []} = {}) {
  fs.rmSync(dataDir, {recursive: true, force: true});
  execFileSync(binary, ['--headless', '--seed', String(seed), '--clock', CLOCK, '--data-dir', dataDir,
    '--script', scriptFile, ...extra], {stdio: ['ignore', 'ignore', 'pipe'], cwd: path.dirname(scriptFile)});
}

// tools/compare-saves.sh: table by table, schema and rows.
export function compareSaves(top, a, b) {
  try {
    return {same: true, text: execFileSync(path.join(top, 'tools/compare-saves.sh'), [a, b]).toString()};
  } catch (e) {
    return {same: false, text: (e.stdout || '').toString() + (e.stderr || '').toString()};
  }
}
