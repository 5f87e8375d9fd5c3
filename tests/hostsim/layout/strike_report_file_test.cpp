// The JSON report quotes every text as nlohmann-json does, whether the text needs escapes or
// not: names and messages come from scene files and may hold any bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene.h"
#include "strike_report.h"
#include "strike_report_file.h"

namespace {

// Compares FormatStrikeReport's JSON, byte for byte, with text built around this helper's quoting.
// Each sample goes through the scene name, a warning's file and message, and a problem. The dump
// is compact and leaves valid non-ASCII characters unescaped; the replace handler puts U+FFFD for
// broken UTF-8, where the default one would throw.
std::string LibraryQuoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(StrikeReportFile, JsonQuotesEveryTextAsTheJsonLibraryDoes) {
  const std::vector<std::string> texts = {
      "",
      "storm.scene",
      "frames/Bolt_1.0001.lwo",
      "say \"hi\"",
      "C:\\scenes\\storm.scene",
      std::string("tab\there, line\nbreak, bell\a, nul\0end", 36),
      "del\x7f",
      "caf\xc3\xa9 \xe2\x9a\xa1",
      "broken \xff\xfe utf-8 \xc3",
      "/slash/ and ~tilde~",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(LibraryQuoted(text));
    const tqhost::Scene scene;
    const tqhost::StrikeReport strikes(scene, {}, {});
    // One text fills both file and message, so two fields are checked at once; the 3 comes out as
    // the line and false as kind "warning".
    const tqhost::HostWarnings warnings = {{text, 3, text, false}};
    const std::vector<std::string> problems = {text};
    const tqhost::ReportContents contents{text, {1, 2, 1}, &strikes, &warnings, &problems};
    const std::string json = tqhost::FormatStrikeReport(contents, tqhost::ReportFormat::Json);
    const std::string q = LibraryQuoted(text);
    EXPECT_EQ(json, "{\n  \"scene\": " + q +
                        ",\n  \"frames\": {\"first\": 1, \"last\": 2, \"step\": 1},\n"
                        "  \"records\": [],\n  \"warnings\": [\n    {\"file\": " +
                        q + ", \"line\": 3, \"kind\": \"warning\", \"message\": " + q +
                        "}\n  ],\n  \"problems\": [\n    " + q + "\n  ]\n}\n");
    // A separate parse, which would refuse raw invalid UTF-8 or unescaped control characters.
    EXPECT_TRUE(nlohmann::json::accept(json));
  }
}

}  // namespace
