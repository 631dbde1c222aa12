// Starts the system's Chromium headless through playwright-core (never a
// browser of its own): the chromium on PATH, or KG_CHROMIUM. The flags keep
// it off the network (no background connections, no updates, no sync) with a
// fresh profile each time; --no-sandbox only when we run as root, where
// Chromium will not start without it. phonePage() opens a page the size of a
// phone: 412x915 CSS pixels at device scale 2.6, with touch events.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export function findChromium() {
  if (process.env.KG_CHROMIUM) return process.env.KG_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error('no chromium on PATH (tools/web/setup.sh installs it)');
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kg-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: {width: 412, height: 915},
    deviceScaleFactor: 2.6,
    hasTouch: true,
    isMobile: true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {context, close, profile};
}
