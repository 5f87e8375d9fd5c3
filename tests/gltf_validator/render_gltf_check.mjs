#!/usr/bin/env node
// Checks the glTF files of a render with --gltf (tests/hostsim/gltf/render_example.sh writes
// them): each FILE=FIRST-LAST must pass the Khronos validator with no error and no warning;
// every frame file beside it that has polygons must be the mesh of one node, named as the
// file, holding its points in their order with z negated, and no other node may have a mesh;
// each such node must be shown (scale 1) from its frame's time, frame / FPS, on and hidden
// (scale 0) before, STEP-wise; and the animation's keys must run from FIRST to LAST.
//
//   node render_gltf_check.mjs --fps FPS FILE=FIRST-LAST...
//
// Exit status: 0 passed, 1 failed, 2 usage, 77 gltf-validator is not installed.
import fs from 'node:fs';
import path from 'node:path';
import { accessorValues, loadValidator, readGltf, validate } from './check_gltf.mjs';
import { walkLwob } from '../lwob_reader/check_lwob.mjs';

const argv = process.argv.slice(2);
if (argv[0] !== '--fps' || argv.length < 3) {
  console.error('usage: node render_gltf_check.mjs --fps FPS FILE=FIRST-LAST...');
  process.exit(2);
}
const fps = Number(argv[1]);

// The frame files beside the glTF file, by name, with their frame.
function frameFiles(folder) {
  return fs.readdirSync(folder).filter((f) => /\.-?\d{4,}\.lwo$/.test(f))
    .map((f) => ({ name: f, frame: Number(f.match(/\.(-?\d+)\.lwo$/)[1]) }));
}

function checkPoints(gltf, node, own) {
  const mesh = gltf.json.meshes[node.mesh];
  const positions = accessorValues(gltf, mesh.primitives[0].attributes.POSITION);
  const same = positions.length === own.points.length && own.points.every((p, i) =>
    p[0] === positions[i][0] && p[1] === positions[i][1] && -p[2] === positions[i][2]);
  return same ? [] : [`${node.name}: the points are not the frame file's with z negated`];
}

// The node's scale keys as [time, scale x] pairs, or null when no STEP channel shows it.
function scaleKeys(gltf, index) {
  for (const animation of gltf.json.animations ?? [])
    for (const channel of animation.channels) {
      if (channel.target.node !== index || channel.target.path !== 'scale') continue;
      const sampler = animation.samplers[channel.sampler];
      if (sampler.interpolation !== 'STEP') return null;
      const times = accessorValues(gltf, sampler.input).map((t) => t[0]);
      const scales = accessorValues(gltf, sampler.output).map((s) => s[0]);
      return times.map((t, i) => [t, scales[i]]);
    }
  return null;
}

function checkShown(gltf, index, frame) {
  const keys = scaleKeys(gltf, index);
  const name = gltf.json.nodes[index].name;
  if (!keys) return [`${name}: no STEP scale animation`];
  const at = Math.fround(frame / fps);
  const on = keys.findIndex(([t]) => t === at);
  const ok = on >= 0 && keys[on][1] === 1 && keys.every(([, s], i) => i === on || s === 0);
  return ok ? [] : [`${name}: not shown at ${at} s only (keys ${JSON.stringify(keys)})`];
}

function checkRender(file, first, last) {
  const gltf = readGltf(fs.readFileSync(file));
  const problems = [];
  const nodes = gltf.json.nodes.map((n, i) => ({ ...n, index: i }));
  const byName = new Map(nodes.map((n) => [n.name, n]));
  let meshes = 0;
  for (const { name, frame } of frameFiles(path.dirname(file))) {
    const own = walkLwob(new Uint8Array(fs.readFileSync(path.join(path.dirname(file), name))));
    const node = byName.get(name);
    if (own.polygons.length === 0) {
      if (node?.mesh !== undefined) problems.push(`${name}: a mesh for a frame without a bolt`);
      continue;
    }
    if (node?.mesh === undefined) {
      problems.push(`${name}: no node with its mesh`);
      continue;
    }
    ++meshes;
    problems.push(...checkPoints(gltf, node, own), ...checkShown(gltf, node.index, frame));
  }
  if (nodes.filter((n) => n.mesh !== undefined).length !== meshes)
    problems.push('meshes on nodes that are no frame file\'s');
  const times = (gltf.json.animations ?? []).flatMap((a) => a.samplers)
    .flatMap((s) => [gltf.json.accessors[s.input].min[0], gltf.json.accessors[s.input].max[0]]);
  const span = [Math.min(...times), Math.max(...times)];
  if (span[0] !== Math.fround(first / fps) || span[1] !== Math.fround(last / fps))
    problems.push(`the animation spans ${span} s, not frames ${first} to ${last}`);
  if (meshes === 0) problems.push('no frame file has polygons');
  return problems;
}

const validator = await loadValidator();
if (!validator) {
  console.log('render_gltf_check: gltf-validator is not installed; run "npm ci" in tests/gltf_validator');
  process.exit(77);
}
let failed = 0;
for (const arg of argv.slice(2)) {
  const [file, frames] = arg.split(/=(?=[^=]*$)/);
  const [first, last] = frames.split('-').map(Number);
  const issues = await validate(validator, fs.readFileSync(file), path.basename(file));
  const problems = [...issues.errors, ...issues.warnings, ...checkRender(file, first, last)];
  for (const p of problems) console.log(`FAIL ${path.basename(file)}: ${p}`);
  if (problems.length) ++failed;
  else console.log(`ok   ${path.basename(file)}`);
}
console.log(`render_gltf_check: ${argv.length - 2 - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
