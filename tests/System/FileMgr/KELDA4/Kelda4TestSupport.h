// Shared helpers of the FAT library tests, in one place: the simulated
// block device adapted to the library's driver record; fixtures that start
// and end the library, attach an image file as "/dev/nf" and mount it on
// "/a/" (Kelda4Read), or make it with mkfs.fat first (Kelda4Write); library
// text (UTF-8 to UCS-2 and back); host image files read and written whole;
// small wrappers around the library's file calls; a recursive listing
// through the library; and the outside judges (sfdisk, mkfs.fat, fsck.fat,
// mtools) with readers for what they say about an image. A judge that is not
// installed makes the test fail, never skip.
//
// Relies on: the FAT library, the simulated block device, the host helpers
// (tests/support/HostTools.h) that find and run the judges.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostTools.h"
#include "blockdev/BlockDevice.h"
#include "kelda4_internal.h"

namespace kelda4test {

// UTF-8 to a terminated UCS-2 string for the library (characters outside
// the basic plane become '?').
std::vector<t_char> W(const std::string& utf8);
// UTF-8 of a library string.
std::string Narrow(const t_char* w);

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
// Full path of a judge program (hosttools::FindTool), or the bare name when
// it is missing (a command built from it then fails).
std::string ToolPath(const std::string& tool);

// A fresh scratch directory for image files, removed at the end.
using hosttools::TempDir;

// A host file's bytes read whole (empty when it cannot be opened), and a
// host file replaced by `bytes`.
inline std::vector<UINT8> ReadFile(const std::string& path) {
  return hosttools::ReadHostFile(path);
}
inline void WriteFile(const std::string& path, const std::vector<UINT8>& bytes) {
  hosttools::WriteHostFile(path, bytes);
}

// Deterministic bytes of a given length and seed.
std::vector<UINT8> Pattern(UINT32 len, UINT32 seed);

// Starts the library (over a fresh platform heap) for a test and ends it
// afterwards.
class Kelda4Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers a device (init and open) and returns the library's result.
  INT32 Register(SimDriver& d);
};

// What a listing knows of one object.
struct Listed {
  bool dir = false;
  UINT32 size = 0;
  std::string shortName;  // as shown, case flags applied
};

// Attaches an image file as "/dev/nf" and mounts it on "/a/".
class Kelda4Read : public Kelda4Test {
 protected:
  TempDir tmp;
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  std::string img;

  // Attaches the image and mounts it without the journal.
  bool MountImage(const std::string& path, UINT32 flags = KELDA4_MOUNT_NO_LOG);
  void Unmount();
  t_daza_boot_record* Geometry();
  // Every object under a directory ("/a/" for the root) by its path below
  // the root ("dir/sub/", "dir/file"), through opendir/readdir_stat.
  std::map<std::string, Listed> ListTree(const std::string& dir = "/a/");
  // The bytes of a file read through the library in chunks of `chunk`.
  bool ReadAll(const std::string& path, std::vector<UINT8>* out, UINT32 chunk = 4093);
};

// Makes an image with mkfs.fat and mounts it (journal on unless asked
// otherwise); wrappers around the library's file calls that report the
// library error; raw views of the FAT copies.
class Kelda4Write : public Kelda4Read {
 protected:
  // Makes `sectors` sectors with mkfs.fat `options` and mounts them.
  bool MakeAndMount(UINT32 sectors, const std::string& options, UINT32 flags = 0);
  // Unmounts, keeping the image file for the judges.
  void UnmountKeep();
  // Writes `data` at `offset` of a file (created when missing).
  bool WriteAt(const std::string& path, UINT32 offset, const std::vector<UINT8>& data,
               bool create = true);
  bool WriteFile(const std::string& path, const std::vector<UINT8>& data);
  // Raw bytes of FAT copy `copy` as on the image.
  std::vector<UINT8> RawFat(UINT32 copy);
};

// Makes a FAT image of `sectors` sectors with mkfs.fat and the given
// options; returns false (with a test failure) when that fails.
bool MakeFatImage(const std::string& path, UINT32 sectors, const std::string& options);
// "fsck.fat -n" of an image: its exit status (0: clean) and output.
CmdResult Fsck(const std::string& image);
// Free clusters as "fsck.fat -n -v" reports them, or -1.
long FsckFreeClusters(const std::string& path);
// Label as "mlabel -s -i image ::" shows it (trimmed), or "<error>".
std::string MtoolsLabel(const std::string& path);
// Runs an mtools command against an image (MTOOLS_SKIP_CHECK set); fails
// the test when it does not succeed.
bool Mtools(const std::string& cmd);
// "mdir -/ -a -b" of an image: the paths below the root, directories with
// a trailing '/'.
std::vector<std::string> MdirPaths(const std::string& image);
// Short names and sizes as the full "mdir -/ -a" listing shows them, by
// path below the root ("." and ".." left out).
std::map<std::string, Listed> MdirListing(const std::string& image);
// Bytes of a file as mcopy copies it out of the image; false on failure.
bool McopyOut(const std::string& image, const std::string& path, const std::string& dest,
              std::vector<UINT8>* out);

}  // namespace kelda4test
