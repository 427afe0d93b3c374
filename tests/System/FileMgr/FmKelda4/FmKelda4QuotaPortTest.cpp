// The port's quota charges on the main volume over the NAND model: writes,
// truncation, removal and moves of files in quota folders are charged in
// 4096-byte units before the FAT library changes the file, as the folder
// table shows afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FileMgr.h"
#include "FmKelda4.h"
#include "FmKelda4Extra.h"
#include "FmKelda4TestEnv.h"

using namespace k4test;

namespace {

std::string MakeQuotaImage(unsigned sectors) {
  std::string img = TempPath(".nand.img");
  std::string out;
  int rc = Sh("mkfs.fat -F 16 -C " + img + " " + std::to_string(sectors / 2) + " && truncate -s " +
                  std::to_string((unsigned long long)sectors * 512) + " " + img + " && mmd -i " +
                  img + " ::/DB ::/User ::/User/Ct ::/User/Org ::/Mount ::/Mount/Mmc",
              &out);
  EXPECT_EQ(rc, 0) << out;
  return rc == 0 ? img : std::string();
}

UINT32 Allocated(const char* path) {
  HQuota h = __FmKelda4QuotaGetID(path);
  EXPECT_GE(h, 0) << path;
  return h < 0 ? 0 : __FmKelda4QuotaGetTable()->quotaEntry[h].uAllocated;
}

TEST(FmKelda4QuotaPort, WritesTruncatesMovesAndRemovesAreCharged) {
  capture::ExpectReports(ASSERTION_ASSERT, "gInitialShared < volFree + volUsed");
  capture::ExpectReports(ASSERTION_ASSERT, "gQuotaTable.uQuotaSum < volFree + volUsed");
  Env env;
  env.nandStl = true;
  env.makeNandImage = MakeQuotaImage;
  RunPort(env, [&]() {
    ASSERT_GE(_FmGetQuotaHandle(), 0) << "quota enabled with /a/DB present";
    ASSERT_EQ(Allocated("/User/Ct/x"), 0u);
    // 4097 bytes into an empty file: two units, charged before the write.
    HFile h = FmOpenFile("/User/Ct/a.bin", FM_CREATE | FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    std::string data = Pattern(4097, 1);
    ASSERT_TRUE(FmWriteFile(h, data.data(), 4097));
    EXPECT_EQ(Allocated("/User/Ct/x"), 8192u);
    // Ten more bytes at the end stay inside the last unit.
    ASSERT_TRUE(FmWriteFile(h, data.data(), 10));
    EXPECT_EQ(Allocated("/User/Ct/x"), 8192u);
    ASSERT_TRUE(FmCloseFile(h));
    // Truncating an empty file to 5000 bytes charges two units; back to 0
    // gives them back.
    h = FmOpenFile("/User/Ct/t.bin", FM_CREATE | FM_WRITE);
    ASSERT_NE(h, INVALID_HOBJ);
    ASSERT_TRUE(FmTruncateFile(h, 5000));
    EXPECT_EQ(Allocated("/User/Ct/x"), 16384u);
    ASSERT_TRUE(FmTruncateFile(h, 0));
    EXPECT_EQ(Allocated("/User/Ct/x"), 8192u);
    ASSERT_TRUE(FmCloseFile(h));
    // A 5000-byte file moved from Ct to Org moves its 8192 bytes.
    ASSERT_TRUE(WriteAll("/User/Ct/m.bin", Pattern(5000, 2)));
    EXPECT_EQ(Allocated("/User/Ct/x"), 16384u);
    UINT32 org = Allocated("/User/Org/x");
    ASSERT_TRUE(FmMoveFile("/User/Ct/m.bin", "/User/Org/m.bin"));
    EXPECT_EQ(Allocated("/User/Ct/x"), 8192u);
    EXPECT_EQ(Allocated("/User/Org/x"), org + 8192u);
    // A move onto an existing name is refused and charges nothing.
    ASSERT_TRUE(WriteAll("/User/Ct/m.bin", "x"));
    EXPECT_FALSE(FmMoveFile("/User/Ct/m.bin", "/User/Org/m.bin"));
    EXPECT_EQ(Allocated("/User/Org/x"), org + 8192u);
    // Removal gives the allocation back.
    ASSERT_TRUE(FmRemoveFile("/User/Ct/a.bin"));
    EXPECT_EQ(Allocated("/User/Ct/x"), 4096u);
    for (int i = 0; i < FM_KELDA4_QUOTA_ENTRY_MAX; ++i)
      EXPECT_FALSE(__FmKelda4QuotaGetTable()->quotaEntry[i].bDirty) << i;
    // The statistics slot answers for a quota folder through the port.
    FmQuotaStat qs;
    ASSERT_TRUE(FmGetQuotaStat("/User/Ct", FM_DIR_TYPE, &qs));
    EXPECT_EQ(qs.allocatedSize, 4096u);
    EXPECT_EQ(qs.reservedSize, 49152u);
  });
}

}  // namespace
