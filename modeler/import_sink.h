// ImportSink: the object loader's GeometrySink. Every call goes on to the host's object-import
// operation of the same meaning, with the host's data pointer as first argument; begin gets
// a null second argument. The structure must outlive the sink.
#pragma once

#include "geometry_sink.h"
#include "lw_modeler.h"

namespace tq {

class ImportSink final : public GeometrySink {
 public:
  explicit ImportSink(LWObjectImport& import) : import_(import) {}

  void Begin() override;
  void End() override;
  void ExpectPoints(std::int32_t count) override;
  void AddPoints(std::int32_t count, const float* xyz) override;
  std::int32_t SurfaceIndex(const char* name, bool& isNew) override;
  void AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                  const std::uint16_t* vertices) override;
  void AddSurfaceData(const char* name, std::int32_t byteCount,
                      const unsigned char* bytes) override;

 private:
  LWObjectImport& import_;
};

}  // namespace tq
