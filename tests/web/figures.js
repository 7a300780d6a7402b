// The browser build's figures, reported, not tested: what a first visit downloads before the
// menu shows (gzip-compressed, as a web server sends it), the time to the first frame, and the
// School's frames per second in headless Chromium on one and on two cores (WebGL 2 on
// SwiftShader, 1280x720).
//   node figures.js [PAGE_DIR] [SECONDS]     (defaults: ../../build/web/page, 10)
// Each browser runs pinned to the machine's last cores, away from whatever else runs on the first.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { serve, Game, sleep, launch } = require('./harness');

// Run as `figures.js --measure CORES PAGE_DIR SECONDS` for one pinned browser.
const measuring = process.argv[2] === '--measure';
const argv = measuring ? process.argv.slice(4) : process.argv.slice(2);
const pageDir = path.resolve(argv[0] || path.join(__dirname, '../../build/web/page'));
const seconds = Number(argv[1] || 10);
const chromiumPath = process.env.KOKORO_CHROMIUM || '/usr/bin/chromium';

// The files fetched after the first frame (pre.js lists them) are not part of the first download.
function downloadSizes() {
  const late = new Set(['fonts/DroidSansFallbackFull.ttf', 'fonts/DejaVuSans.ttf', 'fonts/DejaVuSans-Bold.ttf']);
  let before = 0, raw = 0, after = 0;
  const rows = [];
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir)) {
      const file = path.join(dir, name);
      if (fs.statSync(file).isDirectory()) { walk(file); continue; }
      const rel = path.relative(pageDir, file);
      const bytes = fs.readFileSync(file);
      const gz = zlib.gzipSync(bytes, { level: 9 }).length;
      rows.push([rel, bytes.length, gz, late.has(rel)]);
      if (late.has(rel)) after += gz;
      else { before += gz; raw += bytes.length; }
    }
  };
  walk(pageDir);
  return { rows, before, raw, after };
}

// One browser pinned to `cores`: the first frame of the main menu, then the School's pace.
async function measure(cores) {
  const { chromium } = require('playwright-core');
  const server = await serve(pageDir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch(chromium, chromiumPath);
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const game = new Game(page, base);
    const t0 = Date.now();
    await game.open();
    const firstFrameMs = await page.evaluate(() => Module.kokoroFirstFrameMs);
    const wallMs = Date.now() - t0;
    await game.open('?scene=School&seed=1');
    await game.scene('School');
    await sleep(3000);  // past the loading and the first shadow maps
    const a = await game.object('');
    const ta = Date.now();
    await sleep(seconds * 1000);
    const b = await game.object('');
    const fps = (b.frame - a.frame) / ((Date.now() - ta) / 1000);
    const gpu = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : '?';
    });
    return { cores, firstFrameMs, wallMs, fps, gpu };
  } finally {
    await browser.close();
    server.close();
  }
}

(async () => {
  if (measuring) {
    const r = await measure(process.argv[3]);
    process.stdout.write(JSON.stringify(r) + '\n');
    return;
  }
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
    console.error('figures: no page in ' + pageDir + ' (tools/web builds it)');
    process.exit(2);
  }
  const d = downloadSizes();
  console.log('download (gzip -9):');
  for (const [rel, rawBytes, gz, isLate] of d.rows.sort((x, y) => y[2] - x[2]))
    console.log(`  ${rel.padEnd(36)} ${(rawBytes / 1e6).toFixed(2).padStart(6)} MB  ${(gz / 1e6).toFixed(2).padStart(6)} MB${isLate ? '  (after the menu shows)' : ''}`);
  console.log(`  before the menu: ${(d.before / 1e6).toFixed(2)} MB compressed (${(d.raw / 1e6).toFixed(2)} MB as files); after it: ${(d.after / 1e6).toFixed(2)} MB`);

  const n = os.cpus().length;
  for (const cores of n >= 2 ? [1, 2] : [1]) {
    const list = Array.from({ length: cores }, (_, i) => n - 1 - i).reverse().join(',');
    const out = execFileSync('taskset', ['-c', list, process.execPath, __filename, '--measure', String(cores), pageDir],
                             { encoding: 'utf8', env: { ...process.env } });
    const r = JSON.parse(out.trim().split('\n').pop());
    console.log(`${cores} core${cores > 1 ? 's' : ''} (cpu ${list}): first frame ${(r.firstFrameMs / 1000).toFixed(2)} s after the page starts ` +
                `(${(r.wallMs / 1000).toFixed(2)} s from the request); School ${r.fps.toFixed(1)} fps over ${seconds} s on ${r.gpu}`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
