// The porting layer's test functions (OemTestMode.h).
#include "OemTestMode.h"

#include <cstring>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NandFlash.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemCameraTestMode.h"
#include "OemDevSound.h"
#include "SysConfig.h"
#include "TestMode.h"
#include "avmgr/AvPlayerApp.h"
#include "chipkit/ChipKit.h"
#include "disp_software.h"
#include "drvkit/VibeKit.h"
#include "haud_msg.h"
#include "mediaport/MediaPort.h"

UINT16 cameraKeyCount = 0, videoRecKeyCount = 0, dimmingKeyCount = 0, lcdSleepKeyCount = 0;
UINT8 motor_status = 0;
UINT8 lcdCleanAll = 0;
UINT16* ImagePtr = nullptr;
UINT16* SubImagePtr = nullptr;
INT32 hPshAdmUiTestModePlayer = -1;
UINT16 usOutputDeviceType = 0;

namespace {

constexpr UINT16 kRgb565[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000};
int gVibeDevice = -1;

// The ringtone test's player: one channel at volume 98 on output path 0.
constexpr UINT32 kTestSoundChannels = 1;
constexpr INT32 kTestSoundVolume = 98;
constexpr UINT16 kTestSoundOutPath = 0;
// The melody the audio manager may be playing: the format and the action
// mode of its stop.
constexpr UInt32 kMelodyFormat = 3;
constexpr UInt8 kMelodyAction = 4;

// The ringtone test's player stopped and deleted, when there is one.
void StopTestPlayer() {
  if (hPshAdmUiTestModePlayer < 0) return;
  AvStopPlayer(hPshAdmUiTestModePlayer);
  AvDeletePlayer(hPshAdmUiTestModePlayer);
  hPshAdmUiTestModePlayer = -1;
}

UINT32 Le32(const UINT8* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UINT32>(p[3]) << 24);
}

void FreeImage(UINT16** image) {
  if (*image != nullptr) MemFree(*image);
  *image = nullptr;
}

// One image of the stored header: data offset and size, width and height
// at their header bytes.
int LoadImage(UINT32 offsetAt, UINT32 widthAt, UINT16** image, UINT16* width, UINT16* height,
              UINT16** bits) {
  auto* header = static_cast<UINT8*>(MemAlloc(TM_IMAGE_HEADER_SIZE));
  if (header == nullptr) return 0;
  if (Flash_Read_Data(header, TM_IMAGE_HEADER_ADDR, TM_IMAGE_HEADER_SIZE) != FLASH_OK) {
    MemFree(header);
    return 0;
  }
  const UINT32 offset = Le32(header + offsetAt);
  const UINT32 w = Le32(header + widthAt), h = Le32(header + widthAt + 4);
  MemFree(header);
  FreeImage(image);
  // The picture is width x height 16-bit pixels, whatever size the header claims.
  if (w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF || w * h > 0x1000000) return 0;
  // An offset that carries the address past 32 bits would wrap round to
  // another part of the flash.
  if (offset > 0xFFFFFFFFu - TM_IMAGE_DATA_ADDR) return 0;
  const UINT32 bytes = w * h * 2;
  *image = static_cast<UINT16*>(MemAlloc(bytes));
  if (*image == nullptr) return 0;
  if (Flash_Read_Data(*image, TM_IMAGE_DATA_ADDR + offset, bytes) != FLASH_OK) {
    FreeImage(image);
    return 0;
  }
  *width = static_cast<UINT16>(w);
  *height = static_cast<UINT16>(h);
  *bits = *image;
  return 1;
}

}  // namespace

void OemLCDTestProgram(UINT8 key) {
  OemStopLCDTestProgram(key);
  switch (key) {
    case TM_5_KEY:
      qm_motor_ctrl(1);
      break;
    case TM_6_KEY:
      OemDimmingTestMode();
      break;
    case TM_7_KEY:  // the rear camera preview: started, or stopped when it runs
      cameraKeyCount = check_cameraKeycount_flag ? 4 : 3;
      OemCameraTestMode();
      break;
    case TM_8_KEY:  // the front camera preview likewise
      cameraKeyCount = check_cameraKeycount_flag_sub ? 4 : 5;
      OemCameraTestMode();
      break;
    case TM_0_KEY:
      OemSleepTestMode();
      break;
    case TM_4_KEY:
    case TM_STAR_KEY:
    case TM_POUND_KEY:
      // The sound the test starts goes to the receiver (path 1, key 4) or
      // the loudspeaker (path 0).
      gLCDTestAudioEna = 1;
      gLCDTestAudioPath = key == TM_4_KEY ? 1 : 0;
      OemSoundTestMode(key);
      break;
    default:  // 1 to 3, 9, 13 and any other key: only the stop
      break;
  }
}

void OemStopLCDTestProgram(UINT8 key) {
  if (key != TM_9_KEY) {
    lcdCleanAll = 1;
    disp_Main_Wakeup();
    lcdCleanAll = 0;
    lcdSleepKeyCount = 0;
  }
  if (key != TM_5_KEY) qm_motor_ctrl(0);
  if (key != TM_6_KEY) {
    dimmingKeyCount = 0;
    FreeImage(&ImagePtr);
    FreeImage(&SubImagePtr);
  }
  if (key != TM_7_KEY) {
    if (check_cameraKeycount_flag) {
      cameraKeyCount = 4;
      OemCameraTestMode();
    }
    cameraKeyCount = 0;
  }
  if (key != TM_8_KEY) {
    videoRecKeyCount = 0;
    if (check_cameraKeycount_flag_sub) {
      cameraKeyCount = 4;
      OemCameraTestMode();
      cameraKeyCount = 0;
    }
  }
  OSTASK_Sleep(10 * TICKS_ONE_SECOND / 1000);
  HAUD_StopMelody(kMelodyFormat, kMelodyAction);
  gLCDTestAudioEna = 0;
  StopTestPlayer();
  SsmUnregisterSoundCallback(TM_TEST_SOUND_SLOT);
}

void OemMainLcdTestMode(UINT8 color) {
  disp_Main_Clean(0, 0, 239, 399, kRgb565[color > BLACK_COLOR ? UINT8{BLACK_COLOR} : color]);
}

void OemSubLcdTestMode(UINT8 /*color*/) {}

void OemDimmingTestMode() {
  if (++dimmingKeyCount == 1) {
    disp_dimming_backlight(10);
  } else {
    disp_dimming_backlight(3);
    dimmingKeyCount = 0;
  }
}

void OemLCDSleepTestMode() {
  if (++lcdSleepKeyCount == 1) {
    disp_dimming_backlight(0);
    disp_Main_Sleep();
  } else {
    lcdCleanAll = 1;
    disp_Main_Wakeup();
    lcdCleanAll = 0;
    disp_dimming_backlight(10);
    lcdSleepKeyCount = 0;
  }
}

void OemSleepTestMode() {
  OSTASK_Sleep(200 * TICKS_ONE_SECOND / 1000);
  _BmSleep(BM_CPU_APP);
}

void OemVideoRecTestMode() {
  if (++videoRecKeyCount >= 2) videoRecKeyCount = 0;
}

void OemMP3KeyTestMode(UINT8 key) {
  // Red, green and blue on the sub display, which this handset lacks.
  if (key == TM_MP3_BACKWARD_KEY) OemSubLcdTestMode(RED_COLOR);
  if (key == TM_MP3_PLAY_KEY) OemSubLcdTestMode(GREEN_COLOR);
  if (key == TM_MP3_FORWARD_KEY) OemSubLcdTestMode(BLUE_COLOR);
}

void qm_motor_ctrl(UINT8 on) {
  if (gVibeDevice < 0 && VibeKit_OpenDevice(&gVibeDevice) != VIBE_S_SUCCESS) gVibeDevice = -1;
  if (on) {
    motor_status = 1;
    int effect = -1;
    // The longest sweep the kit takes, at full magnitude: on until stopped.
    if (gVibeDevice >= 0)
      VibeKit_PlayMagSweep(gVibeDevice, 0x7FFFFFFF, VIBE_MAX_MAGNITUDE, 0, 0, 0, &effect);
  } else {
    motor_status = 0;
    if (gVibeDevice >= 0) VibeKit_StopAll(gVibeDevice);
  }
}

void OemSoundTestMode(UINT8 key) {
  usOutputDeviceType = key == TM_4_KEY ? 4 : 0;
  SsmRegisterSoundCallback(TM_TEST_SOUND_SLOT, TestSndAmSoundCallback);
}

void TestSndAmSoundCallback(UINT32 command) {
  if (command == SSM_SNDCMD_PLAY) {
    // A play command while the test plays starts nothing more.
    if (hPshAdmUiTestModePlayer >= 0) return;
    char path[NV_STR_LEN_MAX + 1] = {};
    NvGetString(NV_SI_MODE_NORMAL_RING_TONE, path);
    hPshAdmUiTestModePlayer = AvCreateAudioPlayer(path, kTestSoundChannels, kTestSoundVolume,
                                                  kTestSoundOutPath, SoundStopCallback);
    if (hPshAdmUiTestModePlayer < 0) {
      SysDebugPrintf(MID_SOUND, "TestSndAmSoundCallback: no player for \"%s\"\n", path);
      SsmUnregisterSoundCallback(TM_TEST_SOUND_SLOT);
      return;
    }
    AvStartPlayer(hPshAdmUiTestModePlayer);
    AvSetPlayerRepeat(hPshAdmUiTestModePlayer, TRUE);
  } else if (command == SSM_SNDCMD_STOP) {
    SysDebugPrintf(MID_SOUND, "SoundStopCallback is Called \n");
    SoundStopCallback(hPshAdmUiTestModePlayer);
  }
}

void SoundStopCallback(INT32 /*hPlayer*/) {
  StopTestPlayer();
  SsmUnregisterSoundCallback(TM_TEST_SOUND_SLOT);
}

int OemGetMainImageInfo(UINT16* width, UINT16* height, UINT16** bits) {
  return LoadImage(8, 40, &ImagePtr, width, height, bits);
}

int OemGetSubImageInfo(UINT16* width, UINT16* height, UINT16** bits) {
  return LoadImage(16, 48, &SubImagePtr, width, height, bits);
}

BOOL OemGetHeadsetState() { return PhsIsDevInserted(PS_DEV_EARMIC); }

void OemMP3TestMode(int on, int headset) {
  MP3TestMode_Simple(on, headset, (int)PhsGetStatus(PS_EXTSTORAGETYPE));
}

int OemGetFileInfo(const char* path, UINT8** data, UINT32* length) {
  if (path == nullptr || path[0] == 0 || data == nullptr || length == nullptr) return 0;
  FmFileAttribute attr;
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0) return 0;
  HFile f = FmOpenFile(path, FM_READ);
  if (f == INVALID_HOBJ) return 0;
  auto* buf = static_cast<UINT8*>(MemAlloc(attr.fileSize));
  UINT32 got = 0;
  const BOOL ok = buf != nullptr && FmReadFile(f, buf, attr.fileSize, &got);
  FmCloseFile(f);
  if (!ok) {
    if (buf != nullptr) MemFree(buf);
    return 0;
  }
  *data = buf;
  *length = got;
  return 1;
}

void OemFreeMemory(void* p) {
  if (p != nullptr) MemFree(p);
}

int OemCallocMemory(void** out, UINT32 size) {
  if (out == nullptr) return 0;
  *out = MemAlloc(size + 8);
  if (*out == nullptr) return 0;
  std::memset(*out, 0, size + 8);
  return 1;
}

void* audio_mem_alloc(UINT32 n) { return MemAlloc(n); }
void audio_mem_free(void* p) { OemFreeMemory(p); }

void OemGetSWVersion(char* out, UINT32 size) {
  if (out == nullptr || size == 0) return;
  const char* v = SysGetVersion();
  UINT32 n = 0;
  while (v[n] != 0 && v[n] != '+' && n + 1 < size) ++n;
  std::memcpy(out, v, n);
  out[n] = 0;
}

void OemLoopbackTestMode(BOOL /*on*/) {}
