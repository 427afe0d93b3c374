// Dialogs, menus, sounds and the colour table read from the compiled files
// of the "/System" image (and sounds from the RAM volume): the records as
// the sources give them, the create structures with their kinds' tails, a
// file without menus, missing ids, colour scheme 10 loaded and 11 refused;
// every load freed again (the heap check at the end of each test finds any
// block left, so a leaked directory or reference block fails it).
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "Harness.h"
#include "RsrcTestEnv.h"

using namespace rsrctest;

namespace {

constexpr const char* kDialogs = "/System/Rsrc/Dialog/System.dlg";
constexpr const char* kMenus = "/System/Rsrc/Menu/System.mnu";

TEST_F(RsrcBoard, DialogFileParsesIntoCreateStructures) {
  Run([] {
    DlgDialog* d = RsrcLoadDialog(kDialogs, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->pItem, nullptr);
    auto* label = static_cast<WsCreateLabelStruct*>(d->pItem[0].pCreateStruct);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, WINDOW_LABEL);
    EXPECT_EQ(label->rcWin.x, 10);
    EXPECT_EQ(label->rcWin.w, 200);
    EXPECT_EQ(label->bgColor, 0xFFFF);
    EXPECT_EQ(label->hWinParent, -1);
    EXPECT_EQ(label->mszText, nullptr);
    auto* edit = static_cast<WsCreateEditFieldStruct*>(d->pItem[1].pCreateStruct);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->type, WINDOW_EDITFIELD);
    EXPECT_EQ(edit->border, 1);
    EXPECT_EQ(edit->inputMode, 1);
    EXPECT_EQ(edit->lengthLimit, 32);
    EXPECT_EQ(edit->charCategory, 0);
    for (int i : {2, 3}) {
      auto* b = static_cast<WsCreateButtonStruct*>(d->pItem[i].pCreateStruct);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->type, WINDOW_BUTTON);
      EXPECT_EQ(b->fgColor, 0xFFFF);
      EXPECT_EQ(b->rcWin.y, 120);
    }
    EXPECT_EQ(d->pItem[4].pCreateStruct, nullptr);
    EXPECT_EQ(d->pItem[0].pEventMap, nullptr);
    EXPECT_TRUE(RsrcFreeDialog(d));

    d = RsrcLoadDialog(kDialogs, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<WsCreateRadioStruct*>(d->pItem[0].pCreateStruct)->radioID, 1);
    EXPECT_EQ(static_cast<WsCreateRadioStruct*>(d->pItem[1].pCreateStruct)->radioID, 2);
    auto* scroll = static_cast<WsCreateScrollStruct*>(d->pItem[2].pCreateStruct);
    EXPECT_EQ(scroll->type, WINDOW_SCROLL);
    EXPECT_EQ((std::vector<INT32>{scroll->posScroll, scroll->posMin, scroll->posMax}),
              (std::vector<INT32>{0, 0, 10}));
    EXPECT_TRUE(RsrcFreeDialog(d));
    EXPECT_EQ(RsrcLoadDialog(kDialogs, 3), nullptr);
    EXPECT_EQ(RsrcLoadDialog("/System/none.dlg", 1), nullptr);
    EXPECT_EQ(RsrcLoadDialog(kMenus, 1), nullptr);  // no dialogs in a menu file
    EXPECT_FALSE(RsrcFreeDialog(nullptr));
  });
}

TEST_F(RsrcBoard, MenuFileParsesIntoItems) {
  Run([] {
    INT32 n = -5;
    MenuItem* m = RsrcLoadMenu(kMenus, 1, 0, &n);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(m[0].stringID, 1);
    EXPECT_EQ(m[0].itemID, 100);
    EXPECT_EQ(m[2].flags, 1u);
    EXPECT_EQ(m[2].stringID, 3);
    EXPECT_EQ(m[2].pbmBitmap1, nullptr);
    // A caller may attach bitmaps; freeing the menu frees them.
    m[1].pbmBitmap1 = RsrcLoadBitmap("System.rbm", 1);
    ASSERT_NE(m[1].pbmBitmap1, nullptr);
    EXPECT_TRUE(RsrcFreeMenu(m, n));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);

    m = RsrcLoadMenu(kMenus, 2, 0, &n);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m[1].stringID, 0x00050001);
    EXPECT_TRUE(RsrcFreeMenu(m, n));
    n = -5;
    EXPECT_EQ(RsrcLoadMenu(kMenus, 9, 0, &n), nullptr);
    // A dialog file has no menu flag: nothing, the count untouched.
    EXPECT_EQ(RsrcLoadMenu(kDialogs, 1, 0, &n), nullptr);
    EXPECT_EQ(n, -5);
  });
}

TEST_F(RsrcBoard, ColourSchemeTenLoadsAndElevenIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "systemColor >= WINDOW_SYSTEM_COLOR_MIN && systemColor < "
                         "WINDOW_SYSTEM_COLOR_MAX");
  Run([] {
    WsColorTable t;
    std::memset(&t, 0xAB, sizeof(t));
    ASSERT_TRUE(WsSetColorTable(&t, WINDOW_SYSTEM_COLOR_VIOLET));
    EXPECT_EQ(t.color[0], 0x7FE0);  // text: the fill 0x801F inverted
    EXPECT_EQ(t.color[2], 0x801F);  // the fill
    EXPECT_EQ(t.color[570], 10);
    EXPECT_EQ(t.color[571], 0xABAB);  // entry 571 is not loaded
    ASSERT_TRUE(WsSetColorTable(&t, WINDOW_SYSTEM_COLOR_WHITE));
    EXPECT_EQ(t.color[2], 0xFFFF);
    EXPECT_EQ(t.color[570], 0);
    EXPECT_FALSE(WsSetColorTable(&t, WINDOW_SYSTEM_COLOR_MAX));
    EXPECT_EQ(t.color[2], 0xFFFF);
    EXPECT_EQ(capture::Reports().size(), 1u);
  });
}

TEST_F(RsrcBoard, SoundsAreReadWholeAndFreed) {
  capture::ExpectReports(ASSERTION_REQUIRE, "sndID >= 0");
  Run([] {
    Bytes wav(300);
    for (size_t i = 0; i < wav.size(); ++i) wav[i] = UINT8(i * 7);
    WriteRamFile("/Media/beep.wav", wav);
    SndSound* s = RsrcLoadSound("/Media/beep.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dataSize, 300);
    EXPECT_EQ(0, std::memcmp(s->pData, wav.data(), wav.size()));
    EXPECT_TRUE(RsrcFreeSound(s));
    EXPECT_EQ(RsrcLoadSound("/Media/none.wav"), nullptr);

    static const RsrcSoundTbl kSystem[] = {{"/Media/beep.wav", 7}, {"/Media/none.wav", 8}};
    EXPECT_TRUE(RsrcSetSystemSounds(kSystem, 2));
    s = RsrcGetSystemSound(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dataSize, 300);
    EXPECT_TRUE(RsrcFreeSound(s));
    EXPECT_EQ(RsrcGetSystemSound(8), nullptr);
    EXPECT_EQ(RsrcGetSystemSound(9), nullptr);
    EXPECT_EQ(RsrcGetSystemSound(-1), nullptr);
  });
}

// A module's sound table: rows name blobs {size, data} it owns; a sound
// loaded from one points into the blob and freeing it frees only the
// record (the blob is no heap block: freeing it would be a fault).
TEST_F(RsrcBoard, SoundFromARegisteredBlobKeepsTheBlob) {
  withHandler_ = true;
  Run([] {
    static const UINT8 kBlob[] = {5, 0, 0, 0, 'c', 'h', 'i', 'm', 'e'};
    static const RsrcSoundTbl kTable[] = {{"Chime", (ULONG)kBlob}};
    EXPECT_TRUE(RsrcSetSounds(kTable, 1));
    SndSound* s = RsrcLoadSound("Chime");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dataSize, 5);
    EXPECT_EQ(s->pData, kBlob + 4);
    EXPECT_TRUE(RsrcFreeSound(s));
    EXPECT_EQ(kBlob[4], 'c');
    // A name not in the table is read as a file.
    EXPECT_EQ(RsrcLoadSound("/Media/Chime"), nullptr);
  });
}

}  // namespace
