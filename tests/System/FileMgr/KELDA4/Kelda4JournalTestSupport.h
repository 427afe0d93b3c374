// Helpers of the journal, chain-release, rescue and power-cut tests: image
// files made by mkfs.fat with a journal file put in by mtools, raw access
// to the FAT of an image file (to lay out chains before a mount), the
// journal's bytes as mtools reads them back, and a reboot of the library
// over the same image after a power cut.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DAZA/kelda4_daza_journal.h"
#include "Kelda4TestSupport.h"

namespace kelda4test {

// Geometry of an image read from its boot sector.
struct RawGeometry {
  int fatBits = 0;  // 12, 16, 32
  UINT32 reserved = 0, fats = 0, fatSectors = 0, rootSectors = 0, firstData = 0;
  UINT32 sectorsPerCluster = 0, clusters = 0, rootCluster = 0;
};

RawGeometry ParseGeometry(const std::vector<UINT8>& img);
UINT32 RawGetFat(const std::vector<UINT8>& img, const RawGeometry& g, UINT32 copy, UINT32 cluster);
// Sets an entry in every FAT copy.
void RawSetFat(std::vector<UINT8>& img, const RawGeometry& g, UINT32 cluster, UINT32 value);
// Links the clusters into one chain ending with end of chain.
void RawChain(std::vector<UINT8>& img, const RawGeometry& g, const std::vector<UINT32>& clusters);
// True when every FAT copy equals copy 0.
bool FatsEqual(const std::vector<UINT8>& img, const RawGeometry& g);

// mkfs.fat image with the journal file (4,096 zero bytes, or `ring` when
// given) copied in by mtools and made hidden and system.
bool MakeJournalImage(const std::string& path, UINT32 sectors, const std::string& mkfsOptions,
                      const std::vector<UINT8>* ring = nullptr);
// Replaces the journal file's contents (image not mounted).
bool PutJournal(const std::string& image, const std::vector<UINT8>& ring);
// The journal file's bytes as mtools reads them.
std::vector<UINT8> GetJournal(const std::string& image);

// A 512-byte record encoded from host form with the given stamp.
std::vector<UINT8> EncodeRecord(t_daza_log rec, UINT32 stamp, bool fat12);

// The bytes of the journalled-operation tests: "data.bin" starts as the
// first 3,000 of them and an append adds the next 2,000.
const std::vector<UINT8>& Payload();
// The journalled operations those tests run on "/a/" of the image that
// Kelda4Journal::MakeOperationsImage makes, by name.
struct JournalledOp {
  const char* name;
  std::function<INT32()> run;
};
const std::vector<JournalledOp>& JournalledOps();
// The run of the named operation (fails the test when there is none).
std::function<INT32()> JournalledRun(const std::string& name);

// Fixture: library started, an image attached and mounted with a journal.
class Kelda4Journal : public Kelda4Read {
 protected:
  t_volume_table_entry* Vol();
  // Sets img to a journal image with "dir/x.bin", "empty/", "data.bin"
  // (3,000 payload bytes) and "other.bin" (600 bytes 0x42), its ring
  // initialised once by a mount as on a volume in use; left unmounted.
  bool MakeOperationsImage(const std::string& name, UINT32 sectors, const std::string& mkfs);
  // Simulates a power loss and the next boot: the device stops taking
  // writes, the library ends (its caches are lost), power comes back, the
  // library starts again and the same image is mounted.
  bool Reboot(UINT32 flags = 0);
};

}  // namespace kelda4test
