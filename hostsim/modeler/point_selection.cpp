/*
 * Splits a --select argument into a file name and ranges, then applies the ranges to the loaded
 * object. ParsePointSelection checks only the form of the list; SelectPoints checks the numbers
 * against the object. Between the two, the points of a PointSelection are pairs of range ends, not
 * single points. Both write their result only on success.
 */
#include "point_selection.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "mesh_lwob.h"

namespace tqhost {
namespace {

// Needs a digit as well as list characters only, so the rest of a path after a drive colon is not
// taken for a list.
bool IsListText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789,- ") == std::string::npos &&
         text.find_first_of("0123456789") != std::string::npos;
}

// A point number: decimal digits, at most nine (more than any object file holds).
bool ReadNumber(const std::string& text, std::size_t& at, std::uint32_t& out) {
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t start = at;
  std::uint32_t v = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
    v = v * 10 + std::uint32_t(text[at++] - '0');
  // Fails without a digit or when a tenth follows; nine digits reach 999999999, which fits 32
  // bits.
  if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return false;
  while (at < text.size() && text[at] == ' ') ++at;
  out = v;
  return true;
}

}  // namespace

bool ParsePointSelection(const std::string& text, PointSelection& out, std::string& error) {
  // The last colon splits, so earlier ones stay in the file name.
  const std::size_t colon = text.rfind(':');
  std::error_code ec;
  if (colon == std::string::npos || std::filesystem::exists(text, ec) ||
      !IsListText(text.substr(colon + 1))) {
    out = PointSelection{text, true, {}};
    return true;
  }
  PointSelection s{text.substr(0, colon), false, {}};
  const std::string list = text.substr(colon + 1);
  std::size_t at = 0;
  while (true) {
    const std::size_t start = at;
    std::uint32_t a = 0, b = 0;
    bool ok = ReadNumber(list, at, a);
    // A single number is a range of one: "0,3,7-9" is stored as 0, 0, 3, 3, 7, 9.
    b = a;
    if (ok && at < list.size() && list[at] == '-') ok = ReadNumber(list, ++at, b);
    if (!ok || (at < list.size() && list[at] != ',')) {
      const std::size_t end = list.find(',', start);
      error = "--select " + text + ": '" + list.substr(start, end - start) +
              "' is not a point number or a range A-B";
      return false;
    }
    // A range is bounded by the object's point count when the points are taken, so that a
    // huge one costs nothing here: keep it as its two ends.
    s.points.push_back(a);
    s.points.push_back(b);
    if (at == list.size()) break;
    // After a comma another item must follow, so "0," fails with an empty item.
    ++at;
  }
  out = s;
  return true;
}

bool SelectPoints(const LwobObject& object, const PointSelection& selection, Mesh& mesh,
                  std::string& error) {
  const std::size_t count = object.pointCount();
  // Every point is checked, selected or not, before the mesh is built.
  for (std::size_t i = 0; i < count; ++i) {
    const float* p = &object.points[3 * i];
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) continue;
    char text[96];
    std::snprintf(text, sizeof text, "(%g %g %g)", double(p[0]), double(p[1]), double(p[2]));
    error = "--select " + selection.file + ": point " + std::to_string(i) + " " + text +
            " needs three finite numbers";
    return false;
  }
  // With a list all points start unselected, so the flag can also reveal a point listed twice, as
  // in "0-2,1".
  Mesh m = LwobToMesh(object, selection.all);
  for (std::size_t k = 0; k + 1 < selection.points.size(); k += 2) {
    const std::uint32_t a = selection.points[k], b = selection.points[k + 1];
    // With both ends below count, every number between them is a valid index.
    for (const std::uint32_t end : {a, b})
      if (end >= count) {
        error = "--select " + selection.file + ": no point " + std::to_string(end) +
                " (the file has " + std::to_string(count) + ", numbered from 0)";
        return false;
      }
    const int step = a <= b ? 1 : -1;
    // The signed counter and the test at the end let "2-0" visit 2, 1, 0 and stop there.
    for (std::int64_t i = a;; i += step) {
      MeshPoint& point = m.points[std::size_t(i)];
      if (point.selected) {
        error = "--select " + selection.file + ": point " + std::to_string(i) + " is listed twice";
        return false;
      }
      point.selected = true;
      m.selectionOrder.push_back(std::uint32_t(i));
      if (i == std::int64_t(b)) break;
    }
  }
  mesh = std::move(m);
  return true;
}

}  // namespace tqhost
