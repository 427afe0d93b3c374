// Fixtures of the start-up tests: a board NAND chip formatted as the
// factory download leaves it (with or without the factory markers), a main
// volume stand-in that binds the RAM file system's second volume as the
// FAT port of partition 4 (so the start-up's mounts, folders and files work
// without the FAT port), synthetic folder listings for the walk tests, and
// the boot log collected from the boot manager's hook.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "StartUp.h"
#include "nand/NandChip.h"

namespace sttest {

// The board's NAND: formatted with the board's partition table; the markers
// written as asked (text at the start of their 100-byte fields).
struct NandOptions {
  const char* formatMarker = nullptr;
  const char* downloadMarker = nullptr;
};
void MakeBoardNand(const NandOptions& opt);

// Writes a marker sector at `addr` of the bound NAND: `text` over 0xFF
// bytes.
::testing::AssertionResult WriteMarkerSector(UINT32 addr, const char* text);

// Registers the main-volume stand-in as the FM_FS_KELDA4 port.
void InstallMainVolumeStandIn();

// Synthetic listing of a folder path (as the file manager sees it, e.g.
// "/Exe/deep"): OpenDir of that path lists exactly these entries.
struct FakeEntry {
  std::string name;
  FmEntryType type;
  UINT32 size;
};
void SetListing(const std::string& path, const std::vector<FakeEntry>& entries);

// Boot log lines (the hook's lines) in order.
std::vector<std::string>& BootLog();
void InstallBootLog();

// Runs the body in the kernel with reports returning to the caller. The
// run must end normally; with `expected`, it must stop for that reason (see
// Harness.h).
KnStopReason RunBoot(std::function<void()> body);
KnStopReason RunBoot(KnStopReason expected, std::function<void()> body);

// The power-on animation's database-update-screen flag.
BOOL DbUpdateScreenShown();

// Lines of the boot log that start with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& prefix);

using fmfiles::ReadFile;
// A file of the main-volume stand-in read directly ("<absent>" when none);
// usable after the run ended.
std::string StandInFile(const std::string& path);
// Puts a file on the main-volume stand-in before the boot (its folder must
// be one the stand-in has: "/" or "/Debug").
void PutStandInFile(const std::string& path, const std::string& content);
using fmfiles::WriteFile;

}  // namespace sttest
