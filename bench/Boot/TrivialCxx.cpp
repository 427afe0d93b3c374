// The peer of the handset program's start: a program of the C++ runtime
// and the C library alone, linked with the handset program's own options
// (handset_link_as_program), that does what the handset's `--help` does
// once it runs: builds a few strings and prints a usage text, then ends.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> lines = {"usage: trivial [--board DIR] [--seconds N]",
                                    "  --board DIR   a folder", "  --seconds N   a number"};
  for (int i = 1; i < argc; ++i) lines.emplace_back(argv[i]);
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}
