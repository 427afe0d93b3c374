// Host helpers of the tests that work with files and outside programs: a
// scratch directory removed at the end, a host file's bytes read or written
// whole, finding an installed outside program (a judge), and running a shell
// command with its output captured, or a program started directly from an
// argument list.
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

// Full path of an installed outside program: a name with a '/' is taken as
// it stands, any other is looked for in PATH and then in /usr/local/sbin,
// /usr/sbin and /sbin (where fsck.fat, mkfs.fat and sfdisk live, often
// outside a user's PATH). "" when it is not installed (or not executable).
// A program found once is remembered for the rest of the process (power-cut
// sweeps ask before each of thousands of runs); a missing one is looked for
// again every time.
std::string FindTool(const std::string& name);
// The text a test fails with when the judge program `name` is missing.
std::string MissingTool(const std::string& name);

// The bytes of a host file, read whole (empty when it cannot be opened).
std::vector<unsigned char> ReadHostFile(const std::string& path);
// Replaces a host file with `bytes`; false when it cannot be written.
bool WriteHostFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A host file's text, or "<absent>" when it cannot be read (so a failed
// expectation says so rather than showing an empty text).
std::string ReadText(const std::string& path);
// How many times `part` stands in `text`, overlapping ones included.
size_t Count(const std::string& text, const std::string& part);

}  // namespace hosttools
