// Loads the glTF file of a render (`thunderquill render --gltf`) with three.js's GLTFLoader in
// headless Chromium, plays its animation to a frame and draws it: exactly that frame's meshes
// show, and the picture holds pixels of the bolts' emissive colours. Leaves the picture
// beside the file.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const file = process.env.TQ_GLTF_FILE;          // the render's .glb
const frame = Number(process.env.TQ_GLTF_FRAME);  // the frame to show
const fps = Number(process.env.TQ_GLTF_FPS);
const three = process.env.TQ_THREE_DIR;          // the three package's folder

function findChromium() {
  if (process.env.TQ_CHROMIUM) return process.env.TQ_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

// Runs in the page: the file loaded, its animation set to the frame's time, the shown meshes'
// names, and how many pixels of the drawing have one of their materials' emissive colours.
const page = `<!doctype html><html><body style="margin:0;background:#000">
<script type="importmap">
{ "imports": { "three": "/three/build/three.module.js", "three/addons/": "/three/examples/jsm/" } }
</script>
<script type="module">
import * as THREE from "three";
import { GLTFLoader } from "three/addons/loaders/GLTFLoader.js";
window.draw = async (url, time) => {
  const gltf = await new GLTFLoader().loadAsync(url);
  const mixer = new THREE.AnimationMixer(gltf.scene);
  for (const clip of gltf.animations) mixer.clipAction(clip).play();
  mixer.setTime(time);
  gltf.scene.updateMatrixWorld(true);
  const shown = [], colours = [];
  const box = new THREE.Box3();
  gltf.scene.traverse((o) => {
    if (!o.isMesh && !o.isLine && !o.isLineSegments) return;
    // Scale 0 hides it (decompose() would call such a matrix scale 1).
    if (o.matrixWorld.determinant() === 0) return;
    let node = o;  // the file's node: a root of its scene
    while (node.parent !== gltf.scene) node = node.parent;
    if (!shown.includes(node.name)) shown.push(node.name);
    box.expandByObject(o);
    // Lines are unlit in three.js, in their base colour; faces glow in their emission.
    const m = o.material;
    const c = m.emissive ? m.emissive.clone().multiplyScalar(m.emissiveIntensity) : m.color.clone();
    // A render target keeps the linear working colours (no output conversion).
    colours.push(c.toArray().map((v) => Math.min(1, v) * 255));
  });
  const width = 640, height = 480;
  const renderer = new THREE.WebGLRenderer({ antialias: false, preserveDrawingBuffer: true });
  renderer.setSize(width, height);
  document.body.appendChild(renderer.domElement);
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0, 0, 0);
  scene.add(gltf.scene);
  const centre = box.getCenter(new THREE.Vector3()), size = box.getSize(new THREE.Vector3());
  const camera = new THREE.PerspectiveCamera(40, width / height, 0.01, 1e5);
  camera.position.copy(centre).add(new THREE.Vector3(0, 0, 1.6 * Math.max(size.x, size.y, size.z)));
  camera.lookAt(centre);
  const target = new THREE.WebGLRenderTarget(width, height);
  renderer.setRenderTarget(target);
  renderer.render(scene, camera);
  const pixels = new Uint8Array(4 * width * height);
  renderer.readRenderTargetPixels(target, 0, 0, width, height, pixels);
  renderer.setRenderTarget(null);
  renderer.render(scene, camera);
  let coloured = 0;
  for (let i = 0; i < pixels.length; i += 4)
    if (colours.some((c) => c.every((v, k) => Math.abs(v - pixels[i + k]) <= 8))) ++coloured;
  return { shown: shown.sort(), coloured };
};
window.ready = true;
</script></body></html>`;

const types = { ".js": "text/javascript", ".glb": "model/gltf-binary", ".html": "text/html" };

test("three.js loads the render and shows its bolts on their frame", async () => {
  assert.ok(file && three && frame >= 0 && fps > 0, "the runner names the file, frame, rate and three");
  // The frame's own meshes: those of the frame files named for it.
  const json = (() => {
    const bytes = readFileSync(file);
    return JSON.parse(bytes.toString("utf8", 20, 20 + bytes.readUInt32LE(12)));
  })();
  const suffix = `.${String(frame).padStart(4, "0")}.lwo`;
  // As GLTFLoader names three.js objects (PropertyBinding.sanitizeNodeName).
  const sanitized = (name) => name.replace(/\s/g, "_").replace(/[\[\]\.:\/]/g, "");
  const expected = json.nodes.filter((n) => n.mesh !== undefined && n.name.endsWith(suffix))
    .map((n) => sanitized(n.name)).sort();
  assert.ok(expected.length > 0, `frame ${frame} has bolts`);

  const executablePath = findChromium();
  assert.ok(executablePath, "chromium is on PATH");
  const browser = await chromium.launch({
    executablePath,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  try {
    const tab = await browser.newPage({ viewport: { width: 640, height: 480 } });
    const errors = [];
    tab.on("pageerror", (e) => errors.push(String(e)));
    tab.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    // Everything is served from disk through the browser's own routing: no server to start.
    await tab.route("http://tq.test/**", (route) => {
      const at = new URL(route.request().url()).pathname;
      const body = at === "/" ? page
        : at === "/render.glb" ? readFileSync(file)
        : at.startsWith("/three/") ? readFileSync(path.join(three, at.slice(7))) : null;
      if (body === null) return route.fulfill({ status: 404, body: "" });
      return route.fulfill({ status: 200, contentType: types[path.extname(at)] ?? "text/html", body });
    });
    await tab.goto("http://tq.test/");
    await tab.waitForFunction(() => window.ready === true);
    const drawn = await tab.evaluate(([t]) => window.draw("/render.glb", t), [(frame + 0.5) / fps]);
    await tab.screenshot({ path: `${file}.frame${frame}.png` });
    assert.deepEqual(errors, []);
    assert.deepEqual(drawn.shown, expected, "the frame's meshes, and only they, show");
    assert.ok(drawn.coloured >= 50, `${drawn.coloured} pixels of the bolts' colours`);
  } finally {
    await browser.close();
  }
});
