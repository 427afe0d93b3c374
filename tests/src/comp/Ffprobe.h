// ffprobe for the container tests: runs it with the arguments given and
// fails the calling test when it is missing.
#pragma once

#include <string>
#include <vector>

#include "HostTools.h"

namespace comptest {

hosttools::CmdResult Ffprobe(const std::vector<std::string>& args);
// The non-empty lines of ffprobe's output.
std::vector<std::string> FfprobeLines(const std::vector<std::string>& args);

}  // namespace comptest
