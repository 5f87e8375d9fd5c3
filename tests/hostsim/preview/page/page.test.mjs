// Opens the preview page that `thunderquill render --preview` wrote and checks that it fetches
// only the pictures around the shown frame and that stepping the frame slider changes the
// shown frame; leaves a screenshot beside the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const dir = process.env.TQ_PREVIEW_DIR;

function findChromium() {
  if (process.env.TQ_CHROMIUM) return process.env.TQ_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

test("slider steps through the rendered frames", async () => {
  assert.ok(dir, "TQ_PREVIEW_DIR names the render folder");
  const page = path.join(dir, "index.html");
  assert.ok(existsSync(page), `${page} exists`);
  const executablePath = findChromium();
  assert.ok(executablePath, "chromium is on PATH");

  const browser = await chromium.launch({
    executablePath,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  try {
    const tab = await browser.newPage();
    const errors = [];
    tab.on("pageerror", (e) => errors.push(String(e)));
    const pictures = new Set();
    tab.on("request", (r) => { if (r.url().endsWith(".svg")) pictures.add(path.basename(r.url())); });
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForLoadState("networkidle");

    const slider = tab.locator("#frame-slider");
    const number = tab.locator("#frame-number");
    const image = tab.locator("#frame-image");
    const max = Number(await slider.getAttribute("max"));
    assert.ok(max >= 20, "the page holds many frames");
    // Only the first picture and a few around it are fetched, not every frame's.
    assert.ok(pictures.has(path.basename(await image.getAttribute("src"))), "the shown picture");
    assert.ok(pictures.size <= 11, `${pictures.size} pictures fetched on opening`);

    const firstFrame = await number.textContent();
    const firstPicture = await image.getAttribute("src");
    await slider.focus();
    await tab.keyboard.press("ArrowRight");
    const nextFrame = await number.textContent();
    assert.notEqual(nextFrame, firstFrame, "the frame number follows the slider");
    assert.notEqual(await image.getAttribute("src"), firstPicture, "the picture follows the slider");

    // The picture itself must load: an SVG that fails to parse has no natural width.
    const width = await image.evaluate((img) => img.decode().then(() => img.naturalWidth));
    assert.ok(width > 0, "the frame picture decodes");

    await tab.locator("#play").click();
    assert.equal(await tab.locator("#play").textContent(), "Pause");
    await tab.locator("#play").click();

    await tab.screenshot({ path: path.join(dir, "page.png") });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
