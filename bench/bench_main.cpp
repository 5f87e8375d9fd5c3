// The benchmarks' main. Debian's Google Benchmark is built optimised (-O2) but without NDEBUG,
// so its console report warns "Library was built as DEBUG" although nothing timed here runs
// unoptimised: the timing loop is inline in its header and compiled with this program, and
// the library keeps only its own assertions. The console report says that instead.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

class ConsoleReport : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  bool ReportContext(const Context& context) override {
    std::ostream& out = GetErrorStream();
    std::ostringstream text;
    SetErrorStream(&text);
    const bool ok = ConsoleReporter::ReportContext(context);
    SetErrorStream(&out);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.find("Library was built as DEBUG") != std::string::npos)
        line = "Google Benchmark: Debian's optimised (-O2) build, its own assertions on";
      out << line << '\n';
    }
    return ok;
  }
};

bool AsksForAnotherFormat(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 &&
        std::strcmp(argv[i] + 19, "console") != 0)
      return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool otherFormat = AsksForAnotherFormat(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ConsoleReport console(isatty(fileno(stdout)) ? ConsoleReport::OO_Color : ConsoleReport::OO_None);
  benchmark::RunSpecifiedBenchmarks(otherFormat ? nullptr : &console);
  benchmark::Shutdown();
  return 0;
}
