// The replacement host's dialog script reader. Any input gives either a script whose actions
// come in line order within the script, or the number of a line of the input and a message,
// with the script left as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "dialog_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tqhost::DialogScript script;
  script.lineCount = -1;
  tqhost::ScriptError error;
  if (!tqhost::ParseDialogScript(text, script, error)) {
    TQFUZZ_CHECK(script.lineCount == -1 && script.actions.empty());
    TQFUZZ_CHECK(error.line >= 1 && !error.message.empty());
    return 0;
  }
  int previous = 0;
  for (const tqhost::ScriptAction& a : script.actions) {
    TQFUZZ_CHECK(a.line > previous && a.line <= script.lineCount);
    previous = a.line;
    TQFUZZ_CHECK(!a.row.byNumber || a.row.number >= 1);
    TQFUZZ_CHECK(a.keys >= 0 && a.keys <= 3);
    (void)tqhost::DescribeRow(a.row);
  }
  return 0;
}
