// Host helpers of the tests that work with files and outside programs: a
// scratch directory removed at the end, and running a shell command with
// its output captured, or a program started directly from an argument list.
#pragma once

#include <string>
#include <vector>

namespace hosttools {

// A fresh directory under /tmp ("<tag>XXXXXX"), removed with its content
// when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "handsettest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

struct CmdResult {
  int status = -1;  // exit status, -1 when the command did not run or end normally
  std::string out;  // standard output and error together
};
CmdResult RunCmd(const std::string& cmd);
// Starts argv[0] (looked up in PATH when it has no '/') directly, without a
// shell, with argv as its arguments and `env` ("NAME=value", replacing a
// variable of that name) added to this process's environment. A program
// that cannot be started gives status -1 and says why in `out`.
CmdResult RunArgs(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

}  // namespace hosttools
