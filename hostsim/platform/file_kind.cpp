/*
 * Sorts a buffer by its IFF header first and by the first meaningful word of its text second, then
 * builds a refusal sentence from a table of descriptions. A FORM header settles the matter alone:
 * a form type other than the two handled is Unknown and is not tried as text. OtherKindOfFile
 * drops Unknown before it looks the recognised kind up, because the table has no row for it.
 * Nothing is kept between calls.
 */
#include "file_kind.h"

#include <algorithm>
#include <iterator>

#include "bolt_file.h"
#include "text_scanner.h"

namespace tqhost {
namespace {

// OtherKindOfFile joins these fragments as "name, not name: reader", so neither carries closing
// punctuation.
struct KindInfo {
  FileKind kind;
  const char* name;    // "a bolt recipe"
  const char* reader;  // who reads it, after the colon
};

// Searched by kind, so the order of rows is free, but a kind RecogniseFileKind can return needs a
// row.
const KindInfo kKinds[] = {
    {FileKind::Scene, "a scene",
     "'thunderquill render' renders it and 'thunderquill edit' edits it"},
    {FileKind::Recipe, "a bolt recipe", "'thunderquill load' reads it"},
    {FileKind::Object, "an object file",
     "'thunderquill bolt --select' runs the bolt command on its points and 'thunderquill "
     "preview' draws it"},
    {FileKind::Surface, "a surface file",
     "a scene's Surface line names it for 'thunderquill render'"},
    {FileKind::Settings, "a target settings file",
     "the Set Target Parameters dialog loads it (press Load in a 'thunderquill edit' script) "
     "and 'thunderquill design' opens it"},
    {FileKind::Envelope, "an envelope file",
     "the Strike Sequence dialog writes it for LightWave; no thunderquill command reads it"},
    {FileKind::Script, "a dialog script", "'thunderquill edit --script' performs it"},
};

// The words that begin a settings file's lines and a dialog script's actions.
const char* const kSettingsWords[] = {"SegLen",     "Twist", "Branches",     "BoltSeed",
                                      "BranchSeed", "Flags", "StrikeRadius", "StrikeProbability",
                                      "Surface",    "Strike"};
const char* const kScriptWords[] = {"dialog", "click", "select", "deselect",     "focus",
                                    "type",   "leave", "tick",   "untick",       "choose",
                                    "press",  "close", "answer", "double-click", "expect"};

// Matches whole words and case: "select" is a script word, "Select" is not.
bool OneOf(std::string_view word, const char* const* first, const char* const* last) {
  return std::find(first, last, word) != last;
}

// The first word of the first line that is neither blank nor a '#' comment.
std::string_view FirstWord(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // The last line may lack a newline; find then gives npos, end becomes text.size(), and at
    // moves one past it, which ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counting '\r' as blank lets the empty lines of a CRLF file be skipped.
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos || line[start] == '#') continue;
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t\r"));
  }
  return {};
}

// The result of the search is dereferenced unchecked, so kind must have a row in kKinds; Unknown
// has none.
const KindInfo& InfoOf(FileKind kind) {
  return *std::find_if(std::begin(kKinds), std::end(kKinds),
                       [kind](const KindInfo& k) { return k.kind == kind; });
}

}  // namespace

FileKind RecogniseFileKind(std::string_view bytes) {
  // The form type sits at bytes 8 to 11, after "FORM" and a four-byte length that is not checked;
  // hence the minimum of 12.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "FORM") {
    if (bytes.substr(8, 4) == "LWOB") return FileKind::Object;
    if (bytes.substr(8, 4) == "SURF") return FileKind::Surface;
    return FileKind::Unknown;
  }
  // Only the first 4096 bytes count, so a text whose leading comments fill them is Unknown.
  const std::string_view text = tq::WithoutByteOrderMark(bytes.substr(0, 4096));
  if (text.find('\0') != std::string_view::npos) return FileKind::Unknown;
  const std::string_view word = FirstWord(text);
  if (word == "ThunderquillScene") return FileKind::Scene;
  if (word == tq::kBoltFileToken) return FileKind::Recipe;
  if (word == "LWEN") return FileKind::Envelope;
  // The settings and script lists share no word, so the order of these two tests does not matter.
  if (OneOf(word, std::begin(kSettingsWords), std::end(kSettingsWords))) return FileKind::Settings;
  if (OneOf(word, std::begin(kScriptWords), std::end(kScriptWords))) return FileKind::Script;
  return FileKind::Unknown;
}

std::string OtherKindOfFile(std::string_view bytes, FileKind expected) {
  const FileKind kind = RecogniseFileKind(bytes);
  if (kind == FileKind::Unknown || kind == expected) return "";
  const KindInfo& is = InfoOf(kind);
  return std::string(is.name) + ", not " + InfoOf(expected).name + ": " + is.reader;
}

}  // namespace tqhost
