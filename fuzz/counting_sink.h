// CountingSink: a GeometrySink for the harnesses that keeps only counts and traps on any call
// a real sink could not honour: points before Begin or not finite, a polygon naming a point the
// bolt has not added, a curve flag on a line polygon, more points than announced.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "geometry_sink.h"

namespace tqfuzz {

class CountingSink : public tq::GeometrySink {
 public:
  void Begin() override {
    TQFUZZ_CHECK(!open_);
    open_ = true;
    expected_ = -1;
    pointsInBolt_ = 0;
  }
  void End() override {
    TQFUZZ_CHECK(open_);
    TQFUZZ_CHECK(pointsInBolt_ == expected_);
    open_ = false;
    ++bolts;
  }
  void ExpectPoints(std::int32_t count) override {
    TQFUZZ_CHECK(open_ && count >= 0);
    expected_ = count;
  }
  void AddPoints(std::int32_t count, const float* xyz) override {
    TQFUZZ_CHECK(open_ && count > 0 && xyz);
    for (std::int32_t i = 0; i < 3 * count; ++i) TQFUZZ_CHECK(std::isfinite(xyz[i]));
    pointsInBolt_ += count;
    TQFUZZ_CHECK(pointsInBolt_ <= expected_);
    points += count;
  }
  std::int32_t SurfaceIndex(const char* name, bool& isNew) override {
    TQFUZZ_CHECK(name != nullptr);
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) {
        isNew = false;
        return std::int32_t(i + 1);
      }
    isNew = true;
    return std::int32_t(names_.size() + 1);
  }
  void AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                  const std::uint16_t* vertices) override {
    TQFUZZ_CHECK(open_ && vertexCount >= 1 && vertices && surface >= 1);
    TQFUZZ_CHECK(flags == 1 || (flags == 0 && vertexCount == 2));
    for (std::int32_t i = 0; i < vertexCount; ++i) TQFUZZ_CHECK(vertices[i] < pointsInBolt_);
    ++polygons;
  }
  void AddSurfaceData(const char* name, std::int32_t byteCount,
                      const unsigned char* bytes) override {
    TQFUZZ_CHECK(name != nullptr && (byteCount < 1 || bytes));
    names_.emplace_back(name);
  }

  std::int64_t points = 0;
  std::int64_t polygons = 0;
  int bolts = 0;

 private:
  bool open_ = false;
  std::int64_t expected_ = -1;
  std::int64_t pointsInBolt_ = 0;
  std::vector<std::string> names_;
};

}  // namespace tqfuzz
