// Shared helpers of the Layout module tests: a private working folder per test, whole-file
// reading and writing, and an independent reader of the LWOB files the module writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tqtest {

// Creates a fresh folder, makes it the current one and goes back (removing it) on exit.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);  // empty when missing
void WriteFile(const std::string& path, const std::string& bytes);

// Big-endian builders for fixtures.
std::string U16(std::uint16_t v);
std::string U32(std::uint32_t v);
std::string F32(float v);
std::string Chunk(const std::string& id, const std::string& data);  // with its pad byte
std::string Form(const std::string& type, const std::string& chunks);

struct LwobPolygon {
  std::vector<std::uint16_t> vertices;
  std::int16_t surface = 0;
};

struct LwobObject {
  bool valid = false;  // FORM/LWOB with every length consistent
  std::string error;
  std::vector<float> points;  // x, y, z per point
  std::vector<std::string> surfaceNames;
  std::vector<LwobPolygon> polygons;
  std::vector<std::string> surfChunks;
  std::vector<std::string> chunkOrder;

  std::size_t pointCount() const { return points.size() / 3; }
};

// Checks the FORM length, every chunk length and pad byte, and decodes PNTS, SRFS, POLS
// and SURF chunks.
LwobObject ParseLwob(const std::string& bytes);

}  // namespace tqtest
