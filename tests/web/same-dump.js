// The headless runner built for node plays a scene and a script to the same dump as the native
// game: numbers within a tolerance (floating point in wasm may round differently), everything
// else exactly. Names every field that differs at all, and fails on any beyond the tolerance.
//   node same-dump.js NATIVE_KOKORO NODE_KOKORO_JS SCENE SCRIPT FRAMES WORK_DIR
// Exits 77 (skipped) when the node build is not there.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [native, nodeJs, scene, script, frames, work] = process.argv.slice(2);
if (!work) {
  console.error('usage: node same-dump.js NATIVE_KOKORO NODE_KOKORO_JS SCENE SCRIPT FRAMES WORK_DIR');
  process.exit(2);
}
if (!fs.existsSync(nodeJs)) {
  console.log('skipped: no node build at ' + nodeJs + ' (tools/web builds it)');
  process.exit(77);
}
const kAbs = 1e-3;  // metres, degrees, seconds: far below anything a player or a rule sees
const kRel = 1e-5;

fs.mkdirSync(work, { recursive: true });
function run(cmd, args, name) {
  const dir = path.join(work, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir);
  execFileSync(cmd, [...args, '--headless', '--scene', scene, '--script', path.resolve(script), '--frames', frames,
                     '--dump', 'end.json', '--seed', '7'], { cwd: dir, stdio: 'inherit' });
  return dir;
}
const a = run(path.resolve(native), [], "native");
const b = run(process.execPath, ['--no-experimental-fetch', path.resolve(nodeJs)], 'node');

let exact = 0, close = 0, far = 0;
const differing = new Map();  // field (paths with their object's name folded) -> largest difference
function field(p) {
  return p.replace(/^\/objects\/.*?\/(components\/|position|rotation|active|layer|tag)/, 'objects/*/$1')
    .replace(/\[\d+\]/g, '[]');
}
function compare(x, y, p) {
  if (typeof x === 'number' && typeof y === 'number') {
    if (x === y) { ++exact; return; }
    const d = Math.abs(x - y);
    const ok = d <= kAbs || d <= kRel * Math.max(Math.abs(x), Math.abs(y));
    ok ? ++close : ++far;
    const f = field(p);
    const was = differing.get(f) || { max: 0, far: 0, at: p };
    if (d > was.max) { was.max = d; was.at = p; }
    if (!ok) was.far++;
    differing.set(f, was);
    return;
  }
  if (Array.isArray(x) && Array.isArray(y) && x.length === y.length) {
    x.forEach((v, i) => compare(v, y[i], p + '[' + i + ']'));
    return;
  }
  if (x && y && typeof x === 'object' && typeof y === 'object' && !Array.isArray(x) && !Array.isArray(y)) {
    const keys = new Set([...Object.keys(x), ...Object.keys(y)]);
    for (const k of keys) {
      if (!(k in x) || !(k in y)) {
        ++far;
        differing.set(field(p + '/' + k), { max: Infinity, far: 1, at: p + '/' + k + ' (only in one)' });
        continue;
      }
      compare(x[k], y[k], p + '/' + k);
    }
    return;
  }
  if (JSON.stringify(x) === JSON.stringify(y)) return;
  ++far;
  differing.set(field(p), { max: Infinity, far: 1, at: p + ': ' + JSON.stringify(x) + ' / ' + JSON.stringify(y) });
}

const dumps = fs.readdirSync(a).filter((f) => f.endsWith('.json')).sort();
for (const f of dumps) {
  const other = path.join(b, f);
  if (!fs.existsSync(other)) {
    console.log(f + ': the node build wrote no such dump');
    ++far;
    continue;
  }
  const x = fs.readFileSync(path.join(a, f), 'utf8'), y = fs.readFileSync(other, 'utf8');
  console.log(f + ': ' + (x === y ? 'identical byte for byte' : 'not byte for byte'));
  compare(JSON.parse(x), JSON.parse(y), '');
}
console.log(`numbers: ${exact} identical, ${close} within ${kAbs} (or ${kRel} of their size), ${far} beyond`);
for (const [f, d] of [...differing].sort((p, q) => q[1].max - p[1].max))
  console.log(`  differs: ${f}  largest ${d.max.toExponential(2)} at ${d.at}${d.far ? ` (${d.far} beyond the tolerance)` : ''}`);
if (far > 0) {
  console.log('0 passed, 1 failed');
  process.exit(1);
}
console.log('1 passed, 0 failed');
