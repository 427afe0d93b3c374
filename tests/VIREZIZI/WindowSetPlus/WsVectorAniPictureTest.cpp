// Tests of the vector-animation window's pictures, background picture,
// stream data, sound path, asynchronous events, content test mode and
// engine text conversions, against the media engine's recording stand-in
// (paged/WmePlayer.h): what each operation hands the engine or reads from
// it, the refusals of SVG content with their lines, and that nothing the
// window allocates is left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsFlash.h"
#include "CWsMain.h"
#include "FileMgr.h"
#include "Registry.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;

KnStopReason VectorAniPicRun(const std::function<void()>& body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    StandInWmeReset();
    body();
  });
}

// A shown main window with one vector-animation window of `file`.
struct VectorAniPicWindow {
  HWIN main = -1;
  CWsFlash* flash = nullptr;
  explicit VectorAniPicWindow(const char* file) {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    flash = CWsFlash::Create(main, FLASH_STYLE_NORMAL, 0, 20, 240, 200, file);
  }
  ~VectorAniPicWindow() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

// A file of the file system (its folders made first).
void VectorAniPicMakeFile(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    FmCreateDir(path.substr(0, at).c_str());
  const HFile h = FmOpenFile(path.c_str(), FM_CREATE | FM_WRITE);
  ASSERT_NE(h, (HFile)-1);
  const char movie[] = "FWS";
  FmWriteFile(h, movie, sizeof movie);
  FmCloseFile(h);
}

const uint16_t* VectorAniPicPixels(const WmBitmap* b) {
  return static_cast<const uint16_t*>(b->pBits);
}

TEST(WsVectorAniPicture, FramesCapturesAndTheirFrees) {
  EXPECT_EQ(
      KN_STOP_IDLE, VectorAniPicRun([&] {
        VectorAniPicWindow w("/Media/a.swf");
        ASSERT_NE(w.flash, nullptr);
        const int32_t hp = w.flash->GetPlayerHandle();
        // Before the content drew anything there is no frame.
        EXPECT_EQ(w.flash->GetFrame(0), nullptr);
        EXPECT_EQ(WsLines("getFrame: WmeGetFlashFrame is failed!\n").size(), 1u);
        EXPECT_EQ(w.flash->CaptureBitmap(0, 0, 2, 2), nullptr);
        // A 3 x 2 frame: 1 2 3 / 4 5 6.
        StandInWmeSetFrame(hp, {1, 2, 3, 4, 5, 6}, 3, 2);
        // A part reaching out of the frame is black outside it.
        WmBitmap* part = w.flash->CaptureBitmap(2, 1, 2, 2);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(VectorAniPicPixels(part), VectorAniPicPixels(part) + 4),
                  std::vector<uint16_t>({6, 0, 0, 0}));
        EXPECT_EQ(w.flash->CaptureBitmap(0, 0, 0, 2), nullptr);
        // A quarter turn about the frame's centre of a 2 x 2 frame.
        StandInWmeSetFrame(hp, {1, 2, 3, 4}, 2, 2);
        WmBitmap* turned = w.flash->GetRotatedFrame(0, 90.0f, 1.0f, 1.0f);
        ASSERT_NE(turned, nullptr);
        const std::vector<uint16_t> t(VectorAniPicPixels(turned), VectorAniPicPixels(turned) + 4);
        // The four pixels are all there, each moved one corner on.
        EXPECT_NE(t, std::vector<uint16_t>({1, 2, 3, 4}));
        EXPECT_EQ(t[0] + t[1] + t[2] + t[3], 10);
        WmBitmap* same = w.flash->GetRotatedFrame(0, 0.0f, 1.0f, 1.0f);
        ASSERT_NE(same, nullptr);
        const uint16_t unturned[4] = {1, 2, 3, 4};
        EXPECT_EQ(std::memcmp(same->pBits, unturned, sizeof unturned), 0);
        EXPECT_EQ(w.flash->GetRotatedFrame(2, 0.0f, 1.0f, 1.0f), nullptr);
        EXPECT_EQ(StandInWmeLiveBitmaps(), 3);
        EXPECT_TRUE(WmeFreeCapturedFlashBitmap(part));
        EXPECT_TRUE(WmeFreeFlashFrame(turned));
        EXPECT_TRUE(WmeFreeFlashFrame(same));
        EXPECT_EQ(StandInWmeLiveBitmaps(), 0);
        // The window's own picture is the graphics core's.
        WmBitmap* image = w.flash->GetImage(0, 0, 10, 5);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->rectW, 10);
        EXPECT_TRUE(CWsFlash::FreeImage(image));
        EXPECT_FALSE(CWsFlash::FreeImage(nullptr));
      }));
}

TEST(WsVectorAniPicture, SvgRefusalsAndTheirLines) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniPicRun([&] {
              VectorAniPicWindow w("/Media/a.svg");
              ASSERT_NE(w.flash, nullptr);
              const int32_t hp = w.flash->GetPlayerHandle();
              StandInWmeSetFrame(hp, {1, 2, 3, 4}, 2, 2);
              WmBitmap bg;
              std::memset(&bg, 0, sizeof bg);
              WsFlashStreamData data = {FLASH_DATA_IMG_BMP, 0, nullptr, 1};
              SndOutDevPath path = 5;
              struct Case {
                const char* line;
                std::function<bool()> refused;
              };
              const Case cases[] = {
                  {"WsSetFlashBgBitmap: not support! \n",
                   [&] { return !w.flash->SetFlashBgBitmap(0, 0, &bg); }},
                  {"captureBitmap: not support! \n",
                   [&] { return w.flash->CaptureBitmap(0, 0, 2, 2) == nullptr; }},
                  {"getRotatedFrame: not support! \n",
                   [&] { return w.flash->GetRotatedFrame(0, 90.0f, 1, 1) == nullptr; }},
                  {"WsReturnFlashStreamData: not support! \n",
                   [&] { return !w.flash->ReturnStreamData(&data); }},
                  {nullptr, [&] { return !w.flash->SetSoundPath(2); }},
                  {nullptr, [&] { return !w.flash->GetSoundPath(&path) && path == 5; }},
              };
              for (const Case& c : cases) {
                EXPECT_TRUE(c.refused()) << (c.line != nullptr ? c.line : "sound path");
                if (c.line != nullptr) {
                  EXPECT_EQ(WsLines(c.line).size(), 1u) << c.line;
                }
              }
              // SVG frames come from the SVG player.
              WmBitmap* frame = w.flash->GetFrame(0);
              ASSERT_NE(frame, nullptr);
              EXPECT_EQ(frame->rectW, 2);
              EXPECT_TRUE(WmeFreeFlashFrame(frame));
              EXPECT_EQ(w.flash->GetFrame(1), nullptr);
              EXPECT_EQ(WsLines("getFrame: WmeGetSvgFrame is failed! \n").size(), 1u);
            }));
}

TEST(WsVectorAniPicture, BackgroundAnimationCaptureAndContentData) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniPicRun([&] {
              VectorAniPicWindow w("/Media/a.swf");
              ASSERT_NE(w.flash, nullptr);
              EXPECT_EQ(w.flash->CaptureBgBitmap(), nullptr);
              ASSERT_TRUE(w.flash->LoadBgAnimation("/Media/bg.swf", 0, 0, 4, 3));
              const int32_t hBg = WmeGetFlashInfo(w.flash->GetPlayerHandle())->hBgFlash;
              StandInWmeSetFrame(hBg, std::vector<uint16_t>(12, 7), 4, 3);
              WmBitmap* bgPic = w.flash->CaptureBgBitmap();
              ASSERT_NE(bgPic, nullptr);
              EXPECT_EQ(bgPic->rectW, 4);
              EXPECT_EQ(bgPic->rectH, 3);
              EXPECT_EQ(VectorAniPicPixels(bgPic)[11], 7);
              EXPECT_TRUE(WmeFreeCapturedFlashBitmap(bgPic));

              // The background picture and stream data reach the player as given.
              const int32_t hp = w.flash->GetPlayerHandle();
              WmBitmap bg;
              std::memset(&bg, 0, sizeof bg);
              EXPECT_TRUE(w.flash->SetFlashBgBitmap(5, 6, &bg));
              EXPECT_EQ(StandInWmeBgBitmapOf(hp).x, 5);
              EXPECT_EQ(StandInWmeBgBitmapOf(hp).pBitmap, &bg);
              UINT8 bytes[2] = {0xAB, 0xCD};
              WsFlashStreamData data = {FLASH_DATA_IMG_WMBMP, 2, bytes, 40};
              EXPECT_TRUE(w.flash->ReturnStreamData(&data));
              ASSERT_EQ(StandInWmeStreamDataOf(hp).size(), 1u);
              EXPECT_EQ(StandInWmeStreamDataOf(hp)[0].data, std::vector<uint8_t>({0xAB, 0xCD}));
              EXPECT_EQ(StandInWmeStreamDataOf(hp)[0].streamID, 40);
              EXPECT_FALSE(w.flash->ReturnStreamData(nullptr));
              SndOutDevPath path = 0;
              EXPECT_TRUE(w.flash->SetSoundPath(4));
              EXPECT_TRUE(w.flash->GetSoundPath(&path));
              EXPECT_EQ(path, 4);
              EXPECT_FALSE(w.flash->GetSoundPath(nullptr));
            }));
}

// Without the engine's handler the event cannot leave: FALSE, and the
// record with its copies is not left on the heap.
TEST(WsVectorAniPicture, AsynchronousEventRecord) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniPicRun([&] {
              VectorAniPicWindow w("/Media/a.swf");
              ASSERT_NE(w.flash, nullptr);
              const MCHAR a0[] = {'x', 0};
              const MCHAR a1[] = {'y', 'z', 0};
              const MCHAR* argv[2] = {a0, a1};
              const int blocks = LiveHeapBlocks();
              EXPECT_FALSE(w.flash->SendAsyncEventEx("go", 2, argv, TRUE));
              EXPECT_EQ(LiveHeapBlocks(), blocks);
              EXPECT_FALSE(w.flash->SendAsyncEventEx(nullptr, 0, nullptr, TRUE));
              EXPECT_FALSE(w.flash->SendAsyncEventEx("go", 2, nullptr, TRUE));
              EXPECT_EQ(LiveHeapBlocks(), blocks);
            }));
}

// The test mode is written to its registry file and read at creation: a
// file of the same name in the test folder then stands in for the content.
TEST(WsVectorAniPicture, TestModeReplacesTheContent) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniPicRun([&] {
              RegDispatch(DLL_CREATE, 0, 0, nullptr);
              VectorAniPicMakeFile(std::string(FLASH_TEST_CONTENT_DIR) + "/intro.swf");
              EXPECT_TRUE(CWsFlash::SetTestMode(TRUE));
              {
                VectorAniPicWindow w("/Media/clips/intro.swf");
                ASSERT_NE(w.flash, nullptr);
                EXPECT_STREQ(w.flash->GetFilename(), "/Media/Other files/intro.swf");
                EXPECT_EQ(StandInWmePlayerOf(w.flash->GetPlayerHandle()).path,
                          "/Media/Other files/intro.swf");
              }
              {
                VectorAniPicWindow w("/Media/clips/other.swf");  // none in the test folder
                ASSERT_NE(w.flash, nullptr);
                EXPECT_STREQ(w.flash->GetFilename(), "/Media/clips/other.swf");
              }
              EXPECT_TRUE(CWsFlash::SetTestMode(FALSE));
              {
                VectorAniPicWindow w("/Media/clips/intro.swf");
                ASSERT_NE(w.flash, nullptr);
                EXPECT_STREQ(w.flash->GetFilename(), "/Media/clips/intro.swf");
                EXPECT_FALSE(CWsFlash::GetTestMode());
              }
            }));
}

TEST(WsVectorAniPicture, EngineConversions) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniPicRun([&] {
              char out[8];
              EXPECT_TRUE(CWsFlash::ConvertUrlCode2LCode("%41+%zz", out, sizeof out));
              EXPECT_STREQ(out, "A %zz");  // a "%" without two hex digits stays
              EXPECT_FALSE(CWsFlash::ConvertUrlCode2LCode("abcdefgh", out, sizeof out));
              capture::ExpectReports(ASSERTION_REQUIRE, "pSrcString");
              capture::Reset();
              EXPECT_FALSE(CWsFlash::ConvertUrlCode2LCode(nullptr, out, sizeof out));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "pSrcString").size(), 1u);
              // A cut multibyte sequence becomes the replacement character.
              MCHAR wide[4];
              EXPECT_TRUE(CWsFlash::ConvertMBCS2PCode(wide, 4, "a\xC3"));
              EXPECT_EQ(wide[0], 'a');
              EXPECT_EQ(wide[1], 0xFFFD);
              EXPECT_EQ(wide[2], 0);
              EXPECT_FALSE(CWsFlash::ConvertPCode2MBCS(out, sizeof out, nullptr));
            }));
}

}  // namespace
