#!/usr/bin/env node
// Checks glTF files with the Khronos glTF validator (npm package gltf-validator, pinned in
// package-lock.json): a file passes when the validator reports no error and no warning.
// Also a plain reader of .glb and .gltf files, for the checks that compare what a file holds.
//
//   node check_gltf.mjs FILE.glb|FILE.gltf...
//
// Exit status: 0 all passed, 1 one failed, 2 usage, 77 gltf-validator is not installed.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The validator's module, or null when "npm ci" has not been run in this folder.
export async function loadValidator() {
  try {
    return await import('gltf-validator');
  } catch {
    return null;
  }
}

// The validator's issues of the file's bytes by severity (0 error, 1 warning, 2 information).
export async function validate(validator, bytes, uri) {
  const report = await validator.validateBytes(new Uint8Array(bytes), { uri, maxIssues: 0 });
  const messages = report.issues.messages.map((m) => `${m.code} at ${m.pointer ?? '?'}: ${m.message}`);
  const bySeverity = (s) => messages.filter((_, i) => report.issues.messages[i].severity === s);
  return { errors: bySeverity(0), warnings: bySeverity(1), infos: bySeverity(2) };
}

// The JSON and the binary buffer of a .glb, or of a .gltf whose buffer is a data URI.
export function readGltf(bytes) {
  const data = Buffer.from(bytes);
  if (data.subarray(0, 4).toString('latin1') !== 'glTF') {
    const json = JSON.parse(data.toString('utf8'));
    const uri = json.buffers?.[0]?.uri ?? '';
    const comma = uri.indexOf(',');
    return { json, bin: comma < 0 ? Buffer.alloc(0) : Buffer.from(uri.slice(comma + 1), 'base64') };
  }
  let json = null, bin = Buffer.alloc(0);
  for (let at = 12; at + 8 <= data.length;) {
    const length = data.readUInt32LE(at), type = data.readUInt32LE(at + 4);
    const chunk = data.subarray(at + 8, at + 8 + length);
    if (type === 0x4e4f534a) json = JSON.parse(chunk.toString('utf8'));
    else if (type === 0x004e4942) bin = chunk;
    at += 8 + length;
  }
  return { json, bin };
}

// The values of an accessor as arrays of its components, one per element.
export function accessorValues({ json, bin }, index) {
  const accessor = json.accessors[index];
  const view = json.bufferViews[accessor.bufferView];
  const width = { SCALAR: 1, VEC2: 2, VEC3: 3, VEC4: 4 }[accessor.type];
  const reader = {
    5121: [1, (o) => bin.readUInt8(o)],
    5123: [2, (o) => bin.readUInt16LE(o)],
    5125: [4, (o) => bin.readUInt32LE(o)],
    5126: [4, (o) => bin.readFloatLE(o)],
  }[accessor.componentType];
  const start = (view.byteOffset ?? 0) + (accessor.byteOffset ?? 0);
  const out = [];
  for (let i = 0; i < accessor.count; ++i) {
    const element = [];
    for (let c = 0; c < width; ++c) element.push(reader[1](start + (i * width + c) * reader[0]));
    out.push(element);
  }
  return out;
}

async function main() {
  const files = process.argv.slice(2);
  if (files.length === 0) {
    console.error('usage: node check_gltf.mjs FILE.glb|FILE.gltf...');
    process.exit(2);
  }
  const validator = await loadValidator();
  if (!validator) {
    console.log('check_gltf: gltf-validator is not installed; run "npm ci" in tests/gltf_validator');
    process.exit(77);
  }
  let passed = 0, failed = 0;
  for (const file of files) {
    const issues = await validate(validator, fs.readFileSync(file), path.basename(file));
    for (const m of issues.infos) console.log(`info ${file}: ${m}`);
    const problems = [...issues.errors, ...issues.warnings];
    for (const p of problems) console.log(`FAIL ${file}: ${p}`);
    if (problems.length) ++failed;
    else ++passed;
  }
  console.log(`gltf: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
