// The browser build in a real browser (the home-screen copy): the system's
// Chromium, headless, on a phone-sized page (412x915 CSS pixels at device
// scale 2.6). A first visit plays as a player's does (not paced); once the
// page has every pack it keeps the offline copy, the browser finds the page
// installable (manifest, icons, the offline worker), and with the network
// gone the page starts from that copy to the game's first accepted touch.
// Needs the site (tools/web/build.sh): KG_WEB_SITE says where (ctest sets it).
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {CLOCK, startSite} from '../../tools/web/harness.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = process.env.KG_WEB_SITE || path.join(top, 'build-web/site');

let site;
before(async () => {
  site = await startSite(siteDir);
});
after(async () => {
  if (site) await site.close();
});

function watch(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

describe('the home-screen copy', () => {
  test('installs and starts without a network after the first visit', async () => {
    const context = site.browser.context;
    const address = `${site.base}/?${new URLSearchParams({seed: '7', clock: CLOCK})}`;
    const first = await context.newPage();
    const firstErrors = watch(first);
    await first.goto(address);
    await first.waitForFunction(() => window.Module && Module.kgOffline === true, null, {timeout: 120000});
    const cdp = await context.newCDPSession(first);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the browser would install the page');
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest reads');
    assert.deepEqual(firstErrors, [], 'no error in the console');
    await first.close();

    await context.setOffline(true);
    try {
      const again = await context.newPage();
      const errors = watch(again);
      await again.goto(address);
      await again.waitForFunction(() => window.Module && Module.kgSettledAt !== undefined && Module.kgAllResources,
                                  null, {timeout: 120000});
      assert.deepEqual(errors, [], 'no error in the console without a network');
      await again.close();
    } finally {
      await context.setOffline(false);
    }
  });
});
