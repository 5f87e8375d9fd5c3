// RequestPanels: the host side of "LWM: Dynamic Request". The module creates panels, adds
// controls, sets and reads values and posts them; this host has no screen, so a post takes
// its answers from a PanelAnswers script: the controls named there get the answer, the
// others keep what the module set, and the script may cancel (after the answers are filled
// in). A label names a control by its exact text, or else by the one label that equals it or
// begins with it when letter case and blanks are ignored ("twist" for "Twist (0.0-1.0)").
// Every call is recorded in order for tests, and each answered post can be echoed as text.
//
// Answers are parsed by the control's kind: integers and reals in the C locale (reals must
// be finite), booleans as 0/1, on/off, yes/no, true/false, choices by item text or index,
// text entries as given. A script that names no control of the posted panel (or several),
// or gives a value the control cannot take, makes the post answer "cancelled" without an
// echo and sets answerError(), which names the control and what it takes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "lw_modeler.h"

namespace tqhost {

struct PanelAnswers {
  std::vector<std::pair<std::string, std::string>> values;  // label, answer; the last wins
  bool cancel = false;
};

struct PanelControl {
  std::string label;
  std::int32_t kind = 0;
  std::int32_t width = 0;          // text entry
  std::int32_t vertical = 0;       // choice
  std::vector<std::string> items;  // choice items or text lines
  // The current value, in the form of the last kind it was given as.
  std::int32_t intValue = 0;
  double realValue = 0.0;
  std::string text;
  std::int32_t intVector[3] = {0, 0, 0};
  double realVector[3] = {0.0, 0.0, 0.0};
};

struct Panel {
  std::string title;
  std::vector<PanelControl> controls;
  int posts = 0;
  bool accepted = false;  // result of the last post
  int destroys = 0;       // 1 after a proper destroy
};

enum class PanelOp { Create, AddControl, ControlKind, SetValue, GetValue, Post, Destroy };

struct PanelCall {
  PanelOp op = PanelOp::Create;
  int panel = -1;  // position in panels(); -1 for an unknown handle
  std::int32_t control = -1;
  std::string label;           // of the control, when there is one
  std::int32_t valueKind = 0;  // the kind code of the value record given or returned
  std::int32_t intValue = 0;
  double realValue = 0.0;
  std::int32_t result = 0;
  bool refused = false;  // unknown handle or control, destroyed panel, null argument
};

class RequestPanels {
 public:
  void setAnswers(PanelAnswers answers) { answers_ = std::move(answers); }
  // Where each post prints the panel as answered; null (the default) prints nothing.
  void setEcho(std::FILE* out) { echo_ = out; }

  // The operations of the service table, in its order.
  DynaRequestID create(const char* title);
  std::int32_t addControl(DynaRequestID id, const char* label, const DyReqControlDesc* desc);
  std::int32_t controlKind(DynaRequestID id, std::int32_t index);
  std::int32_t setValue(DynaRequestID id, std::int32_t index, const DynaValue* value);
  std::int32_t getValue(DynaRequestID id, std::int32_t index, DynaValue* value);
  std::int32_t post(DynaRequestID id);
  void destroy(DynaRequestID id);

  const std::vector<Panel>& panels() const { return panels_; }
  const std::vector<PanelCall>& calls() const { return calls_; }
  const std::string& answerError() const { return answerError_; }
  // Panels created but not destroyed exactly once.
  int undestroyedPanels() const;

  // The panel as text: title, then one line per control with its label and value.
  static std::string Describe(const Panel& panel);

 private:
  int panelIndex(DynaRequestID id) const;
  PanelControl* control(int panel, std::int32_t index);
  bool applyAnswers(Panel& panel);
  PanelCall& record(PanelOp op, int panel, std::int32_t index);

  std::vector<Panel> panels_;
  std::vector<PanelCall> calls_;
  PanelAnswers answers_;
  std::string answerError_;
  std::FILE* echo_ = nullptr;
};

}  // namespace tqhost
