#include "bolt_panel.h"

#include <array>
#include <cstddef>

#include "request_panel.h"

namespace tq {

namespace {

constexpr std::size_t kCaptionLength = 54;
using CaptionBytes = std::array<char, kCaptionLength>;

constexpr char kCaptionKey[] = "q7#Zp!9Lm2$Xk8&Vb4*Nc6(Hd1)Jf5@Tg3^Rs0%Wy7!Qe2#Ua9$Pzo";
// The key's terminator is not counted. Both XOR loops index the key up to kCaptionLength - 1, so a
// shorter key would be read past its end.
static_assert(sizeof kCaptionKey - 1 == kCaptionLength);

// Evaluated by the compiler: only the scrambled bytes reach the module.
constexpr CaptionBytes Scramble(const char (&text)[kCaptionLength + 1]) {
  // The parameter type takes only an array of 55 characters, so a caption of another length does
  // not compile until kCaptionLength and the key are changed with it.
  CaptionBytes out{};
  for (std::size_t i = 0; i < kCaptionLength; ++i) out[i] = char(text[i] ^ kCaptionKey[i]);
  return out;
}

constexpr CaptionBytes kScrambledCaption =
    Scramble("Lightning bolts, curves and tubes from selected points");

}  // namespace

// XOR with the same key byte twice gives back the original: 'L' (0x4C) with 'q' (0x71) is stored
// as 0x3D, and 0x3D with 0x71 is 0x4C again.
std::string PanelCaption() {
  std::string caption(kCaptionLength, '\0');
  for (std::size_t i = 0; i < kCaptionLength; ++i)
    caption[i] = char(kScrambledCaption[i] ^ kCaptionKey[i]);
  return caption;
}

std::string PanelVersionLine() {
  return std::string("Version ") + kVersionText + " " + PanelCaption();
}

bool RunBoltPanel(ModelerState& state, ModuleContext& context) {
  RequestPanel panel(state.hostGlobal, "Thunderquill");
  if (!panel.ready()) return false;
  BoltDefaults& d = state.defaults;

  const std::string version = PanelVersionLine();
  panel.addText("Info", {kPanelNotice, version});
  const auto limit = panel.addChoice("Segment Limit", 0, {"Length", "Level"});
  const auto length = panel.addControl("Segment Length", DY_DISTANCE);
  const auto level = panel.addControl("Subdivide Level", DY_INTEGER);
  const auto sides = panel.addControl("Sides", DY_INTEGER);
  const auto startRadius = panel.addControl("Start Radius", DY_DISTANCE);
  const auto endRadius = panel.addControl("End Radius", DY_DISTANCE);
  const auto twist = panel.addControl("Twist (0.0-1.0)", DY_FLOAT);
  const auto branches = panel.addControl("Branches", DY_INTEGER);
  const auto shapeSeed = panel.addControl("Shape Seed", DY_INTEGER);
  const auto randomShape = panel.addControl("Random Shape Seed", DY_BOOLEAN);
  const auto branchSeed = panel.addControl("Branch Seed", DY_INTEGER);
  const auto randomBranch = panel.addControl("Random Branch Seed", DY_BOOLEAN);
  const auto makeCurve = panel.addControl("Make Curve", DY_BOOLEAN);

  panel.setInteger(limit, d.SegmentLimit);
  panel.setInteger(level, context.subdivideLevelSetting);
  panel.setInteger(sides, state.sides);
  panel.setDouble(startRadius, state.startRadius);
  panel.setDouble(endRadius, state.endRadius);
  panel.setDouble(length, context.segmentLengthSetting);
  panel.setDouble(twist, d.Twist);
  panel.setInteger(branches, d.Branches);
  panel.setInteger(shapeSeed, d.BoltSeed);
  panel.setInteger(branchSeed, d.BranchSeed);
  panel.setInteger(randomShape, state.randomShapeSeed);
  panel.setInteger(randomBranch, state.randomBranchSeed);
  panel.setInteger(makeCurve, d.MakeCurve);

  if (!panel.post()) return false;

  panel.getInteger(limit, d.SegmentLimit);
  panel.getInteger(level, context.subdivideLevelSetting);
  panel.getInteger(sides, state.sides);
  panel.getDouble(startRadius, state.startRadius);
  panel.getDouble(endRadius, state.endRadius);
  panel.getDouble(length, context.segmentLengthSetting);
  panel.getDouble(twist, d.Twist);
  panel.getInteger(branches, d.Branches);
  panel.getInteger(randomShape, state.randomShapeSeed);
  panel.getInteger(randomBranch, state.randomBranchSeed);
  panel.getInteger(shapeSeed, d.BoltSeed);
  panel.getInteger(branchSeed, d.BranchSeed);
  panel.getInteger(makeCurve, d.MakeCurve);
  return true;
}

}  // namespace tq
