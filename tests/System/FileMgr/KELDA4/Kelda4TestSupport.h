// Shared helpers of the FAT library tests: the simulated block device
// adapted to the library's driver record, a fixture that starts and ends
// the library, wide-string literals, and runners for the outside judges
// (sfdisk, mkfs.fat, fsck.fat, mlabel). A judge that is not installed makes
// the test fail, never skip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostTools.h"
#include "blockdev/BlockDevice.h"
#include "kelda4_internal.h"

namespace kelda4test {

// A UCS-2 copy of an ASCII text, terminated.
std::vector<t_char> W(const std::string& s);

// Driver over a BlockDevice: name (e.g. "/dev/nf"), flags reported.
struct SimDriver {
  blockdev::BlockDevice* dev = nullptr;
  std::string name;
  UINT32 flags = 0;
  int inits = 0, opens = 0, closes = 0;
  t_physical_device_op Op();
};

// Result of a shell command (Run) or of a judge started directly from its
// arguments (hosttools::RunArgs: no shell in between, for the judges the
// power-cut sweeps run thousands of times).
using hosttools::CmdResult;
inline CmdResult Run(const std::string& cmd) { return hosttools::RunCmd(cmd); }
// Fails the test (and returns false) when a judge program is missing.
bool RequireTool(const std::string& tool);

// A fresh scratch directory for image files, removed at the end.
using hosttools::TempDir;

// Starts the library (over a fresh platform heap) for a test and ends it
// afterwards.
class Kelda4Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers a device (init and open) and returns the library's result.
  INT32 Register(SimDriver& d);
};

// Makes a FAT image of `sectors` sectors with mkfs.fat and the given
// options; returns false (with a test failure) when that fails.
bool MakeFatImage(const std::string& path, UINT32 sectors, const std::string& options);
// Free clusters as "fsck.fat -n -v" reports them, or -1.
long FsckFreeClusters(const std::string& path);
// Label as "mlabel -s -i image ::" shows it (trimmed), or "<error>".
std::string MtoolsLabel(const std::string& path);
// The bytes of a host file, read whole (empty when it cannot be opened).
std::vector<UINT8> HostFileBytes(const std::string& path);

}  // namespace kelda4test
