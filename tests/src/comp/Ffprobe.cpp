// ffprobe for the container tests (Ffprobe.h).
#include "Ffprobe.h"

#include <gtest/gtest.h>

#include <sstream>

namespace comptest {

// Runs the tool through an argument vector and hands back its captured result, which the second
// function splits into lines. An absent tool or a nonzero exit is recorded as a test failure
// without stopping the caller, which then gets empty or partial output.
hosttools::CmdResult Ffprobe(const std::vector<std::string>& args) {
  std::string path = hosttools::FindTool("ffprobe");
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffprobe");
    return {};
  }
  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  hosttools::CmdResult r = hosttools::RunArgs(argv);
  EXPECT_EQ(0, r.status) << r.out;
  return r;
}

std::vector<std::string> FfprobeLines(const std::vector<std::string>& args) {
  std::istringstream in(Ffprobe(args).out);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace comptest
