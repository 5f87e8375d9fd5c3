// thunderquill under a memory limit set by the shell (ulimit -v): an object file whose
// pictures would once take most of a gibibyte. Labelled large: valgrind, which needs far more
// address space than the limit gives, does not run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_io.h"
#include "lwob_file.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

TEST(MemoryLimit, AHugePreviewStaysWithinAGibibyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#else
  // 64 polygons of 65535 points each: 4.2 million edges in an 8 MB object file.
  tqhost::LwobObject object;
  for (int i = 0; i < 65535; ++i) {
    object.points.push_back(float(i % 256));
    object.points.push_back(float(i / 256));
    object.points.push_back(0.0f);
  }
  std::vector<std::uint16_t> ring(65535);
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = std::uint16_t(i);
  for (int p = 0; p < 64; ++p) object.addPolygon(ring);
  object.surfaceNames = {"Default"};
  object.surfaceChunks = {tqhost::MinimalSurfaceChunk("Default")};
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(tqhost::WriteLwobFile(folder.file("big.lwo"), object, error)) << error;
  const std::string command = "cd '" + folder.path() +
                              "' && ulimit -v 1048576 && '" TQ_THUNDERQUILL
                              "' preview big.lwo --out big.svg >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  std::string out, errors, svg;
  tq::ReadWholeFile(folder.file("stdout.txt"), out, 1u << 20);
  tq::ReadWholeFile(folder.file("stderr.txt"), errors, 1u << 20);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
  EXPECT_EQ(out, "big.svg: 250000 lines (of 4194240: at most 250000 per picture)\n");
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("big.svg"), svg, 64u << 20));
  EXPECT_NE(svg.find(">drew 250000 of 4194240 segments (at most 250000 per picture)</text>"),
            std::string::npos);
#endif
}

}  // namespace
}  // namespace tqtest
