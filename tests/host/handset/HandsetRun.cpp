// The handset tests' runs of the program (see HandsetRun.h).
#include "HandsetRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace handsetrun {

std::string Quote(const std::string& arg) {
  std::string q = "'";
  // A single quote cannot stand inside a single-quoted shell word, so each one closes the word,
  // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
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
  // Status 3 is the reset that ends the factory path. A failed ASSERT returns from this function
  // only, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(r.status, 3) << r.out;
  struct stat st {};
  ASSERT_EQ(stat((board + "/nand.img").c_str(), &st), 0) << r.out;
}

std::string RunScript(const std::string& board, const std::string& script, int seconds,
                      const char* clock) {
  const std::string path = board + "-in.txt";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the program reads it.
  std::ofstream(path) << script;
  hosttools::CmdResult r = RunHandset(
      {"--board", board, "--seconds", std::to_string(seconds), "--time", clock, "--input", path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  return r.out;
}

std::string Keys(int ms, const std::string& keys) {
  std::string s;
  // Each character is a key name by itself, so names such as SEND cannot be given here; Keys(1000,
  // "12") yields "1000 press 1" and "1200 press 2".
  for (char k : keys) {
    s += std::to_string(ms) + " press " + std::string(1, k) + "\n";
    ms += 200;
  }
  return s;
}

std::vector<std::string> ModemOf(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("] modem: ");
    // 9 is the length of "] modem: "; an empty prefix matches every modem line.
    if (at != std::string::npos && line.compare(at + 9, prefix.size(), prefix) == 0)
      out.push_back(line.substr(at + 9));
  }
  return out;
}

std::string CopyLogDatabase(const std::string& board, const std::string& dir) {
  const std::string image = dir + "/main.img";
  const std::string db = dir + "/phonedb";
  hosttools::CmdResult r =
      hosttools::RunArgs({HANDSET_NANDTOOL, "export", board + "/nand.img", image});
  EXPECT_EQ(r.status, 0) << r.out;
  // With -o, mcopy overwrites an earlier copy without asking.
  r = hosttools::RunCmd("mcopy -o -i " + Quote(image) + " ::/DB2/phonedb_data " + Quote(db));
  EXPECT_EQ(r.status, 0) << r.out;
  return db;
}

}  // namespace handsetrun
