/*
 * Generates a bolt between two control points ten units apart and pins its node count.
 */
#include <gtest/gtest.h>

#include "bolt_generator.h"

TEST(Smoke, GeneratesABolt) {
  tq::GeneratorContext ctx;
  tq::BoltParameters p;
  p.controlPoints.append({0, 0, 0});
  p.controlPoints.append({10, 0, 0});
  auto bolt = tq::GenerateBolt(ctx, p);
  ASSERT_TRUE(bolt);
  EXPECT_EQ(tq::CountNodes(*bolt), 17);
}
