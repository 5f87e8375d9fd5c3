/*
 * Fills a table of plain C function pointers that lets a host read and drive a HeadlessWindow.
 * Each entry gets the session back from its data pointer, forwards to the window and turns the
 * answer into a plain integer or a C string. Calls that may throw go through query, which answers
 * with a fallback, or act, which answers TQ_ACT_FAILED. Texts share one buffer in the session, so
 * a host must copy one before it asks for the next.
 */
#include "headless/dialog_session.h"

namespace tq::ui {

namespace {

// act passes an ActionResult to the host by a plain cast, so the two sets of numbers must stay
// equal; a new result needs a constant and a line here.
static_assert(int(ActionResult::Done) == TQ_ACT_DONE &&
              int(ActionResult::NoControl) == TQ_ACT_NO_CONTROL &&
              int(ActionResult::WrongKind) == TQ_ACT_WRONG_KIND &&
              int(ActionResult::NoRow) == TQ_ACT_NO_ROW &&
              int(ActionResult::Disabled) == TQ_ACT_DISABLED &&
              int(ActionResult::Closed) == TQ_ACT_CLOSED);
// keysOf masks the host's key bits without translating them, which works only while both sides use
// the same bits.
static_assert(int(kShift) == TQ_KEY_SHIFT && int(kControl) == TQ_KEY_CONTROL);

// data must be the pointer the constructor stored in the table; the cast cannot check it.
DialogSession& self(void* data) {
  return *static_cast<DialogSession*>(data);
}

// Runs a query; a failure inside reads as fallback.
template <class R, class F>
R query(R fallback, F&& f) noexcept {
  // The text queries pass "" as fallback, a literal that outlives the call, so the host gets a
  // readable pointer even after a failure.
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}

template <class F>
std::int32_t act(F&& f) noexcept {
  try {
    return std::int32_t(f());
  } catch (...) {
    return TQ_ACT_FAILED;
  }
}

// Drops bits other than shift and control, so an unknown key flag from the host acts as if it were
// not set.
int keysOf(std::int32_t keys) {
  return int(keys) & (kShift | kControl);
}

}  // namespace

std::int32_t SessionKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::StaticText:
      return TQ_CTL_STATIC;
    case ControlKind::Icon:
      return TQ_CTL_ICON;
    case ControlKind::GroupBox:
      return TQ_CTL_GROUP;
    case ControlKind::EditField:
      return TQ_CTL_EDIT;
    case ControlKind::ListBox:
      return TQ_CTL_LIST;
    case ControlKind::ComboBox:
      return TQ_CTL_COMBO;
    case ControlKind::PushButton:
      return TQ_CTL_BUTTON;
    case ControlKind::DefaultPushButton:
      return TQ_CTL_DEFAULT_BUTTON;
    case ControlKind::CheckBox:
      return TQ_CTL_CHECK;
    case ControlKind::RadioButton:
      return TQ_CTL_RADIO;
  }
  // Reached only by a value that is no enumerator; with no default case above, a compiler can warn
  // when a new kind is left out.
  return TQ_CTL_NONE;
}

// The pointer leads into scratch_ and the next keep overwrites it: a host that reads title and
// then text must have copied the title first.
const char* DialogSession::keep(std::string text) {
  scratch_ = std::move(text);
  return scratch_.c_str();
}

DialogSession::DialogSession(HeadlessWindow& window) : window_(window), table_{} {
  // The table points back at this very object, so a copied session would carry a table that still
  // drives the first one; the class forbids copying for that reason.
  table_.data = this;
  table_.resourceId = [](void* d) -> std::int32_t {
    return self(d).window().dialogTemplate().resourceId;
  };
  table_.caption = [](void* d) -> const char* {
    return query<const char*>(
        "", [&] { return self(d).keep(std::string(self(d).window().dialogTemplate().caption)); });
  };
  table_.title = [](void* d) -> const char* {
    return query<const char*>("", [&] { return self(d).keep(self(d).window().title()); });
  };
  table_.isOpen = [](void* d) -> std::int32_t { return self(d).window().isOpen() ? 1 : 0; };
  table_.findControl = [](void* d, const char* name) -> std::int32_t {
    // A null name is turned away here because building a string_view from a null pointer is
    // undefined.
    if (!name) return TQ_NO_CONTROL;
    return query<std::int32_t>(TQ_NO_CONTROL, [&] { return self(d).window().findControl(name); });
  };
  table_.controlKind = [](void* d, std::int32_t id) -> std::int32_t {
    const HeadlessWindow& w = self(d).window();
    // kind answers StaticText for an id the window lacks, so hasControl has to be asked first to
    // tell a missing control from a label.
    return w.hasControl(id) ? SessionKind(w.kind(id)) : TQ_CTL_NONE;
  };
  table_.text = [](void* d, std::int32_t id) -> const char* {
    return query<const char*>("", [&] { return self(d).keep(self(d).window().text(id)); });
  };
  table_.isEnabled = [](void* d, std::int32_t id) -> std::int32_t {
    return self(d).window().isEnabled(id) ? 1 : 0;
  };
  table_.isChecked = [](void* d, std::int32_t id) -> std::int32_t {
    return self(d).window().isChecked(id) ? 1 : 0;
  };
  table_.focus = [](void* d) -> std::int32_t { return self(d).window().focus(); };
  table_.isTextSelected = [](void* d, std::int32_t id) -> std::int32_t {
    return self(d).window().isTextSelected(id) ? 1 : 0;
  };
  table_.rowCount = [](void* d, std::int32_t id) -> std::int32_t {
    return self(d).window().rowCount(id);
  };
  table_.rowText = [](void* d, std::int32_t id, std::int32_t row) -> const char* {
    return query<const char*>("", [&] { return self(d).keep(self(d).window().rowText(id, row)); });
  };
  table_.findRow = [](void* d, std::int32_t id, const char* text) -> std::int32_t {
    if (!text) return -1;
    return query<std::int32_t>(-1, [&] { return self(d).window().findRow(id, text); });
  };
  table_.isRowSelected = [](void* d, std::int32_t id, std::int32_t row) -> std::int32_t {
    return self(d).window().isRowSelected(id, row) ? 1 : 0;
  };
  table_.focusRow = [](void* d, std::int32_t id) -> std::int32_t {
    return self(d).window().focusRow(id);
  };
  table_.clickRow = [](void* d, std::int32_t id, std::int32_t row, std::int32_t keys) {
    return act([&] { return self(d).window().clickRow(id, row, keysOf(keys)); });
  };
  table_.setRowSelection = [](void* d, std::int32_t id, std::int32_t row, std::int32_t on) {
    return act([&] { return self(d).window().setRowSelection(id, row, on != 0); });
  };
  table_.moveFocusRow = [](void* d, std::int32_t id, std::int32_t row) {
    return act([&] { return self(d).window().moveFocusRow(id, row); });
  };
  table_.doubleClickRow = [](void* d, std::int32_t id, std::int32_t row, std::int32_t keys) {
    return act([&] { return self(d).window().doubleClickRow(id, row, keysOf(keys)); });
  };
  table_.typeText = [](void* d, std::int32_t id, const char* text) {
    // A null text counts as empty, so it clears the field.
    return act([&] { return self(d).window().typeText(id, text ? text : ""); });
  };
  table_.leaveField = [](void* d, std::int32_t id) {
    return act([&] { return self(d).window().leaveField(id); });
  };
  table_.tick = [](void* d, std::int32_t id, std::int32_t ticked) {
    return act([&] { return self(d).window().tick(id, ticked != 0); });
  };
  table_.chooseRadio = [](void* d, std::int32_t id) {
    return act([&] { return self(d).window().chooseRadio(id); });
  };
  table_.press = [](void* d, std::int32_t id) {
    return act([&] { return self(d).window().press(id); });
  };
  table_.close = [](void* d) { return act([&] { return self(d).window().close(); }); };
  // Together with controlAt this lets a host walk the controls by index from 0 to the count less
  // one. Both build the id list anew on each call; the order is that of the template, so an index
  // keeps its meaning between calls.
  table_.controlCount = [](void* d) -> std::int32_t {
    return query<std::int32_t>(
        0, [&] { return std::int32_t(self(d).window().namedControls().size()); });
  };
  table_.controlAt = [](void* d, std::int32_t index) -> std::int32_t {
    return query<std::int32_t>(TQ_NO_CONTROL, [&] {
      const std::vector<int> ids = self(d).window().namedControls();
      // The sign is tested before the cast, since a negative index would turn into a huge unsigned
      // one.
      return index >= 0 && std::size_t(index) < ids.size() ? std::int32_t(ids[std::size_t(index)])
                                                           : std::int32_t(TQ_NO_CONTROL);
    });
  };
  table_.controlName = [](void* d, std::int32_t id) -> const char* {
    return query<const char*>("", [&] { return self(d).keep(self(d).window().nameOf(id)); });
  };
}

}  // namespace tq::ui
