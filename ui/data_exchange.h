// DataExchange: moves a dialog's values into its controls (loading) or reads them back with
// validation (saving), as the platform's dialog framework does. On a failed read the field's
// warning is shown in a message box titled with the dialog template's caption, the keyboard
// focus moves to that field with its whole text selected, and every later call of the same
// exchange does nothing, so the operation that asked for it can be abandoned; the values
// read before the failing field keep their new values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq::ui {

class Dialog;
class DialogWindow;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, DialogWindow& window, bool saving)
      : dialog_(dialog), window_(window), saving_(saving) {}

  bool failed() const { return failed_; }

  // Plain text; on saving cut to at most maxChars characters.
  void text(int id, std::string& value, std::size_t maxChars = std::string::npos);
  // One line of text that goes into a scene or settings file as it is: on saving, refused
  // with a warning naming the field when it holds a control character (a line break or a
  // tab would not come back the same) or more than maxChars characters (a cut path would
  // name another file).
  void line(int id, std::string& value, std::string_view field,
            std::size_t maxChars = std::string::npos);
  // Decimal integer; values beyond 32 bits are taken as the nearest limit.
  void integer(int id, std::int32_t& value);
  void integer(int id, std::int32_t& value, std::int32_t min, std::int32_t max);
  // Unsigned decimal integer, no range; values beyond 32 bits are taken as 4294967295.
  void unsignedInteger(int id, std::uint32_t& value);
  // Decimal number with optional exponent; shown with 15 significant digits on loading.
  void number(int id, double& value);
  void number(int id, double& value, double min, double max);
  // Check box: 0 clear, 1 ticked.
  void check(int id, int& value);
  // Radio group starting at firstId (the buttons that follow it in the template up to the
  // next group start): the index of the checked one, -1 when none is; loading checks the
  // button at that index and clears the others.
  void radio(int firstId, int& value);

 private:
  void fail(int id, const std::string& warning);

  Dialog& dialog_;
  DialogWindow& window_;
  bool saving_;
  bool failed_ = false;
};

}  // namespace tq::ui
