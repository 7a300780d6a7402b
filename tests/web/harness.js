// What the browser tests and the figures share: a static server for the page on the loopback,
// Chromium started as the tests start it, and a page of the game with the helpers that click,
// touch and ask the game through its query hook (Module.kokoroQuery).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

// A static server for the page on the loopback, on a port the system picks.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                '.data': 'application/octet-stream', '.ttf': 'font/ttf' };
function serve(pageDir) {
  const root = path.resolve(pageDir);
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, url === '/' ? 'index.html' : url);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page of the game, with the helpers the cases share.
class Game {
  constructor(page, base, shotDir = null, prefix = 'page') {
    this.page = page;
    this.base = base;
    this.shots = 0;
    this.shotDir = shotDir;
    this.prefix = prefix;
  }
  async open(query = '') {
    await this.page.goto(this.base + '/' + query);
    await this.page.waitForFunction(() => window.Module && Module.kokoroFirstFrameMs !== undefined, null,
                                    { timeout: 120000 });
  }
  async ask(question) {
    return JSON.parse(await this.page.evaluate((q) => Module.kokoroQuery(q), question));
  }
  async object(p) {
    return this.ask('object ' + p);
  }
  // Waits until `test(answer)` holds for the object at `p`, asking every 100 ms.
  async until(p, test, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      last = await this.object(p);
      if (test(last)) return last;
      await sleep(100);
    }
    await this.shot('timeout');
    throw new Error('timed out waiting for ' + what + ' (last answer: ' + JSON.stringify(last).slice(0, 400) + ')');
  }
  async scene(name, timeoutMs = 90000) {
    return this.until('', (a) => a.scene === name, 'the scene ' + name, timeoutMs);
  }
  // The middle of a widget in the page's CSS pixels (the dump's are drawable pixels, y up).
  async centre(p) {
    const a = await this.until(p, (x) => x.object && x.shown, p + ' on the screen');
    const rt = a.object.components.RectTransform;
    const css = await this.page.evaluate(() => ({ w: Module.canvas.clientWidth, h: Module.canvas.clientHeight }));
    const k = a.screen.width / css.w;
    const x = (rt.screenMin[0] + rt.screenMax[0]) / 2 / k;
    const y = css.h - (rt.screenMin[1] + rt.screenMax[1]) / 2 / k;
    return { x, y, k };
  }
  async click(p) {
    const c = await this.centre(p);
    await this.page.mouse.move(c.x, c.y);
    await this.page.mouse.down();
    await sleep(120);  // held over a few frames, as a finger or a hand does
    await this.page.mouse.up();
    await sleep(150);
  }
  // The house ad the menu may open with: closed as a player closes it.
  async closeAd() {
    const ad = await this.object('HouseAd/Card/Close');
    if (ad.object && ad.shown) await this.click('HouseAd/Card/Close');
  }
  async player() {
    const a = await this.until('Player', (x) => x.object, 'the player');
    return a.object.position;
  }
  async shot(name) {
    if (!this.shotDir) return;
    const file = path.join(this.shotDir, this.prefix + '-' + String(++this.shots).padStart(2, '0') + '-' + name + '.png');
    await this.page.screenshot({ path: file });
    console.log('screenshot ' + file);
  }
}


// Debian's Chromium, headless, WebGL 2 on SwiftShader where there is no GPU.
async function launch(chromium, executablePath) {
  return chromium.launch({
    executablePath,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
}

module.exports = { serve, Game, sleep, launch };
