#include "strike_report_file.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace tqhost {

namespace {

bool EndsWith(const std::string& path, const char* extension) {
  const std::string e = extension;
  if (path.size() <= e.size()) return false;
  std::string tail = path.substr(path.size() - e.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
  return tail == e;
}

std::string Json(const ReportContents& c) {
  nlohmann::ordered_json out;
  out["scene"] = c.scene;
  out["frames"] = {{"first", c.range.first}, {"last", c.range.last}, {"step", c.range.step}};
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (const StrikeRecord& r : c.strikes->records()) {
    nlohmann::ordered_json struck = nlohmann::ordered_json::array();
    for (const StruckTarget& t : r.struck)
      struck.push_back({{"target", t.target},
                        {"surface", t.surface.empty() ? nlohmann::ordered_json(nullptr)
                                                      : nlohmann::ordered_json(t.surface)}});
    records.push_back({{"frame", r.frame},
                       {"object", r.object},
                       {"file", r.file},
                       {"bolts", r.bolts},
                       {"points", r.points},
                       {"struck", std::move(struck)}});
  }
  out["records"] = std::move(records);
  nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
  for (const HostWarning& w : *c.warnings)
    warnings.push_back({{"file", w.file},
                        {"line", w.line},
                        {"kind", w.note ? "note" : "warning"},
                        {"message", w.message}});
  out["warnings"] = std::move(warnings);
  out["problems"] = *c.problems;
  // Names and messages may hold any bytes of the scene file: replace what is not UTF-8.
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string Csv(const ReportContents& c) {
  std::string out = "kind,frame,object,target,surface,bolts,points,file,line,message\n";
  const auto row = [&out](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + Field(fields[i]);
    out += "\n";
  };
  for (const StrikeRecord& r : c.strikes->records()) {
    const std::string frame = std::to_string(r.frame), bolts = std::to_string(r.bolts),
                      points = std::to_string(r.points);
    if (r.struck.empty()) row({"none", frame, r.object, "", "", bolts, points, r.file, "", ""});
    for (const StruckTarget& t : r.struck)
      row({"strike", frame, r.object, t.target, t.surface, bolts, points, r.file, "", ""});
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

std::string FormatStrikeReport(const ReportContents& contents, ReportFormat format) {
  return format == ReportFormat::Json ? Json(contents) : Csv(contents);
}

}  // namespace tqhost
