#!/usr/bin/env node
// Runs "thunderquill bolt" and "thunderquill load" on a set of cases, each twice in fresh
// working folders with fixed seeds: once writing LWOB, once glTF (.glb or .gltf). The glTF file
// must pass the Khronos validator with no error and no warning, and hold what the object file
// holds: the same points in the same order with z negated, a segment per two-point polygon
// and per stretch of a curve, n - 2 triangles per face of n points, a material per surface.
// Usage:
//
//   node modeler_gltf_check.mjs --thunderquill BIN --root SOURCE_DIR
//
// Exit status: 0 passed, 1 failed, 2 usage, 77 gltf-validator is not installed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { accessorValues, loadValidator, readGltf, validate } from './check_gltf.mjs';
import { walkLwob } from '../lwob_reader/check_lwob.mjs';

function usage(message) {
  console.error(`modeler_gltf_check: ${message}`);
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
args.thunderquill = path.resolve(args.thunderquill);
args.root = path.resolve(args.root);

const two = '0 0 0, 10 0 0';
const fixed = ['--set', 'Random Shape Seed=0', '--set', 'Random Branch Seed=0',
  '--set', 'Shape Seed=5', '--set', 'Branch Seed=3'];
const curveFile = 'Thunderquill_Object_File\n1\n2\n0 0 0\n0 -12 2\n0.5\n0.4\n5\n0\n1\n77\n88\n';
const cases = [
  { name: 'line bolt', ext: 'glb', args: ['bolt', '--points', '0 0 0, 2 9 -3', ...fixed] },
  { name: 'branched lines', ext: 'gltf', args: ['bolt', '--points', two, '--set', 'Branches=4', ...fixed] },
  { name: 'curve bolt', ext: 'glb', curves: true,
    args: ['bolt', '--points', two, '--set', 'Branches=4', '--set', 'Make Curve=1', ...fixed] },
  { name: 'tube with branches', ext: 'glb', args: ['bolt', '--points', two, '--set', 'Branches=3',
    '--set', 'Sides=6', '--set', 'Start Radius=0.5', '--set', 'End Radius=0.1', ...fixed] },
  { name: 'cone', ext: 'gltf', args: ['bolt', '--points', two, '--set', 'Branches=1', '--set', 'Sides=4',
    '--set', 'Start Radius=0', '--set', 'End Radius=0.3', ...fixed] },
  { name: 'ribbon', ext: 'glb', args: ['bolt', '--points', two, '--set', 'Sides=2', '--set', 'Start Radius=0.3', ...fixed] },
  { name: 'points of an object', ext: 'glb', args: ['bolt', '--select', path.join(args.root, 'examples/strike_path.lwo'),
    '--set', 'Sides=6', '--set', 'Start Radius=0.3', '--set', 'End Radius=0.05', ...fixed] },
  { name: 'loaded example', ext: 'glb', args: ['load', path.join(args.root, 'examples/fork.tqo')] },
  { name: 'loaded curves', ext: 'gltf', curves: true, file: curveFile, args: ['load', 'curves.tqo'] },
];

// Runs the case in a fresh folder, writing out.EXT there; the file's bytes.
function run(c, ext) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-gltf-check-'));
  try {
    if (c.file) fs.writeFileSync(path.join(work, 'curves.tqo'), c.file);
    const out = path.join(work, `out.${ext}`);
    execFileSync(args.thunderquill, [...c.args, '--workdir', work, '--out', out],
      { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// What the glTF file holds against the object file of the same run.
function compare(gltf, own, curves) {
  const problems = [];
  const mesh = gltf.json.meshes?.[0];
  if (!mesh) return ['no mesh'];
  const positions = accessorValues(gltf, mesh.primitives[0].attributes.POSITION);
  const same = positions.length === own.points.length &&
    own.points.every((p, i) => p[0] === positions[i][0] && p[1] === positions[i][1] &&
      -p[2] === positions[i][2]);
  if (!same) problems.push(`the points are not the object file's (${positions.length} for ${own.points.length}) with z negated`);
  let segments = 0, triangles = 0;
  for (const poly of own.polygons) {
    const n = poly.vertices.length;
    if (n === 2 || (curves && n > 2)) segments += n - 1;
    else if (n > 2) triangles += n - 2;
  }
  const count = (mode) => mesh.primitives.filter((p) => p.mode === mode)
    .reduce((sum, p) => sum + gltf.json.accessors[p.indices].count, 0);
  if (count(1) !== 2 * segments) problems.push(`${count(1) / 2} segments, expected ${segments}`);
  if (count(4) !== 3 * triangles) problems.push(`${count(4) / 3} triangles, expected ${triangles}`);
  const names = (gltf.json.materials ?? []).map((m) => m.name).sort().join(',');
  const surfaces = [...new Set(own.polygons.map((p) => own.surfaces[p.surface - 1]))].sort().join(',');
  if (names !== surfaces) problems.push(`materials ${names}, surfaces ${surfaces}`);
  return problems;
}

const validator = await loadValidator();
if (!validator) {
  console.log('modeler_gltf_check: gltf-validator is not installed; run "npm ci" in tests/gltf_validator');
  process.exit(77);
}
let passed = 0, failed = 0;
for (const c of cases) {
  try {
    const bytes = run(c, c.ext);
    const issues = await validate(validator, bytes, `out.${c.ext}`);
    const problems = [...issues.errors, ...issues.warnings];
    problems.push(...compare(readGltf(bytes), walkLwob(new Uint8Array(run(c, 'lwo'))), c.curves === true));
    if (problems.length === 0) {
      ++passed;
      console.log(`ok   ${c.name} (.${c.ext})`);
    } else {
      ++failed;
      for (const p of problems) console.log(`FAIL ${c.name}: ${p}`);
    }
  } catch (e) {
    ++failed;
    console.log(`FAIL ${c.name}: ${e.message}`);
  }
}
console.log(`modeler_gltf_check: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
