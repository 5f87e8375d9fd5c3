// The designer's 3-D view: the bolt's lines drawn with additive blending through a bloom
// pass so they glow, tubes shaded, orbit/pan/zoom by mouse, and a plain wireframe switch.
// Lines given colours per point (a scene's surfaces) are drawn in them; items are marked
// with a dot and their name.
import * as THREE from "three";
import { OrbitControls } from "three/addons/controls/OrbitControls.js";
import { EffectComposer } from "three/addons/postprocessing/EffectComposer.js";
import { RenderPass } from "three/addons/postprocessing/RenderPass.js";
import { UnrealBloomPass } from "three/addons/postprocessing/UnrealBloomPass.js";
import { OutputPass } from "three/addons/postprocessing/OutputPass.js";

const GLOW = new THREE.Color(0.45, 0.62, 1.0);

export class BoltView {
  constructor(container) {
    this.container = container;
    this.renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio, 2));
    this.renderer.setClearColor(0x03050a);
    container.appendChild(this.renderer.domElement);

    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(45, 1, 0.01, 10000);
    this.camera.position.set(12, 6, 18);
    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.addEventListener("change", () => this.render());

    this.scene.add(new THREE.AmbientLight(0x6070a0, 1.2));
    const key = new THREE.DirectionalLight(0xffffff, 2.0);
    key.position.set(5, 10, 7);
    this.scene.add(key);

    this.glowMaterial = new THREE.LineBasicMaterial({
      color: GLOW, transparent: true, blending: THREE.AdditiveBlending, depthWrite: false });
    this.plainLineMaterial = new THREE.LineBasicMaterial({ color: 0xffffff });
    this.colouredGlow = new THREE.LineBasicMaterial({
      vertexColors: true, transparent: true, blending: THREE.AdditiveBlending, depthWrite: false });
    this.colouredPlain = new THREE.LineBasicMaterial({ vertexColors: true });
    this.coloured = false;
    this.tubeMaterial = new THREE.MeshStandardMaterial({
      color: 0x9cc8ff, emissive: 0x2a4a90, emissiveIntensity: 0.8, roughness: 0.35,
      metalness: 0.1, side: THREE.DoubleSide });
    this.wireMaterial = new THREE.MeshBasicMaterial({ color: 0xffffff, wireframe: true });

    this.lines = new THREE.LineSegments(new THREE.BufferGeometry(), this.glowMaterial);
    this.tube = new THREE.Mesh(new THREE.BufferGeometry(), this.tubeMaterial);
    this.marks = new THREE.Points(new THREE.BufferGeometry(),
      new THREE.PointsMaterial({ color: 0xffd36b, size: 7, sizeAttenuation: false }));
    this.labels = [];
    this.scene.add(this.lines, this.tube, this.marks);

    this.composer = new EffectComposer(this.renderer);
    this.composer.addPass(new RenderPass(this.scene, this.camera));
    this.bloom = new UnrealBloomPass(new THREE.Vector2(256, 256), 0.8, 0.3, 0.05);
    this.composer.addPass(this.bloom);
    this.composer.addPass(new OutputPass());

    this.wireframe = false;
    this.fitted = false;
    new ResizeObserver(() => this.resize()).observe(container);
    this.resize();
  }

  resize() {
    const w = Math.max(1, this.container.clientWidth);
    const h = Math.max(1, this.container.clientHeight);
    this.renderer.setSize(w, h, false);
    this.composer.setSize(w, h);
    this.camera.aspect = w / h;
    this.camera.updateProjectionMatrix();
    this.render();
  }

  lineMaterial() {
    if (this.coloured) return this.wireframe ? this.colouredPlain : this.colouredGlow;
    return this.wireframe ? this.plainLineMaterial : this.glowMaterial;
  }

  setWireframe(on) {
    this.wireframe = on;
    this.lines.material = this.lineMaterial();
    this.tube.material = on ? this.wireMaterial : this.tubeMaterial;
    this.render();
  }

  // geometry: { lines: {positions, segments, colors?}, tube: {positions, triangles} } as typed
  // arrays (colors: r, g, b per point).
  show(geometry) {
    replace(this.lines, geometry.lines.positions, geometry.lines.segments);
    this.coloured = Boolean(geometry.lines.colors && geometry.lines.colors.length);
    if (this.coloured)
      this.lines.geometry.setAttribute("color", new THREE.BufferAttribute(geometry.lines.colors, 3));
    this.lines.material = this.lineMaterial();
    replace(this.tube, geometry.tube.positions, geometry.tube.triangles);
    const tubes = geometry.tube.triangles.length > 0;
    if (tubes) this.tube.geometry.computeVertexNormals();
    // Inside shaded tubes the glowing centre lines would only wash the shading out.
    this.lines.visible = !tubes || this.wireframe;
    if (!this.fitted && geometry.lines.positions.length) {
      this.fit();
      this.fitted = true;
    }
    this.render();
  }

  fit() {
    const box = new THREE.Box3();
    for (const object of [this.lines, this.tube]) {
      object.geometry.computeBoundingBox();
      if (object.geometry.boundingBox && !object.geometry.boundingBox.isEmpty())
        box.union(object.geometry.boundingBox);
    }
    if (box.isEmpty()) return;
    const centre = box.getCenter(new THREE.Vector3());
    const radius = Math.max(box.getSize(new THREE.Vector3()).length() / 2, 0.001);
    const distance = radius / Math.sin((this.camera.fov * Math.PI) / 360);
    const direction = this.camera.position.clone().sub(this.controls.target).normalize();
    if (direction.lengthSq() === 0) direction.set(0, 0, 1);
    this.controls.target.copy(centre);
    this.camera.position.copy(centre).addScaledVector(direction, distance * 1.1);
    this.camera.near = distance / 1000;
    this.camera.far = distance * 100;
    this.camera.updateProjectionMatrix();
    this.controls.update();
    this.render();
  }

  // items: [{name, position: [x, y, z]}], each drawn as a dot with its name beside it.
  setMarks(items) {
    const positions = new Float32Array(items.flatMap((item) => item.position));
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute("position", new THREE.BufferAttribute(positions, 3));
    this.marks.geometry.dispose();
    this.marks.geometry = geometry;
    while (this.labels.length > items.length) this.labels.pop().remove();
    while (this.labels.length < items.length) {
      const label = document.createElement("div");
      label.className = "item-label";
      this.container.appendChild(label);
      this.labels.push(label);
    }
    items.forEach((item, i) => {
      this.labels[i].textContent = item.name;
      this.labels[i].anchor = new THREE.Vector3(...item.position);
    });
    this.render();
  }

  placeLabels() {
    const w = this.container.clientWidth, h = this.container.clientHeight;
    for (const label of this.labels) {
      const p = label.anchor.clone().project(this.camera);
      label.hidden = p.z > 1 || Math.abs(p.x) > 1 || Math.abs(p.y) > 1;
      label.style.left = `${((p.x + 1) / 2) * w + 6}px`;
      label.style.top = `${((1 - p.y) / 2) * h - 8}px`;
    }
  }

  render() {
    this.placeLabels();
    if (this.wireframe) this.renderer.render(this.scene, this.camera);
    else this.composer.render();
  }
}

function replace(object, positions, indices) {
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.BufferAttribute(positions, 3));
  geometry.setIndex(new THREE.BufferAttribute(indices, 1));
  object.geometry.dispose();
  object.geometry = geometry;
}
