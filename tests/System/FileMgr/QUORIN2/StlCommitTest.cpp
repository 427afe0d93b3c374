// The commit state of the sector translation layer goes in the same program
// as the data: a single-sector write costs one program, its state byte is
// committed in that program, and runs the earlier format committed with a
// separate mark (or left uncommitted by a power cut) still read as before.
#include <gtest/gtest.h>

#include "StlTestUtil.h"

using namespace stltest;

namespace {

// Spare byte `byte` (of the layer's spare area) of the sector that holds
// lsn, found through the map; its main bytes must be `data`.
UINT8 SpareOf(hostnand::NandChip& chip, STI_Part_Context* pc, UINT32 lsn, UINT32 byte,
              const UINT8* data) {
  UINT32 lun = lsn / pc->stSHPC.nLogSctsPerUnit, r = lsn % pc->stSHPC.nLogSctsPerUnit;
  SAMT e = pc->pstSMC->pstLogUnitInfo[lun].pSam[r / 2];
  VirUnitInfo* u = _FindDepth(pc, lun, e.nDepth & 0x7F);
  EXPECT_NE(u, nullptr);
  if (u == nullptr) return 0;
  UINT32 vsn = pc->stSHPC.nStartVsn + DataVsn(pc, u->nVun, (e.nOffset & 0x7F) * 2 + (r & 1));
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  // A clean chip maps the volume's blocks one to one.
  UINT32 page = vsn / ppg;
  std::vector<UINT8> main(512);
  chip.Peek(page, (vsn % ppg) * 512, main.data(), 512);
  EXPECT_EQ(std::memcmp(main.data(), data, 512), 0) << "lsn " << lsn;
  UINT8 b = 0;
  chip.Peek(page, 2048 + (vsn % ppg) * QUORIN_SPARE_SIZE + SpOff(pc) + byte, &b, 1);
  return b;
}

}  // namespace

TEST(StlCommit, ASingleSectorWriteIsOneProgramWithItsCommit) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> d = Sectors(0, 4, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 4, d.data()), STL_SUCCESS);  // the unit is allocated
  uint64_t before = chip->TotalPrograms();
  std::vector<UINT8> one = Sectors(2, 1, 2);
  ASSERT_EQ(STL_Write(0, kPart, 2, 1, one.data()), STL_SUCCESS);
  EXPECT_EQ(chip->TotalPrograms() - before, 1u);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NE(pc, nullptr);
  // The pair (2, 3) went out as one run: its last sector carries the commit.
  EXPECT_EQ(SpareOf(*chip, pc, 2, SP_STATE, one.data()), STL_STATE_WRITTEN);
  EXPECT_EQ(SpareOf(*chip, pc, 3, SP_STATE, d.data() + 3 * 512), STL_STATE_COMMIT);
  std::vector<UINT8> back(4 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 4, back.data()), STL_SUCCESS);
  std::memcpy(d.data() + 2 * 512, one.data(), 512);
  EXPECT_EQ(back, d);
}

// The earlier format wrote each run with every state byte "written" and
// then committed its last sector with a second program; a run whose mark
// never came (a power cut) was ignored. Both still hold when the map is
// rebuilt from the flash.
TEST(StlCommit, RunsCommittedByASeparateMarkStillRead) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> first = Sectors(0, 2, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 2, first.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NE(pc, nullptr);
  VirUnitInfo* head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  ASSERT_NE(head, nullptr);
  VN_Ops& vn = pc->pstVNC->stOps;
  // Pair (2, 3) as the earlier format wrote it: data, then the commit mark.
  std::vector<UINT8> marked = Sectors(2, 2, 5);
  SGL a{};
  a.nElements = 1;
  a.stSGLEntry[0] = SGLEntry{marked.data(), 2, SGL_ENTRY_USER_DATA};
  UINT32 off = head->nUsableOffset;
  ASSERT_EQ(vn.Write(pc, DataVsn(pc, head->nVun, off), 2, &a, 2, VN_WRITE_DATA), STL_SUCCESS);
  ASSERT_EQ(vn.Mark(pc, DataVsn(pc, head->nVun, off + 1), 1, STL_STATE_COMMIT, VN_MARK_STATE),
            STL_SUCCESS);
  // Pair (4, 5) written but never committed: the power failed before its mark.
  std::vector<UINT8> torn = Sectors(4, 2, 6);
  SGL b{};
  b.nElements = 1;
  b.stSGLEntry[0] = SGLEntry{torn.data(), 2, SGL_ENTRY_USER_DATA};
  ASSERT_EQ(vn.Write(pc, DataVsn(pc, head->nVun, off + 2), 2, &b, 4, VN_WRITE_DATA), STL_SUCCESS);
  // Power off and on: the map comes back from the flash alone.
  _StlResetForTest();
  BML_Close(0);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  STLInfo info{0, 0, 0, 0};
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  std::vector<UINT8> back(6 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 6, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024), first);
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 1024, back.begin() + 2048), marked);
  EXPECT_TRUE(IsFF(back.data() + 2048, 1024));
  // New writes go on after what the earlier format left.
  std::vector<UINT8> next = Sectors(4, 2, 7);
  ASSERT_EQ(STL_Write(0, kPart, 4, 2, next.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 4, 2, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024), next);
}
