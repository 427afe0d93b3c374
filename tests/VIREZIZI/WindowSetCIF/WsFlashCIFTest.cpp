// Tests of the flash and animation windows' flat functions: every window
// function's quiet refusal of a dead handle and of a window of another
// kind, the old list and popup functions' constant 1, the flash creation
// (and its failure lines), values read back through typed pointers, the
// layout-form switch's reports and its hidden-window rule, the null image
// to free; the animation creation's checks in their order, creation in a
// form and the play controls reaching the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "CWsSimple.h"
#include "Registry.h"
#include "WsAnimationCIF.h"
#include "WsCifTestSupport.h"
#include "WsFlashCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// A shown full-screen main window to put the windows in.
HWIN FlashCifNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

// The log lines of one module that hold `text`.
std::vector<std::string> FlashCifLines(int module, const std::string& text) {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.module == module && l.message.find(text) != std::string::npos) out.push_back(l.message);
  return out;
}

char kFlashCifFile[] = "/flash/clock.svg";

// Three solid 8 x 8 scenes (the caller's pixels and bitmaps).
struct FlashCifScenes {
  std::vector<COLOR> px = std::vector<COLOR>(64, 0xF800);
  WmBitmap bm;
  WsAniScene scenes[3];
  WsAniSceneEx scenesEx[3];
  FlashCifScenes() {
    std::memset(&bm, 0, sizeof bm);
    bm.rectW = 8;
    bm.rectH = 8;
    bm.bitsPerPixel = 16;
    bm.pBits = px.data();
    for (int i = 0; i < 3; ++i) {
      scenes[i] = WsAniScene{&bm, 100};
      scenesEx[i] = WsAniSceneEx{&bm, 100, 2 * i, 2 * i};
    }
  }
};

// ---- Refusals --------------------------------------------------------------------------------

struct FlashCifRow {
  const char* call;
  std::function<long long(HWIN)> fn;
  long long answer;
};

#define FLASHCIF_ROW(answer, call)                           \
  FlashCifRow {                                              \
    #call, [&](HWIN h) { return WsCifNumber(call); }, answer \
  }

TEST(FlashCif, EveryWindowFunctionRefusesADeadHandleAndAnotherKindQuietly) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    CWsSimple* pSimple = CWsSimple::Create(hDefaultMain, 0, 0, 100, 80);
    ASSERT_NE(pSimple, nullptr);
    int i = 7;
    BOOL b = 7;
    COLOR c = 7;
    WsFlashQuality q = FLASH_QUALITY_MEDIUM;
    WsFlashRepeatMode rm = FLASH_REPEAT_LOOP;
    WsFlashPlayState ps = FLASH_STATE_PAUSE;
    WmRect rect = {1, 2, 3, 4};
    MCHAR text[8] = {'x', 0};
    MCHAR* argv[1] = {text};
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    UINT8 bytes[4] = {1, 2, 3, 4};
    WsFlashStreamData stream = {FLASH_DATA_IMG_BMP, 4, bytes, 9};
    const std::vector<FlashCifRow> rows = {
        FLASHCIF_ROW(0, WsPlayFlash(h)),
        FLASHCIF_ROW(0, WsStopFlash(h)),
        FLASHCIF_ROW(0, WsPauseFlash(h)),
        FLASHCIF_ROW(0, WsResumeFlash(h)),
        FLASHCIF_ROW(0, WsPlayFlashByShowFlag(h, TRUE)),
        FLASHCIF_ROW(0, WsDrawFlashImage(h)),
        FLASHCIF_ROW(0, WsShowFlashImage(h)),
        FLASHCIF_ROW(0, WsPassFlashFrame(h, 2)),
        FLASHCIF_ROW(0, WsGetFlashFrameCount(h, &i)),
        FLASHCIF_ROW(0, WsGetFlashPlayState(h, &ps)),
        FLASHCIF_ROW(0, WsSetFlashShowState(h, TRUE)),
        FLASHCIF_ROW(0, WsGetFlashShowState(h, &b)),
        FLASHCIF_ROW(0, WsSetFlashImgDrawState(h, TRUE)),
        FLASHCIF_ROW(1, WsIsFlashFirstDepth(h)),
        FLASHCIF_ROW(0, WsSetFlashQuality(h, FLASH_QUALITY_HIGH)),
        FLASHCIF_ROW(0, WsGetFlashQuality(h, &q)),
        FLASHCIF_ROW(0, WsSetFlashRepeatMode(h, FLASH_REPEAT_NORMAL)),
        FLASHCIF_ROW(0, WsGetFlashRepeatMode(h, &rm)),
        FLASHCIF_ROW(0, WsSetFlashFullUpdate(h, TRUE)),
        FLASHCIF_ROW(0, WsGetFlashDimension(h, &i, &i)),
        FLASHCIF_ROW(-1, WsGetFlashPlayerHandle(h)),
        FLASHCIF_ROW(0, WsSetFlashClipRect(h, 0, 0, 10, 10)),
        FLASHCIF_ROW(0, WsGetFlashClipRect(h, &rect)),
        FLASHCIF_ROW(0, WsSetFlashBgColor(h, 1)),
        FLASHCIF_ROW(0, WsGetFlashBgColor(h, &c)),
        FLASHCIF_ROW(0, WsSetFlashTransparentLevel(h, 3)),
        FLASHCIF_ROW(0, WsSetFlashSlowAnimation(h, TRUE)),
        FLASHCIF_ROW(0, WsGetFlashSlowAnimation(h, &b)),
        FLASHCIF_ROW(0, WsSetFlashDeviceTextStrokeColor(h, 1)),
        FLASHCIF_ROW(0, WsEnableFlashThemeBgBitmap(h, TRUE)),
        FLASHCIF_ROW(0, WsSetFlashProtoAccount(h, 1)),
        FLASHCIF_ROW(0, WsSetFlashVideoWinHandle(h, 5)),
        FLASHCIF_ROW(0, WsEnableFlashSound(h, TRUE)),
        FLASHCIF_ROW(0, WsIsFlashSoundEnabled(h)),
        FLASHCIF_ROW(0, WsSetFlashSoundPriority(h, 1)),
        FLASHCIF_ROW(0, WsGetFlashSoundPriority(h, &i)),
        FLASHCIF_ROW(0, WsSetFlashInterrupt(h, TRUE)),
        FLASHCIF_ROW(0, WsGetFlashInterrupt(h, &b)),
        FLASHCIF_ROW(0, WsSetFlashVolumeLevel(h, 3)),
        FLASHCIF_ROW(0, WsGetFlashVolumeLevel(h, &i)),
        FLASHCIF_ROW(0, WsMuteFlashSound(h, TRUE)),
        FLASHCIF_ROW(0, WsInitFlashInputText(h, text)),
        FLASHCIF_ROW(0, WsGetFlashInputText(h, text, 8)),
        FLASHCIF_ROW(0, WsGetFlashInputTextMaxLength(h)),
        FLASHCIF_ROW(0, WsCreateFlashInputPopup(h)),
        FLASHCIF_ROW(0, WsSetFlashInputPopupTitle(h, text)),
        FLASHCIF_ROW(0, WsSetFlashInputMainTitle(h, text)),
        FLASHCIF_ROW(0, WsSetFlashInputSoftKeyText(h, FLASH_INPUT_LEFT_SOFTKEY, text)),
        FLASHCIF_ROW(0, WsDrawFlashInputPopup(h)),
        FLASHCIF_ROW(0, WsShowFlashInputPopup(h)),
        FLASHCIF_ROW(0, WsSendFlashEventEx(h, (char*)"go", 1, argv, TRUE)),
        FLASHCIF_ROW(0, WsSendFlashKeyEvent(h, &ev)),
        FLASHCIF_ROW(0, WsSendFlashKeyEventByString(h, 'a')),
        FLASHCIF_ROW(0, WsSetFlashEventCallback(h, nullptr)),
        FLASHCIF_ROW(0, WsSetFlashNotifyCallback(h, nullptr)),
        FLASHCIF_ROW(0, WsSetFlashASExtensionCallback(h, nullptr)),
        FLASHCIF_ROW(0, WsSetFlashHttpRequestCallback(h, nullptr)),
        FLASHCIF_ROW(0, WsEnableFlashLongPressCallback(h, TRUE)),
        FLASHCIF_ROW(0, WsReturnFlashString(h, text)),
        FLASHCIF_ROW(0, WsReturnFlashEncodedString(h, text)),
        FLASHCIF_ROW(0, WsSetFlashString(h, FLASH_CODE_PCODE, 0, nullptr)),
        FLASHCIF_ROW(0, WsSetFlashStringEx(h, FLASH_CODE_PCODE, 0, nullptr)),
        FLASHCIF_ROW(0, WsLoadFlashBgAnimation(h, kFlashCifFile, 0, 0, 10, 10)),
        FLASHCIF_ROW(0, WsDeleteFlashBgAnimation(h)),
        FLASHCIF_ROW(0, WsSetFlashBgAnimationRect(h, 0, 0, 10, 10)),
        FLASHCIF_ROW(0, WsPauseFlashBgAnimation(h)),
        FLASHCIF_ROW(0, WsResumeFlashBgAnimation(h)),
        FLASHCIF_ROW(0, WsUnregisterFlashOverlay(h)),
        FLASHCIF_ROW(0, WsSetFlashBgBitmap(h, 0, 0, nullptr)),
        FLASHCIF_ROW(0, WsSetFlashSoundPath(h, 2)),
        FLASHCIF_ROW(0, WsGetFlashSoundPath(h, &i)),
        FLASHCIF_ROW(0, WsSendFlashAsyncEventEx(h, (char*)"go", 1, argv, TRUE)),
        FLASHCIF_ROW(0, WsReturnFlashStreamData(h, &stream)),
        FLASHCIF_ROW(0, WsGetFlashImage(h, 0, 0, 4, 4)),
        FLASHCIF_ROW(0, WsCaptureFlashBitmap(h, 0, 0, 4, 4)),
        FLASHCIF_ROW(0, WsCaptureFlashBgBitmap(h)),
        FLASHCIF_ROW(0, WsGetFlashFrame(h, 0)),
        FLASHCIF_ROW(0, WsGetFlashRotatedFrame(h, 0, 90.0f, 2.0f, 2.0f)),
        FLASHCIF_ROW(0, WsStartAnimation(h, TRUE)),
        FLASHCIF_ROW(0, WsStopAnimation(h)),
        FLASHCIF_ROW(0, WsPauseAnimation(h)),
        FLASHCIF_ROW(0, WsPlayAnimation(h, 1)),
        FLASHCIF_ROW(0, WsSetAnimationRepeatCount(h, 2)),
        FLASHCIF_ROW(0, WsSetAnimationBitsPerPixel(h, 16)),
        FLASHCIF_ROW(0, WsGetAnimationBitsPerPixel(h, &i)),
        FLASHCIF_ROW(0, WsSetAnimationUserGC(h, 1)),
        FLASHCIF_ROW(0, WsSetAnimationBackground(h, TRUE)),
        // The old list and popup contents answer 1 whatever the window.
        FLASHCIF_ROW(1, WsSendFlashString(h, text)),
        FLASHCIF_ROW(1, WsSendFlashStringEx(h, FLASH_CODE_PCODE, 0, nullptr)),
        FLASHCIF_ROW(1, WsSetFlashTitleText(h, text)),
        FLASHCIF_ROW(1, WsAddFlashListItem(h, 1, text, 2)),
        FLASHCIF_ROW(1, WsAddFlashListSubItem(h, 1, text, 2)),
        FLASHCIF_ROW(1, WsAddFlashPopupItem(h, 1, text, 2)),
        FLASHCIF_ROW(1, WsSelectFlashListItem(h, 4)),
        FLASHCIF_ROW(1, WsSelectFlashPopupItem(h, 4)),
        FLASHCIF_ROW(1, WsGetFlashListSelectedItem(h)),
        FLASHCIF_ROW(1, WsGetFlashPopupSelectedItem(h)),
        FLASHCIF_ROW(1, WsGetFlashListSelectedMenuID(h)),
        FLASHCIF_ROW(1, WsGetFlashPopupSelectedMenuID(h)),
        FLASHCIF_ROW(1, WsSetFlashMovingDirection(h, 2)),
        FLASHCIF_ROW(1, WsSendFlashEventItem(h, (char*)"go", 1, text, 2)),
    };
    capture::Reset();
    for (const FlashCifRow& row : rows)
      for (HWIN h : {(HWIN)-1, (HWIN)0, (HWIN)998, pSimple->GetHandle()})
        EXPECT_EQ(row.fn(h), row.answer) << row.call << " on " << h;
    EXPECT_TRUE(capture::Reports().empty());
    EXPECT_EQ(i, 7);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(q, FLASH_QUALITY_MEDIUM);
    EXPECT_EQ(ps, FLASH_STATE_PAUSE);
    EXPECT_EQ(rect.w, 3);
    EXPECT_EQ(text[0], 'x');
    WsCifDestroyLive(pSimple->GetHandle());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

#undef FLASHCIF_ROW

// ---- Flash window -----------------------------------------------------------------------------

TEST(FlashCif, CreationTypedReadsAndTheFailureLines) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN h =
        WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 10, 20, 100, 80, kFlashCifFile, nullptr, nullptr);
    ASSERT_NE(h, -1);
    CWsFlash* pFlash = dynamic_cast<CWsFlash*>(Mgr()->GetWindow(h));
    ASSERT_NE(pFlash, nullptr);
    EXPECT_EQ(WsGetFlashPlayerHandle(h), pFlash->GetPlayerHandle());
    EXPECT_NE(WsGetFlashPlayerHandle(h), -1);

    // Values the window gives as ints reach the typed variables.
    int state = -7;
    WsFlashPlayState ps = FALSH_STATE_END;
    const BOOL bState = WsGetFlashPlayState(h, &ps);
    EXPECT_EQ(bState, pFlash->GetPlayState(&state));
    if (bState) {
      EXPECT_EQ((int)ps, state);
    }
    EXPECT_TRUE(WsSetFlashShowState(h, TRUE));
    BOOL shown = FALSE;
    EXPECT_TRUE(WsGetFlashShowState(h, &shown));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(WsEnableFlashLongPressCallback(h, TRUE));
    EXPECT_TRUE(WsIsFlashFirstDepth(h));

    // A content the engine refuses: no window, one line.
    StandInWmeRefuseNextCreate();
    EXPECT_EQ(
        WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 0, 50, 50, kFlashCifFile, nullptr, nullptr),
        -1);
    EXPECT_EQ(WsLines("WsCreateFlash: Create is failed!\n").size(), 1u);
    // The listeners made from the map for a refused content are not kept:
    // with the map the refusal leaves what it leaves without one (the window
    // core's history of the handle).
    WmEventMapEntry map[] = {{EV_CREATE, EV_CREATE, nullptr},
                             {EV_KEY_PRESSED, EV_KEY_PRESSED, nullptr},
                             {0xFFFF, 0, nullptr}};
    int blocks = LiveHeapBlocks();
    StandInWmeRefuseNextCreate();
    WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 0, 50, 50, kFlashCifFile, nullptr, nullptr);
    const int leftWithoutMap = LiveHeapBlocks() - blocks;
    blocks = LiveHeapBlocks();
    StandInWmeRefuseNextCreate();
    EXPECT_EQ(WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 0, 50, 50, kFlashCifFile, nullptr, map),
              -1);
    EXPECT_EQ(LiveHeapBlocks() - blocks, leftWithoutMap);
    // In a form: bound when made; a refused one logs both lines.
    const HWIN hForm =
        WsCreateFlashForm(hMain, FLASH_STYLE_NORMAL, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                          WS_SYSFORM_MAIN_CLIENT, kFlashCifFile, nullptr, nullptr);
    ASSERT_NE(hForm, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    StandInWmeRefuseNextCreate();
    EXPECT_EQ(
        WsCreateFlashForm(hMain, FLASH_STYLE_NORMAL, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                          WS_SYSFORM_MAIN_CLIENT, kFlashCifFile, nullptr, nullptr),
        -1);
    EXPECT_EQ(WsLines("WsCreateFlash: Create is failed!\n").size(), 4u);
    EXPECT_EQ(WsLines("WsCreateFlashForm: Create is failed!\n").size(), 1u);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(FlashCif, TheApplyFormSwitchReportsAndLeavesAHiddenWindowAlone) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    const HWIN h =
        WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 10, 20, 100, 80, kFlashCifFile, nullptr, nullptr);
    ASSERT_NE(h, -1);
    CWsFlash* pFlash = dynamic_cast<CWsFlash*>(Mgr()->GetWindow(h));
    CWsSimple* pSimple = CWsSimple::Create(hMain, 0, 0, 50, 50);
    ASSERT_NE(pSimple, nullptr);

    // A dead handle: the saved handle and the REQUIRE; another kind: the ASSERT.
    capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWin)");
    capture::ExpectReports(ASSERTION_ASSERT, "pFlashWin");
    capture::Reset();
    EXPECT_FALSE(WsSetFlashApplyForm(998, TRUE));
    EXPECT_FALSE(WsGetFlashApplyForm(998));
    std::vector<capture::Report> reps = ReportsWith(ASSERTION_REQUIRE, "__WsVerifyWindow(hWin)");
    ASSERT_EQ(reps.size(), 2u);
    EXPECT_EQ(reps[0].message, "hWin = 998\n");
    EXPECT_NE(reps[0].file.find("WsFlashCIF.cpp"), std::string::npos);
    EXPECT_FALSE(WsSetFlashApplyForm(pSimple->GetHandle(), TRUE));
    EXPECT_FALSE(WsGetFlashApplyForm(pSimple->GetHandle()));
    EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pFlashWin").size(), 2u);

    // Shown: the switch reaches the window.
    Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(hMain);
    ASSERT_TRUE(Mgr()->IsVisibleWindow(h));
    pFlash->SetApplyForm(FALSE);
    EXPECT_TRUE(WsSetFlashApplyForm(h, TRUE));
    EXPECT_TRUE(pFlash->GetApplyForm());
    EXPECT_TRUE(WsGetFlashApplyForm(h));
    pFlash->SetApplyForm(FALSE);
    EXPECT_FALSE(WsGetFlashApplyForm(h));

    // Hidden: logged, TRUE, the flag untouched.
    Mgr()->_HideWindow(h, __FILE__, __LINE__);
    ASSERT_FALSE(Mgr()->IsVisibleWindow(h));
    EXPECT_TRUE(WsSetFlashApplyForm(h, TRUE));
    EXPECT_FALSE(pFlash->GetApplyForm());
    EXPECT_TRUE(WsGetFlashApplyForm(h));
    std::string id = "[";
    id += std::to_string(h) + "]\n";
    EXPECT_EQ(WsLines("WsSetFlashApplyForm: This window is not visible. " + id).size(), 1u);
    EXPECT_EQ(WsLines("WsGetFlashApplyForm: This window is not visible. " + id).size(), 1u);

    // A null image to free is reported.
    capture::ExpectReports(ASSERTION_REQUIRE, "pbmImage");
    EXPECT_FALSE(WsFreeFlashImage(nullptr));
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "pbmImage").size(), 1u);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Pictures of the content and their frees, the content's data and sound
// path, the asynchronous event without the engine's handler, and the
// functions of the whole engine.
TEST(FlashCif, PicturesDataAndTheEngineWideFunctions) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    StandInWmeReset();
    gSysDebugConfig.diagnoseInfo[MID_FLASH].debugCases = 0xFFFF;
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    char swf[] = "/flash/clock.swf";
    const HWIN h = WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 20, 100, 80, swf, nullptr, nullptr);
    ASSERT_NE(h, -1);
    const HFLASH hPlayer = WsGetFlashPlayerHandle(h);
    std::vector<uint16_t> frame(16);
    for (int i = 0; i < 16; ++i) frame[i] = (uint16_t)(i + 1);
    StandInWmeSetFrame(hPlayer, frame, 4, 4);

    // A part of the frame, the frame, the turned frame; each freed by its
    // own function only, once.
    WmBitmap* pPart = WsCaptureFlashBitmap(h, 1, 2, 2, 2);
    ASSERT_NE(pPart, nullptr);
    const uint16_t* px = static_cast<const uint16_t*>(pPart->pBits);
    EXPECT_EQ(pPart->rectW, 2);
    EXPECT_EQ(px[0], 10);  // (1, 2)
    EXPECT_EQ(px[3], 15);  // (2, 3)
    WmBitmap* pFrame = WsGetFlashFrame(h, 0);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(std::memcmp(pFrame->pBits, frame.data(), 32), 0);
    EXPECT_EQ(WsGetFlashFrame(h, 1), nullptr);
    WmBitmap* pTurned = WsGetFlashRotatedFrame(h, 0, 180.0f, 2.0f, 2.0f);
    ASSERT_NE(pTurned, nullptr);
    EXPECT_EQ(static_cast<const uint16_t*>(pTurned->pBits)[0], 16);
    EXPECT_FALSE(WsFreeFlashFrame(pPart));
    EXPECT_FALSE(WsFreeCapturedFlashBitmap(pFrame));
    EXPECT_TRUE(WsFreeCapturedFlashBitmap(pPart));
    EXPECT_TRUE(WsFreeFlashFrame(pFrame));
    EXPECT_TRUE(WsFreeFlashFrame(pTurned));
    EXPECT_FALSE(WsFreeFlashFrame(pTurned));
    EXPECT_EQ(StandInWmeLiveBitmaps(), 0);
    capture::ExpectReports(ASSERTION_REQUIRE, "pbmBitmap");
    capture::Reset();
    EXPECT_FALSE(WsFreeCapturedFlashBitmap(nullptr));
    EXPECT_FALSE(WsFreeFlashFrame(nullptr));
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "pbmBitmap").size(), 2u);
    // The window's own picture, freed as an image.
    WmBitmap* pImage = WsGetFlashImage(h, 0, 0, 8, 6);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->rectW, 8);
    EXPECT_EQ(pImage->rectH, 6);
    EXPECT_TRUE(WsFreeFlashImage(pImage));
    // No background animation: nothing to capture.
    EXPECT_EQ(WsCaptureFlashBgBitmap(h), nullptr);
    EXPECT_EQ(WsLines("WsCaptureFlashBgAnimation : there is no bg animation! \n").size(), 1u);

    // Background picture, stream data and sound path reach the player.
    WmBitmap bg;
    std::memset(&bg, 0, sizeof bg);
    EXPECT_TRUE(WsSetFlashBgBitmap(h, 3, 4, &bg));
    EXPECT_EQ(StandInWmeBgBitmapOf(hPlayer).pBitmap, &bg);
    EXPECT_EQ(StandInWmeBgBitmapOf(hPlayer).y, 4);
    UINT8 bytes[3] = {7, 8, 9};
    WsFlashStreamData stream = {FLASH_DATA_IMG_WMBMP, 3, bytes, 12};
    EXPECT_TRUE(WsReturnFlashStreamData(h, &stream));
    const std::vector<StandInWmeStreamData> got = StandInWmeStreamDataOf(hPlayer);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].streamID, 12);
    EXPECT_EQ(got[0].dataType, FLASH_DATA_IMG_WMBMP);
    EXPECT_EQ(got[0].data, std::vector<uint8_t>({7, 8, 9}));
    EXPECT_FALSE(WsReturnFlashStreamData(h, nullptr));
    SndOutDevPath path = 0;
    EXPECT_TRUE(WsSetFlashSoundPath(h, 3));
    EXPECT_TRUE(WsGetFlashSoundPath(h, &path));
    EXPECT_EQ(path, 3);

    // No engine handler to take the asynchronous event: FALSE, the record
    // freed.
    MCHAR arg[] = {'a', 'b', 0};
    MCHAR* argv[1] = {arg};
    const int blocks = LiveHeapBlocks();
    EXPECT_FALSE(WsSendFlashAsyncEventEx(h, (char*)"tick", 1, argv, TRUE));
    EXPECT_EQ(LiveHeapBlocks(), blocks);

    // The whole engine.
    capture::Reset();
    EXPECT_TRUE(WsRegisterFlashOverlay());
    EXPECT_EQ(StandInWmeOverlayRegistrations(), 1);
    EXPECT_EQ(FlashCifLines(MID_FLASH, "WsRegisterFlashOverlay: register flash overlay\n").size(),
              1u);
    EXPECT_TRUE(WsSetFlashBgThemeBitmap(&bg));
    EXPECT_EQ(StandInWmeThemeBitmap(), &bg);
    EXPECT_TRUE(WsCleanFlashPersistentData());
    EXPECT_EQ(StandInWmePersistentCleanings(), 1);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(FlashCif, TheEngineConversionsAndTheTestMode) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    // URL code: "%xx" bytes and "+" spaces; a text that does not fit fails
    // with its line.
    char out8[16];
    char url[] = "a%26b+c%E9";
    EXPECT_TRUE(WsConvertFlashUrlCode2LCode(url, out8, sizeof out8));
    EXPECT_STREQ(out8, "a&b c\xE9");
    EXPECT_FALSE(WsConvertFlashUrlCode2LCode(url, out8, 4));
    EXPECT_EQ(WsLines("WsConvertFlashUrlCode2LCode failed!\n").size(), 1u);
    // The destination is measured against the coded source: "ABC" would
    // fit in 9 bytes, its nine-character coding with the terminator does not.
    char coded[] = "%41%42%43";
    EXPECT_FALSE(WsConvertFlashUrlCode2LCode(coded, out8, 9));
    EXPECT_STREQ(out8, "");
    EXPECT_EQ(WsLines("WsConvertFlashUrlCode2LCode failed!\n").size(), 2u);
    EXPECT_TRUE(WsConvertFlashUrlCode2LCode(coded, out8, 10));
    EXPECT_STREQ(out8, "ABC");
    // UCS-2 to the multibyte code and back; short buffers are refused.
    MCHAR wide[] = {'h', 0xE9, 0x4E2D, 0};
    EXPECT_TRUE(WsConvertFlashPCode2MBCS(out8, sizeof out8, wide));
    EXPECT_STREQ(out8, "h\xC3\xA9\xE4\xB8\xAD");
    MCHAR back[8];
    EXPECT_TRUE(WsConvertFlashMBCS2PCode(back, 8, out8));
    EXPECT_EQ(std::memcmp(back, wide, sizeof wide), 0);
    EXPECT_FALSE(WsConvertFlashMBCS2PCode(back, 3, out8));
    EXPECT_FALSE(WsConvertFlashPCode2MBCS(out8, 5, wide));
    EXPECT_STREQ(out8, "");  // nothing half-converted is left

    // The test mode survives in its file and is read at creation.
    RegDispatch(DLL_CREATE, 0, 0, nullptr);
    EXPECT_TRUE(WsSetFlashTestMode(TRUE));
    EXPECT_TRUE(CWsFlash::GetTestMode());
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    char swf[] = "/flash/clock.swf";
    EXPECT_NE(WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 20, 100, 80, swf, nullptr, nullptr), -1);
    EXPECT_TRUE(CWsFlash::GetTestMode());
    EXPECT_TRUE(WsSetFlashTestMode(FALSE));
    EXPECT_NE(WsCreateFlash(hMain, FLASH_STYLE_NORMAL, 0, 20, 100, 80, swf, nullptr, nullptr), -1);
    EXPECT_FALSE(CWsFlash::GetTestMode());
    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Animation window ------------------------------------------------------------------------

TEST(FlashCif, AnimationCreationChecksComeInTheirOrder) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    FlashCifScenes s;
    const char* kParent = "pWindowManager->VerifyWindowInstance( hWinParent )";
    const char* kSize = "!( w < 0 || h < 0 )";
    const char* kCount = "!( sceneCount < 1 )";
    for (const char* text : {kParent, kSize, kCount, "pScenes", "pScenesEx"})
      capture::ExpectReports(ASSERTION_REQUIRE, text);
    struct Case {
      HWIN parent;
      int w, h, count;
      bool scenes;
      const char* first;  // the one report the plain and the extended creation make
    };
    const Case cases[] = {
        {777, -1, 10, 0, false, kParent},  // the parent is checked before anything else
        {hMain, -1, 10, 0, false, kSize},
        {hMain, 10, -1, 3, true, kSize},
        {hMain, 10, 10, 0, true, kCount},
        {hMain, 10, 10, 3, false, nullptr},  // the scene array's own name
    };
    for (const Case& c : cases) {
      capture::Reset();
      EXPECT_EQ(WsCreateAnimation(c.parent, 0, 0, c.w, c.h, 0, 0, 0, 0xF81F, c.count,
                                  c.scenes ? s.scenes : nullptr, nullptr),
                -1);
      EXPECT_EQ(WsCreateAnimationEx(c.parent, 0, 0, c.w, c.h, 0, 0xF81F, c.count,
                                    c.scenes ? s.scenesEx : nullptr, SCREEN_0, nullptr),
                -1);
      const std::vector<capture::Report> reps = capture::Reports();
      ASSERT_EQ(reps.size(), 2u) << (c.first ? c.first : "scenes");
      EXPECT_EQ(reps[0].expression, c.first ? c.first : "pScenes");
      EXPECT_EQ(reps[1].expression, c.first ? c.first : "pScenesEx");
      EXPECT_NE(reps[0].file.find("WsAnimationCIF.cpp"), std::string::npos);
    }
    // No size at all passes the size check.
    capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
    capture::Reset();
    WsCreateAnimation(hMain, 0, 0, 0, 0, 0, 0, 0, 0xF81F, 3, s.scenes, nullptr);
    EXPECT_TRUE(ReportsWith(ASSERTION_REQUIRE, kSize).empty());
    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(FlashCif, AnimationsMadeByHandleAndInFormsPlayAndStop) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    const HWIN hMain = FlashCifNewMain();
    ASSERT_NE(hMain, -1);
    FlashCifScenes s;
    const HWIN h =
        WsCreateAnimation(hMain, 10, 40, 40, 40, 5, 5, 0x0000, 0xF81F, 3, s.scenes, nullptr);
    ASSERT_NE(h, -1);
    CWsAnimation* pAni = dynamic_cast<CWsAnimation*>(Mgr()->GetWindow(h));
    ASSERT_NE(pAni, nullptr);
    EXPECT_EQ(pAni->GetImageCount(), 3);
    EXPECT_TRUE(WsSetAnimationRepeatCount(h, 4));
    EXPECT_EQ(pAni->GetRepeatCount(), 4);
    EXPECT_TRUE(WsStartAnimation(h, FALSE));
    EXPECT_EQ(pAni->GetStatus(), ANIMATION_PLAYING);
    EXPECT_TRUE(WsPauseAnimation(h));
    EXPECT_EQ(pAni->GetStatus(), ANIMATION_PAUSED);
    EXPECT_TRUE(WsStopAnimation(h));
    EXPECT_EQ(pAni->GetStatus(), ANIMATION_STOPPED);
    int bpp = 0;
    EXPECT_EQ(WsGetAnimationBitsPerPixel(h, &bpp), pAni->GetBitsPerPixel(&bpp));

    // Extended scenes in a form of the main window, on the given screen.
    const HWIN hEx = WsCreateAnimationExForm(hMain, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                             WS_SYSFORM_MAIN_CLIENT, 0x0000, 0xF81F, 3, s.scenesEx,
                                             SCREEN_0, nullptr);
    ASSERT_NE(hEx, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hEx));
    const HWIN hForm =
        WsCreateAnimationForm(hMain, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                              WS_SYSFORM_MAIN_CLIENT, 5, 5, 0x0000, 0xF81F, 3, s.scenes, nullptr);
    ASSERT_NE(hForm, -1);
    EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
    EXPECT_EQ(Mgr()->GetWindow(hForm)->GetWindowType(), WINDOW_ANIMATION);

    WsCifDestroyLive(hMain);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
