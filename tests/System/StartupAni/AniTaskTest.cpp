// The animation task on the board's panel: the power-on frames of every
// coding shown at their pace (500 ms, then one frame each 110 ms) and
// compared with golden PNGs; the melody and vibration by alert type, and
// silence after a crash reset; the power-off animation on the shutdown's
// resume; no animation while the file system is formatted or when the
// resource header in flash is not this image's; the Flash movie types
// through the Flash player stand-in; the melodies played by the audio
// manager's task on the audio hardware model; theme images through the
// image codec
// (shown as stored, top-left part, in every format it reads; refused and
// smaller ones leave the default frames).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BoardFlash.h"
#include "BootMgr.h"
#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Golden.h"
#include "Harness.h"
#include "HaudRecordingAdaptation.h"
#include "ImgEncoders.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "PlatformTask.h"
#include "Registry.h"
#include "ShardSetUp.h"
#include "StartupAni.h"
#include "audio/AudioHw.h"
#include "board/Board.h"
#include "board/BoardPower.h"
#include "chipkit/ChipKit.h"
#include "imgcodec/ImgCodec.h"
#include "paged/PagedServices.h"
#include "panel/Panel.h"

using imgenc::Bytes;

namespace {

constexpr int kW = 240, kH = 320;
constexpr int kFrames = 5;
constexpr int kTicksPerFrame = 110 * 1024 / 1000;  // OsSleep's rounding

// Placeholder art of frame i: a vertical gradient, a ring that grows with i,
// i + 1 bars at the bottom. Green's lowest bit stays clear, as the
// pixel-flagged LZ coding needs.
std::vector<uint16_t> Art(int i, bool powerOff) {
  std::vector<uint16_t> px(size_t(kW) * kH);
  const int cx = kW / 2, cy = kH / 2 - 20, radius = 30 + 15 * i;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint16_t v = uint16_t((y * 31 / kH) << (powerOff ? 11 : 0));
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 < radius * radius && d2 >= (radius - 8) * (radius - 8))
        v = powerOff ? 0xFBC0 : uint16_t(0x07C0 | (i * 6));
      if (y >= kH - 30 && y < kH - 14 && x >= 20 && (x - 20) % 40 < 30 && (x - 20) / 40 <= i)
        v = 0xFFDF;
      px[size_t(y) * kW + x] = uint16_t(v & ~0x20);
    }
  return px;
}

// Frame i's file in the coding of its turn.
Bytes FrameFile(int i, bool powerOff) {
  const std::vector<uint16_t> px = Art(i, powerOff);
  switch (i % 5) {
    case 0:
      return imgenc::EncodeRaw(px);
    case 1:
      return imgenc::FrameFile("compress RLE", imgenc::EncodeRle(px));
    case 2:
      return imgenc::FrameFile("compress LZ", imgenc::EncodeLz(px, true));
    case 3:
      return imgenc::FrameFile("compress LZ_24", imgenc::EncodeLz32(px));
    default: {
      std::vector<uint32_t> px24;
      for (uint16_t p : px)
        px24.push_back(uint32_t(p >> 11) << 19 | uint32_t((p >> 5) & 0x3F) << 10 |
                       uint32_t(p & 0x1F) << 3);
      return imgenc::FrameFile("compress no_24", imgenc::EncodeNo32(px24));
    }
  }
}

std::string BmpIni(int onFrames, int offFrames) {
  std::string s =
      "[PlayAnimationType]\nAnimationType=bmp\n"
      "[PowerOnOffAniInit]\nMainLCDWidth=240\nMainLCDHeight=320\n"
      "PowerOnSound=/System/PowerOnOff/PowerOn.mid\nPowerOffSound=/System/PowerOnOff/"
      "PowerOff.mid\n";
  s += "PowerOnAniFrame=" + std::to_string(onFrames) + "\n";
  s += "PowerOffAniFrame=" + std::to_string(offFrames) + "\n";
  for (int i = 0; i < onFrames; ++i)
    s += "PowerOnAniImage" + std::to_string(i) + "=/System/PowerOnOff/on" + std::to_string(i) +
         ".bin\n";
  for (int i = 0; i < offFrames; ++i)
    s += "PowerOffAniImage" + std::to_string(i) + "=/System/PowerOnOff/off" + std::to_string(i) +
         ".bin\n";
  return s;
}

// What the phone-status and vibrator seam was asked.
std::vector<std::string> gDevCalls;
void SetBoot(UINT32 b) { gDevCalls.push_back("set " + std::to_string(b)); }
void ResetBoot(UINT32 b) { gDevCalls.push_back("reset " + std::to_string(b)); }
BOOL NotSilent() { return FALSE; }
INT32 Vib(const char* file, int level, int count) {
  gDevCalls.push_back(std::string("vib ") + file + " " + std::to_string(level) + " x" +
                      std::to_string(count));
  return 3;
}
const StartupAniDevSeam kDevSeam = {SetBoot, ResetBoot, NotSilent, Vib};

struct Rig {
  std::string ini = BmpIni(kFrames, 2);
  std::map<std::string, Bytes> files;
  bool magic = true;
  bool formatting = false;
  int powerOnAlert = -1;  // -1: the NV default
  std::string themeImage;
};

class AniTask : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    chip_ = boardflash::MakeFormatted(/*bAllWritable=*/true);
    PanelReset();
    AudioHwReset();
    StandInFlashPlayerReset();
    gDevCalls.clear();
  }

  // Lays the rig down, starts "StartupAni" and runs `body` (from the start of
  // the task) in the test task.
  void Run(const Rig& rig, std::function<void()> body) {
    Bytes header(RSRC2_HEADER_SIZE, 0xFF);
    if (rig.magic) header[0] = 0x5D, header[1] = 0x5C, header[2] = 0x5B, header[3] = 0x5A;
    boardflash::Write(RSRC2_HEADER_ADDR, header);
    bool done = false;
    KnStopReason r = RunInKernel([&] {
      StartTestMainTask();
      haudtest::InstallRecordingMotionOutput();  // the melodies' frames go to the trace
      // The animation's messages are debug lines of the boot manager's module.
      _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
      gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases = 0xFF;
      TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
      int vol = -1;
      TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
      TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
      FmCreateDir("/System");
      FmCreateDir("/System/PowerOnOff");
      if (!rig.ini.empty())  // no text: no registry file
        TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(POWERONOFF_REG_FILE_SYSTEM, rig.ini)));
      for (const auto& f : rig.files)
        TASK_ASSERT(ASSERT_TRUE(
            fmfiles::WriteFile(f.first.c_str(), std::string(f.second.begin(), f.second.end()))));
      if (rig.powerOnAlert >= 0) NvSetInt(NV_SI_POWER_ON_ALERT, rig.powerOnAlert);
      if (!rig.themeImage.empty())
        NvSetString(NV_SI_THEME_POWERON_IMAGE_PATH, rig.themeImage.c_str());
      SysSetModuleStatus(MID_REGMGR, SYS_MODULE_STATUS_INITIALIZED);
      SysSetModuleStatus(MID_IMGCODEC, SYS_MODULE_STATUS_INITIALIZED);
      if (rig.formatting) SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_FORMATTING);
      _StartupAniSetDevSeam(&kDevSeam);
      static BYTE stack[STARTUPANI_TASK_STACK_SIZE];
      HTask h = OsCreateTask("StartupAni", STARTUPANI_TASK_PRIORITY, stack,
                             STARTUPANI_TASK_STACK_SIZE, startup_ani_task, DID_ORVEL_BUILT_IN, 0);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      // The components set up here keep their blocks for the run.
      harness::MarkHeapBaseline();
      start_ = KnGetTicks();
      TASK_ASSERT(ASSERT_TRUE(OsStartTask(h)));
      body();
      done = true;
    });
    EXPECT_EQ(r, KN_STOP_IDLE);
    EXPECT_TRUE(done);
  }

  // Sleeps until `ms` after the task's start.
  void SleepUntil(int ms) {
    KnTick at = start_ + KnTick(ms) * 1024 / 1000;
    if (KnGetTicks() < at) KnSleep(at - KnGetTicks());
  }

  std::unique_ptr<hostnand::NandChip> chip_;
  KnTick start_ = 0;
};

std::vector<std::string> ReportExpressions() {
  std::vector<std::string> out;
  for (const auto& r : capture::Reports()) out.push_back(r.expression);
  return out;
}

// The frame files of FramesRig by name. Encoding them is most of a case's
// work and the same in every case, so a shard encodes them once (in a
// helper process) and each case takes a copy; a case run on its own
// encodes them itself.
struct FrameFiles {
  std::vector<std::string> names;
  std::vector<Bytes> files;
};

FrameFiles MakeFrameFiles() {
  FrameFiles f;
  for (int i = 0; i < kFrames; ++i) {
    f.names.push_back("/System/PowerOnOff/on" + std::to_string(i) + ".bin");
    f.files.push_back(FrameFile(i, false));
  }
  for (int i = 0; i < 2; ++i) {
    f.names.push_back("/System/PowerOnOff/off" + std::to_string(i) + ".bin");
    f.files.push_back(FrameFile(i + 2, true));
  }
  return f;
}

void FrameFileFields(harness::ShardWire& w, FrameFiles& f) { w(f.names, f.files); }

const harness::ShardValue<FrameFiles> kFrameFiles(MakeFrameFiles, FrameFileFields);

Rig FramesRig() {
  Rig rig;
  const FrameFiles f = kFrameFiles.Get();
  for (size_t i = 0; i < f.names.size(); ++i) rig.files[f.names[i]] = f.files[i];
  return rig;
}

// The melodies the media-audio task played, in order ("on", "off"), from
// its log.
std::vector<std::string> MelodiesPlayed() {
  std::vector<std::string> out;
  for (const KitLogLine& l : KitLogLines()) {
    if (l.text == "[AUDIO]MSG_MV_POWERONMELODY_REQ::HAUD_PlayPowerOnMelody();") out.push_back("on");
    if (l.text == "[AUDIO]MSG_MV_POWEROFFMELODY_REQ:: HAUD_PlayPowerOffMelody ()")
      out.push_back("off");
  }
  return out;
}

}  // namespace

TEST_F(AniTask, PowerOnFramesOfEveryCodingMatchTheirGoldensAtTheirPace) {
  std::vector<std::vector<uint16_t>> shown;
  Run(FramesRig(), [&] {
    for (int i = 0; i < kFrames; ++i) {
      SleepUntil(500 + 110 * i + 50);  // halfway through frame i
      shown.push_back(PanelFrame());
    }
    SleepUntil(2000);
    EXPECT_TRUE(bEndOfAniKey);
    EXPECT_FALSE(gbDrawingAnimation);
  });
  ASSERT_EQ(shown.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(shown[size_t(i)], Art(i, false)) << "frame " << i;
    EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/poweron-" + std::to_string(i) + ".png",
                                    shown[size_t(i)].data(), kW, kH));
  }
  // One full-screen update per frame: 500 ms after the start, then 110 ms apart.
  std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(log.size(), size_t(kFrames));
  EXPECT_EQ(log[0].tick - start_, 500u * 1024 / 1000);
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].w, kW);
    EXPECT_EQ(log[i].h, kH);
    if (i > 0) {
      EXPECT_EQ(log[i].tick - log[i - 1].tick, KnTick(kTicksPerFrame)) << i;
    }
  }
  // The melody played on the media-audio task at the NV volume (48: the
  // amplifier's speaker level 20); the boot bit was set around the
  // animation; no vibration (alert: melody).
  EXPECT_EQ(MelodiesPlayed(), (std::vector<std::string>{"on"}));
  EXPECT_GE(AudioHwFind("i2c 0x9A[1] = 0x14"), 0);
  EXPECT_EQ(AudioHwCallsStarting("audioDecodeFrame").size(), 177u);
  EXPECT_EQ(gSoundType, AV_CODEC_AUDIO_MIDI);
  EXPECT_EQ(gDevCalls, (std::vector<std::string>{"set 2", "reset 2"}));
  EXPECT_TRUE(ReportExpressions().empty());
}

TEST_F(AniTask, AfterACrashResetThePowerOnAnimationIsSilent) {
  BoardSetRetainedWord(BOARD_RETAINED_SILENT_CHECK, SLIENT_CHECK_MAGIC);
  Rig rig = FramesRig();
  rig.powerOnAlert = NV_SI_ALERT_MELODY_VIB;
  Run(rig, [&] {
    SleepUntil(2000);
    EXPECT_TRUE(BmGetSilentBoot());
    EXPECT_EQ(NvGetInt(340), 1);  // the boot manager keeps the silent boot in NV
  });
  EXPECT_TRUE(MelodiesPlayed().empty());
  EXPECT_EQ(gDevCalls, (std::vector<std::string>{"set 2", "reset 2"}));  // no vibration
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames));                     // the frames still show
  EXPECT_EQ(PanelFrame(), Art(kFrames - 1, false));
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_SILENT_CHECK), 0u);  // cleared at the first frame
}

// One process per alert type (the platform starts once per process).
struct AlertCase {
  int alert;
  bool melody, vib;
};
class AniAlert : public AniTask, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AniAlert, AlertTypeChoosesMelodyAndVibration) {
  const AlertCase c = GetParam();
  Rig rig = FramesRig();
  rig.powerOnAlert = c.alert;
  Run(rig, [&] { SleepUntil(1500); });
  EXPECT_EQ(MelodiesPlayed().size(), c.melody ? 1u : 0u);
  const bool vib =
      std::find(gDevCalls.begin(), gDevCalls.end(),
                "vib /System/MediaSet/Vibration/PowerOnOff/PowerOn.ivt 52 x1") != gDevCalls.end();
  EXPECT_EQ(vib, c.vib);
  EXPECT_TRUE(ReportExpressions().empty());
}

INSTANTIATE_TEST_SUITE_P(Alerts, AniAlert,
                         ::testing::Values(AlertCase{NV_SI_ALERT_VIB, false, true},
                                           AlertCase{NV_SI_ALERT_MELODY, true, false},
                                           AlertCase{NV_SI_ALERT_MELODY_VIB, true, true},
                                           AlertCase{NV_SI_ALERT_NONE, false, false}));

TEST_F(AniTask, WithoutAVibratorTheVibrationFailureIsReported) {
  capture::ExpectReports(ASSERTION_ASSERT, "hVib != -1");
  Rig rig = FramesRig();
  rig.powerOnAlert = NV_SI_ALERT_VIB;
  Run(rig, [&] {
    _StartupAniSetDevSeam(nullptr);  // no device manager yet
    SleepUntil(1500);
  });
  EXPECT_EQ(ReportExpressions(), (std::vector<std::string>{"hVib != -1"}));
  EXPECT_EQ(capture::Reports()[0].message,
            "PlayAnimation : VibEffectStartEx(RSRC_SYS_VIB_POWER_ON) failed. hVib = -1\n");
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames));  // the animation goes on
}

TEST_F(AniTask, ShutdownResumesTheTaskForThePowerOffAnimation) {
  std::vector<uint16_t> offFrame;
  Run(FramesRig(), [&] {
    SleepUntil(2000);
    EXPECT_TRUE(bEndOfAniKey);
    gPowerOff = TRUE;
    const KnTick resumed = KnGetTicks();
    StartupAniResumeForPowerOff();
    EXPECT_FALSE(bEndOfAniKey);  // the power-off animation runs
    KnSleep(KnTick(500 + 110 + 50) * 1024 / 1000);
    offFrame = PanelFrame();
    // The melody has not completed: the task waits for it (at most 3 s),
    // then ends the animation.
    KnSleep(2048);
    EXPECT_FALSE(bEndOfAniKey);
    KnSleep(1024);
    EXPECT_TRUE(bEndOfAniKey);
    EXPECT_LT(KnGetTicks() - resumed, KnTick(5 * 1024));
    // The power-off melody plays on behind the power-on one to its end.
    KnSleep(6 * 1024);
    StartupAniResumeForPowerOff();  // suspended for good: nothing more happens
    KnSleep(2000);
  });
  EXPECT_EQ(offFrame, Art(3, true));
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/poweroff-1.png", offFrame.data(), kW, kH));
  EXPECT_EQ(MelodiesPlayed(), (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(AudioHwCallsStarting("audioDecodeFrame").size(), 177u + 171u);
  EXPECT_EQ(gDevCalls, (std::vector<std::string>{"set 2", "reset 2", "set 2", "reset 2"}));
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames + 2));
  bool waited = false;
  for (const auto& l : capture::DebugLines())
    waited |= l.message == "PlayAnimation Waiting = [0]\n";
  EXPECT_TRUE(waited);
}

TEST_F(AniTask, NoAnimationWhileTheFileSystemIsFormatted) {
  Rig rig = FramesRig();
  rig.formatting = true;
  Run(rig, [&] {
    SleepUntil(2000);
    EXPECT_TRUE(bEndOfAniKey);
    StartupAniResumeForPowerOff();  // the power-off animation still plays
    KnSleep(1024);
  });
  EXPECT_EQ(PanelUpdates().size(), 2u);
  EXPECT_EQ(MelodiesPlayed(), (std::vector<std::string>{"off"}));
}

TEST_F(AniTask, AForeignResourceHeaderStopsTheTask) {
  Rig rig = FramesRig();
  rig.magic = false;
  Run(rig, [&] {
    SleepUntil(2000);
    StartupAniResumeForPowerOff();
    KnSleep(2000);
  });
  EXPECT_TRUE(PanelUpdates().empty());
  EXPECT_TRUE(MelodiesPlayed().empty());
  bool said = false;
  for (const auto& l : capture::DebugLines())
    said |= l.message ==
            "startup_ani_task: Rsrc2.cnt MagicCode(0xFFFFFFFF) does not match to 0x5A5B5C5D.\n";
  EXPECT_TRUE(said);
}

TEST_F(AniTask, AMissingFrameIsReportedAndSkipped) {
  capture::ExpectReports(ASSERTION_ASSERT, "hFile != INVALID_HOBJ");
  Rig rig = FramesRig();
  rig.files.erase("/System/PowerOnOff/on2.bin");
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames - 1));
  EXPECT_EQ(ReportExpressions(), (std::vector<std::string>{"hFile != INVALID_HOBJ"}));
  EXPECT_EQ(capture::Reports()[0].message,
            "FmOpenFile(animationFile_mainLCD, FM_READ) (2)th failed for PlayAnimation\n");
}

TEST_F(AniTask, AMissingRegistryFileIsReportedAndNothingPlays) {
  capture::ExpectReports(ASSERTION_ASSERT, "hReg >0 && hReg < REG_COUNT_MAX + 1");
  Rig rig = FramesRig();
  rig.ini.clear();
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_TRUE(PanelUpdates().empty());
  EXPECT_EQ(ReportExpressions(), (std::vector<std::string>{"hReg >0 && hReg < REG_COUNT_MAX + 1"}));
  std::vector<std::string> failed;
  for (const auto& l : capture::DebugLines())
    if (l.message.rfind("PowerOnOff Reg: ", 0) == 0) failed.push_back(l.message);
  EXPECT_EQ(failed,
            (std::vector<std::string>{
                "PowerOnOff Reg: RegLoad(\"PowerOnOff.ini\") failed\n",
                "PowerOnOff Reg: RegLoad(\"/System/PowerOnOff/PowerOnOff.ini\") failed\n"}));
}

TEST_F(AniTask, FlashMoviesGoToTheFlashPlayer) {
  Rig rig;
  rig.ini =
      "[PlayAnimationType]\nAnimationType=flash_mainLCD\n"
      "[PowerOnOffAniInit]\nMainLCDWidth=240\nMainLCDHeight=320\n"
      "[PlayFlashInit]\nPowerOnAniFrame=2\nPowerOnFlash=/System/PowerOnOff/on.swf\n";
  rig.files["/System/PowerOnOff/on.swf"] = Bytes(100, 0x46);
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_EQ(StandInFlashPlayerCalls(),
            (std::vector<std::string>{"platform 0", "create 1 240x320 lcd 0 100 bytes", "play 1 x1",
                                      "destroy 1", "platform 1", "platform 0",
                                      "create 2 240x320 lcd 0 100 bytes", "play 2 x1", "destroy 2",
                                      "platform 1"}));
  EXPECT_TRUE(PanelUpdates().empty());
}

namespace {
Bytes PngFile(const std::vector<uint16_t>& px, int w, int h) {
  std::vector<uint8_t> rgb = PanelRgb565ToRgb888(px.data(), w, h, w);
  // Cases of this binary run side by side in processes of their own: each writes a file of its own.
  const std::string tmp = ::testing::TempDir() + "/theme_" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(PanelWritePngFile(tmp, rgb.data(), w, h));
  Bytes png;
  FILE* f = std::fopen(tmp.c_str(), "rb");
  if (f == nullptr) return png;
  for (int c; (c = std::fgetc(f)) != EOF;) png.push_back(uint8_t(c));
  std::fclose(f);
  std::remove(tmp.c_str());
  return png;
}
}  // namespace

TEST_F(AniTask, ADisplaySizedThemeImageReplacesTheFrames) {
  // Colours the codec keeps exactly (RGB565 widened to 8 bits and back).
  const std::vector<uint16_t> themePx = imgenc::UiPicture(kW, kH, 5);
  Rig rig = FramesRig();
  rig.files["/theme.png"] = PngFile(themePx, kW, kH);
  rig.themeImage = "/theme.png";
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames));
  EXPECT_EQ(PanelFrame(), themePx);
  EXPECT_TRUE(ReportExpressions().empty());
}

TEST_F(AniTask, ASmallerThemeImageLeavesTheDefaultFrames) {
  Rig rig = FramesRig();
  rig.files["/theme.png"] = PngFile(imgenc::UiPicture(100, 100, 5), 100, 100);
  rig.themeImage = "/theme.png";
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_EQ(PanelFrame(), Art(kFrames - 1, false));
  bool said = false;
  for (const auto& l : capture::DebugLines())
    said |=
        l.message ==
        "__CheckThemeImage: Theme Image Size is less than LCD size. Now playing default image\n";
  EXPECT_TRUE(said);
}

namespace {
// A theme picture (0xAARRGGBB, rows of w) whose channels use their low
// bits, so that the conversion to RGB565 shows; with alpha, pixels cycle
// through transparent, half and opaque.
std::vector<uint32_t> ThemeArt(int w, int h, bool alpha) {
  static constexpr uint32_t kAlpha[3] = {0x00, 0x80, 0xFF};
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] =
          (alpha ? kAlpha[(x + y) % 3] : 0xFFu) << 24 | uint32_t((x * 7 + y * 3) & 0xFF) << 16 |
          uint32_t(((x * 13) ^ (y * 5)) & 0xFF) << 8 | uint32_t((x + y * 11) & 0xFF);
  return px;
}

// What the display shows of a picture w pixels wide: its top-left kW x kH
// part, each colour cut to RGB565, the alpha dropped.
std::vector<uint16_t> TopLeft565(const std::vector<uint32_t>& px, int w) {
  std::vector<uint16_t> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t p = px[size_t(y) * w + x];
      out.push_back(uint16_t((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F)));
    }
  return out;
}

void PngAppend(png_structp png, png_bytep data, png_size_t n) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void PngNoFlush(png_structp) {}

// 8-bit RGB (opaque) or RGBA PNG.
Bytes PngOf(const std::vector<uint32_t>& px, int w, int h, bool alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> raw(size_t(w) * h * channels);
  for (size_t i = 0; i < px.size(); ++i) {
    uint8_t* d = raw.data() + i * channels;
    d[0] = uint8_t(px[i] >> 16), d[1] = uint8_t(px[i] >> 8), d[2] = uint8_t(px[i]);
    if (alpha) d[3] = uint8_t(px[i] >> 24);
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < h; ++y) rows.push_back(raw.data() + size_t(y) * w * channels);
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, PngAppend, PngNoFlush);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// 24-bit uncompressed BMP, bottom-up rows padded to 4 bytes.
Bytes BmpOf(const std::vector<uint32_t>& px, int w, int h) {
  const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * uint32_t(h);
  Bytes b;
  auto le = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  b.push_back('B'), b.push_back('M');
  le(54 + dataSize, 4), le(0, 4), le(54, 4);          // file header
  le(40, 4), le(uint32_t(w), 4), le(uint32_t(h), 4);  // info header
  le(1, 2), le(24, 2), le(0, 4), le(dataSize, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[size_t(y) * w + x];
      b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
    }
    for (uint32_t pad = uint32_t(w) * 3; pad < rowBytes; ++pad) b.push_back(0);
  }
  return b;
}

bool SaidDebugLine(const std::string& text) {
  for (const auto& l : capture::DebugLines())
    if (l.message == text) return true;
  return false;
}

struct ThemeCase {
  const char* name;
  int w, h;
  bool alpha;  // a PNG with an alpha channel
  bool bmp;    // a BMP instead of a PNG
};
class AniTheme : public AniTask, public ::testing::WithParamInterface<ThemeCase> {};
}  // namespace

// A theme picture at least the display's size shows its top-left part as
// stored, whatever its format: never scaled, transparent pixels with their
// own colours; every step draws it in place of the frame.
TEST_P(AniTheme, ShowsItsTopLeftPartAsStored) {
  const ThemeCase c = GetParam();
  const std::vector<uint32_t> px = ThemeArt(c.w, c.h, c.alpha);
  Rig rig = FramesRig();
  rig.themeImage = std::string("/") + c.name;
  rig.files[rig.themeImage] = c.bmp ? BmpOf(px, c.w, c.h) : PngOf(px, c.w, c.h, c.alpha);
  Run(rig, [&] { SleepUntil(2000); });
  const std::vector<PanelUpdate> log = PanelUpdates();
  ASSERT_EQ(log.size(), size_t(kFrames));
  for (const PanelUpdate& u : log) EXPECT_EQ(u.hash, log[0].hash);  // the same picture each step
  EXPECT_EQ(PanelFrame(), TopLeft565(px, c.w));
  EXPECT_TRUE(ReportExpressions().empty());
}

INSTANTIATE_TEST_SUITE_P(Themes, AniTheme,
                         ::testing::Values(ThemeCase{"rgba.png", kW, kH, true, false},
                                           ThemeCase{"large.png", 300, 400, false, false},
                                           ThemeCase{"large-rgba.png", 321, 480, true, false},
                                           ThemeCase{"theme.bmp", kW, kH, false, true}),
                         [](const ::testing::TestParamInfo<ThemeCase>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p != 0; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// A theme file the codec refuses (no picture, or a side beyond its largest)
// leaves the default frames, with the decoding message.
class AniThemeRefused : public AniTask, public ::testing::WithParamInterface<bool> {};

TEST_P(AniThemeRefused, LeavesTheDefaultFrames) {
  const bool tooWide = GetParam();
  Rig rig = FramesRig();
  rig.themeImage = "/theme.png";
  const std::string text = "no picture at all";
  rig.files[rig.themeImage] =
      tooWide ? PngOf(ThemeArt(IMG_MAX_SIDE + 1, kH, false), IMG_MAX_SIDE + 1, kH, false)
              : Bytes(text.begin(), text.end());
  Run(rig, [&] { SleepUntil(2000); });
  EXPECT_EQ(PanelUpdates().size(), size_t(kFrames));
  EXPECT_EQ(PanelFrame(), Art(kFrames - 1, false));
  EXPECT_TRUE(
      SaidDebugLine("__CheckThemeImage: Decoding Theme Image Failed. Now playing default image\n"));
  EXPECT_TRUE(ReportExpressions().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, AniThemeRefused, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "TooWide" : "NoPicture");
                         });

// The NV flush area's newest record: the filled slot whose successor in the
// ring is erased (the last one when all are filled); none filled prints its
// message and gives the area's start.
struct NvFlushCase {
  const char* name;
  std::vector<UINT32> filled;  // slots holding a record
  BOOL found;
  UINT32 read, write;
};
class AniNvFlush : public AniTask, public ::testing::WithParamInterface<NvFlushCase> {};

TEST_P(AniNvFlush, NewestRecordAndNextWritePosition) {
  const NvFlushCase& c = GetParam();
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases = 0xFF;
  Bytes area(NV_FLUSH_AREA_END - NV_FLUSH_AREA_START, 0xFF);
  for (UINT32 k : c.filled) area[k * NV_FLUSH_RECORD_STEP + NV_FLUSH_RECORD_SIZE - 1] = 0x00;
  boardflash::Write(NV_FLUSH_AREA_START, area);
  UINT32 read = 0, write = 0;
  BOOL found = FALSE;
  EXPECT_EQ(RunInKernel([&] { found = __GetNvPos(&read, &write); }), KN_STOP_IDLE);
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(read, c.read);
  EXPECT_EQ(write, c.write);
  EXPECT_EQ(SaidDebugLine("No Available NV Flush Data, Set to Default.\n"), !c.found);
}

std::vector<UINT32> AllSlots() {
  std::vector<UINT32> all((NV_FLUSH_AREA_END - NV_FLUSH_AREA_START) / NV_FLUSH_RECORD_STEP);
  for (UINT32 k = 0; k < all.size(); ++k) all[k] = k;
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AniNvFlush,
    ::testing::Values(NvFlushCase{"Erased", {}, FALSE, NV_FLUSH_AREA_START, NV_FLUSH_AREA_START},
                      NvFlushCase{"FirstThree", {0, 1, 2}, TRUE, 0x6401000, 0x6401800},
                      // Wrapped: the last slot holds an older record.
                      NvFlushCase{"Wrapped", {0, 1, 127}, TRUE, 0x6400800, 0x6401000},
                      NvFlushCase{"SecondHalf", {64, 65}, TRUE, 0x6420800, 0x6421000},
                      NvFlushCase{"LastSlot", {127}, TRUE, 0x643F800, NV_FLUSH_AREA_START},
                      NvFlushCase{"AllFilled", AllSlots(), TRUE, 0x643F800, NV_FLUSH_AREA_START}),
    [](const ::testing::TestParamInfo<NvFlushCase>& i) { return std::string(i.param.name); });
