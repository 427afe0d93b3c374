// Power cuts through a store's files: the main FAT volume on the NAND chip
// model, brought up by the file manager over the board's chip (the chip a
// power-cut sweep binds), the files of the volume read whole so that a
// verifier can tell the store's own files from everything else, and the
// volume judged by fsck.fat after the next boot has replayed its journal.
//
//   powercut::Scenario s;
//   s.image = dir + "/chip.img";
//   storecut::PrepareImage(s.image, [] { ...start, MountMainVolume(true), the old state... });
//   s.boot = [](hostnand::NandChip&) { ...start, MountMainVolume(false)... };
//   s.operation = [](hostnand::NandChip&) { ...the change... };
//   s.verify = [](hostnand::NandChip&, uint64_t cutAt) {
//     ...start, MountMainVolume(false), load the store, compare with the old and
//     the new state, OthersUnchanged, CheckVolume...
//   };
//   s.runner = ...a kernel run around the work...;
//
// The calls run inside a kernel run, after the caller has created the
// system base, the OS layer and the memory manager; MountMainVolume creates
// the file manager itself.
//
// Relies on: the file manager and its FAT port, the flash block device,
// the block management layer, the NAND chip model, the power-cut sweep,
// fsck.fat (a missing one fails the check).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

namespace storecut {

// The chip of every store sweep (device code 0xF1) with a partition table
// whose file-system partition carries the main volume.
hostnand::NandGeometry Geometry();

// Brings the flash layers up over the board's chip, creates the file
// manager with its FAT port and mounts the main volume at "/" (root
// "/a"). `fresh` formats the partitions and the volume first (the
// assertion reports of a file manager started over an unformatted
// partition are expected then). False when a step fails.
bool MountMainVolume(bool fresh);

// Makes a sweep's chip image at `image` from a fresh chip of Geometry():
// `body` runs inside a kernel run with the chip bound as the board's chip
// and must bring the platform up with MountMainVolume(true), then write
// the old state of the store. False when the image could not be made (a
// check that failed in `body` is printed above).
bool PrepareImage(const std::string& image, const std::function<void()>& body);

// Every file below `root` with its bytes, and every folder as its path
// with a trailing "/" and no bytes; the volume's journal file is left out
// (its content changes with every change of the volume).
using Files = std::map<std::string, std::string>;
Files ReadTree(const std::string& root = "/");

// A listing kept in a host file, so that the verifier of a sweep (a child
// process of its own) compares with what the image was made with.
bool SaveFiles(const Files& files, const std::string& hostPath);
// The listing SaveFiles kept; false when the file is missing or damaged.
bool LoadFiles(const std::string& hostPath, Files* files);

// "" when `after` holds exactly the files and folders of `before`, with
// their bytes, apart from the paths in `own` (the store's files, which may
// appear, change or go; a path ending in "/" is the folder with everything
// below it); otherwise the first difference.
std::string OthersUnchanged(const Files& before, const Files& after,
                            const std::vector<std::string>& own);

// Unmounts the main volume, writes its sectors to `image` and runs
// "fsck.fat -n" on it: "" when the check is clean, else its complaint.
std::string CheckVolume(const std::string& image);

}  // namespace storecut
