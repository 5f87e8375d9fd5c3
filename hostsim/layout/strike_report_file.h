// The file of a strike report: JSON for a name ending in ".json", CSV for ".csv" (case does
// not count); any other name is refused before the render starts.
//
// JSON: {"scene", "frames": {"first", "last", "step"}, "records": [{"frame", "object",
// "file", "bolts", "points", "struck": [{"target", "surface"}]}], "warnings": [{"file",
// "line", "kind", "message"}], "problems": [...]}; a surface of null is none.
// CSV: one header line, then one row per struck target (kind "strike"), per record without
// one (kind "none"), per warning or note (kind "warning", "note") and per problem ("problem"):
// kind,frame,object,target,surface,bolts,points,file,line,message
#pragma once

#include <string>
#include <vector>

#include "host_warning.h"
#include "scene_render.h"
#include "strike_report.h"

namespace tqhost {

enum class ReportFormat { Json, Csv };

// False when the name has neither extension.
bool ReportFormatOf(const std::string& path, ReportFormat& format);

struct ReportContents {
  std::string scene;
  FrameRange range;
  const StrikeReport* strikes = nullptr;
  const HostWarnings* warnings = nullptr;
  const std::vector<std::string>* problems = nullptr;
};

std::string FormatStrikeReport(const ReportContents& contents, ReportFormat format);

}  // namespace tqhost
