// Replaying operation lists on mkfs.fat volumes: a fixture that makes a
// volume, runs operations through the library (a sync after each, as the
// lists were recorded), keeps the model in step, cuts the power at every
// device write of one operation (each cut in a child process, so nothing
// the library holds in memory survives it), starts the library again over
// the image (the journal is replayed at mount) and judges the image from
// outside: fsck.fat -n must be clean and mtools must show the tree before
// or after the operation.
#pragma once

#include <string>

#include "Kelda4OpList.h"

namespace kelda4test {

// A volume as mkfs.fat makes it.
struct FatVolume {
  const char* name;
  UINT32 sectors;
  const char* mkfs;
};

class Kelda4Ops : public Kelda4Read {
 protected:
  FsModel model;
  OpRunner runner;
  UINT64 cuts = 0;  // power cuts judged

  // A fresh image, mounted with the journal on (its file made at mount).
  bool MakeVolume(const FatVolume& v);
  bool Sync();
  // Runs one operation and a sync; the result must be the model's, which
  // then follows. "" on success, else what went wrong.
  std::string Step(const FsOp& op);
  // Runs ops[0 .. count) with Step; "" or the first mismatch with its line.
  std::string RunList(const OpList& ops, size_t count);
  // Device writes of `op` and the sync after it, counted on an uncut run
  // in a child (the image is left as it was). 0 with *why set on failure.
  UINT32 CountWrites(const FsOp& op, std::string* why);
  // For every k from 1 to the writes of `op`: the power goes after write k
  // of the operation, the volume is mounted again and judged. The image is
  // put back after each cut; the parent's library and model stay before the
  // operation. "" when every cut left an allowed state, else the first
  // failure (with its k). `firstK`/`lastK` narrow the sweep (0: all).
  std::string SweepCuts(const FsOp& op, UINT32 firstK = 0, UINT32 lastK = 0);
  // One cut after write k of `total`, judged; the image is left as the
  // cut and the replay made it.
  std::string CutOnce(const FsOp& op, const FsModel& after, UINT32 k, UINT32 total);
  // The state of the image now (library state not touched): fsck.fat -n
  // clean and, when `want` is given, the tree and bytes mtools sees.
  std::string JudgeImage(const FsTree* want);
  // Closes the descriptors, unmounts, judges the image against the model.
  std::string UnmountAndJudge();
  // Ends the library as a power cut would and mounts the image again.
  bool Reboot();
  // The tree as the library lists and reads it.
  FsTree LibraryTree();
};

}  // namespace kelda4test
