#!/usr/bin/env node
// Checks LightWave object files (LWOB) with an independent reader: assimp, built for
// WebAssembly (npm package assimpjs 0.0.10), must read every file and find in it the same
// line segments, the same surface names and the same surface colours as a plain walk of the
// file's chunks. Usage:
//
//   node check_lwob.mjs FILE... [--expect-lines N] [--expect-surfaces A,B] [--quiet]
//
//   --expect-lines N       every file must hold exactly N two-point polygons (lines)
//   --expect-surfaces A,B  the surfaces its polygons use must be exactly these names (any
//                          order; "" for none of them named in SRFS)
//   --quiet                print only failures and the closing line
//
// Without the --expect options the expectations come from the file itself: the lines are its
// two-point polygons and the surfaces the SRFS names its polygons use. Polygons whose surface
// number SRFS does not name are expected on assimp's default surface "LWODefaultSurface".
//
// Known limits of this reader, so that a correct file is not judged wrong: it refuses objects
// without polygons (such files are skipped here, and counted), ignores the FORM length, and
// misreads the 0xFF pad byte when another SURF chunk follows an odd-length one. Check those
// byte for byte elsewhere.
//
// Exit status: 0 every file passed; 1 a file failed; 2 usage error; 77 assimpjs is not
// installed (run "npm ci" in this folder).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const kDefaultSurface = 'LWODefaultSurface';

function usage(message) {
  console.error(`check_lwob: ${message}`);
  console.error('usage: node check_lwob.mjs FILE... [--expect-lines N] [--expect-surfaces A,B] [--quiet]');
  process.exit(2);
}

function parseArgs(argv) {
  const options = { files: [], lines: null, surfaces: null, quiet: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--expect-lines') {
      const v = argv[++i];
      if (v === undefined || !/^\d+$/.test(v)) usage('--expect-lines needs a whole number');
      options.lines = Number(v);
    } else if (a === '--expect-surfaces') {
      const v = argv[++i];
      if (v === undefined) usage('--expect-surfaces needs a list of names');
      options.surfaces = v === '' ? [] : v.split(',');
    } else if (a === '--quiet') {
      options.quiet = true;
    } else if (a === '--help' || a === '-h') {
      usage('checks LWOB files with assimp');
    } else if (a.startsWith('--')) {
      usage(`unknown option ${a}`);
    } else {
      options.files.push(a);
    }
  }
  if (options.files.length === 0) usage('no files given');
  return options;
}

// The file's chunks as a plain walk reads them: points, surface names, polygons, SURF chunks.
export function walkLwob(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const text = (at, n) => String.fromCharCode(...bytes.subarray(at, at + n));
  if (bytes.length < 12 || text(0, 4) !== 'FORM' || text(8, 4) !== 'LWOB')
    throw new Error('not a FORM LWOB file');
  if (view.getUint32(4) !== bytes.length - 8)
    throw new Error(`FORM length ${view.getUint32(4)} is not the file size ${bytes.length} - 8`);
  const out = { points: [], surfaces: [], polygons: [], surfChunks: [] };
  let at = 12;
  while (at < bytes.length) {
    if (bytes.length - at < 8) throw new Error(`chunk header cut off at byte ${at}`);
    const id = text(at, 4);
    const length = view.getUint32(at + 4);
    const data = at + 8;
    if (length > bytes.length - data) throw new Error(`${id} chunk runs past the end`);
    if (id === 'PNTS') {
      if (length % 12) throw new Error('PNTS does not hold whole points');
      for (let p = data; p < data + length; p += 12)
        out.points.push([view.getFloat32(p), view.getFloat32(p + 4), view.getFloat32(p + 8)]);
    } else if (id === 'SRFS') {
      let p = data;
      while (p < data + length) {
        let end = p;
        while (end < data + length && bytes[end] !== 0) ++end;
        if (end === data + length) throw new Error('SRFS name without its zero');
        out.surfaces.push(text(p, end - p));
        p = end + 1;
        if ((p - data) % 2) ++p;
      }
    } else if (id === 'POLS') {
      let p = data;
      while (p < data + length) {
        const n = view.getUint16(p);
        if (p + 2 + 2 * n + 2 > data + length) throw new Error('POLS record runs past its chunk');
        const vertices = [];
        for (let k = 0; k < n; ++k) vertices.push(view.getUint16(p + 2 + 2 * k));
        const surface = view.getInt16(p + 2 + 2 * n);
        out.polygons.push({ vertices, surface });
        p += 4 + 2 * n;
      }
    } else if (id === 'SURF') {
      out.surfChunks.push(bytes.subarray(data, data + length));
    }
    at = data + length + (length % 2);
  }
  for (const poly of out.polygons)
    for (const v of poly.vertices)
      if (v >= out.points.length) throw new Error(`a polygon uses point ${v} of ${out.points.length}`);
  return out;
}

// The name and COLR colour (0 to 1) of a SURF chunk's data.
function surfInfo(chunk) {
  let end = 0;
  while (end < chunk.length && chunk[end] !== 0) ++end;
  const name = String.fromCharCode(...chunk.subarray(0, end));
  let p = end + 1;
  if (p % 2) ++p;
  const view = new DataView(chunk.buffer, chunk.byteOffset, chunk.byteLength);
  while (p + 6 <= chunk.length) {
    const id = String.fromCharCode(...chunk.subarray(p, p + 4));
    const n = view.getUint16(p + 4);
    if (id === 'COLR' && n >= 3 && p + 6 + 3 <= chunk.length)
      return { name, color: [chunk[p + 6] / 255, chunk[p + 7] / 255, chunk[p + 8] / 255] };
    p += 6 + n + (n % 2);
  }
  return { name, color: null };
}

// assimp turns the file's left-handed coordinates into right-handed ones by negating z, and
// its JSON carries six significant digits: own points are rounded the same way to compare.
const round6 = (c) => String(Number(Number(c).toPrecision(6)));
const key = (p) => p.map(round6).join(' ');
const mirrored = (p) => [p[0], p[1], -p[2]];
const segmentKey = (a, b) => [key(a), key(b)].sort().join(' | ');

function multiset(keys) {
  const m = new Map();
  for (const k of keys) m.set(k, (m.get(k) || 0) + 1);
  return m;
}

function sameMultiset(a, b) {
  if (a.size !== b.size) return false;
  for (const [k, n] of a) if (b.get(k) !== n) return false;
  return true;
}

function materialName(material) {
  const p = material.properties.find((q) => q.key === '?mat.name');
  return p ? p.value : '';
}

function materialColor(material) {
  const p = material.properties.find((q) => q.key === '$clr.diffuse');
  return p ? p.value : null;
}

// Problems found in one file, or null when it has no polygons (and so cannot be read).
export function checkFile(ajs, file, options) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const problems = [];
  const own = walkLwob(bytes);
  if (own.polygons.length === 0) return null;

  const list = new ajs.FileList();
  list.AddFile(path.basename(file), bytes);
  const result = ajs.ConvertFileList(list, 'assjson');
  if (!result.IsSuccess() || result.FileCount() === 0)
    return [`assimp cannot read it: ${result.GetErrorCode()}`];
  const scene = JSON.parse(new TextDecoder().decode(result.GetFile(0).GetContent()));

  // Lines and faces as assimp sees them, as segments between coordinates.
  const seen = [];
  const usedMaterials = new Set();
  let lines = 0;
  for (const mesh of scene.meshes || []) {
    const v = mesh.vertices || [];
    const at = (i) => [v[3 * i], v[3 * i + 1], v[3 * i + 2]];
    for (const face of mesh.faces || []) {
      if (face.length === 2) {
        ++lines;
        seen.push(segmentKey(at(face[0]), at(face[1])));
      }
    }
    usedMaterials.add(materialName(scene.materials[mesh.materialindex]));
  }

  const expectedSegments = [];
  const usedSurfaces = new Set();
  for (const poly of own.polygons) {
    if (poly.vertices.length === 2)
      expectedSegments.push(
        segmentKey(mirrored(own.points[poly.vertices[0]]), mirrored(own.points[poly.vertices[1]])));
    const s = Math.abs(poly.surface);
    usedSurfaces.add(s >= 1 && s <= own.surfaces.length ? own.surfaces[s - 1] : kDefaultSurface);
  }
  const expectedLines = options.lines ?? expectedSegments.length;
  if (lines !== expectedLines) problems.push(`assimp finds ${lines} lines, expected ${expectedLines}`);
  if (expectedSegments.length !== expectedLines)
    problems.push(`the file holds ${expectedSegments.length} two-point polygons, expected ${expectedLines}`);
  if (!sameMultiset(multiset(seen), multiset(expectedSegments)))
    problems.push('the line segments assimp reads differ from those in PNTS and POLS');

  const expectedSurfaces = options.surfaces ? new Set(options.surfaces) : usedSurfaces;
  const names = [...usedMaterials].sort().join(',');
  const wanted = [...expectedSurfaces].sort().join(',');
  if (names !== wanted) problems.push(`surfaces used are [${names}], expected [${wanted}]`);

  // Every SURF chunk's colour reaches the reader's material of that name.
  for (const chunk of own.surfChunks) {
    const info = surfInfo(chunk);
    if (!info.color || !usedMaterials.has(info.name)) continue;
    const material = scene.materials.find((m) => materialName(m) === info.name);
    const c = material && materialColor(material);
    if (!c || c.some((x, i) => Math.abs(x - info.color[i]) > 1e-3))
      problems.push(`surface ${info.name}: colour ${JSON.stringify(c)}, expected ${JSON.stringify(info.color)}`);
  }
  return problems;
}

export async function loadAssimp() {
  const modulePath = path.join(here, 'node_modules', 'assimpjs', 'dist', 'assimpjs.js');
  if (!fs.existsSync(modulePath)) return null;
  const assimpjs = (await import(pathToFileURL(modulePath).href)).default;
  return assimpjs();
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const ajs = await loadAssimp();
  if (!ajs) {
    console.log(`check_lwob: assimpjs is not installed; run "npm ci" in ${here}`);
    process.exit(77);
  }
  let passed = 0, failed = 0, skipped = 0;
  for (const file of options.files) {
    let problems;
    try {
      problems = checkFile(ajs, file, options);
    } catch (e) {
      problems = [e.message];
    }
    if (problems === null) {
      ++skipped;
      if (!options.quiet) console.log(`skip ${file}: no polygons (this reader refuses such objects)`);
    } else if (problems.length === 0) {
      ++passed;
      if (!options.quiet) console.log(`ok   ${file}`);
    } else {
      ++failed;
      for (const p of problems) console.log(`FAIL ${file}: ${p}`);
    }
  }
  console.log(`lwob: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
