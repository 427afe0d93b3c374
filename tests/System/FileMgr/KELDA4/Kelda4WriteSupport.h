// Helpers of the FAT write-path tests: a fixture that makes an image with
// mkfs.fat and mounts it (journal on unless asked otherwise), small
// wrappers around the library's file calls that report the library error,
// raw views of the FAT copies, and the outside judges' verdicts (fsck.fat
// exit status, mcopy of a file's bytes).
#pragma once

#include <string>
#include <vector>

#include "Kelda4ReadTestSupport.h"

namespace kelda4test {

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

// Deterministic bytes of a given length and seed.
std::vector<UINT8> Pattern(UINT32 len, UINT32 seed);
// "fsck.fat -n" of an image: its exit status (0: clean) and output.
CmdResult Fsck(const std::string& image);
// Bytes of a file as mcopy copies it out of the image; false on failure.
bool McopyOut(const std::string& image, const std::string& path, const std::string& dest,
              std::vector<UINT8>* out);

}  // namespace kelda4test
