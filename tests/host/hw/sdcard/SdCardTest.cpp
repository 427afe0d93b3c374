// Memory-card model: register encodings against byte fixtures, capacity of
// both CSD versions, slot and write-protect behaviour, scripted failures,
// the kit's driver table and USB adapter, and an image that mtools reads
// after the card wrote it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdcard/SdCard.h"
#include "sdcard/SdKit.h"

using namespace hostsd;

namespace {

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same path, so each test needs file names of its own.
std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/sdcard_" + std::to_string(::getpid()) + "_" + name;
}

// Only reserves a path; nothing is created here. The destructor ignores the result of the removal,
// so a file that was never made does no harm. Declared before the card that uses it, it is
// destroyed after that card.
struct TempFile {
  std::string path;
  explicit TempFile(const char* name) : path(TempPath(name)) {}
  ~TempFile() { std::remove(path.c_str()); }
};

// The status is what pclose returns, a wait status and not a plain exit code; 0 means a normal
// exit with code 0. Error output is captured only when the command itself redirects it with 2>&1.
std::string RunCmd(const std::string& cmd, int* status) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
  *status = ::pclose(p);
  return out;
}

// A linear congruential generator whose unsigned arithmetic wraps by definition. Bits 16 to 23 are
// taken because the low bits of such a generator repeat quickly. Equal seeds give equal bytes, so
// a test can rebuild its data instead of keeping it.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
    b = uint8_t(seed >> 16);
  }
  return v;
}

}  // namespace

// The CSD of a 64 MiB standard-capacity card as the card sends it: structure
// 0, READ_BL_PARTIAL 1, READ_BL_LEN 9, C_SIZE 4095, C_SIZE_MULT 3 (the smallest
// exact fit) and the fixed fields of the model.
TEST(SdRegisters, CsdVersion1MatchesFixture) {
  SdRegister csd;
  ASSERT_TRUE(SdBuildCsdV1(64ull << 20, &csd));
  // 64 MiB = (C_SIZE + 1) << (C_SIZE_MULT + 2 + READ_BL_LEN) = 4096 << (5 + 9).
  EXPECT_EQ(SdRegBits(csd, 126, 2), 0u);
  // The arguments are the lowest bit and the width. Bit 127 leads the first byte, so bits 83 to 80
  // are the low half of byte 5, 0x59, which gives 9.
  EXPECT_EQ(SdRegBits(csd, 80, 4), 9u);
  EXPECT_EQ(SdRegBits(csd, 62, 12), 4095u);
  EXPECT_EQ(SdRegBits(csd, 47, 3), 3u);
  // Compared as whole bytes, so that a layout mistake shared by the builder and SdRegBits still
  // shows. The final 0x01 is a zero CRC followed by the end bit, which is 1.
  const std::vector<uint8_t> expected = {0x00, 0x0E, 0x00, 0x32, 0x5B, 0x59, 0x83, 0xFF,
                                         0xC0, 0x01, 0xFF, 0x80, 0x0A, 0x40, 0x00, 0x01};
  EXPECT_EQ(SdRegBytes(csd), expected);
}

TEST(SdRegisters, CsdVersion2MatchesFixture) {
  SdRegister csd;
  ASSERT_TRUE(SdBuildCsdV2(8ull << 30, &csd));  // 8 GiB = 16384 units of 512 KiB
  EXPECT_EQ(SdRegBits(csd, 126, 2), 1u);
  // C_SIZE holds the number of units less one: 16384 - 1 = 16383, seen as 0x3F 0xFF in bytes 8 and
  // 9 of the fixture.
  EXPECT_EQ(SdRegBits(csd, 48, 22), 16383u);
  const std::vector<uint8_t> expected = {0x40, 0x0E, 0x00, 0x32, 0x5B, 0x59, 0x00, 0x00,
                                         0x3F, 0xFF, 0x7F, 0x80, 0x0A, 0x40, 0x00, 0x01};
  EXPECT_EQ(SdRegBytes(csd), expected);
}

// The sizes straddle the change of version: 2 GiB is still written as version 1, and one 512 KiB
// unit more is written as version 2, as 4097 units.
TEST(SdRegisters, CapacityRoundTripsForBothVersions) {
  struct Case {
    uint64_t bytes;
    bool v2;
  } cases[] = {{1ull << 20, false},
               {32ull << 20, false},
               {1ull << 30, false},
               {2ull << 30, false},
               {(2ull << 30) + (512 << 10), true},
               {4ull << 30, true},
               {32ull << 30, true}};
  for (const Case& c : cases) {
    SdRegister csd;
    ASSERT_TRUE(c.v2 ? SdBuildCsdV2(c.bytes, &csd) : SdBuildCsdV1(c.bytes, &csd)) << c.bytes;
    EXPECT_EQ(SdCsdCapacity(csd), c.bytes) << c.bytes;
  }
  // Version 1 ends at 4096 << (9 + 11) = 4 GiB, even with its largest multiplier and block length.
  // Version 2 counts whole 512 KiB units, which 1000 bytes do not fill.
  SdRegister unused;
  EXPECT_FALSE(SdBuildCsdV1(8ull << 30, &unused));  // beyond what version 1.0 can say
  EXPECT_FALSE(SdBuildCsdV2(1000, &unused));
}

TEST(SdRegisters, CidMatchesFixture) {
  SdCid cid;
  cid.manufacturerId = 0x03;
  cid.oemId = 0x5344;  // "SD"
  // Six bytes include the terminator, but the register has room for the five characters only: byte
  // 8 of the fixture is already the revision.
  std::memcpy(cid.productName, "SU08G", 6);
  cid.productRevision = 0x80;
  cid.serialNumber = 0xA1B2C3D4;
  // Twelve bits across two bytes: the top four share byte 13 with reserved zeros, so 0x0C7 appears
  // as 0x00 0xC7.
  cid.manufactureDate = 0x0C7;
  const std::vector<uint8_t> expected = {0x03, 0x53, 0x44, 0x53, 0x55, 0x30, 0x38, 0x47,
                                         0x80, 0xA1, 0xB2, 0xC3, 0xD4, 0x00, 0xC7, 0x01};
  EXPECT_EQ(SdRegBytes(SdBuildCid(cid)), expected);
}

TEST(SdCardModel, ImageSizeChoosesTheRegisterVersion) {
  TempFile small("small.img"), big("big.img");
  ASSERT_TRUE(SdCard::CreateImageFile(small.path, 16ull << 20));
  ASSERT_TRUE(SdCard::CreateImageFile(big.path, 8ull << 30));  // sparse
  auto a = SdCard::Open(small.path);
  auto b = SdCard::Open(big.path);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->HighCapacity());
  EXPECT_TRUE(b->HighCapacity());
  EXPECT_EQ(SdCsdCapacity(a->Csd()), 16ull << 20);
  EXPECT_EQ(SdCsdCapacity(b->Csd()), 8ull << 30);
  // The second argument overrides the choice by size. 16 MiB is 32 whole units of 512 KiB, so a
  // version 2 register can still express it.
  auto forced = SdCard::Open(small.path, true);
  ASSERT_TRUE(forced);
  EXPECT_TRUE(forced->HighCapacity());
}

TEST(SdCardModel, RequestsFollowSlotProtectionAndFailures) {
  TempFile f("rw.img");
  ASSERT_TRUE(SdCard::CreateImageFile(f.path, 1 << 20));
  auto card = SdCard::Open(f.path);
  ASSERT_TRUE(card);
  std::vector<uint8_t> data = Pattern(1024, 7), back(1024);
  EXPECT_TRUE(card->Write(512, data.data(), 1024));
  EXPECT_TRUE(card->Read(512, back.data(), 1024));
  EXPECT_EQ(back, data);

  EXPECT_FALSE(card->Read(100, back.data(), 512));               // not a sector boundary
  // The first sector of this request exists, the second does not; the request is refused as a
  // whole.
  EXPECT_FALSE(card->Read((1 << 20) - 512, back.data(), 1024));  // past the end
  card->SetWriteProtect(true);
  EXPECT_FALSE(card->Write(0, data.data(), 512));
  EXPECT_TRUE(card->Read(0, back.data(), 512));
  card->SetWriteProtect(false);
  card->Remove();
  EXPECT_FALSE(card->Read(0, back.data(), 512));
  card->Insert();

  // The rule counts only writes whose range covers byte 4096: the first passes, the next two fail,
  // and later ones pass again.
  SdFailure rule;
  rule.kind = SdOpKind::Write;
  rule.offset = 4096;
  rule.skip = 1;
  rule.times = 2;
  card->AddFailure(rule);
  EXPECT_TRUE(card->Write(4096, data.data(), 512));    // skipped
  // Covers bytes 3584 to 4607, so the rule matches by range and not by start offset.
  EXPECT_FALSE(card->Write(3584, data.data(), 1024));  // holds byte 4096: fires
  EXPECT_TRUE(card->Write(0, data.data(), 512));       // does not hold it
  EXPECT_FALSE(card->Write(4096, data.data(), 512));   // fires again
  EXPECT_TRUE(card->Write(4096, data.data(), 512));    // spent
  size_t failed = 0;
  for (const auto& op : card->Log()) failed += op.ok ? 0 : 1;
  // Refused requests are logged too: the misaligned read, the read past the end, the protected
  // write, the read from the empty slot and the two writes the rule failed.
  EXPECT_EQ(failed, 6u);
}

TEST(SdKitDriver, OpenExposesRegistersAndMovesData) {
  TempFile f("kit.img");
  ASSERT_TRUE(SdCard::CreateImageFile(f.path, 4 << 20));
  auto card = SdCard::Open(f.path);
  ASSERT_TRUE(card);
  EXPECT_EQ(idrv_rmemdev_ftbl_sd.open(0), nullptr);  // empty slot
  // Hands over a raw pointer while the local card stays the owner, so it has to outlive the calls
  // made through the driver table.
  SdSetBoardCard(card.get());
  idrv_rmemdev_handle* h = idrv_rmemdev_ftbl_sd.open(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->cardSize, 4u << 20);
  EXPECT_EQ(h->csd[0], card->Csd().w[0]);
  EXPECT_EQ(h->cid[3], card->Cid().w[3]);
  std::vector<uint8_t> data = Pattern(2048, 3), back(2048);
  EXPECT_EQ(idrv_rmemdev_ftbl_sd.write(h, data.data(), 8192, 2048), 2048);
  EXPECT_EQ(idrv_rmemdev_ftbl_sd.read(h, back.data(), 8192, 2048), 2048);
  EXPECT_EQ(back, data);
  card->Remove();
  // Removal does not invalidate the open handle: reads report -1, and the handle must still be
  // closed for the count to return to zero.
  EXPECT_EQ(idrv_rmemdev_ftbl_sd.read(h, back.data(), 8192, 2048), -1);
  idrv_rmemdev_ftbl_sd.close(h);
  EXPECT_EQ(SdKitOpenHandles(), 0);
}

TEST(UsbMscAdapter, RefusesWhileActiveOrFull) {
  // The adapter's volume table outlives a single test, and the indices expected below hold only
  // when filling starts from an empty one.
  UsbMscReset();
  USBMSC_SetActive(true);
  EXPECT_EQ(USBMSC_AddNewFS("a", 0, 512, 10, nullptr, nullptr, nullptr), USBMSC_INVALID_INDEX);
  USBMSC_SetActive(false);
  for (int i = 0; i < USBMSC_MAX_FS; ++i)
    EXPECT_EQ(USBMSC_AddNewFS("v", i, 512, 10, nullptr, nullptr, nullptr), i);
  EXPECT_EQ(USBMSC_AddNewFS("x", 0, 512, 10, nullptr, nullptr, nullptr), USBMSC_INVALID_INDEX);
  EXPECT_TRUE(USBMSC_RemoveFS(2));
  EXPECT_EQ(UsbMscGetVolume(2), nullptr);
  // The freed slot is reused, so an index identifies a volume only until that volume is removed.
  EXPECT_EQ(USBMSC_AddNewFS("y", 0, 512, 10, nullptr, nullptr, nullptr), 2);
  // The table is full again here, so index 9 is refused for lying outside it.
  EXPECT_FALSE(USBMSC_RemoveFS(9));
}

// Sectors of a FAT image made by mkfs.fat and filled by mcopy are written
// through the card's block commands onto a blank card; mtools then reads
// the file back from the card's own image.
TEST(SdCardImage, MtoolsReadsWhatTheCardWrote) {
  TempFile src("src.img"), cardImg("card.img"), payload("payload.txt");
  int st = 0;
  {
    // The inner scope closes the stream, which flushes the text before mcopy reads the file.
    std::ofstream o(payload.path);
    for (int i = 0; i < 300; ++i) o << "line " << i << " of the card payload\n";
  }
  ASSERT_TRUE(SdCard::CreateImageFile(src.path, 8 << 20));
  // One sector per cluster keeps the cluster count of 8 MiB, 16384 sectors, well above the FAT16
  // minimum of 4085; eight sectors per cluster would leave about 2048.
  RunCmd("mkfs.fat -F 16 -s 1 " + src.path + " 2>&1", &st);
  ASSERT_EQ(st, 0) << "mkfs.fat is required";
  RunCmd("mcopy -i " + src.path + " " + payload.path + " ::/PAYLOAD.TXT 2>&1", &st);
  ASSERT_EQ(st, 0) << "mcopy is required";

  ASSERT_TRUE(SdCard::CreateImageFile(cardImg.path, 8 << 20));
  auto from = SdCard::Open(src.path);
  auto card = SdCard::Open(cardImg.path);
  ASSERT_TRUE(from && card);
  // 32 KiB divides 8 MiB into exactly 256 requests, so the last one ends at the card's end and
  // none is refused for running past it.
  std::vector<uint8_t> chunk(64 * 512);
  for (uint64_t off = 0; off < (8u << 20); off += chunk.size()) {
    ASSERT_TRUE(from->Read(off, chunk.data(), chunk.size()));
    ASSERT_TRUE(card->Write(off, chunk.data(), chunk.size()));
  }
  // The card is still open here, so its writes must already be visible to another process through
  // the image file.
  std::string out = RunCmd("mtype -i " + cardImg.path + " ::/PAYLOAD.TXT 2>&1", &st);
  ASSERT_EQ(st, 0) << out;
  std::ifstream in(payload.path);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(out, want.str());
  RunCmd("fsck.fat -n " + cardImg.path + " 2>&1", &st);
  EXPECT_EQ(st, 0);
}

TEST(SdCardImage, BoardImageIsCreatedOnceAndKept) {
  TempFile f("board.img");
  {
    auto card = SdOpenOrCreateImage(f.path, 4 << 20);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Capacity(), 4u << 20);
    std::vector<uint8_t> data = Pattern(512, 11);
    ASSERT_TRUE(card->Write(1024, data.data(), 512));
  }
  // The first card is gone by now, so the data has to come from the file. The size argument counts
  // only when a file is created: 64 MiB is asked for, 4 MiB remains.
  auto again = SdOpenOrCreateImage(f.path, 64 << 20);  // the existing file wins
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Capacity(), 4u << 20);
  std::vector<uint8_t> back(512);
  ASSERT_TRUE(again->Read(1024, back.data(), 512));
  EXPECT_EQ(back, Pattern(512, 11));
  EXPECT_EQ(SdOpenOrCreateImage("/nonexistent-dir/x.img", 1 << 20), nullptr);
}
