// Removing the memory card while files on it are open: the unmount closes
// and flushes those files first, so everything written through their
// descriptors (buffered card writes, growth past the end, appends) is on
// the card image afterwards, as mtools reads it, and fsck.fat finds a clean
// volume. The descriptors stay safe to close after the removal.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "EventMgr.h"
#include "FileMgr.h"
#include "FmAsyncAPI.h"
#include "FmECOM.h"
#include "FmKelda4.h"
#include "FmKelda4TestEnv.h"
#include "FmNeighbours.h"
#include "FmStorage.h"
#include "Kelda4MmcCommand.h"
#include "sdcard/SdCard.h"

using namespace k4test;

namespace {

int CardVolumeSlot() {
  for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
    if (fileMgr.bMountVol[v] && fileMgr.partitionType[v] == FM_PARTITION_REMOVABLE) return v;
  return -1;
}

}  // namespace

TEST(FmKelda4CardRemoval, WhatWasWrittenThroughOpenFilesIsOnTheCardAfterRemoval) {
  std::string img = TempPath(".img");
  std::string out;
  ASSERT_EQ(Sh("mkfs.fat -F 16 -C " + img + " 32768", &out), 0) << out;
  const std::string small = Pattern(300, 21), big = Pattern(70000, 22), tail = Pattern(5000, 23);
  std::string grown = Pattern(1000, 24);
  std::map<std::string, std::string> tree;
  Env env;
  env.cardImage = img;
  RunPort(env, [&]() {
    ASSERT_TRUE(WriteAll("/Mount/Mmc/existing.log", grown));
    // Small writes sit in the card's write buffer, a large one goes to the
    // card; one file grows past its end, another is appended to.
    HFile a = FmOpenFile("/Mount/Mmc/small.bin", FM_CREATE | FM_WRITE);
    HFile b = FmOpenFile("/Mount/Mmc/A long name for a big file.bin", FM_CREATE | FM_WRITE);
    HFile c = FmOpenFile("/Mount/Mmc/existing.log", FM_WRITE | FM_APPEND);
    HFile d = FmOpenFile("/Mount/Mmc/sparse.dat", FM_CREATE | FM_WRITE | FM_READ);
    ASSERT_NE(a, INVALID_HOBJ);
    ASSERT_NE(b, INVALID_HOBJ);
    ASSERT_NE(c, INVALID_HOBJ);
    ASSERT_NE(d, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(a, small.data(), (UINT32)small.size()));
    ASSERT_TRUE(FmWriteFile(b, big.data(), (UINT32)big.size()));
    ASSERT_TRUE(FmWriteFile(c, tail.data(), (UINT32)tail.size()));
    ASSERT_TRUE(FmSeekFile(d, 0, 9000));
    ASSERT_TRUE(FmWriteFile(d, "end", 3));
    const int vol = CardVolumeSlot();
    ASSERT_GE(vol, 0);
    // The card goes: its volume is unmounted with the files still open,
    // then the card leaves the slot.
    EXPECT_TRUE(FmUnmountVolume(vol, FM_PARTITION_REMOVABLE));
    Card()->Remove();
    EXPECT_EQ(CardVolumeSlot(), -1);
    // The handles no longer reach the card; closing them is harmless.
    for (HFile h : {a, b, c, d}) FmCloseFile(h);
  });
  tree["/small.bin"] = small;
  tree["/A long name for a big file.bin"] = big;
  tree["/existing.log"] = grown + tail;
  tree["/sparse.dat"] = std::string(9000, '\0') + "end";
  JudgeImage(img, tree);
  std::remove(img.c_str());
}

// USB mass storage takes the card: the card volume is unmounted, but the
// card driver stays open for the export; an ordinary unmount stops it.
TEST(FmKelda4CardRemoval, MassStorageKeepsTheCardDriverOpen) {
  std::string img = TempPath(".img");
  std::string out;
  ASSERT_EQ(Sh("mkfs.fat -F 16 -C " + img + " 32768", &out), 0) << out;
  Env env;
  env.cardImage = img;
  env.mountCard = false;  // the storage control mounts it, as at a card insertion
  RunPort(env, [&]() {
    static FmNeighbourSeam seam;
    std::memset(&seam, 0, sizeof(seam));
    seam.phsGetStatus = [](int item) { return item == PS_EXTSTORAGETYPE ? PSV_MMC_FAT16 : 0; };
    seam.phsSetStatus = [](int, int) {};
    _FmSetNeighbourSeam(&seam);
    static WmEventMapEntry map[] = {
        {0x0000, 0xFFFF, [](WmState*, WmEvent*) -> BOOL { return TRUE; }}, {0, 0, nullptr}};
    ASSERT_NE(WmCreateEventHandler("BootMgr", nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START),
              INVALID_HOBJ);
    ASSERT_TRUE(_FmIoCtl(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_STORAGE_IN, nullptr));
    ASSERT_GE(CardVolumeSlot(), 0);
    ASSERT_NE(mmc_dev_handle, nullptr);
    EXPECT_TRUE(_FmIoCtl(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_UMS_CONNECTED, nullptr));
    EXPECT_EQ(CardVolumeSlot(), -1);
    EXPECT_NE(mmc_dev_handle, nullptr);
    // Back from the PC: the card mounts again; a plain unmount then stops the driver.
    EXPECT_TRUE(_FmIoCtl(FM_ASYNC_DEV_MMC, FM_IOCTL_CMD_UMS_DISCONNECTED, nullptr));
    const int vol = CardVolumeSlot();
    ASSERT_GE(vol, 0);
    EXPECT_TRUE(FmUnmountVolume(vol, FM_PARTITION_REMOVABLE));
    EXPECT_EQ(mmc_dev_handle, nullptr);
    _FmSetNeighbourSeam(nullptr);
  });
  std::remove(img.c_str());
}
