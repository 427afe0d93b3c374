// NAND backup block: the item table's offsets, a first write into a
// never-written block (landing at 0xF840000, every other item absent, the
// header zero-filled), removal, a factory-written block honoured, the
// journal in block 1987 applied or dropped, boards of the former two-copy
// layout taken over, and power cuts at every NAND operation of an item
// write: each item reads back old or new, the untouched items never go;
// and the calibration check against the live record's checksum.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Bml.h"
#include "Capture.h"
#include "Harness.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "NvTestSupport.h"
#include "PlatformTask.h"
#include "PowerCut.h"
#include "board/BoardSysparm.h"
#include "nand/NandChip.h"

using hostnand::NandChip;
using nvtest::BoardGeometry;
using nvtest::BootBoard;
using nvtest::FormatBoard;

namespace {

std::vector<UINT8> Bytes(size_t n, UINT8 seed) {
  std::vector<UINT8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (UINT8)(seed + i * 31);
  return v;
}

// A block image as the tools write it: magic, the items' bits, the items.
std::vector<UINT8> BlockImage(const std::vector<std::pair<int, std::vector<UINT8>>>& items) {
  std::vector<UINT8> blk(NV_BACKUP_SIZE, 0);
  blk[0] = 0xEF, blk[1] = 0xCD, blk[2] = 0xAB;
  std::memset(&blk[4], 0xFF, 40);
  for (const auto& [item, bytes] : items) {
    blk[4 + item / 8] &= (UINT8) ~(1u << (item % 8));
    std::memcpy(&blk[NvBackupItemOffset(item)], bytes.data(), bytes.size());
  }
  return blk;
}

std::vector<UINT8> Raw(UINT32 addr, UINT32 len = NV_BACKUP_SIZE) {
  std::vector<UINT8> v(len);
  EXPECT_EQ(Flash_Read_Data(v.data(), addr, len), 0);
  return v;
}

// A 16-byte trailer (magic, generation, sum of the image's words, inverted
// generation) behind an image at addr.
void WriteWithTrailer(UINT32 addr, const std::vector<UINT8>& img, UINT32 magic, UINT32 gen) {
  ASSERT_EQ(Flash_Erase(addr / 0x20000, 1), 0);
  ASSERT_EQ(Flash_Write_Data(img.data(), addr, NV_BACKUP_SIZE), 0);
  std::vector<UINT8> tr(512, 0xFF);
  UINT32 sum = 0;
  for (UINT32 i = 0; i < NV_BACKUP_SIZE; i += 4) {
    UINT32 w;
    std::memcpy(&w, &img[i], 4);
    sum += w;
  }
  UINT32 words[4] = {magic, gen, sum, ~gen};
  std::memcpy(tr.data(), words, 16);
  ASSERT_EQ(Flash_Write_Data(tr.data(), addr + NV_BACKUP_SIZE, 512), 0);
}

class BackupBlock : public ::testing::Test {
 protected:
  void SetUp() override { chip_ = nvtest::FormattedBoard(); }
  std::unique_ptr<NandChip> chip_;
};

TEST(NvBackupTable, ItemsLieBackToBackAfterTheHeader) {
  const UINT32 want[NV_MAX_ITEM] = {44,   50,   52,   58,   66,   78,   86,  102,  118,
                                    134,  135,  139,  141,  161,  163,  165, 6381, 6501,
                                    6621, 6625, 6629, 6633, 6637, 6641, 6645};
  for (int k = 0; k < NV_MAX_ITEM; ++k) {
    EXPECT_EQ(NvBackupItemOffset(k), want[k]) << k;
    EXPECT_EQ(nv_backup_item_info_table[k].table_index, 0) << k;
    EXPECT_EQ(nv_backup_item_info_table[k].active_bit, k) << k;
  }
  EXPECT_EQ(NvBackupItemOffset(24) + nv_backup_item_info_table[24].item_size, 6651u);
}

TEST_F(BackupBlock, NeverWrittenBlockHasNoMagicAndNoItems) {
  UINT8 buf[16];
  EXPECT_EQ(GetMagicCodeWriten(), -1);
  EXPECT_EQ(Flash_Read_NV_Data(buf, NV_PRODUCT_INFO_I), -1);
  EXPECT_EQ(GetBackupFlagActive(NV_PRODUCT_INFO_I), -1);
  EXPECT_EQ(Flash_Remove_NV_Data(NV_PRODUCT_INFO_I), 1);
}

TEST_F(BackupBlock, FirstWriteMarksOnlyItsItemAndZeroFillsTheRest) {
  UINT8 info[2] = {0x34, 0x12};
  ASSERT_EQ(Flash_Write_NV_Data(info, NV_PRODUCT_INFO_I), 1);
  EXPECT_EQ(GetMagicCodeWriten(), 1);
  UINT8 back[2] = {0, 0};
  ASSERT_EQ(Flash_Read_NV_Data(back, NV_PRODUCT_INFO_I), 1);
  EXPECT_EQ(std::memcmp(back, info, 2), 0);
  for (int k = 0; k < NV_MAX_ITEM; ++k)
    EXPECT_EQ(GetBackupFlagActive(k), k == NV_PRODUCT_INFO_I ? 1 : -1) << k;
  // The block stands where the baseband and the tools read it.
  std::vector<UINT8> all = Raw(NV_BACKUP_ADDR);
  std::vector<UINT8> got(NV_BACKUP_SIZE);
  ASSERT_EQ(Get_All_NV_Data(got.data()), 1);
  EXPECT_EQ(got, all);
  EXPECT_FALSE(_NvBackupJournalPresent());
  EXPECT_EQ(all[0], 0xEF);
  EXPECT_EQ(all[1], 0xCD);
  EXPECT_EQ(all[2], 0xAB);
  EXPECT_EQ(all[3], 0x00);
  const UINT32 flags0 = 0xFFFFFFFFu & ~(1u << NV_PRODUCT_INFO_I);
  EXPECT_EQ(all[4] | all[5] << 8 | all[6] << 16 | (UINT32)all[7] << 24, flags0);
  for (UINT32 i = 8; i < 44; ++i) EXPECT_EQ(all[i], 0xFF) << i;
  for (UINT32 i = 44; i < NV_BACKUP_SIZE; ++i) {
    if (i == 161 || i == 162) continue;
    ASSERT_EQ(all[i], 0) << "byte " << i << " carries stray data";
  }
}

TEST_F(BackupBlock, RemovedItemReadsAsAbsentAndOthersStay) {
  std::vector<UINT8> wlan = Bytes(6, 1), bt = Bytes(8, 2);
  ASSERT_EQ(Flash_Write_NV_Data(wlan.data(), NV_WLAN), 1);
  ASSERT_EQ(Flash_Write_NV_Data(bt.data(), NV_BLUETOOTH), 1);
  ASSERT_EQ(Flash_Remove_NV_Data(NV_WLAN), 1);
  std::vector<UINT8> back(8);
  EXPECT_EQ(Flash_Read_NV_Data(back.data(), NV_WLAN), -1);
  ASSERT_EQ(Flash_Read_NV_Data(back.data(), NV_BLUETOOTH), 1);
  EXPECT_EQ(back, bt);
}

TEST_F(BackupBlock, EveryWriteStaysAtTheBlockAndLeavesNoJournal) {
  for (int i = 0; i < 4; ++i) {
    UINT8 v[4] = {(UINT8)(i + 1), 0, 0, 0};
    ASSERT_EQ(Flash_Write_NV_Data(v, NV_SETBAND), 1);
    EXPECT_FALSE(_NvBackupJournalPresent()) << i;
    EXPECT_EQ(Raw(NV_BACKUP_ADDR)[NvBackupItemOffset(NV_SETBAND)], i + 1);
    UINT8 back[4];
    ASSERT_EQ(Flash_Read_NV_Data(back, NV_SETBAND), 1);
    EXPECT_EQ(back[0], i + 1);
  }
  EXPECT_EQ(Remove_All_NV_Data(), 1);
  EXPECT_EQ(GetMagicCodeWriten(), -1);
  EXPECT_EQ(Raw(NV_BACKUP_ADDR, 4), std::vector<UINT8>(4, 0xFF));
}

TEST_F(BackupBlock, FactoryWrittenBlockIsReadAndChangedInPlace) {
  // The tools write the plain 6656-byte block at 0xF840000.
  std::vector<UINT8> cal = Bytes(6216, 9);
  std::vector<UINT8> blk = BlockImage({{NV_SYSPARM_DEP_I, cal}});
  ASSERT_EQ(Flash_Write_Data(blk.data(), NV_BACKUP_ADDR, NV_BACKUP_SIZE), 0);
  std::vector<UINT8> back(6216);
  ASSERT_EQ(Flash_Read_NV_Data(back.data(), NV_SYSPARM_DEP_I), 1);
  EXPECT_EQ(back, cal);
  UINT8 touch[4] = {1, 0, 0, 0};
  ASSERT_EQ(Flash_Write_NV_Data(touch, NV_TOUCH_CAL_DONE), 1);
  EXPECT_EQ(Raw(NV_BACKUP_ADDR), BlockImage({{NV_SYSPARM_DEP_I, cal}, {NV_TOUCH_CAL_DONE, {1}}}));
}

// What a power cut can leave in block 1987, read at the next access: a whole
// journal is applied to the block, a journal without its trailer is
// dropped; a board of the former layout gives its newer copy to the block.
// Block 1987 is erased afterwards in every case.
TEST_F(BackupBlock, BlockAfterTheBackupBlockIsFinishedAtTheFirstAccess) {
  const std::vector<UINT8> oldImg = BlockImage({{NV_WLAN, Bytes(6, 1)}});
  const std::vector<UINT8> newImg = BlockImage({{NV_WLAN, Bytes(6, 2)}});
  const std::vector<UINT8> erased(NV_BACKUP_SIZE, 0xFF);
  struct Case {
    const char* what;
    std::vector<UINT8> atBlock;  // what 0xF840000 holds
    int blockTrailerGen;         // former-layout trailer behind it, 0 none
    UINT32 magic1987;            // trailer behind the image in block 1987, 0 none
    int gen1987;
    const std::vector<UINT8>* want;
  } cases[] = {
      {"whole journal", oldImg, 0, NV_BACKUP_JOURNAL_MAGIC, 0, &newImg},
      {"journal over an erased block", erased, 0, NV_BACKUP_JOURNAL_MAGIC, 0, &newImg},
      {"journal without its trailer", oldImg, 0, 0, 0, &oldImg},
      {"former copy B only", erased, 0, NV_BACKUP_FORMER_MAGIC, 1, &newImg},
      {"former copy B newer", oldImg, 4, NV_BACKUP_FORMER_MAGIC, 5, &newImg},
      {"former copy A newer", oldImg, 6, NV_BACKUP_FORMER_MAGIC, 5, &oldImg},
      {"former A without trailer", oldImg, 0, NV_BACKUP_FORMER_MAGIC, 5, &newImg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Flash_Erase(NV_BACKUP_ADDR / 0x20000, 1), 0);
    if (c.blockTrailerGen != 0)
      WriteWithTrailer(NV_BACKUP_ADDR, c.atBlock, NV_BACKUP_FORMER_MAGIC,
                       (UINT32)c.blockTrailerGen);
    else if (c.atBlock != erased)
      ASSERT_EQ(Flash_Write_Data(c.atBlock.data(), NV_BACKUP_ADDR, NV_BACKUP_SIZE), 0);
    if (c.magic1987 != 0) {
      WriteWithTrailer(NV_BACKUP_JOURNAL_ADDR, newImg, c.magic1987, (UINT32)c.gen1987);
    } else {
      ASSERT_EQ(Flash_Erase(NV_BACKUP_JOURNAL_ADDR / 0x20000, 1), 0);
      ASSERT_EQ(Flash_Write_Data(newImg.data(), NV_BACKUP_JOURNAL_ADDR, NV_BACKUP_SIZE), 0);
    }
    std::vector<UINT8> wlan(6);
    ASSERT_EQ(Flash_Read_NV_Data(wlan.data(), NV_WLAN), 1);
    EXPECT_EQ(wlan, c.want == &newImg ? Bytes(6, 2) : Bytes(6, 1));
    EXPECT_EQ(Raw(NV_BACKUP_ADDR), *c.want);
    EXPECT_FALSE(_NvBackupJournalPresent());
  }
}

// Calibration counts as written only while item 14 holds the live record's
// checksum; a zero checksum (what the engineering menu writes to remove the
// calibration) never matches, not even a zero live record.
TEST_F(BackupBlock, CalibrationWrittenOnlyWhileItem14MatchesTheLiveChecksum) {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  EXPECT_NE(RunInKernel([] {
              StartTestMainTask();
              SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
              struct Step {
                int storeItem14;  // -1: leave the item as it is
                UINT16 live;
                int want;
              } steps[] = {
                  {-1, 0x1234, -1},                      // item never written
                  {0x1234, 0x1234, 1},                   // written at the factory
                  {-1, 0x4321, -1},                      // recalibrated without a new item 14
                  {0x4321, 0x4321, 1}, {0, 0x4321, -1},  // calibration removed
                  {-1, 0, -1},                           // zero on both sides
              };
              for (const Step& st : steps) {
                if (st.storeItem14 >= 0) {
                  UINT16 v = (UINT16)st.storeItem14;
                  TASK_ASSERT(ASSERT_EQ(Flash_Write_NV_Data(&v, NV_SYSPARM_CHECKSUM), 1));
                }
                dep->checksum = st.live;
                EXPECT_EQ(Get_Sysparm_writen(), st.want)
                    << "item 14 " << st.storeItem14 << ", live " << st.live;
              }
            }),
            KN_STOP_FAULT);
}

// Power cut at every NAND operation while the calibration item is
// rewritten: after each reboot it reads old or new, and the other item
// written before is always there.
TEST(BackupBlockPowerCut, ItemWriteIsOldOrNewAndOtherItemsSurvive) {
  std::string dir = powercut::MakeTempDir("nvbackup");
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  ASSERT_TRUE(powercut::PrepareImage(s.image, BoardGeometry(), [](NandChip& chip) {
    FormatBoard(chip);
    std::vector<UINT8> oldCal = Bytes(6216, 1), info = Bytes(2, 7);
    Flash_Write_NV_Data(oldCal.data(), NV_SYSPARM_DEP_I);
    Flash_Write_NV_Data(info.data(), NV_PRODUCT_INFO_I);
  }));
  s.boot = BootBoard;
  s.operation = [](NandChip&) {
    std::vector<UINT8> newCal = Bytes(6216, 2);
    Flash_Write_NV_Data(newCal.data(), NV_SYSPARM_DEP_I);
  };
  s.verify = [](NandChip& chip, uint64_t cutAt) -> std::string {
    BootBoard(chip);
    std::vector<UINT8> cal(6216), info(2);
    if (Flash_Read_NV_Data(cal.data(), NV_SYSPARM_DEP_I) != 1) return "calibration lost";
    if (Flash_Read_NV_Data(info.data(), NV_PRODUCT_INFO_I) != 1) return "product info lost";
    if (info != Bytes(2, 7)) return "product info changed";
    bool isOld = cal == Bytes(6216, 1), isNew = cal == Bytes(6216, 2);
    if (!isOld && !isNew) return "calibration is neither old nor new";
    if (cutAt == 0 && !isNew) return "completed write not in force";
    return "";
  };
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_GT(r.operations, 2u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

}  // namespace
