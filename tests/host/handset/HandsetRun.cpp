// The handset tests' runs of the program (see HandsetRun.h).
#include "HandsetRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace handsetrun {

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

hosttools::CmdResult RunHandset(const std::vector<std::string>& args) {
  std::string cmd = HANDSET_PROGRAM;
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  return hosttools::RunCmd(cmd);
}

void MakeBoard(const std::string& board) {
  hosttools::CmdResult r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0"});
  ASSERT_EQ(r.status, 3) << r.out;
  struct stat st {};
  ASSERT_EQ(stat((board + "/nand.img").c_str(), &st), 0) << r.out;
}

}  // namespace handsetrun
