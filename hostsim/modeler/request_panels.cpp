/*
 * Keeps the panels a module builds through service calls and answers its posts from a script. A
 * handle leads through panelIndex() and control() to the stored control, which setValue(), post()
 * and getValue() share as the place of the current value. A post runs applyAnswers(), which finds
 * each named control, parses the answer by the control's kind and stores it for the module to read
 * back. Each service call also leaves an entry in calls_, refused ones included.
 */
#include "request_panels.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "closest_name.h"
#include "text_scanner.h"

namespace tqhost {
namespace {

// These kinds travel in the intv member of a DynaValue; the real kinds use flt and the text kinds
// str.
bool IsIntegerKind(std::int32_t kind) {
  return kind == DY_INTEGER || kind == DY_BOOLEAN || kind == DY_CHOICE || kind == DY_FONT ||
         kind == DY_LAYERS;
}

bool IsRealKind(std::int32_t kind) {
  return kind == DY_FLOAT || kind == DY_DISTANCE;
}

bool IsTextKind(std::int32_t kind) {
  return kind == DY_STRING || kind == DY_SURFACE;
}

// Converting a double outside the range of the integer is undefined in C++, so the ends are
// clamped first: 3e9 gives 2147483647, NaN gives 0, and 2.9 is cut to 2.
std::int32_t SaturatedInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(d);
}

// Plain decimal, so that "010" is ten, as a user typing it means; out of range is refused.
bool ParseDecimal(const std::string& text, std::int32_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but no plus, so a plus is stepped over here. "+-5" would then
  // pass as -5, hence the second test.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  const auto [end, ec] = std::from_chars(first, last, out);
  // The end must be reached, or "12x" would count as 12.
  return ec == std::errc() && end == last && first != last;
}

bool ParseFiniteReal(const std::string& text, double& out) {
  return tq::ParseReal(text, out) && std::isfinite(out);
}

bool ParseBoolean(const std::string& text, std::int32_t& out) {
  static const char* const kOn[] = {"1", "on", "yes", "true"};
  static const char* const kOff[] = {"0", "off", "no", "false"};
  for (const char* word : kOn) {
    if (text == word) {
      out = 1;
      return true;
    }
  }
  for (const char* word : kOff) {
    if (text == word) {
      out = 0;
      return true;
    }
  }
  return false;
}

// Three numbers separated by blanks or commas.
template <typename T, typename Read>
bool ParseTriple(const std::string& text, T (&out)[3], Read read) {
  // Commas become blanks, so "1,2,3" and "1 2 3" read alike.
  std::string spaced = text;
  for (char& c : spaced)
    if (c == ',') c = ' ';
  tq::TextScanner scan(spaced);
  // Read into a local array first, so a bad third number does not leave the control with two new
  // ones.
  T v[3];
  for (T& x : v)
    if (!read(scan, x)) return false;
  std::string rest;
  if (scan.readWord(rest)) return false;
  for (int i = 0; i < 3; ++i) out[i] = v[i];
  return true;
}

std::string ValueText(const PanelControl& c) {
  switch (c.kind) {
    case DY_BOOLEAN:
      return c.intValue ? "1" : "0";
    case DY_CHOICE:
      // setValue() stores an index without checking it against the items, so one outside the list
      // is shown as a number.
      if (c.intValue >= 0 && std::size_t(c.intValue) < c.items.size())
        return c.items[std::size_t(c.intValue)];
      return std::to_string(c.intValue);
    case DY_VINT:
      return std::to_string(c.intVector[0]) + " " + std::to_string(c.intVector[1]) + " " +
             std::to_string(c.intVector[2]);
    case DY_VFLOAT:
    case DY_VDIST:
      return tq::FormatGeneral6(c.realVector[0]) + " " + tq::FormatGeneral6(c.realVector[1]) + " " +
             tq::FormatGeneral6(c.realVector[2]);
    default:
      if (IsIntegerKind(c.kind)) return std::to_string(c.intValue);
      if (IsRealKind(c.kind)) return tq::FormatGeneral6(c.realValue);
      return c.text;
  }
}

}  // namespace

// A handle is the panel's position plus one, which keeps null free to mean no panel; it is a
// number and must not be dereferenced. Panels are not erased from panels_, so positions stay good.
// A destroyed panel gives -1, as an unknown handle does.
int RequestPanels::panelIndex(DynaRequestID id) const {
  const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(id);
  if (raw == 0 || raw > panels_.size()) return -1;
  const int index = int(raw - 1);
  return panels_[std::size_t(index)].destroys == 0 ? index : -1;
}

// The pointer goes into the panel's vector, so adding a control to that panel may invalidate it. A
// panel of -1 is accepted, which lets callers pass the result of panelIndex() straight on.
PanelControl* RequestPanels::control(int panel, std::int32_t index) {
  if (panel < 0) return nullptr;
  auto& controls = panels_[std::size_t(panel)].controls;
  if (index < 0 || std::size_t(index) >= controls.size()) return nullptr;
  return &controls[std::size_t(index)];
}

// The reference returned is good until the next record(), which may move the vector; callers fill
// in the rest of the entry before that.
PanelCall& RequestPanels::record(PanelOp op, int panel, std::int32_t index) {
  PanelCall call;
  call.op = op;
  call.panel = panel;
  call.control = index;
  if (PanelControl* c = control(panel, index)) call.label = c->label;
  calls_.push_back(std::move(call));
  return calls_.back();
}

DynaRequestID RequestPanels::create(const char* title) {
  Panel panel;
  panel.title = title ? title : "";
  panels_.push_back(std::move(panel));
  const int index = int(panels_.size() - 1);
  // With no control at -1 the label would stay empty, so the title is put there.
  record(PanelOp::Create, index, -1).label = panels_.back().title;
  return reinterpret_cast<DynaRequestID>(std::uintptr_t(index) + 1);
}

std::int32_t RequestPanels::addControl(DynaRequestID id, const char* label,
                                       const DyReqControlDesc* desc) {
  const int panel = panelIndex(id);
  if (panel < 0 || !desc) {
    // The panel is -1 here for a destroyed panel too, so the entry does not tell which one was
    // meant.
    PanelCall& call = record(PanelOp::AddControl, panel, -1);
    call.label = label ? label : "";
    call.refused = true;
    call.result = -1;
    return -1;
  }
  PanelControl c;
  c.label = label ? label : "";
  c.kind = desc->type;
  const char* const* list = nullptr;
  if (c.kind == DY_STRING) c.width = desc->data.string.width;
  if (c.kind == DY_CHOICE) {
    c.vertical = desc->data.choice.vertical;
    list = desc->data.choice.items;
  }
  if (c.kind == DY_TEXT) list = desc->data.text.text;
  // The list ends at a null entry or at DY_MAX_LIST_ITEMS, whichever comes first. The strings are
  // copied, so the module's own need not outlive the call.
  for (int i = 0; list && i < DY_MAX_LIST_ITEMS && list[i]; ++i) c.items.emplace_back(list[i]);
  auto& controls = panels_[std::size_t(panel)].controls;
  controls.push_back(std::move(c));
  const std::int32_t index = std::int32_t(controls.size() - 1);
  // Recorded after the push_back, because record() looks the label up in the panel.
  PanelCall& call = record(PanelOp::AddControl, panel, index);
  call.valueKind = desc->type;
  call.result = index;
  return index;
}

std::int32_t RequestPanels::controlKind(DynaRequestID id, std::int32_t index) {
  const int panel = panelIndex(id);
  PanelControl* c = control(panel, index);
  PanelCall& call = record(PanelOp::ControlKind, panel, index);
  call.refused = !c;
  call.result = c ? c->kind : 0;
  return call.result;
}

// The return is 0 whether the value was stored or refused; the recorded call tells the two apart.
std::int32_t RequestPanels::setValue(DynaRequestID id, std::int32_t index, const DynaValue* value) {
  const int panel = panelIndex(id);
  PanelControl* c = control(panel, index);
  PanelCall& call = record(PanelOp::SetValue, panel, index);
  if (!c || !value) {
    call.refused = true;
    return 0;
  }
  // The value's own kind decides what is stored, not the control's. Integer and real forms are
  // therefore kept in step: an integer 3 set on a DY_FLOAT control reads back as 3.0, and a real
  // 2.7 set on a DY_INTEGER control reads back as 2.
  const std::int32_t kind = value->type;
  call.valueKind = kind;
  if (IsIntegerKind(kind)) {
    c->intValue = value->data.intv.value;
    c->realValue = c->intValue;
    call.intValue = c->intValue;
  } else if (IsRealKind(kind)) {
    c->realValue = value->data.flt.value;
    c->intValue = SaturatedInt(c->realValue);
    call.realValue = c->realValue;
  } else if (IsTextKind(kind)) {
    c->text = value->data.str.buf ? value->data.str.buf : "";
  } else if (kind == DY_VINT) {
    for (int k = 0; k < 3; ++k) c->intVector[k] = value->data.ivec[k];
  } else if (kind == DY_VFLOAT || kind == DY_VDIST) {
    for (int k = 0; k < 3; ++k) c->realVector[k] = value->data.fvec[k];
  }
  return 0;
}

std::int32_t RequestPanels::getValue(DynaRequestID id, std::int32_t index, DynaValue* value) {
  const int panel = panelIndex(id);
  PanelControl* c = control(panel, index);
  PanelCall& call = record(PanelOp::GetValue, panel, index);
  if (!c || !value) {
    call.refused = true;
    return 0;
  }
  // The control's kind replaces whatever type the caller put in. For a text kind the caller must
  // have filled in buf and bufLen beforehand.
  value->type = c->kind;
  call.valueKind = c->kind;
  if (IsIntegerKind(c->kind)) {
    value->data.intv.value = value->data.intv.defVal = c->intValue;
    call.intValue = c->intValue;
  } else if (IsRealKind(c->kind)) {
    value->data.flt.value = value->data.flt.defVal = c->realValue;
    call.realValue = c->realValue;
  } else if (IsTextKind(c->kind)) {
    char* buf = value->data.str.buf;
    const std::int32_t room = value->data.str.bufLen;
    if (buf && room > 0) {
      // One byte is kept for the terminator, which string::copy does not write: with room for 5,
      // "abcdef" comes back as "abcd".
      const std::size_t n = std::min(c->text.size(), std::size_t(room - 1));
      c->text.copy(buf, n);
      buf[n] = '\0';
    }
  } else if (c->kind == DY_VINT) {
    for (int k = 0; k < 3; ++k) value->data.ivec[k] = c->intVector[k];
  } else if (c->kind == DY_VFLOAT || c->kind == DY_VDIST) {
    for (int k = 0; k < 3; ++k) value->data.fvec[k] = c->realVector[k];
  }
  return 0;
}

namespace {

// A label as a person may type it: letter case and blanks do not count.
std::string LooseLabel(const std::string& label) {
  // "Twist (0.0-1.0)" becomes "twist(0.0-1.0)". The cast is needed because tolower is undefined
  // for negative char values.
  std::string loose;
  for (char ch : label)
    if (ch != ' ' && ch != '\t') loose += char(std::tolower(static_cast<unsigned char>(ch)));
  return loose;
}

std::string QuotedLabels(const std::vector<const PanelControl*>& controls) {
  std::string text;
  for (const PanelControl* c : controls) text += (text.empty() ? "\"" : ", \"") + c->label + "\"";
  return text;
}

// The control a --set label names: the exact label, else the one label equal to it or
// beginning with it when case and blanks are ignored. Null with the reason otherwise.
PanelControl* FindControl(Panel& panel, const std::string& label, std::string& error) {
  // An exact label ends the search at once, so the first of two controls with the same label is
  // taken.
  for (PanelControl& c : panel.controls)
    if (c.label == label) return &c;
  const std::string loose = LooseLabel(label);
  std::vector<const PanelControl*> equal, starting, answerable;
  for (const PanelControl& c : panel.controls) {
    const std::string candidate = LooseLabel(c.label);
    if (candidate == loose) equal.push_back(&c);
    // A label of nothing but blanks would begin every candidate, so it is kept from matching here.
    if (!loose.empty() && candidate.rfind(loose, 0) == 0) starting.push_back(&c);
    // Text controls are left out of the list offered in the message, but they can still be found
    // by label and are then refused by applyAnswers().
    if (c.kind != DY_TEXT) answerable.push_back(&c);
  }
  // Loose equality beats a beginning: with controls "Seg" and "Segment", "seg" means the first and
  // is not ambiguous.
  const std::vector<const PanelControl*>& found = equal.empty() ? starting : equal;
  if (found.size() == 1) return const_cast<PanelControl*>(found[0]);
  if (found.empty()) {
    std::vector<std::string> labels;
    for (const PanelControl* c : answerable) labels.push_back(c->label);
    error = "the panel has no control \"" + label + "\"" + DidYouMean(label, labels) +
            " (controls: " + QuotedLabels(answerable) + ")";
  } else {
    error = "\"" + label + "\" could be any of " + QuotedLabels(found) + "; give more of the label";
  }
  return nullptr;
}

}  // namespace

bool RequestPanels::applyAnswers(Panel& panel) {
  // Answers are applied in script order, so a later one for the same control overrides an earlier
  // one. The first failure ends the loop, and answers already stored stay in the panel.
  for (const auto& [label, answer] : answers_.values) {
    PanelControl* c = FindControl(panel, label, answerError_);
    if (!c) return false;
    bool ok = true;
    std::int32_t i = 0;
    double d = 0.0;
    switch (c->kind) {
      case DY_BOOLEAN:
        ok = ParseBoolean(answer, i);
        if (ok) c->intValue = i;
        break;
      case DY_CHOICE: {
        // An item's text first, so an item named like a number is still found by name.
        ok = false;
        // Stops at the first item that matches. With items "2" and "4", the answer "2" picks item
        // 0 by its text, while "1" matches no text and picks item 1 by number.
        for (std::size_t k = 0; k < c->items.size() && !ok; ++k) {
          ok = c->items[k] == answer;
          if (ok) c->intValue = std::int32_t(k);
        }
        if (!ok && ParseDecimal(answer, i) && i >= 0 && std::size_t(i) < c->items.size()) {
          ok = true;
          c->intValue = i;
        }
        break;
      }
      case DY_TEXT:
        ok = false;
        break;
      case DY_VINT:
        ok = ParseTriple(answer, c->intVector,
                         [](tq::TextScanner& s, std::int32_t& x) { return s.readInt(x); });
        break;
      case DY_VFLOAT:
      case DY_VDIST:
        ok = ParseTriple(answer, c->realVector, [](tq::TextScanner& s, double& x) {
          return s.readReal(x) && std::isfinite(x);
        });
        break;
      default:
        // Booleans and choices have their own cases above, which leaves DY_INTEGER, DY_FONT and
        // DY_LAYERS here. Both number forms are set, as in setValue().
        if (IsIntegerKind(c->kind)) {
          ok = ParseDecimal(answer, i);
          if (ok) {
            c->intValue = i;
            c->realValue = i;
          }
        } else if (IsRealKind(c->kind)) {
          ok = ParseFiniteReal(answer, d);
          if (ok) {
            c->realValue = d;
            c->intValue = SaturatedInt(d);
          }
        } else {
          // Any kind not handled above takes the answer as it stands, so this branch cannot fail.
          c->text = answer;
        }
    }
    if (!ok) {
      std::string expected = "a value";
      if (c->kind == DY_BOOLEAN) expected = "0 or 1 (or off or on, no or yes, false or true)";
      if (c->kind == DY_INTEGER) expected = "an integer from -2147483648 to 2147483647";
      if (IsRealKind(c->kind)) expected = "a finite number";
      if (c->kind == DY_TEXT) expected = "nothing (it is a text)";
      if (c->kind == DY_CHOICE) {
        expected = "one of";
        for (std::size_t k = 0; k < c->items.size(); ++k)
          expected += (k ? ", \"" : " \"") + c->items[k] + "\"";
        expected += " or its number from 0";
      }
      // Names the control by its full label, which may be longer than what the script gave.
      answerError_ = "\"" + c->label + "\" cannot be \"" + answer + "\": it takes " + expected;
      return false;
    }
  }
  return true;
}

std::int32_t RequestPanels::post(DynaRequestID id) {
  const int panel = panelIndex(id);
  // The reference outlives applyAnswers() because nothing there records a call.
  PanelCall& call = record(PanelOp::Post, panel, -1);
  if (panel < 0) {
    call.refused = true;
    return 0;
  }
  Panel& p = panels_[std::size_t(panel)];
  // Counted before the answers are tried, so a post that fails on a bad answer counts too.
  ++p.posts;
  // The answers fill the panel even when it is then cancelled; one the panel cannot take
  // leaves it unanswered, so it is not shown as if it had been.
  const bool answered = applyAnswers(p);
  p.accepted = answered && !answers_.cancel;
  if (echo_ && answered) {
    std::fputs(Describe(p).c_str(), echo_);
    std::fputs(p.accepted ? "  [OK]\n" : "  [Cancel]\n", echo_);
  }
  call.result = p.accepted ? 1 : 0;
  return call.result;
}

void RequestPanels::destroy(DynaRequestID id) {
  // The handle is decoded here rather than by panelIndex(), which turns destroyed panels away: a
  // second destroy must still reach its panel to be counted.
  const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(id);
  const int panel = raw == 0 || raw > panels_.size() ? -1 : int(raw - 1);
  PanelCall& call = record(PanelOp::Destroy, panel, -1);
  if (panel < 0) {
    call.refused = true;
    return;
  }
  Panel& p = panels_[std::size_t(panel)];
  // Read before the count goes up, so the first destroy is accepted and later ones are marked
  // refused.
  call.refused = p.destroys > 0;
  ++p.destroys;
}

int RequestPanels::undestroyedPanels() const {
  int n = 0;
  // Both a panel left alone (0) and one destroyed twice (2) count.
  for (const Panel& p : panels_) n += p.destroys == 1 ? 0 : 1;
  return n;
}

std::string RequestPanels::Describe(const Panel& panel) {
  std::size_t width = 0;
  // The widest label sets the column: beside "Branches" (8), "Twist" (5) gets 3 blanks, so the
  // values line up.
  for (const PanelControl& c : panel.controls) width = std::max(width, c.label.size());
  std::string out = panel.title + "\n";
  for (const PanelControl& c : panel.controls) {
    const std::string pad(width - c.label.size(), ' ');
    // A text control shows its label on its first line and blanks of the same width on the others;
    // without lines it prints nothing.
    if (c.kind == DY_TEXT) {
      for (std::size_t k = 0; k < c.items.size(); ++k)
        out += "  " + (k ? std::string(width, ' ') : c.label + pad) + "   " + c.items[k] + "\n";
      continue;
    }
    out += "  " + c.label + pad + " = " + ValueText(c);
    if (c.kind == DY_CHOICE) {
      out += "  (";
      for (std::size_t k = 0; k < c.items.size(); ++k) out += (k ? ", " : "") + c.items[k];
      out += ")";
    }
    out += "\n";
  }
  return out;
}

}  // namespace tqhost
