#!/usr/bin/env node
// Renders a scene with "thunderquill render" in a fresh working folder and checks every frame
// file that has polygons with check_lwob.mjs's independent reader. Usage:
//
//   node render_check.mjs --thunderquill BIN --root SOURCE_DIR --scene RELATIVE.scene
//                         [--expect-surfaces A,B]
//
// The scene's folder (relative to SOURCE_DIR) is copied into the working folder under the same
// name, so surface files named from the top of the source tree are found. Every name of
// --expect-surfaces must be worn by the bolts of at least one frame.
// Exit status as check_lwob.mjs: 0 passed, 1 failed, 2 usage, 77 assimpjs not installed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checkFile, loadAssimp, walkLwob } from './check_lwob.mjs';

function usage(message) {
  console.error(`render_check: ${message}`);
  process.exit(2);
}

const args = { thunderquill: null, root: null, scene: null, surfaces: [] };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; ++i) {
  const v = argv[i + 1];
  if (argv[i] === '--thunderquill') args.thunderquill = v;
  else if (argv[i] === '--root') args.root = v;
  else if (argv[i] === '--scene') args.scene = v;
  else if (argv[i] === '--expect-surfaces') args.surfaces = v ? v.split(',') : [];
  else usage(`unknown argument ${argv[i]}`);
  ++i;
}
if (!args.thunderquill || !args.root || !args.scene) usage('--thunderquill, --root and --scene are required');

const ajs = await loadAssimp();
if (!ajs) {
  console.log('render_check: assimpjs is not installed; run "npm ci" in tests/lwob_reader');
  process.exit(77);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-render-check-'));
let failed = 0, passed = 0, skipped = 0;
try {
  const sceneDir = path.dirname(args.scene);
  fs.cpSync(path.join(args.root, sceneDir), path.join(work, sceneDir), { recursive: true });
  const out = path.join(work, 'render');
  const summary = execFileSync(args.thunderquill,
    ['render', path.join(args.root, args.scene), '--workdir', work, '--out', out],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  process.stdout.write(summary);
  const files = fs.readdirSync(out).filter((f) => f.endsWith('.lwo')).sort();
  const m = /(\d+) files/.exec(summary);
  if (!m || Number(m[1]) !== files.length) {
    console.log(`FAIL the summary names ${m ? m[1] : 'no'} files, the folder holds ${files.length}`);
    ++failed;
  }
  const worn = new Set();
  for (const f of files) {
    const file = path.join(out, f);
    let problems;
    try {
      problems = checkFile(ajs, file, {});
      if (problems !== null) for (const s of walkLwob(new Uint8Array(fs.readFileSync(file)))
        .surfaces) worn.add(s);
    } catch (e) {
      problems = [e.message];
    }
    if (problems === null) ++skipped;
    else if (problems.length === 0) ++passed;
    else {
      ++failed;
      for (const p of problems) console.log(`FAIL ${f}: ${p}`);
    }
  }
  if (passed === 0) {
    console.log('FAIL no frame had polygons to check');
    ++failed;
  }
  for (const s of args.surfaces) {
    if (!worn.has(s)) {
      console.log(`FAIL no frame wears the surface ${s}`);
      ++failed;
    }
  }
} catch (e) {
  console.log(`FAIL ${e.message}`);
  ++failed;
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`render_check: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed ? 1 : 0);
