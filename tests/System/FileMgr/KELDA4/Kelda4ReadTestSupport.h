// Helpers of the FAT read-path tests: a fixture that attaches an image
// file as "/dev/nf" and mounts it on "/a/", wide and narrow text, a
// recursive listing through the library, and readers for what mtools and
// fsck.fat say about the same image.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Kelda4TestSupport.h"

namespace kelda4test {

// UTF-8 of a library string.
std::string Narrow(const t_char* w);

// What a listing knows of one object.
struct Listed {
  bool dir = false;
  UINT32 size = 0;
  std::string shortName;  // as shown, case flags applied
};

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

// Runs an mtools command against an image (MTOOLS_SKIP_CHECK set); fails
// the test when it does not succeed.
bool Mtools(const std::string& cmd);
// "mdir -/ -a -b" of an image: the paths below the root, directories with
// a trailing '/'.
std::vector<std::string> MdirPaths(const std::string& image);
// Short names and sizes as the full "mdir -/ -a" listing shows them, by
// path below the root ("." and ".." left out).
std::map<std::string, Listed> MdirListing(const std::string& image);
std::string ToolPath(const std::string& tool);

}  // namespace kelda4test
