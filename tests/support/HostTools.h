// Host helpers of the tests that work with files and outside programs: a
// scratch directory removed at the end, and running a shell command with
// its output captured.
#pragma once

#include <string>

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

}  // namespace hosttools
