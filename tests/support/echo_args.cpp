// echo_args: prints its folder and then each argument on a line of its own in brackets, says
// "to stderr" on standard error, and exits with the number of arguments. What RunProgram's
// tests run.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  std::printf("%s\n", std::filesystem::current_path().string().c_str());
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  std::fflush(stdout);
  std::fprintf(stderr, "to stderr\n");
  return argc - 1;
}
