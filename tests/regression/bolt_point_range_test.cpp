// Bolt files whose bolts have points that are not finite, or that a 32-bit float cannot hold:
// a Twist that is not a number or of 1e308 used to give points that are not numbers, and a
// control point at 1e39 points of infinite coordinates, all handed on to the host's object
// file or object import. Such a bolt is now not built, and a bolt beyond the floats not
// emitted, as for a bolt too large.
#include <gtest/gtest.h>

#include <string>

#include "bolt_emission.h"
#include "bolt_file.h"
#include "bolt_generator.h"

namespace {

class NothingSink : public tq::GeometrySink {
 public:
  void Begin() override { ++calls; }
  void End() override { ++calls; }
  void ExpectPoints(std::int32_t) override { ++calls; }
  void AddPoints(std::int32_t, const float*) override { ++calls; }
  std::int32_t SurfaceIndex(const char*, bool& isNew) override {
    isNew = true;
    return 1;
  }
  void AddPolygon(std::int32_t, std::int32_t, std::int32_t, const std::uint16_t*) override {
    ++calls;
  }
  void AddSurfaceData(const char*, std::int32_t, const unsigned char*) override { ++calls; }
  int calls = 0;
};

tq::BoltParameters Read(const std::string& name) {
  tq::BoltParameters p;
  EXPECT_TRUE(tq::ReadBoltFileAt(std::string(TQ_REGRESSION_INPUTS) + "/" + name, p)) << name;
  return p;
}

TEST(BoltPointRange, BoltsWhosePointsAreNotFiniteAreNotBuilt) {
  for (const char* name : {"bolt_twist_nan.tqo", "bolt_twist_huge.tqo"}) {
    tq::GeneratorContext ctx;
    EXPECT_EQ(tq::GenerateBolt(ctx, Read(name)), nullptr) << name;
  }
}

TEST(BoltPointRange, BoltsBeyondTheFloatsAreBuiltButNotEmitted) {
  tq::GeneratorContext ctx;
  const tq::BoltPtr bolt = tq::GenerateBolt(ctx, Read("bolt_beyond_float.tqo"));
  ASSERT_NE(bolt, nullptr);  // finite as doubles: the Modeler's mesh edit can take it
  NothingSink sink;
  EXPECT_FALSE(tq::EmitBolt(nullptr, false, sink, *bolt));
  EXPECT_EQ(sink.calls, 0);
}

}  // namespace
