// Drives the bolt designer's page: moving the Twist slider changes the picture and the
// counts, a saved recipe loads with `thunderquill load` into exactly the points the page
// showed, and the glowing view is left as a screenshot beside the working folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const url = process.env.TQ_DESIGN_URL;
const sceneUrl = process.env.TQ_DESIGN_SCENE_URL;
const thunderquill = process.env.TQ_THUNDERQUILL;
const dir = process.env.TQ_DESIGN_DIR;

function findChromium() {
  if (process.env.TQ_CHROMIUM) return process.env.TQ_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

// The points of an LWOB file's PNTS chunk, as 32-bit floats.
function lwobPoints(file) {
  const bytes = readFileSync(file);
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  assert.equal(bytes.toString("latin1", 0, 4), "FORM");
  assert.equal(bytes.toString("latin1", 8, 12), "LWOB");
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString("latin1", at, at + 4);
    const size = data.getUint32(at + 4);
    if (id === "PNTS") {
      const points = [];
      for (let k = 0; k < size / 4; ++k) points.push(data.getFloat32(at + 8 + 4 * k));
      return points;
    }
    at += 8 + size + (size & 1);
  }
  return [];
}

// An answer's array: base64 of little-endian 32-bit floats.
function floats(base64) {
  const bytes = Buffer.from(base64, "base64");
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return Array.from({ length: bytes.length / 4 }, (_, k) => data.getFloat32(4 * k, true));
}

async function answered(tab, after) {
  await tab.waitForFunction((n) => Number(document.body.dataset.answered || 0) > n, after);
  return tab.evaluate(() => window.tqLastAnswer);
}

async function launch() {
  const executablePath = findChromium();
  assert.ok(executablePath, "chromium is on PATH");
  return chromium.launch({
    executablePath,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

test("the designer shows what the module builds and saves what it showed", async () => {
  assert.ok(url && thunderquill && dir, "the runner names the server, the program and the folder");
  const browser = await launch();
  try {
    const tab = await browser.newPage({ viewport: { width: 1200, height: 720 } });
    const errors = [];
    tab.on("pageerror", (e) => errors.push(String(e)));
    tab.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await tab.goto(url);

    const first = await answered(tab, 0);
    assert.equal(first.built, true, "the module built the starting recipe");
    assert.ok(first.nodes >= 2);
    const canvas = tab.locator("#view canvas");
    const before = await canvas.screenshot();
    const countsBefore = await tab.locator("#counts").textContent();

    await tab.locator("#twist-slider").fill("0.9");
    let moved = await answered(tab, Number(first.seq));
    while (moved.recipe.Twist !== 0.9) moved = await answered(tab, Number(moved.seq));
    assert.notDeepEqual(moved.lines.positions, first.lines.positions, "the bolt follows the twist");
    assert.notDeepEqual(await canvas.screenshot(), before, "the picture follows the twist");
    assert.notEqual(await tab.locator("#counts").textContent(), countsBefore, "the counts update");
    assert.equal(await tab.locator("#nodes").textContent(), String(moved.nodes));

    // The module's own answer beside the control: the command keeps Twist within 1.4.
    await tab.locator("#twist").fill("2");
    const steep = await answered(tab, Number(moved.seq));
    assert.match(await tab.locator('.note[data-field="Twist"]').textContent(), /1\.4/);
    await tab.locator("#twist").fill("0.9");
    const shown = await answered(tab, Number(steep.seq));

    await tab.locator("#file-name").fill("storm");
    await tab.locator("#save-recipe").click();
    await tab.locator("#status").filter({ hasText: "saved storm.tqo" }).waitFor();
    const lwo = path.join(dir, "storm.lwo");
    execFileSync(thunderquill, ["load", path.join(dir, "work", "storm.tqo"), "--out", lwo]);
    assert.deepEqual(lwobPoints(lwo), floats(shown.lines.positions),
                     "load of the saved recipe gives the points the page showed");
    await tab.locator("#save-gltf").click();
    await tab.locator("#status").filter({ hasText: "saved storm.glb" }).waitFor();
    execFileSync(thunderquill, ["load", path.join(dir, "work", "storm.tqo"), "--out",
                                path.join(dir, "storm.glb")]);
    assert.deepEqual(readFileSync(path.join(dir, "work", "storm.glb")),
                     readFileSync(path.join(dir, "storm.glb")),
                     "Save as glTF writes what load writes of the saved recipe");

    await tab.locator("#open").click();
    await tab.locator("#file-list button", { hasText: "storm.tqo" }).waitFor();

    // A ten-digit seed shows whole in its box.
    for (const id of ["#bolt-seed", "#branch-seed"]) {
      await tab.locator(id).fill("2147483647");
      assert.ok(await tab.locator(id).evaluate((e) => e.scrollWidth <= e.clientWidth), `${id} is cut off`);
    }
    await tab.locator("#bolt-seed").fill("1");
    await tab.locator("#branch-seed").fill("1");
    await tab.locator("#twist").fill("0.45");
    const calm = await answered(tab, Number(shown.seq));
    await tab.locator("#branches").fill("6");
    await answered(tab, Number(calm.seq));
    await tab.locator("#fit").click();
    await tab.screenshot({ path: path.join(dir, "design.png") });

    // Tubes: the bolt command's mesh, shaded, with its own counts.
    const lines = await tab.evaluate(() => window.tqLastAnswer);
    await tab.locator("#end-radius").fill("0.02");
    await tab.locator("#start-radius").fill("0.15");
    await tab.locator("#sides").fill("6");
    let tubes = await answered(tab, Number(lines.seq));
    while (tubes.recipe.tube.sides !== 6) tubes = await answered(tab, Number(tubes.seq));
    assert.equal(tubes.tubes, true, "six sides and a radius make tubes");
    assert.equal(tubes.tubePoints % 6, 0);
    assert.equal(await tab.locator("#point-count").textContent(), String(tubes.tubePoints));
    await tab.screenshot({ path: path.join(dir, "design-tubes.png") });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test("a rendered scene plays in the same view", async () => {
  assert.ok(sceneUrl, "the runner names the scene's server");
  const browser = await launch();
  try {
    const tab = await browser.newPage({ viewport: { width: 1200, height: 720 } });
    const errors = [];
    tab.on("pageerror", (e) => errors.push(String(e)));
    tab.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await tab.goto(sceneUrl);
    await tab.waitForFunction(() => document.body.dataset.frame === "1");
    assert.equal(await tab.locator("#frame-slider").getAttribute("max"), "5", "frames 1 to 6");
    assert.equal(await tab.locator("#twist").isVisible(), false, "no recipe controls");
    assert.ok(await tab.locator("#view-hint").isVisible(), "the view says it can be dragged");
    // Counts of what the frame shows, and every object of the scene marked with its name.
    assert.match(await tab.locator("#counts").textContent(), /^points \d+ · polygons [1-9]\d* · items 6$/);
    const names = await tab.locator(".item-label").allTextContents();
    assert.deepEqual(names.sort(), ["Ball", "Rod", "Seeker", "Spire", "Storm Cloud", "Wildcard"]);
    // Bolts in their surfaces' colours, as the SVG previews draw them: not all white, and more
    // than one colour.
    const colours = await tab.evaluate(() => {
      const lines = window.tqView.lines;
      const c = lines.geometry.getAttribute("color");
      const seen = new Set();
      for (let i = 0; c && i < c.count; ++i) seen.add([c.getX(i), c.getY(i), c.getZ(i)].map((v) => v.toFixed(3)).join());
      return { vertexColors: lines.material.vertexColors, seen: [...seen] };
    });
    assert.equal(colours.vertexColors, true);
    assert.ok(!colours.seen.includes("1.000,1.000,1.000"), colours.seen.join(" "));
    assert.ok(colours.seen.length >= 2, colours.seen.join(" "));
    const canvas = tab.locator("#view canvas");
    const first = await canvas.screenshot();
    await tab.locator("#frame-slider").focus();
    await tab.keyboard.press("ArrowRight");
    await tab.waitForFunction(() => document.body.dataset.frame === "2");
    assert.equal(await tab.locator("#frame-number").textContent(), "2");
    assert.notDeepEqual(await canvas.screenshot(), first, "the picture follows the frame");
    await tab.locator("#play").click();
    assert.equal(await tab.locator("#play").textContent(), "Pause");
    await tab.waitForFunction(() => document.body.dataset.frame !== "2");
    await tab.locator("#play").click();
    await tab.screenshot({ path: path.join(dir, "scene.png") });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
