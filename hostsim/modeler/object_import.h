// ObjectImport: the object-import structure the host hands to an "ObjectLoader" server, and
// the collector behind it. Its operations (begin, done, numPoints, points, surfIndex, polygon,
// surfData) build a Mesh from what the loader hands over: point numbers in polygons count from
// the first point given after the latest begin; flags 1 marks a curve. Every call is logged.
//
// The result word starts at kNoResult, so a loader that writes nothing (it could not open
// the file) can be told apart from 0 (loaded) and 1 (not its format). Calls outside begin ...
// done, null arrays and point numbers beyond the points given are refused and counted.
// Nothing an operation throws reaches the loader (guarded.h); surfIndex then answers 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lw_modeler.h"
#include "modeler_mesh.h"

namespace tqhost {

enum class ImportOp { Begin, Done, NumPoints, Points, SurfIndex, Polygon, SurfData };

struct ImportCall {
  ImportOp op;
  std::int32_t count = 0;  // points, vertices or bytes, as the operation has
  bool refused = false;
};

class ObjectImport {
 public:
  static constexpr std::int32_t kNoResult = -1;

  explicit ObjectImport(std::string fileName);
  ObjectImport(const ObjectImport&) = delete;
  ObjectImport& operator=(const ObjectImport&) = delete;

  // Handed to the loader's activation; valid while this object lives.
  LWObjectImport* record() { return &record_; }
  std::int32_t result() const { return record_.result; }

  const Mesh& mesh() const { return mesh_; }
  const std::vector<ImportCall>& calls() const { return calls_; }
  // The counts announced by numPoints, in order.
  const std::vector<std::int32_t>& announcedPoints() const { return announced_; }
  int refusedCalls() const;

 private:
  ImportCall& log(ImportOp op, std::int32_t count);
  void begin();
  void done();
  void numPoints(std::int32_t count);
  void points(std::int32_t count, const float* xyz);
  std::int32_t surfIndex(const char* name, std::int32_t* firstTime);
  void polygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
               const std::uint16_t* vertices);
  void surfData(const char* name, std::int32_t size, const void* bytes);

  static void Begin(void* data, void* reserved);
  static void Done(void* data);
  static void NumPoints(void* data, std::int32_t count);
  static void Points(void* data, std::int32_t count, const float* xyz);
  static std::int32_t SurfIndex(void* data, const char* name, std::int32_t* firstTime);
  static void Polygon(void* data, std::int32_t vertexCount, std::int32_t surface,
                      std::int32_t flags, const std::uint16_t* vertices);
  static void SurfData(void* data, const char* name, std::int32_t size, const void* bytes);

  std::string fileName_;
  LWObjectImport record_{};
  Mesh mesh_;
  std::vector<std::string> surfaces_;  // names in the order surfIndex first saw them
  std::vector<ImportCall> calls_;
  std::vector<std::int32_t> announced_;
  bool open_ = false;
  std::size_t base_ = 0;  // the first point of the current object
};

}  // namespace tqhost
