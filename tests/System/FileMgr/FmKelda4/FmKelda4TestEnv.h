// Test environment of the FAT port: boots the system base, the OS layer
// (the harness task adopted as "TestMain") and the memory manager inside
// the host kernel, binds a NAND chip model with a small partition table
// (the file-system partition 8 optionally formatted for the translation
// layer and filled with a host-built FAT image) and a card image in the
// slot, registers the FAT port and creates the file manager, then mounts:
// the main volume "/" (root "/a") over the NAND when it carries a FAT
// image, otherwise a RAM volume as "/" with the folder "/Mount/Mmc"; and
// the card "/Mount/Mmc" (root "/e") when a card is given.
//
// Peer programs (mkfs.fat, mcopy, mmd, mdir, fsck.fat) run through Sh;
// a missing peer fails the test. Assertion reports return to the caller
// and are captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "Capture.h"
#include "Harness.h"
#include "nand/NandChip.h"
#include "sdcard/SdCard.h"

namespace k4test {

struct Env {
  // NAND: formatted for the translation layer when true; its partition then
  // receives the sectors of the FAT image that makeNandImage builds on the
  // host for the partition's logical sector count (when set), and the main
  // volume "/" is mounted over it.
  bool nandStl = false;
  std::function<std::string(unsigned sectors)> makeNandImage;
  // The chip's image file: the chip is bound to it (a power cut saves the
  // torn state there). With reboot, the chip is loaded from it instead and
  // only opened (no format, no image), and "/" is mounted over it.
  std::string nandChipFile;
  bool reboot = false;
  // Card image path (empty: the slot is empty); mounted when mountCard.
  std::string cardImage;
  bool cardHighCapacity = false;
  bool mountCard = true;
};

// Runs body on the platform task "TestMain" with the file manager created
// and the volumes mounted as described above. The run must end normally;
// with `expected`, it must stop for that reason (see Harness.h).
KnStopReason RunPort(const Env& env, std::function<void()> body);
KnStopReason RunPort(KnStopReason expected, const Env& env, std::function<void()> body);

// The chip of the run.
hostnand::NandChip* Chip();

// The card in the slot during RunPort (null when none).
hostsd::SdCard* Card();

// Runs a shell command; its exit status, stdout+stderr in *out.
int Sh(const std::string& cmd, std::string* out = nullptr);
// A unique temporary path with the given suffix.
std::string TempPath(const std::string& suffix);
// Writes a host file.
void WriteHostFile(const std::string& path, const std::string& content);
// Deterministic content.
std::string Pattern(size_t n, unsigned seed);

// Runs the peers on a host FAT image: every file of `tree` must read back
// equal with mcopy, and fsck.fat -n must find nothing to repair.
void JudgeImage(const std::string& img, const std::map<std::string, std::string>& tree);

// File manager helpers.
bool ReadAll(const char* path, std::string* out);
bool WriteAll(const char* path, const std::string& content);
bool HasReport(const std::string& part);

}  // namespace k4test
