/*
 * Turns scene text into a Scene, or into one message about the first thing wrong. LoadSceneFile
 * reads the file and passes its text to ParseScene, where a Parser takes it line by line: the
 * header, then statements, with keys and blocks going to the item added last. A "Target @NAME" may
 * name an item further down, so such lines are noted while reading and turned into identifiers by
 * finish once all names are known. The byte places of items and blocks are recorded on the way,
 * for edits that rewrite a single block.
 */
#include "scene_parser.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "closest_name.h"
#include "file_io.h"
#include "file_kind.h"
#include "lw_module.h"
#include "text_scanner.h"

namespace tqhost {

namespace {

constexpr const char* kHeaderWord = "ThunderquillScene";
constexpr const char* kPluginWord = "Plugin";
constexpr const char* kEndPluginWord = "EndPlugin";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into s and last only as long as its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    // Blanks at the end would otherwise add an empty word. Callers rely on no word being empty
    // when they look at its first character.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The text after the first word, trimmed.
std::string_view AfterFirstWord(std::string_view line) {
  line = Trim(line);
  std::size_t i = 0;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  return Trim(line.substr(i));
}

// Whole decimal numbers only: a scene author's "010" is ten, not octal eight.
bool ParseWhole(std::string_view w, std::int64_t& out) {
  std::size_t i = (!w.empty() && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
  // Refuses an empty word and a lone sign. At most 12 digits keep the value below 10^12, so the
  // 64-bit sum cannot overflow.
  if (i == w.size() || w.size() - i > 12) return false;
  std::int64_t v = 0;
  for (std::size_t k = i; k < w.size(); ++k) {
    if (w[k] < '0' || w[k] > '9') return false;
    v = v * 10 + (w[k] - '0');
  }
  out = w[0] == '-' ? -v : v;
  return true;
}

bool ParseFinite(std::string_view w, double& out) {
  double v = 0.0;
  // A NaN must not get through: it compares false with both ends of a range, so the range tests of
  // the callers would accept it.
  if (!tq::ParseReal(w, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A "Target @NAME" line waiting for its identifier. It holds the object's identifier and the
// line's index rather than pointers, as adding items and lines may move both in memory.
struct PendingTarget {
  LWItemID object;
  std::size_t blockLine;
  std::string name;
  int line;
};

// Reads one text once. The methods return false as soon as fail has stored a message, and each
// caller passes that on, so the first error is the one reported.
class Parser {
 public:
  // A byte-order mark is stepped over, not cut off: the items' places stay those of the
  // file, so that an edit can rewrite one block where it stands.
  Parser(std::string_view text, const std::string& file)
      : text_(text), file_(file), pos_(text.size() - tq::WithoutByteOrderMark(text).size()) {}

  bool run(Scene& out, std::string& error) {
    if (text_.size() > kMaxSceneBytes) {
      error =
          file_ + ":1: the scene is larger than " + std::to_string(kMaxSceneBytes >> 20) + " MiB";
      return false;
    }
    if (!parseLines() || !finish()) {
      error = error_;
      return false;
    }
    // The scene is handed over only when everything held, so after a failure the caller's scene is
    // as it was.
    out = std::move(scene_);
    return true;
  }

 private:
  bool fail(int line, const std::string& what) {
    error_ = file_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  bool fail(const std::string& what) { return fail(line_, what); }

  // The next line without its terminator; false at the end of the text.
  bool nextLine(std::string_view& out) {
    // After a last line without a terminator pos_ is one past the size, hence the comparison with
    // >=.
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    out = text_.substr(pos_, end - pos_);
    lineStart_ = pos_;
    pos_ = end + 1;
    // For the text "ab" pos_ becomes 3 and lineEnd_ is held at 2; for "ab" with a line feed both
    // are 3. The recorded places thus never reach past the text.
    lineEnd_ = pos_ < text_.size() ? pos_ : text_.size();
    ++line_;
    // Only the view loses the carriage return; lineEnd_ still counts it, so a span covers the
    // whole line ending.
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    return true;
  }

  bool checkCharacters(std::string_view line) {
    if (line.size() > kMaxLineBytes)
      return fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    for (char c : line) {
      // As a signed char, a byte above 0x7F would be negative and count as a control character.
      // This way names in UTF-8 pass.
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", unsigned(u));
        return fail(std::string("control character ") + code + " in the line");
      }
    }
    return true;
  }

  bool parseLines() {
    std::string_view line;
    // readBlock takes its lines through the same nextLine, so after a block this loop goes on
    // behind the EndPlugin line.
    while (nextLine(line)) {
      // A text file has no NUL bytes; one in the first line is a picture, an object file...
      if (line_ == 1 && line.find('\0') != std::string_view::npos)
        return fail("not a Thunderquill scene (binary data in the first line)");
      if (!checkCharacters(line)) return false;
      const std::string_view t = Trim(line);
      // Blank lines and comments are skipped before the header too. This also makes sure that w
      // has a first word below.
      if (t.empty() || t.front() == '#') continue;
      const std::vector<std::string_view> w = Words(t);
      if (!sawHeader_) {
        if (w[0] != kHeaderWord)
          return fail(std::string("not a Thunderquill scene: the first line must be '") +
                      kHeaderWord + " 1'");
        if (w.size() != 2 || w[1] != "1")
          return fail("unsupported scene version '" + std::string(AfterFirstWord(t)) +
                      "' (this host reads version 1)");
        sawHeader_ = true;
        continue;
      }
      if (!parseStatement(t, w)) return false;
    }
    if (!sawHeader_)
      return fail(line_ == 0 ? 1 : line_, "not a Thunderquill scene: the file is empty");
    return true;
  }

  bool parseStatement(std::string_view t, const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    if (key == "FirstFrame") {
      scene_.firstFrameLine = line_;
      return setFrame(w, scene_.firstFrame, seenFirst_, "FirstFrame");
    }
    if (key == "LastFrame") {
      scene_.lastFrameLine = line_;
      return setFrame(w, scene_.lastFrame, seenLast_, "LastFrame");
    }
    if (key == "FrameStep") return setStep(w);
    if (key == "FramesPerSecond") return setRate(w);
    // The name is the whole rest of the line, not the second word, so "Object Big Tree" names one
    // object "Big Tree".
    for (int kind = 0; kind < kItemKinds; ++kind)
      if (key == KindKeyword(kind)) return addItem(kind, AfterFirstWord(t));
    if (key == "Key") return addKey(w);
    if (key == kPluginWord) return readBlock(w);
    if (key == kEndPluginWord) return fail("EndPlugin without a Plugin line before it");
    return fail("unknown keyword '" + std::string(key) + "'");
  }

  bool headerAllowed(std::string_view key, bool& seen) {
    // The frame settings belong to the whole scene, so they are accepted only while no item has
    // been started.
    if (current_ != LW_NULL_ITEM)
      return fail(std::string(key) + " must come before the first item");
    if (seen) return fail(std::string(key) + " is given twice");
    seen = true;
    return true;
  }

  bool setFrame(const std::vector<std::string_view>& w, std::int32_t& member, bool& seen,
                const char* key) {
    if (!headerAllowed(key, seen)) return false;
    std::int64_t v = 0;
    // The bounds are tested on the 64-bit value, before the cast to 32 bits below could change it.
    if (w.size() != 2 || !ParseWhole(w[1], v) || v < -kMaxFrameMagnitude || v > kMaxFrameMagnitude)
      return fail(std::string(key) + " needs one whole number from " +
                  std::to_string(-kMaxFrameMagnitude) + " to " +
                  std::to_string(kMaxFrameMagnitude));
    member = std::int32_t(v);
    return true;
  }

  bool setStep(const std::vector<std::string_view>& w) {
    if (!headerAllowed("FrameStep", seenStep_)) return false;
    std::int64_t v = 0;
    if (w.size() != 2 || !ParseWhole(w[1], v) || v < 1 || v > 2 * kMaxFrameMagnitude)
      return fail("FrameStep needs one whole number from 1 to " +
                  std::to_string(2 * kMaxFrameMagnitude));
    scene_.frameStep = std::int32_t(v);
    return true;
  }

  bool setRate(const std::vector<std::string_view>& w) {
    if (!headerAllowed("FramesPerSecond", seenRate_)) return false;
    double v = 0.0;
    if (w.size() != 2 || !ParseFinite(w[1], v) || v < kMinFramesPerSecond ||
        v > kMaxFramesPerSecond)
      return fail("FramesPerSecond needs one number from 0.01 to 1000");
    scene_.framesPerSecond = v;
    return true;
  }

  bool addItem(int kind, std::string_view name) {
    if (name.empty()) return fail(std::string(KindKeyword(kind)) + " needs a name");
    if (scene_.itemCount() >= kMaxItems)
      return fail("more than " + std::to_string(kMaxItems) + " items");
    const std::string n(name);
    // Scene itself accepts equal names; they are refused here because "Target @NAME" must lead to
    // one item, whatever its kind.
    if (const auto other = names_.find(n); other != names_.end())
      return fail("a second item named '" + n + "' (names must be unique; the first is a " +
                  KindKeyword(scene_.find(other->second)->kind) + ")");
    LWItemID id = LW_NULL_ITEM;
    if (!scene_.addItem(kind, n, id)) return fail("too many items of this kind");
    names_.emplace(n, id);
    current_ = id;
    // The span starts as the item's own line; addKey and readBlock move its end on as more of the
    // item is read.
    scene_.find(id)->lines = {lineStart_, lineEnd_};
    return true;
  }

  bool addKey(const std::vector<std::string_view>& w) {
    if (current_ == LW_NULL_ITEM) return fail("Key before the first item");
    // Five words are the keyword, the frame and a position; eight add the three angles. Angles not
    // given stay 0.
    if (w.size() != 5 && w.size() != 8)
      return fail("Key needs FRAME X Y Z, optionally followed by HEADING PITCH BANK");
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 1; i < w.size(); ++i)
      if (!ParseFinite(w[i], v[i - 1]))
        return fail("Key value '" + std::string(w[i]) + "' is not a number");
    if (std::fabs(v[0]) > kMaxFrameMagnitude)
      return fail("Key frame " + std::string(w[1]) + " is outside -1000000 to 1000000");
    SceneItem& item = *scene_.find(current_);
    // Frames must rise strictly, so a second key on the same frame is refused too.
    if (!item.keys.empty() && !(v[0] > item.keys.back().frame))
      return fail("Key frame " + std::string(w[1]) +
                  " does not come after the frame of the key before it");
    Keyframe k;
    k.frame = v[0];
    k.position = {v[1], v[2], v[3]};
    k.heading = v[4];
    k.pitch = v[5];
    k.bank = v[6];
    item.keys.push_back(k);
    // Only keys and blocks extend the item, so comments after its last key stay outside the span.
    item.lines.end = lineEnd_;
    return true;
  }

  bool readBlock(const std::vector<std::string_view>& w) {
    if (current_ == LW_NULL_ITEM) return fail("Plugin before the first item");
    SceneItem& item = *scene_.find(current_);
    if (item.kind != LW_ITEM_OBJECT) return fail("only objects carry the replacement handler");
    if (w.size() != 3 || w[1] != LW_REPLACEMENT_HANDLER_CLASS || w[2] != TQ_SERVER_NAME)
      return fail(std::string("unknown plug-in: this host knows only 'Plugin ") +
                  LW_REPLACEMENT_HANDLER_CLASS + " " TQ_SERVER_NAME "'");
    if (item.hasHandler) return fail("the object '" + item.name + "' has a second Plugin block");
    item.hasHandler = true;
    item.handlerLine = line_;
    item.pluginLines.begin = lineStart_;
    // Without an EndPlugin line the reading stops at the end of the file; the message should point
    // to the Plugin line instead.
    const int start = line_;
    std::string_view line;
    while (nextLine(line)) {
      if (!checkCharacters(line)) return false;
      // Trimmed for the comparison, so an indented EndPlugin closes the block too.
      if (Trim(line) == kEndPluginWord) {
        item.pluginLines.end = item.lines.end = lineEnd_;
        return true;
      }
      const std::vector<std::string_view> bw = Words(line);
      if (bw.size() >= 2 && bw[0] == "Target" && bw[1].front() == '@') {
        // Everything after the @ is the name, blanks inside it included: "Target @Big Tree" looks
        // for "Big Tree".
        const std::string_view name = Trim(AfterFirstWord(line).substr(1));
        if (name.empty()) return fail("Target @ needs an item name after the @");
        // The block's size before the line is added is the index the line is about to get.
        pending_.push_back({current_, item.handlerBlock.size(), std::string(name), line_});
      }
      // The line is kept with its indentation, and blank lines or ones starting with '#' are kept
      // too. Each gets its file line in the second list, so the two stay equally long.
      item.handlerBlock.emplace_back(line);
      item.handlerBlockLines.push_back(line_);
    }
    return fail(start, "the Plugin block has no EndPlugin line");
  }

  bool finish() {
    // Tested at the end because the two may come in either order, or one may be missing and keep
    // its default. Equal frames are accepted.
    if (scene_.firstFrame > scene_.lastFrame)
      return fail("FirstFrame " + std::to_string(scene_.firstFrame) + " is after LastFrame " +
                  std::to_string(scene_.lastFrame));
    for (const PendingTarget& p : pending_) {
      const auto target = names_.find(p.name);
      if (target == names_.end())
        return fail(p.line, "Target @" + p.name + ": no item of the scene has that name" +
                                DidYouMean(p.name, ItemNames()));
      char text[32];
      std::snprintf(text, sizeof text, "  Target 0x%X", unsigned(target->second));
      // The line is replaced in place, so the indexes of other pending lines and the recorded file
      // lines still fit. A target that is the third object becomes "  Target 0x10000003".
      scene_.find(p.object)->handlerBlock[p.blockLine] = text;
    }
    return true;
  }

  // The scene's item names in the file's order, so that of names equally close the first is
  // suggested.
  std::vector<std::string> ItemNames() const {
    std::vector<std::string> names;
    for (int kind : {LW_ITEM_OBJECT, LW_ITEM_LIGHT, LW_ITEM_CAMERA, LW_ITEM_BONE})
      for (const SceneItem& item : scene_.items(kind)) names.push_back(item.name);
    return names;
  }

  std::string_view text_;
  std::string file_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0, lineEnd_ = 0;  // the bytes of the line read last
  int line_ = 0;
  std::string error_;
  Scene scene_;
  LWItemID current_ = LW_NULL_ITEM;
  bool sawHeader_ = false;
  bool seenFirst_ = false, seenLast_ = false, seenStep_ = false, seenRate_ = false;
  std::vector<PendingTarget> pending_;
  // Every item's name: a scene may hold up to kMaxItems items, too many to search one by one
  // for each new item and each "Target @NAME".
  std::unordered_map<std::string, LWItemID> names_;
};

}  // namespace

bool ParseScene(std::string_view text, const std::string& fileName, Scene& scene,
                std::string& error) {
  return Parser(text, fileName).run(scene, error);
}

SceneLoad LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
  std::string text;
  return LoadSceneFile(path, scene, text, error);
}

SceneLoad LoadSceneFile(const std::string& path, Scene& scene, std::string& text,
                        std::string& error) {
  // A file too large to be a scene is refused before it is read.
  std::error_code ec;
  // When the size cannot be found, as for a missing file, the error is passed over here and the
  // read below gives the reason.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxSceneBytes) {
    error =
        path + ": the scene file is larger than " + std::to_string(kMaxSceneBytes >> 20) + " MiB";
    return SceneLoad::NotAScene;
  }
  std::string why;
  // The limit is given again because the size may be unknown at this point or may have changed
  // since.
  if (!tq::ReadWholeFile(path, text, kMaxSceneBytes, why)) {
    error = "cannot read the scene file " + path + ": " + why;
    return SceneLoad::CannotRead;
  }
  if (ParseScene(text, path, scene, error)) return SceneLoad::Loaded;
  // Asked only after parsing has failed: if the text is recognized as another kind of file, saying
  // so replaces the parser's message about a line.
  if (const std::string other = OtherKindOfFile(text, FileKind::Scene); !other.empty())
    error = path + " is " + other;
  return SceneLoad::NotAScene;
}

}  // namespace tqhost
