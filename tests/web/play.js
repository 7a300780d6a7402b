// The browser build played in Debian's Chromium (headless, WebGL 2 on SwiftShader), the way a
// player plays it: real mouse clicks, key presses and touches on the page, checked through the
// game's query hook (Module.kokoroQuery). One case a run:
//   node play.js CASE PAGE_DIR SHOT_DIR      CASE: mouse-and-keys | touch | kept-settings
// Exits 77 (skipped) when the page or the browser is not there.
'use strict';
const fs = require('fs');
const path = require('path');
const assert = require('assert');

const [caseName, pageDir, shotDir] = process.argv.slice(2);
const chromiumPath = process.env.KOKORO_CHROMIUM || '/usr/bin/chromium';
if (!caseName || !pageDir || !shotDir) {
  console.error('usage: node play.js CASE PAGE_DIR SHOT_DIR');
  process.exit(2);
}
function skip(why) {
  console.log('skipped: ' + why);
  process.exit(77);
}
if (!fs.existsSync(path.join(pageDir, 'index.html'))) skip('no page in ' + pageDir + ' (tools/web builds it)');
if (!fs.existsSync(chromiumPath)) skip('no Chromium at ' + chromiumPath);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  skip('playwright-core is not installed (tools/web installs it)');
}
fs.mkdirSync(shotDir, { recursive: true });

const { serve, Game, sleep, launch } = require('./harness');

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

// Main menu, New game, the cutscene skipped, the school, walking there with the keys.
async function mouseAndKeys(game) {
  await game.open();
  await game.closeAd();
  await game.until('Canvas/Menu/NewGame', (a) => a.shown, 'the main menu');
  const quit = await game.object('Canvas/Menu/Quit');
  assert(!quit.shown, 'a page cannot quit: the Quit button must not show');
  // The whole fonts, the wide one among them, follow the menu's first frame.
  await game.page.waitForFunction(() => Module.kokoroLateArrived.length === Module.kokoroLateFiles.length, null,
                                  { timeout: 60000 });
  await sleep(300);
  await game.shot('menu');
  await game.click('Canvas/Menu/NewGame');
  await game.scene('1Cutscene');
  await sleep(1500);
  await game.shot('cutscene');
  await game.click('Canvas/Skip');
  await game.scene('School');
  await sleep(2000);
  await game.shot('school');
  const before = await game.player();
  await game.page.keyboard.down('KeyW');
  await sleep(2500);
  await game.page.keyboard.up('KeyW');
  await sleep(300);
  const after = await game.player();
  await game.shot('walked');
  const moved = distance(before, after);
  console.log('walked ' + moved.toFixed(2) + ' m with W');
  assert(moved > 1, 'holding W for 2.5 s moved her only ' + moved.toFixed(2) + ' m');
}

// A phone: touch and no fine pointer. The on-screen joystick shows without --mobile, and a
// finger dragged up on it walks her.
async function touch(game, cdp) {
  await game.open('?scene=School');
  await game.scene('School');
  await sleep(1500);
  const stick = await game.until('Canvas/Touch/Joystick', (a) => a.object, 'the joystick');
  assert(stick.shown, 'the on-screen joystick must show on a touch device');
  await game.shot('school-touch');
  const c = await game.centre('Canvas/Touch/Joystick');
  const before = await game.player();
  const finger = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  await finger('touchStart', c.x, c.y);
  for (let i = 1; i <= 6; ++i) {
    await finger('touchMove', c.x, c.y - i * 12);
    await sleep(30);
  }
  await sleep(2500);
  await game.shot('joystick-held');
  await finger('touchEnd');
  await sleep(300);
  const after = await game.player();
  const moved = distance(before, after);
  console.log('walked ' + moved.toFixed(2) + ' m with the joystick');
  assert(moved > 1, 'a finger held up on the joystick for 2.5 s moved her only ' + moved.toFixed(2) + ' m');
}

// A setting changed in the settings panel is there again after the page is loaded anew.
async function keptSettings(game) {
  await game.open();
  await game.closeAd();
  await game.until('Canvas/Menu/NewGame', (a) => a.shown, 'the main menu');
  await game.click('Canvas/SettingsButton');
  const toggle = await game.until('Canvas/Settings/Panel/Card/Shadows', (a) => a.shown, 'the settings');
  const was = toggle.object.components.Toggle.isOn;
  await game.page.evaluate(() => { Module.kokoroSaves = 0; Module.kokoroPersisted = () => { Module.kokoroSaves++; }; });
  await game.click('Canvas/Settings/Panel/Card/Shadows');
  await game.until('Canvas/Settings/Panel/Card/Shadows', (a) => a.object.components.Toggle.isOn === !was, 'the toggle');
  await game.shot('changed');
  // Written through to the browser's storage a moment after the change.
  await game.page.waitForFunction(() => Module.kokoroSaves > 0, null, { timeout: 30000 });
  await game.page.reload();
  await game.page.waitForFunction(() => window.Module && Module.kokoroFirstFrameMs !== undefined, null,
                                  { timeout: 120000 });
  await game.closeAd();
  const store = (await game.ask('dump')).store;
  assert.strictEqual(store.Shadows && store.Shadows.value, was ? 0 : 1, 'the shadows setting was not kept');
  await game.click('Canvas/SettingsButton');
  const again = await game.until('Canvas/Settings/Panel/Card/Shadows', (a) => a.shown, 'the settings again');
  await game.shot('after-reload');
  assert.strictEqual(again.object.components.Toggle.isOn, !was, 'the settings panel does not show the kept value');
}

const cases = { 'mouse-and-keys': mouseAndKeys, touch, 'kept-settings': keptSettings };

(async () => {
  const run = cases[caseName];
  if (!run) {
    console.error('unknown case ' + caseName + ' (' + Object.keys(cases).join(', ') + ')');
    process.exit(2);
  }
  const server = await serve(pageDir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch(chromium, chromiumPath);
  let failed = false;
  try {
    const phone = caseName === 'touch';
    const context = await browser.newContext(phone
      ? { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }
      : { viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    page.on('pageerror', (e) => { console.log('page error: ' + e.message); failed = true; });
    page.on('console', (m) => { if (m.type() === 'error') console.log('page console: ' + m.text()); });
    const cdp = phone ? await context.newCDPSession(page) : null;
    const game = new Game(page, base, shotDir, caseName);
    await run(game, cdp);
    assert(!failed, 'the page reported an error');
    console.log('1 passed, 0 failed');
  } catch (e) {
    console.log('failed: ' + (e && e.stack || e));
    console.log('0 passed, 1 failed');
    failed = true;
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
