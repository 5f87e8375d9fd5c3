#!/usr/bin/env node
// Runs "thunderquill bolt" and "thunderquill load" on a set of cases, each in a fresh working
// folder, and reads every object file they write with the independent reader of
// tests/lwob_reader (assimp for WebAssembly). Besides that checker's line segments and
// surfaces, the faces must come through too: assimp hands polygons of n >= 3 points over as
// n - 2 triangles, every corner one of the file's points. A curve written as a polygon winds
// through space and has straight stretches, whose zero-area triangles assimp drops, so for
// curves it may find fewer (never more, never none). Usage:
//
//   node modeler_lwob_check.mjs --thunderquill BIN --root SOURCE_DIR
//
// Exit status: 0 passed, 1 failed, 2 usage, 77 assimpjs not installed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checkFile, loadAssimp, walkLwob } from '../../lwob_reader/check_lwob.mjs';

function usage(message) {
  console.error(`modeler_lwob_check: ${message}`);
  process.exit(2);
}

const args = { thunderquill: null, root: null };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  if (argv[i] === '--thunderquill') args.thunderquill = argv[i + 1];
  else if (argv[i] === '--root') args.root = argv[i + 1];
  else usage(`unknown argument ${argv[i]}`);
}
if (!args.thunderquill || !args.root) usage('--thunderquill and --root are required');
// Every case runs in its own folder: the caller's relative paths must not move with it.
args.thunderquill = path.resolve(args.thunderquill);
args.root = path.resolve(args.root);

const two = '0 0 0, 10 0 0';
const fixed = ['--set', 'Random Shape Seed=0', '--set', 'Random Branch Seed=0',
  '--set', 'Shape Seed=5', '--set', 'Branch Seed=3'];
const curveFile = 'Thunderquill_Object_File\n1\n2\n0 0 0\n0 -12 2\n0.5\n0.4\n5\n0\n1\n77\n88\n';
const cases = [
  { name: 'line bolt', args: ['bolt', '--points', two] },
  { name: 'branched lines', args: ['bolt', '--points', two, '--set', 'Branches=4', ...fixed] },
  { name: 'curves', curves: true,
    args: ['bolt', '--points', two, '--set', 'Branches=4', '--set', 'Make Curve=1', ...fixed] },
  { name: 'tube', args: ['bolt', '--points', two, '--set', 'Branches=2', '--set', 'Sides=6',
    '--set', 'Start Radius=0.5', '--set', 'End Radius=0.1', ...fixed] },
  { name: 'ribbon', args: ['bolt', '--points', two, '--set', 'Sides=2', '--set', 'Start Radius=0.3'] },
  { name: 'points of an object', args: ['bolt', '--select', path.join(args.root, 'examples/strike_path.lwo'),
    '--set', 'Sides=6', '--set', 'Start Radius=0.3', '--set', 'End Radius=0.05'] },
  { name: 'loaded example', args: ['load', path.join(args.root, 'examples/fork.tqo')] },
  { name: 'loaded curves', curves: true, file: curveFile, args: ['load', 'curves.tqo'] },
];

const round6 = (c) => String(Number(Number(c).toPrecision(6)));
const key = (p) => p.map(round6).join(' ');

// Problems with the faces assimp read, against the file's own polygons.
function checkFaces(ajs, file, curves) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const own = walkLwob(bytes);
  const points = new Set(own.points.map((p) => key([p[0], p[1], -p[2]])));
  let expected = 0;
  for (const poly of own.polygons) if (poly.vertices.length >= 3) expected += poly.vertices.length - 2;
  const list = new ajs.FileList();
  list.AddFile(path.basename(file), bytes);
  const result = ajs.ConvertFileList(list, 'assjson');
  const scene = JSON.parse(new TextDecoder().decode(result.GetFile(0).GetContent()));
  let triangles = 0, strays = 0;
  for (const mesh of scene.meshes || []) {
    const v = mesh.vertices || [];
    for (const face of mesh.faces || []) {
      if (face.length !== 3) continue;
      ++triangles;
      for (const i of face) if (!points.has(key([v[3 * i], v[3 * i + 1], v[3 * i + 2]]))) ++strays;
    }
  }
  const problems = [];
  const fits = curves ? triangles > 0 && triangles <= expected : triangles === expected;
  if (!fits) problems.push(`assimp finds ${triangles} triangles, expected ${curves ? 'at most ' : ''}${expected}`);
  if (strays) problems.push(`${strays} triangle corners are not points of the file`);
  return problems;
}

const ajs = await loadAssimp();
if (!ajs) {
  console.log('modeler_lwob_check: assimpjs is not installed; run "npm ci" in tests/lwob_reader');
  process.exit(77);
}

let passed = 0, failed = 0;
for (const c of cases) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-modeler-check-'));
  try {
    if (c.file) fs.writeFileSync(path.join(work, 'curves.tqo'), c.file);
    const out = path.join(work, 'out.lwo');
    execFileSync(args.thunderquill, [...c.args, '--workdir', work, '--out', out],
      { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
    const problems = checkFile(ajs, out, {});
    if (problems === null) throw new Error('the object has no polygons');
    problems.push(...checkFaces(ajs, out, c.curves === true));
    if (problems.length === 0) {
      ++passed;
      console.log(`ok   ${c.name}`);
    } else {
      ++failed;
      for (const p of problems) console.log(`FAIL ${c.name}: ${p}`);
    }
  } catch (e) {
    ++failed;
    console.log(`FAIL ${c.name}: ${e.message}`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}
console.log(`modeler_lwob_check: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
