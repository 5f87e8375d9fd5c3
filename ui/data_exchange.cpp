/*
 * Carries values between a dialog's variables and its controls, with saving_ choosing the
 * direction: loading writes the control, saving reads and checks it. A dialog calls the methods
 * one after another on a single object, and the first bad field goes through fail, whose failed_
 * flag turns the remaining calls into no-ops. The ranged overloads run the plain one first and
 * test the limits afterwards, so an out-of-range number is already stored when its warning
 * appears.
 */
#include "data_exchange.h"

#include <charconv>
#include <string_view>

#include "dialog.h"
#include "field_parsing.h"

namespace tq::ui {

namespace {

// The framework's short form of a number: up to 15 significant digits.
std::string numberText(double value) {
  // Fifteen digits, a sign, a point and an exponent fit easily. Rounding to 15 digits hides binary
  // noise: 0.1 + 0.2 shows as 0.3.
  char buf[64];
  const auto [ptr, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace

void DataExchange::fail(int id, const std::string& warning) {
  failed_ = true;
  dialog_.toolkit().messageBox(warning, dialog_.dialogTemplate().caption, MessageButtons::Ok,
                               &dialog_);
  // Done after the box is dismissed, so the user's next keystroke replaces the rejected text.
  window_.setFocus(id);
  window_.selectAllText(id);
}

void DataExchange::text(int id, std::string& value, std::size_t maxChars) {
  if (failed_) return;
  if (!saving_) return window_.setText(id, value);
  value = window_.text(id);
  if (value.size() > maxChars) value.resize(maxChars);
}

void DataExchange::line(int id, std::string& value, std::string_view field, std::size_t maxChars) {
  if (failed_) return;
  if (!saving_) return window_.setText(id, value);
  const std::string typed = window_.text(id);
  for (char c : typed) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control character
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      return fail(id, "Please enter the " + std::string(field) +
                          " without control characters (line breaks, tabs).");
  }
  if (typed.size() > maxChars)
    return fail(id, "Please enter a " + std::string(field) + " of at most " +
                        std::to_string(maxChars) + " characters.");
  // Reached only when both checks pass, so refused text leaves the old value in place.
  value = typed;
}

void DataExchange::integer(int id, std::int32_t& value) {
  if (failed_) return;
  if (!saving_) return window_.setText(id, std::to_string(value));
  if (!ReadFieldInteger(window_.text(id), value)) fail(id, "Please enter an integer.");
}

void DataExchange::integer(int id, std::int32_t& value, std::int32_t min, std::int32_t max) {
  integer(id, value);
  if (failed_ || !saving_ || (value >= min && value <= max)) return;
  fail(id, "Please enter an integer between " + std::to_string(min) + " and " +
               std::to_string(max) + ".");
}

void DataExchange::unsignedInteger(int id, std::uint32_t& value) {
  if (failed_) return;
  if (!saving_) return window_.setText(id, std::to_string(value));
  if (!ReadFieldUnsigned(window_.text(id), value)) fail(id, "Please enter a positive integer.");
}

void DataExchange::number(int id, double& value) {
  if (failed_) return;
  if (!saving_) return window_.setText(id, numberText(value));
  if (!ReadFieldNumber(window_.text(id), value)) fail(id, "Please enter a number.");
}

void DataExchange::number(int id, double& value, double min, double max) {
  number(id, value);
  // Loading skips the limits, so a stored value outside them is still shown. A NaN fails both
  // comparisons and is refused on saving.
  if (failed_ || !saving_ || (value >= min && value <= max)) return;
  fail(id, "Please enter a number between " + numberText(min) + " and " + numberText(max) + ".");
}

void DataExchange::check(int id, int& value) {
  if (failed_) return;
  if (!saving_) return window_.setChecked(id, value != 0);
  value = window_.isChecked(id) ? 1 : 0;
}

void DataExchange::radio(int firstId, int& value) {
  if (failed_) return;
  const auto controls = dialog_.dialogTemplate().controls;
  std::size_t start = 0;
  while (start < controls.size() && controls[start].id != firstId) ++start;
  // An unknown id, or one that is not a radio button, leaves value as it was.
  if (start == controls.size() || controls[start].kind != ControlKind::RadioButton) return;
  // Doubles as the "none found yet" mark below, so the first checked button wins.
  if (saving_) value = -1;
  int index = 0;
  for (std::size_t i = start; i < controls.size(); ++i, ++index) {
    const ControlTemplate& c = controls[i];
    // The first button's own group mark must not end the loop; the next one does.
    if (c.kind != ControlKind::RadioButton || (i != start && (c.styles & kGroupStart))) break;
    if (!saving_)
      window_.setChecked(c.id, index == value);
    else if (value == -1 && window_.isChecked(c.id))
      value = index;
  }
}

}  // namespace tq::ui
