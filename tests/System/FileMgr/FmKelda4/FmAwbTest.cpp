// Card write buffer: the card receives whole 64 KiB pieces, the buffer is
// written out before reads and on unmount, a failed write-out reaches the
// caller, and a file beyond the last free slot is written directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FmQuotaTestMedium.h"

namespace {

using memcore::RunK;

// Byte i is seed + i * 7 cut to eight bits, so seed 1 gives 1, 8, 15 and so on. As 7 is odd, the
// sequence repeats only after 256 bytes, and a different seed gives a second file different
// contents.
std::vector<UINT8> Pattern(size_t n, UINT8 seed) {
  std::vector<UINT8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (UINT8)(seed + i * 7);
  return v;
}

INT32 OpenCard(const char* path) {
  memcore::MakeDirs("/e/Music");
  return memcore::Open(path, O_CREAT | O_RDWR);
}

// Opens a card file and registers it with the write buffer; the
// descriptor, or -1 when the registration fails.
INT32 OpenBuffered(const char* path) {
  INT32 fd = OpenCard(path);
  return __AWBRegister(fd, path) ? fd : -1;
}

// Filters the medium's record of writes by descriptor and keeps its order, so a test can check
// both how large the card writes were and which came first.
std::vector<UINT32> WriteLengths(INT32 fd) {
  std::vector<UINT32> out;
  for (const auto& [f, len] : memcore::S().writes)
    if (f == fd) out.push_back(len);
  return out;
}

TEST(FmAwb, HundredKiBInOneCallWritesOnePieceAndBuffersTheRestUntilClose) {
  RunK([] {
    __AWBInit();
    INT32 fd = OpenBuffered("/e/Music/a.bin");
    ASSERT_GE(fd, 0);
    std::vector<UINT8> data = Pattern(100 * 1024, 1);
    ASSERT_EQ(__AWBUpdate(fd, data.data(), (UINT32)data.size()), 0);
    EXPECT_EQ(WriteLengths(fd), std::vector<UINT32>{65536});
    UINT32 end = 0;
    ASSERT_TRUE(__AWBGetBufferedEnd(fd, &end));
    // The buffered end counts from the start of the file and covers bytes already on the card:
    // 65536 written plus 36864 still held make 102400.
    EXPECT_EQ(end, 100u * 1024);
    // The first registration after the init takes slot 0, and its data size covers only the bytes
    // not yet written out.
    EXPECT_EQ(__AWBGetEntry(0)->uDataSize, 36u * 1024);
    EXPECT_EQ(OemFmKelda4AWBGetDataSize(4096), 36u * 1024);
    ASSERT_EQ(__AWBClear(fd), 0);
    EXPECT_EQ((WriteLengths(fd)), (std::vector<UINT32>{65536, 36 * 1024}));
    EXPECT_EQ(memcore::File("/e/Music/a.bin"), data);
    EXPECT_FALSE(__AWBIsRegistered(fd));
  });
}

TEST(FmAwb, SmallSequentialWritesReachTheCardAsWholePieces) {
  RunK([] {
    __AWBInit();
    INT32 fd = OpenBuffered("/e/Music/b.bin");
    ASSERT_GE(fd, 0);
    std::vector<UINT8> data = Pattern(150000, 3);
    // Fifteen calls of 10000 bytes. The seventh passes 65536 and the fourteenth passes 131072, so
    // each of those sends one piece and 18928 bytes are still buffered after the loop.
    for (size_t off = 0; off < data.size(); off += 10000)
      ASSERT_EQ(__AWBUpdate(fd, data.data() + off, 10000), 0);
    EXPECT_EQ((WriteLengths(fd)), (std::vector<UINT32>{65536, 65536}));
    UINT32 pos = 0;
    ASSERT_TRUE(__AWBGetFilePosition(fd, &pos));
    // The position is the caller's, with the buffered tail included, although the card has
    // received only 131072 bytes so far.
    EXPECT_EQ(pos, 150000u);
    // A read of the file writes the buffer out first: the bytes are there.
    ASSERT_EQ(__AWBClear(fd), 0);
    std::vector<UINT8> back(150000);
    ASSERT_EQ(memcore::Seek(fd, 0, SEEK_SET), 0);
    ASSERT_EQ(memcore::Read(fd, back.data(), 150000), 150000);
    EXPECT_EQ(back, data);
  });
}

TEST(FmAwb, FailedWriteOutIsReturnedSoCloseCanFail) {
  RunK([] {
    __AWBInit();
    INT32 fd = OpenBuffered("/e/Music/c.bin");
    ASSERT_GE(fd, 0);
    std::vector<UINT8> data = Pattern(1000, 5);
    ASSERT_EQ(__AWBUpdate(fd, data.data(), 1000), 0);
    // The update has already reported success because its 1000 bytes fit in the buffer, so the
    // clear is the first call that can report the card's error.
    memcore::S().failWriteFd = fd;
    EXPECT_EQ(__AWBClear(fd), KELDA4_EIO);
    // The slot is given up even though the write failed, and its bytes no longer count towards the
    // buffered size.
    EXPECT_FALSE(__AWBIsRegistered(fd));
    EXPECT_EQ(OemFmKelda4AWBGetDataSize(4096), 0u);
  });
}

TEST(FmAwb, FailedPieceWriteEndsBufferingWithItsError) {
  RunK([] {
    __AWBInit();
    INT32 fd = OpenBuffered("/e/Music/d.bin");
    ASSERT_GE(fd, 0);
    std::vector<UINT8> data = Pattern(70000, 9);
    ASSERT_EQ(__AWBUpdate(fd, data.data(), 1000), 0);
    memcore::S().failWriteFd = fd;
    // With 1000 bytes held, the first 64536 of these complete a piece, so the card write and its
    // error happen inside the update itself.
    EXPECT_EQ(__AWBUpdate(fd, data.data() + 1000, 69000), KELDA4_EIO);
    EXPECT_FALSE(__AWBIsRegistered(fd));
  });
}

TEST(FmAwb, WithEverySlotInUseTheNextFileIsWrittenDirectly) {
  RunK([] {
    __AWBInit();
    memcore::MakeDirs("/e/Music");
    // 127 open files fill the slots.
    for (INT32 fd = 0; fd < FM_KELDA4_AWB_ENTRY_MAX - 1; ++fd) {
      // The descriptor must equal the loop index, since the loops below register and clear by that
      // index.
      ASSERT_EQ(OpenCard(("/e/Music/f" + std::to_string(fd)).c_str()), fd);
      ASSERT_TRUE(__AWBRegister(fd, "/e/Music/many")) << fd;
    }
    INT32 last = OpenCard("/e/Music/last");
    ASSERT_EQ(last, FM_KELDA4_AWB_ENTRY_MAX - 1);
    EXPECT_FALSE(__AWBRegister(last, "/e/Music/last"));
    EXPECT_FALSE(__AWBIsRegistered(last));
    std::vector<UINT8> data = Pattern(100, 2);
    // Without a slot the update passes the bytes straight through, which shows as a single
    // 100-byte write.
    ASSERT_EQ(__AWBUpdate(last, data.data(), 100), 0);
    EXPECT_EQ(WriteLengths(last), std::vector<UINT32>{100});
    EXPECT_FALSE(__AWBGetEntry(FM_KELDA4_AWB_ENTRY_MAX - 1)->bUsed);
    for (INT32 fd = 0; fd < FM_KELDA4_AWB_ENTRY_MAX - 1; ++fd) __AWBClear(fd);
  });
}

TEST(FmAwb, UnmountWritesEveryBufferOutBeforeFreeingIt) {
  RunK([] {
    __AWBInit();
    INT32 a = OpenBuffered("/e/Music/u1");
    INT32 b = OpenBuffered("/e/Music/u2");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::vector<UINT8> da = Pattern(100, 1), db = Pattern(5000, 2);
    ASSERT_EQ(__AWBUpdate(a, da.data(), 100), 0);
    ASSERT_EQ(__AWBUpdate(b, db.data(), 5000), 0);
    // Each file's buffered bytes are rounded up to whole 4096-byte units before they are added:
    // 100 becomes 4096 and 5000 becomes 8192.
    EXPECT_EQ(OemFmKelda4AWBGetDataSize(4096), 4096u + 8192u);
    EXPECT_TRUE(memcore::File("/e/Music/u1").empty());
    ASSERT_EQ(__AWBUnmountAll(), 0);
    EXPECT_EQ(memcore::File("/e/Music/u1"), da);
    EXPECT_EQ(memcore::File("/e/Music/u2"), db);
    EXPECT_FALSE(__AWBIsRegistered(a));
    EXPECT_FALSE(__AWBIsRegistered(b));
  });
}

TEST(FmAwb, UnmountReportsAWriteOutThatFailed) {
  RunK([] {
    __AWBInit();
    INT32 a = OpenBuffered("/e/Music/v1");
    ASSERT_GE(a, 0);
    std::vector<UINT8> da = Pattern(100, 1);
    ASSERT_EQ(__AWBUpdate(a, da.data(), 100), 0);
    memcore::S().cardPresent = false;
    // With the card gone the write-out cannot succeed; unmount returns a negative result but still
    // releases the entry.
    EXPECT_LT(__AWBUnmountAll(), 0);
    EXPECT_FALSE(__AWBIsRegistered(a));
  });
}

TEST(FmAwb, UnregisteredFileIsWrittenDirectly) {
  RunK([] {
    __AWBInit();
    INT32 fd = OpenCard("/e/Music/plain");
    std::vector<UINT8> data = Pattern(300, 4);
    ASSERT_EQ(__AWBUpdate(fd, data.data(), 300), 0);
    EXPECT_EQ(memcore::File("/e/Music/plain"), data);
    // Clearing a descriptor that was never registered succeeds, so it has nothing to report as an
    // error.
    EXPECT_EQ(__AWBClear(fd), 0);
  });
}

}  // namespace
