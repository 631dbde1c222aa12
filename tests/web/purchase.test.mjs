// The browser build in a real browser (a purchase, and the tab closed right after it): the system's
// Chromium, headless, on a phone-sized page (412x915 CSS pixels at device
// scale 2.6, touch events). The game runs in the page's paced mode, and every
// input is a touch event sent through the browser at the frame the headless
// run delivers it. Needs the site (tools/web/build.sh) and the desktop build's
// game binary: KG_WEB_SITE and KG_GAME_BINARY say where (ctest sets them).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {CLOCK, GamePage, parseScript, startSite} from '../../tools/web/harness.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = process.env.KG_WEB_SITE || path.join(top, 'build-web/site');
const binary = process.env.KG_GAME_BINARY || path.join(top, 'build/kestrelgate');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kg-web-test-'));

function sql(file, query) {
  return execFileSync('sqlite3', [file, query]).toString().trim();
}
function query(params) {
  return new URLSearchParams({pace: 'test', clock: CLOCK, ...params}).toString();
}

let site;
before(async () => {
  site = await startSite(siteDir);
});
after(async () => {
  if (site) await site.close();
  fs.rmSync(work, {recursive: true, force: true});
});

describe('a purchase', () => {
  test('is kept when the tab is closed right after it', async () => {
    const context = site.browser.context;
    const base = site.base;
    await site.wipeStorage();
    // The first launch makes the save; the second comes to the shop past the
    // tour. Drawn through WebGL (the way in runs auto, which takes the
    // software rasteriser where WebGL runs on the processor, as here).
    let game = await GamePage.open(context, base, query({seed: '5', renderer: 'gpu', setting: 'GAME_TUTORIAL=true'}));
    await game.step(60);
    await game.goto(new URLSearchParams([['pace', 'test'], ['seed', '5'], ['clock', CLOCK], ['renderer', 'gpu'],
      ['setting', 'MAIN_TUTORIAL=true'], ['open', 'town:shop']]).toString());
    // A card and the pack into the cart, then the buy button: the tab is
    // closed in the frame after the button's release.
    await game.play(parseScript('at 3.0 drag 439 1131 300 500 0.3\nat 4.0 drag 154 1095 300 500 0.3\n' +
                                'at 5.0 tap 810 371\n'), {untilTime: 5.0 + 2 / 60});
    assert.deepEqual(game.errors, [], 'no error in the console');
    assert.ok(game.log.some((l) => l.includes('Web: drawing with the WebGL renderer')), 'the shop drew through WebGL');
    await game.close();

    game = await GamePage.open(context, base, query({seed: '5'}));
    const stored = path.join(work, 'purchase');
    await game.storedSave(stored);
    const save = path.join(stored, 'db.sqltie');
    assert.equal(sql(save, 'select count(*) from TB_INVEN_CARDPACK'), '1');
    const packCost = sql(save, 'select CARDPACK_ID from TB_INVEN_CARDPACK') === '5005' ? 0 : 25;
    assert.equal(sql(save, 'select GOLD from TB_ACCOUNT'), String(1000 - 10 - packCost));
    await game.close();
  });
});
