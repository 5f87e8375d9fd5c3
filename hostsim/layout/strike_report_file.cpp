#include "strike_report_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include <nlohmann/json.hpp>

namespace tqhost {

namespace {

bool EndsWith(const std::string& path, const char* extension) {
  const std::string e = extension;
  // A path that is nothing but the extension, such as ".json", is refused as well.
  if (path.size() <= e.size()) return false;
  std::string tail = path.substr(path.size() - e.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
  return tail == e;
}

// A JSON string; names and messages may hold any bytes of the scene file, so what is not
// UTF-8 is replaced. Printable ASCII without a quote or backslash, what almost every name
// and file is, needs no escape and is copied as it stands.
void AppendQuoted(std::string& out, const std::string& text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (!plain) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

std::string Quoted(const std::string& text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

// Adds the decimal digits of an integer.
template <typename Integer>
void AppendNumber(std::string& out, Integer n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// The names a report prints, each looked up (and quoted, for JSON) once.
class Names {
 public:
  Names(const StrikeReport& report, bool quote) : report_(report), quote_(quote) {}
  const std::string& carrier(std::size_t index) const {
    auto at = carriers_.find(index);
    if (at == carriers_.end())
      at = carriers_.emplace(index, form(report_.carrierName(index))).first;
    return at->second;
  }
  const std::string& item(LWItemID id) const {
    auto at = items_.find(id);
    if (at == items_.end()) at = items_.emplace(id, form(report_.itemName(id))).first;
    return at->second;
  }
  const std::string& surface(const StruckTarget& t) const {
    auto at = surfaces_.find(t.surface);
    if (at == surfaces_.end())
      at = surfaces_
               .emplace(t.surface, t.surface < 0 ? (quote_ ? "null" : "")
                                                 : form(report_.surfaces()[std::size_t(t.surface)]))
               .first;
    return at->second;
  }

 private:
  std::string form(const std::string& text) const { return quote_ ? Quoted(text) : text; }

  const StrikeReport& report_;
  bool quote_;
  mutable std::map<std::size_t, std::string> carriers_;
  mutable std::map<LWItemID, std::string> items_;
  mutable std::map<std::int32_t, std::string> surfaces_;
};

// One record, appended piece by piece into the report: no piece is a string of its own.
void AppendRecord(std::string& out, const StrikeRecord& r, const Names& names) {
  out += "{\"frame\": ";
  AppendNumber(out, r.frame);
  out += ", \"object\": ";
  out += names.carrier(r.carrier);
  out += ", \"file\": ";
  AppendQuoted(out, r.file);
  out += ", \"bolts\": ";
  AppendNumber(out, r.bolts);
  out += ", \"points\": ";
  AppendNumber(out, r.points);
  out += ", \"struck\": [";
  for (std::size_t i = 0; i < r.struck.size(); ++i) {
    out += i ? ", {\"target\": " : "{\"target\": ";
    out += names.item(r.struck[i].target);
    out += ", \"surface\": ";
    out += names.surface(r.struck[i]);
    out += "}";
  }
  out += "]}";
}

// Written record by record, one to a line, with nlohmann-json quoting every text that needs
// an escape: a long render's report costs little beside the render.
std::string Json(const ReportContents& c) {
  std::string out = "{\n  \"scene\": " + Quoted(c.scene) +
                    ",\n  \"frames\": {\"first\": " + std::to_string(c.range.first) +
                    ", \"last\": " + std::to_string(c.range.last) +
                    ", \"step\": " + std::to_string(c.range.step) + "},\n  \"records\": [";
  const Names names(*c.strikes, true);
  const char* separator = "\n    ";
  for (const StrikeRecord& r : c.strikes->records()) {
    out += separator;
    separator = ",\n    ";
    AppendRecord(out, r, names);
  }
  out += c.strikes->records().empty() ? "],\n  \"warnings\": [" : "\n  ],\n  \"warnings\": [";
  separator = "\n    ";
  for (const HostWarning& w : *c.warnings) {
    out += separator;
    separator = ",\n    ";
    out += "{\"file\": " + Quoted(w.file) + ", \"line\": " + std::to_string(w.line) +
           ", \"kind\": " + (w.note ? "\"note\"" : "\"warning\"") +
           ", \"message\": " + Quoted(w.message) + "}";
  }
  out += c.warnings->empty() ? "],\n  \"problems\": [" : "\n  ],\n  \"problems\": [";
  separator = "\n    ";
  for (const std::string& p : *c.problems) {
    out += separator;
    separator = ",\n    ";
    out += Quoted(p);
  }
  out += c.problems->empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    // A quote inside a quoted field is doubled: the text a "b", c becomes "a ""b"", c".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string Csv(const ReportContents& c) {
  std::string out = "kind,frame,object,target,surface,bolts,points,file,line,message\n";
  const auto row = [&out](const std::vector<std::string>& fields) {
    // Fields are escaped here, so callers pass raw text. Every row must give ten fields in the
    // order of the header line, with empty strings where a column does not apply.
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + Field(fields[i]);
    out += "\n";
  };
  const Names names(*c.strikes, false);
  for (const StrikeRecord& r : c.strikes->records()) {
    const std::string frame = std::to_string(r.frame), bolts = std::to_string(r.bolts),
                      points = std::to_string(r.points);
    const std::string& object = names.carrier(r.carrier);
    if (r.struck.empty()) row({"none", frame, object, "", "", bolts, points, r.file, "", ""});
    // The bolts and points belong to the whole file and are repeated on each strike row. A record
    // with three targets gives three rows with the same counts, so adding up the column counts
    // them three times.
    for (const StruckTarget& t : r.struck)
      row({"strike", frame, object, names.item(t.target), names.surface(t), bolts, points, r.file,
           "", ""});
  }
  for (const HostWarning& w : *c.warnings)
    row({w.note ? "note" : "warning", "", "", "", "", "", "", w.file,
         w.line ? std::to_string(w.line) : "", w.message});
  for (const std::string& p : *c.problems) row({"problem", "", "", "", "", "", "", "", "", p});
  return out;
}

}  // namespace

bool ReportFormatOf(const std::string& path, ReportFormat& format) {
  if (EndsWith(path, ".json")) {
    format = ReportFormat::Json;
    return true;
  }
  if (EndsWith(path, ".csv")) {
    format = ReportFormat::Csv;
    return true;
  }
  return false;
}

// The strikes, warnings and problems pointers are null by default and are read without a test, so
// the caller must set all three, to empty lists if there is nothing to report.
std::string FormatStrikeReport(const ReportContents& contents, ReportFormat format) {
  return format == ReportFormat::Json ? Json(contents) : Csv(contents);
}

}  // namespace tqhost
