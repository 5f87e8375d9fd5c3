/*
 * Builds one HTML page that plays a list of frame pictures, with the frame list, rate and slider
 * range written straight into its markup and script. Text from the caller is escaped for where it
 * lands: XmlEscape for the title in the markup, jsString for picture names in the script. Pictures
 * are referred to by name, not embedded, so the page needs them reachable under those names.
 */
#include "preview_page.h"

#include <charconv>
#include <cstdio>

#include "preview_svg.h"

namespace tqhost {

namespace {

// A JavaScript string literal; the escapes keep "</script>" and quotes from ending it.
std::string jsString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Unsigned, so that bytes of UTF-8 characters are not negative and caught by the control
    // character test; they pass through unchanged, as the page declares utf-8.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string WritePreviewPage(const std::string& title, const std::vector<PreviewFrame>& frames,
                             double framesPerSecond) {
  // Rates of 0, below 0, 1000 or more, and NaN, which fails both comparisons, all become 30.
  const double fps = (framesPerSecond > 0 && framesPerSecond < 1000) ? framesPerSecond : 30.0;
  char fpsText[32];
  // to_chars writes a point whatever the locale, so 29.97 stays a valid script number; a decimal
  // comma would break the script.
  auto [end, ec] = std::to_chars(fpsText, fpsText + sizeof fpsText, fps);
  const std::string fpsString = ec == std::errc() ? std::string(fpsText, end) : "30";

  std::string list;
  for (const PreviewFrame& f : frames) {
    if (!list.empty()) list += ",\n  ";
    list += "{frame: " + std::to_string(f.frame) + ", picture: " + jsString(f.picture) + "}";
  }
  // The slider holds an index into the list, not a frame number: three frames give a maximum of 2.
  // The empty case is separate because 0 - 1 would wrap to a huge value.
  const std::string last = std::to_string(frames.empty() ? 0 : frames.size() - 1);

  // In the script the slider's value is the only record of the current position: show sets it, and
  // the timer reads it to step on, wrapping to 0 after the last frame. Dragging the slider stops
  // playback first. fetchAround adds the length before its second modulo because a script's %
  // keeps the sign: with 100 frames at index 0, -2 becomes 98, so 98, 99 and 0 to 8 are kept. With
  // no frames, show writes "none" and Play does nothing.
  return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>)" +
         XmlEscape(title) +
         R"(</title>
<style>
  body { background: #05060b; color: #d8dce8; font-family: sans-serif; margin: 1.5em; }
  img { display: block; border: 1px solid #2a2f45; max-width: 100%; }
  .controls { display: flex; gap: 1em; align-items: center; margin: 0.8em 0; }
  #frame-slider { flex: 1; max-width: 640px; }
  button { min-width: 5em; }
</style>
</head>
<body>
<h1>)" + XmlEscape(title) +
         R"(</h1>
<img id="frame-image" alt="frame" width="800" height="600">
<div class="controls">
  <button id="play" type="button">Play</button>
  <input id="frame-slider" type="range" min="0" max=")" +
         last + R"(" value="0" step="1">
  <span>Frame <span id="frame-number"></span></span>
</div>
<script>
const frames = [
  )" + list +
         R"(
];
const fps = )" +
         fpsString +
         R"(;
const image = document.getElementById("frame-image");
const slider = document.getElementById("frame-slider");
const number = document.getElementById("frame-number");
const play = document.getElementById("play");
let timer = null;

// Only the pictures around the shown frame are fetched, a few ahead for smooth playback, so a
// page of a hundred thousand frames opens at once.
const behind = 2, ahead = 8;
const nearby = new Map();
function fetchAround(index) {
  const wanted = new Set();
  for (let k = -behind; k <= ahead && wanted.size < frames.length; ++k)
    wanted.add(((index + k) % frames.length + frames.length) % frames.length);
  for (const k of nearby.keys()) if (!wanted.has(k)) nearby.delete(k);
  for (const k of wanted) {
    if (nearby.has(k)) continue;
    const pre = new Image();
    pre.src = frames[k].picture;
    nearby.set(k, pre);
  }
}

function show(index) {
  if (frames.length === 0) { number.textContent = "none"; return; }
  fetchAround(index);
  const f = frames[index];
  image.src = f.picture;
  number.textContent = String(f.frame);
  slider.value = String(index);
}

function stop() {
  if (timer !== null) { clearInterval(timer); timer = null; }
  play.textContent = "Play";
}

play.addEventListener("click", () => {
  if (timer !== null) { stop(); return; }
  if (frames.length === 0) return;
  play.textContent = "Pause";
  timer = setInterval(() => show((Number(slider.value) + 1) % frames.length), 1000 / fps);
});
slider.addEventListener("input", () => { stop(); show(Number(slider.value)); });
show(0);
</script>
</body>
</html>
)";
}

}  // namespace tqhost
