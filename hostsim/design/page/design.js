// The designer's page: every control edits the recipe; each change sends it to the server,
// which runs it through the Modeler module and answers with what the module built. At most
// one request is on its way: changes made meanwhile are folded into the next one, so
// intermediate slider positions are dropped rather than queued.
import { BoltView } from "/design_view.js";

const token = new URLSearchParams(location.search).get("token") || "";
const pageId = Math.random().toString(36).slice(2, 12);
const $ = (id) => document.getElementById(id);

let recipe = null;
let seq = 0;
let inFlight = false;
let pending = false;
const view = new BoltView($("view"));
window.tqView = view;  // for the page tests

async function api(method, path, body) {
  const response = await fetch(path, {
    method,
    headers: { "X-Thunderquill-Token": token, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let answer = {};
  try { answer = await response.json(); } catch { answer = { error: response.statusText }; }
  return { status: response.status, answer };
}

// --- controls <-> recipe -------------------------------------------------------------

function number(id) {
  const value = Number($(id).value);
  return Number.isFinite(value) ? value : 0;
}

function pointRows() {
  const body = $("points").tBodies[0];
  body.replaceChildren();
  recipe.points.forEach((p, i) => {
    const row = body.insertRow();
    for (let k = 0; k < 3; ++k) {
      const input = document.createElement("input");
      input.type = "number";
      input.step = "any";
      input.value = p[k];
      input.className = "coordinate";
      input.addEventListener("input", () => {
        recipe.points[i][k] = Number.isFinite(Number(input.value)) ? Number(input.value) : 0;
        changed();
      });
      row.insertCell().appendChild(input);
    }
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "Remove";
    remove.addEventListener("click", () => {
      recipe.points.splice(i, 1);
      pointRows();
      changed();
    });
    row.insertCell().appendChild(remove);
  });
}

function segLenRange() {
  const level = recipe.SegmentLimit !== 0;
  $("seglen-name").textContent = level ? "Subdivide Level" : "Segment Length";
  const slider = $("seglen-slider");
  Object.assign(slider, level ? { min: 0, max: 12, step: 1 } : { min: 0.05, max: 10, step: 0.05 });
  $("seglen").step = level ? "1" : "any";
}

function fillControls() {
  pointRows();
  $("segment-limit").value = recipe.SegmentLimit !== 0 ? "1" : "0";
  segLenRange();
  $("seglen").value = $("seglen-slider").value = recipe.SegLen;
  $("twist").value = $("twist-slider").value = recipe.Twist;
  $("branches").value = $("branches-slider").value = recipe.Branches;
  $("make-curve").checked = recipe.MakeCurve !== 0;
  $("bolt-seed").value = recipe.BoltSeed;
  $("branch-seed").value = recipe.BranchSeed;
  $("sides").value = recipe.tube.sides;
  $("start-radius").value = recipe.tube.startRadius;
  $("end-radius").value = recipe.tube.endRadius;
}

// A slider and its number box show one value; either edits it.
function pair(sliderId, boxId, apply) {
  $(sliderId).addEventListener("input", () => { $(boxId).value = $(sliderId).value; apply(number(boxId)); changed(); });
  $(boxId).addEventListener("input", () => { $(sliderId).value = $(boxId).value; apply(number(boxId)); changed(); });
}

function wireControls() {
  pair("seglen-slider", "seglen", (v) => { recipe.SegLen = v; });
  pair("twist-slider", "twist", (v) => { recipe.Twist = v; });
  pair("branches-slider", "branches", (v) => { recipe.Branches = Math.trunc(v); });
  $("segment-limit").addEventListener("change", () => {
    recipe.SegmentLimit = Number($("segment-limit").value);
    recipe.SegLen = recipe.SegmentLimit ? 5 : 1;
    segLenRange();
    $("seglen").value = $("seglen-slider").value = recipe.SegLen;
    changed();
  });
  $("make-curve").addEventListener("change", () => { recipe.MakeCurve = $("make-curve").checked ? 1 : 0; changed(); });
  const integer = (id, apply) => $(id).addEventListener("input", () => { apply(Math.trunc(number(id))); changed(); });
  integer("bolt-seed", (v) => { recipe.BoltSeed = v; });
  integer("branch-seed", (v) => { recipe.BranchSeed = v; });
  integer("sides", (v) => { recipe.tube.sides = v; });
  $("start-radius").addEventListener("input", () => { recipe.tube.startRadius = number("start-radius"); changed(); });
  $("end-radius").addEventListener("input", () => { recipe.tube.endRadius = number("end-radius"); changed(); });
  $("new-seeds").addEventListener("click", () => {
    // Positive seeds: the generator reseeds only from positive ones.
    recipe.BoltSeed = 1 + Math.floor(Math.random() * 2147483646);
    recipe.BranchSeed = 1 + Math.floor(Math.random() * 2147483646);
    $("bolt-seed").value = recipe.BoltSeed;
    $("branch-seed").value = recipe.BranchSeed;
    changed();
  });
  $("add-point").addEventListener("click", () => {
    const last = recipe.points[recipe.points.length - 1] || [0, 0, 0];
    recipe.points.push([last[0], last[1] + 5, last[2]]);
    pointRows();
    changed();
  });
  $("wireframe").addEventListener("change", () => view.setWireframe($("wireframe").checked));
  $("fit").addEventListener("click", () => view.fit());
  $("save-recipe").addEventListener("click", () => save(withExtension(".tqo")));
  $("save-settings").addEventListener("click", () => save(withExtension(".tgt")));
  $("save-gltf").addEventListener("click", () => save(withExtension(".glb"), false, "/api/gltf"));
  $("open").addEventListener("click", listFiles);
}

// --- the module's answers --------------------------------------------------------------

function changed() {
  pending = true;
  if (!inFlight) send();
}

async function send() {
  pending = false;
  inFlight = true;
  const mySeq = ++seq;
  try {
    const { status, answer } = await api("POST", "/api/bolt", { page: pageId, seq: mySeq, recipe });
    if (status === 200) showAnswer(answer);
    else if (status !== 200 && status !== 409) $("messages").textContent = answer.error || `error ${status}`;
  } catch (e) {
    $("messages").textContent = `the designer's server does not answer (${e.message})`;
  }
  inFlight = false;
  if (pending) send();
}

// The answer's arrays are the base64 of little-endian 32-bit values.
function decode(base64, Type) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return new Type(bytes.buffer);
}

function geometry(part) {
  return { positions: decode(part.positions, Float32Array), segments: decode(part.segments, Uint32Array),
           triangles: decode(part.triangles, Uint32Array) };
}

function showAnswer(answer) {
  window.tqLastAnswer = answer;
  $("nodes").textContent = answer.nodes;
  $("point-count").textContent = answer.tubes ? answer.tubePoints : answer.nodes;
  $("polygon-count").textContent = answer.tubes ? answer.tubePolygons : answer.polygons;
  $("milliseconds").textContent = answer.milliseconds.toFixed(1);
  $("messages").textContent = answer.messages.join("\n");
  for (const note of document.querySelectorAll(".note")) note.textContent = answer.notes[note.dataset.field] || "";
  view.show({ lines: geometry(answer.lines), tube: geometry(answer.tube) });
  document.body.dataset.answered = String(answer.seq);
}

// --- files -------------------------------------------------------------------------------

function withExtension(ext) {
  const name = $("file-name").value.trim().replace(/\.(tqo|tgt|glb|gltf)$/i, "") || "bolt";
  return name + ext;
}

// route: /api/save for a recipe or settings, /api/gltf for what the view shows.
async function save(name, overwrite = false, route = "/api/save") {
  const { status, answer } = await api("POST", route, { name, recipe, overwrite });
  if (status === 409 && !overwrite && confirm(`${name} exists. Replace it?`)) return save(name, true, route);
  $("status").textContent = status === 200 ? `saved ${answer.name}` : answer.error;
  if (status === 200) listFiles();
}

async function listFiles() {
  const { status, answer } = await api("GET", "/api/files");
  const list = $("file-list");
  list.replaceChildren();
  if (status !== 200) return void ($("status").textContent = answer.error);
  for (const file of answer.files) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = `${file.name} (${file.kind})`;
    button.addEventListener("click", () => openFile(file.name));
    list.appendChild(document.createElement("li")).appendChild(button);
  }
  if (!answer.files.length) $("status").textContent = `no recipes or settings in ${answer.folder}`;
}

async function openFile(name) {
  const { status, answer } = await api("POST", "/api/open", { name });
  if (status !== 200) return void ($("status").textContent = answer.error);
  if (answer.kind === "recipe") Object.assign(recipe, answer.recipe);
  else Object.assign(recipe, answer.settings);
  $("file-name").value = name;
  $("status").textContent = `opened ${name}`;
  fillControls();
  changed();
}

// --- a rendered scene: its frames played in the same view ---------------------------------

function startScene(scene) {
  document.body.classList.add("scene");
  $("scene-controls").hidden = false;
  $("scene-name").textContent = scene.scene;
  $("scene-notes").textContent = scene.notes.join("\n");
  const frames = scene.frames.map((f) => {
    const lines = geometry(f.lines);
    if (f.colors) lines.colors = decode(f.colors, Float32Array);
    return { frame: f.frame, lines, polygons: f.polygons, items: f.items || [] };
  });
  // A scene has no nodes or build time: the counts are of what the frame shows.
  $("counts").innerHTML = 'points <span id="point-count">-</span> · polygons ' +
    '<span id="polygon-count">-</span> · items <span id="item-count">-</span>';
  const empty = { positions: new Float32Array(0), segments: new Uint32Array(0), triangles: new Uint32Array(0) };
  const slider = $("frame-slider");
  slider.max = frames.length - 1;
  const show = (i) => {
    const f = frames[i];
    $("frame-number").textContent = f.frame;
    $("point-count").textContent = f.lines.positions.length / 3;
    $("polygon-count").textContent = f.polygons ?? "-";
    $("item-count").textContent = f.items.length;
    view.show({ lines: f.lines, tube: empty });
    view.setMarks(f.items);
    document.body.dataset.frame = String(f.frame);
  };
  // One fit for all frames: the one with the most points shows the whole strike.
  let widest = 0;
  frames.forEach((f, i) => { if (f.lines.positions.length > frames[widest].lines.positions.length) widest = i; });
  view.show({ lines: frames[widest].lines, tube: empty });
  view.fit();
  slider.addEventListener("input", () => show(Number(slider.value)));
  let timer = null;
  $("play").addEventListener("click", () => {
    if (timer) {
      clearInterval(timer);
      timer = null;
      $("play").textContent = "Play";
      return;
    }
    $("play").textContent = "Pause";
    timer = setInterval(() => {
      slider.value = (Number(slider.value) + 1) % frames.length;
      show(Number(slider.value));
    }, 1000 / Math.max(1, Math.min(scene.framesPerSecond, 60)));
  });
  $("wireframe").addEventListener("change", () => view.setWireframe($("wireframe").checked));
  $("fit").addEventListener("click", () => view.fit());
  show(0);
}

async function start() {
  const { status, answer } = await api("GET", "/api/recipe");
  if (status !== 200) {
    $("messages").textContent = answer.error || `error ${status}`;
    return;
  }
  if (answer.scene) {
    const scene = await api("GET", "/api/scene");
    if (scene.status === 200) return startScene(scene.answer);
    $("messages").textContent = scene.answer.error;
    return;
  }
  recipe = answer.recipe;
  if (answer.name) $("file-name").value = answer.name;
  fillControls();
  wireControls();
  changed();
}

start();
