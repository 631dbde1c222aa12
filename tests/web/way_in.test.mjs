// The browser build in a real browser (a new player's whole way in, a reload in the town and the town's picture): the system's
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

import {CLOCK, compareSaves, GamePage, parseScript, runNative, startSite} from '../../tools/web/harness.mjs';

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

describe('a new player in the browser', () => {
  const scriptFile = path.join(top, 'tests/data/new_player.txt');
  const commands = parseScript(fs.readFileSync(scriptFile, 'utf8'));
  // The way in, to the town after the guide dungeon's clear and the card
  // pack's lesson; the town picture the native run takes there.
  const townShot = 'new_player_w_town.png';
  let game;

  test('plays the whole way in to the save of the native headless run', async () => {
    const native = path.join(work, 'native');
    const shots = path.join(work, 'shots');
    fs.mkdirSync(shots, {recursive: true});
    fs.copyFileSync(scriptFile, path.join(shots, 'new_player.txt'));
    runNative(binary, native, path.join(shots, 'new_player.txt'), {seed: 7});

    game = await GamePage.open(site.browser.context, site.base, query({seed: '7'}));
    let town = null;
    const finished = await game.play(commands, {
      onScreenshot: async (c) => {
        if (c.file === townShot) town = await game.compareCanvas(path.join(shots, townShot));
      },
    });
    assert.ok(finished, 'the script ran to its quit');
    const stored = path.join(work, 'browser');
    await game.storedSave(stored);
    const compared = compareSaves(top, path.join(native, 'db.sqltie'), path.join(stored, 'db.sqltie'));
    assert.ok(compared.same, compared.text);

    // The town as the browser shows it, against the native picture scaled to the canvas.
    assert.ok(town, `the script took ${townShot}`);
    assert.ok(town.mean < 6 && town.offShare < 0.02,
              `the town differs from the native picture: ${JSON.stringify(town)}`);
    assert.deepEqual(game.errors, [], 'no error in the console');
  });

  test('a reload in the town comes back to the same save', async () => {
    assert.ok(game, 'the way in ran');
    const before = path.join(work, 'before-reload');
    await game.storedSave(before);
    await game.reload();
    await game.step(240);  // the launch back into the town
    assert.equal(await game.page.evaluate(() => Module._kg_settled()), 1, 'the launch reached the town');
    const afterReload = path.join(work, 'after-reload');
    await game.storedSave(afterReload);
    for (const table of ['TB_ACCOUNT', 'TB_DECK', 'TB_INVENTORY', 'TB_QUESTLIST', 'TB_STAGE_INFO']) {
      assert.equal(sql(path.join(afterReload, 'db.sqltie'), `select * from ${table} order by 1`),
                   sql(path.join(before, 'db.sqltie'), `select * from ${table} order by 1`), table);
    }
    assert.deepEqual(game.errors, [], 'no error in the console');
    await game.close();
  });
});

