// The animation tasks and the player: "StartupAni" creates "NimbStartupAni",
// which plays the power-on animation, suspends, and plays the power-off
// animation when the shutdown resumes it; PlayAnimation reads the registry
// file, checks the theme, and shows the frames at their pace with the melody
// and vibration; the theme checks.
//
// Choices where the animation's description leaves room:
// - A resource-2 header whose magic code is wrong stops the task after its
//   message: neither animation plays (the flash holding the pictures is not
//   what this image expects).
// - The registry is loaded by absolute path: "PowerOnOff.ini" alone names no
//   file on this system, so it counts as not loadable and the system copy
//   "/System/PowerOnOff/PowerOnOff.ini" is used.
// - Registry values are bounded: at most 30 frames, frame sizes within the
//   main display (a larger or empty size draws nothing), a volume checked as
//   described.
// - A theme image in use is drawn (its top-left part, display-sized) in
//   place of each frame. It is decoded at its own size (the codec's
//   largest side as the bound), not fitted to the display, and shown as
//   RGB565: a picture with transparent pixels shows its colours as stored,
//   its alpha dropped (nothing lies beneath the animation). Sub-display
//   frames are not shown: this board has no sub display.
// - A frame file is read up to its 4-byte pixels' size (W x H x 4 and the
//   header) rather than W x H x 2, so the 4-byte-pixel frames, converted to
//   RGB565 for this 16-bit display, show whole.
// - The waits are milliseconds, converted to the kernel's ticks.
// - The silent-boot marker is cleared when the first frame's step starts,
//   with or without the melody: clearing it only with the melody would keep
//   every later boot silent.
//
// Relies on StartupAni.h and the components listed there.
#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NandFlash.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemBoard.h"
#include "Registry.h"
#include "StartupAni.h"
#include "disp_software.h"
#include "haud_msg.h"
#include "imgcodec/ImgCodec.h"
#include "paged/PagedServices.h"

HTask hPowerOnAniTask = INVALID_HOBJ;
int gPowerOnOffVolume = 0;
char gSndPath[512];
UINT32 gSoundType = 0;
BOOL gbDrawingAnimation = FALSE;
BOOL bEndOfAniKey = FALSE;
BOOL bStartupSndCallbackCalled = FALSE;
BOOL gbDbUpdateScreen = FALSE;

namespace {

constexpr UINT32 kDbg = MID_BOOTMGR;

// Where the animation task is; the resumes act on it.
enum AniState {
  ANI_STATE_NOT_STARTED,
  ANI_STATE_WAITING_LPM,  // suspended until the end of low-power mode
  ANI_STATE_POWER_ON,     // from the start to the suspension after the power-on animation
  ANI_STATE_WAITING_OFF,  // suspended until the shutdown
  ANI_STATE_POWER_OFF,    // the power-off animation plays
  ANI_STATE_DONE,         // suspended for good
};
AniState s_state = ANI_STATE_NOT_STARTED;
BOOL s_bPowerOffAsked = FALSE;
BYTE s_aniStack[STARTUPANI_TASK_STACK_SIZE];
const StartupAniDevSeam* s_dev = nullptr;
// The phone status's boot bit of a running animation (its value in the
// phone status's boot-status word, reached through the seam below).
constexpr UINT32 PHS_BOOT_STATUS_STARTUPANI = 2;

void SetBootStatus(UINT32 bits) {
  if (s_dev != nullptr && s_dev->setBootStatus != nullptr) s_dev->setBootStatus(bits);
}
void ResetBootStatus(UINT32 bits) {
  if (s_dev != nullptr && s_dev->resetBootStatus != nullptr) s_dev->resetBootStatus(bits);
}
BOOL IsSilentShutdown() {
  return s_dev != nullptr && s_dev->isSilentShutdown != nullptr && s_dev->isSilentShutdown();
}
INT32 VibEffectStartEx(const char* file, int level, int count) {
  if (s_dev == nullptr || s_dev->vibEffectStartEx == nullptr) return -1;
  return s_dev->vibEffectStartEx(file, level, count);
}

// The media-audio task reads the melody's volume from the animation's
// globals and tells the animation when the melody has ended.
int MelodyVolume() { return gPowerOnOffVolume; }
void MelodyCompleted() { bStartupSndCallbackCalled = TRUE; }
const MediaAudioMelodySource kMelody = {MelodyVolume, MelodyCompleted};

BOOL VolumeValid(int v) { return v >= -1 && v <= 100; }

// The animation's waits are given in milliseconds; OsSleep counts ticks.
void SleepMs(int ms) { OsSleep((int)SysMsToTicks((UINT64)ms)); }

void CheckVolume(const char* who) {
  if (!VolumeValid(gPowerOnOffVolume)) {
    _SysSaveAssertMsg("%s: gPowerOnOffVolume(%d) exceed valid value\n", who, gPowerOnOffVolume);
    ASSERT_TEXT(FALSE, "gPowerOnOffVolume>=-1 && gPowerOnOffVolume<=100");
  }
}

// ---- Registry file -----------------------------------------------------------------------
struct AniConfig {
  char type[32];
  INT32 mainW, mainH, subW, subH;
  INT32 sndStatic, sndStaticSize;
  INT32 frames, subFrames;
  char frame[POWERONOFF_MAX_FRAMES][POWERONOFF_PATH_LEN];
  char sound[POWERONOFF_PATH_LEN];
  char flash[POWERONOFF_PATH_LEN];
  char subFlash[POWERONOFF_PATH_LEN];
};

INT32 GetInt(HReg h, const char* section, const char* key) {
  INT32 v = 0;
  return RegGetInt(h, section, key, &v) ? v : 0;
}
void GetString(HReg h, const char* section, const char* key, char* buf, UINT32 size) {
  if (!RegGetString(h, section, key, buf, size)) std::snprintf(buf, size, "%s", "none");
}
INT32 ClampFrames(INT32 n) {
  return n < 0 ? 0 : n > POWERONOFF_MAX_FRAMES ? POWERONOFF_MAX_FRAMES : n;
}

HReg LoadRegistry() {
  const char* paths[2] = {POWERONOFF_REG_FILE, POWERONOFF_REG_FILE_SYSTEM};
  for (const char* path : paths) {
    // The registry loads absolute paths only; a bare name is not a file here.
    HReg h = path[0] == '/' ? RegLoad(path, REG_LOAD_READ) : INVALID_HOBJ;
    if (h != INVALID_HOBJ) return h;
    SysDebugPrintf(kDbg, "PowerOnOff Reg: RegLoad(\"%s\") failed\n", path);
  }
  ASSERT_TEXT(FALSE, "hReg >0 && hReg < REG_COUNT_MAX + 1");
  return INVALID_HOBJ;
}

void ReadConfig(HReg h, int bOnOff, AniConfig* c) {
  const BOOL on = bOnOff == ANI_POWER_ON;
  const char* init = "PowerOnOffAniInit";
  GetString(h, "PlayAnimationType", "AnimationType", c->type, sizeof c->type);
  c->mainW = GetInt(h, init, "MainLCDWidth");
  c->mainH = GetInt(h, init, "MainLCDHeight");
  c->subW = GetInt(h, init, "SubLCDWidth");
  c->subH = GetInt(h, init, "SubLCDHeight");
  c->sndStatic = GetInt(h, init, "SndStatic");
  c->sndStaticSize = GetInt(h, init, "SndStaticSize");
  GetString(h, init, on ? "PowerOnSound" : "PowerOffSound", c->sound, sizeof c->sound);
  const BOOL bmp = std::strcmp(c->type, "bmp") == 0;
  const BOOL flashMain = std::strcmp(c->type, "flash_mainLCD") == 0;
  const BOOL flash = std::strcmp(c->type, "flash") == 0;
  if (bmp) {
    c->frames = ClampFrames(GetInt(h, init, on ? "PowerOnAniFrame" : "PowerOffAniFrame"));
    c->subFrames = ClampFrames(GetInt(h, init, on ? "PowerOnSubFrame" : "PowerOffSubFrame"));
    char key[64];
    for (int i = 0; i < c->frames; ++i) {
      std::snprintf(key, sizeof key, "%s%d", on ? "PowerOnAniImage" : "PowerOffAniImage", i);
      GetString(h, init, key, c->frame[i], POWERONOFF_PATH_LEN);
      // The delays are read, not used: every frame lasts 110 ms.
      std::snprintf(key, sizeof key, "%s%d", on ? "PowerOnAniDelay" : "PowerOffAniDelay", i);
      (void)GetInt(h, init, key);
    }
  } else if (flashMain || flash) {
    c->frames =
        ClampFrames(GetInt(h, "PlayFlashInit", on ? "PowerOnAniFrame" : "PowerOffAniFrame"));
    c->subFrames = ClampFrames(
        GetInt(h, flash ? "PlayFlashInit" : init, on ? "PowerOnSubFrame" : "PowerOffSubFrame"));
    GetString(h, "PlayFlashInit", on ? "PowerOnFlash" : "PowerOffFLash", c->flash, sizeof c->flash);
    if (flash)
      GetString(h, "PlayFlashInit", on ? "PowerOnSubFlash" : "PowerOffSubFLash", c->subFlash,
                sizeof c->subFlash);
  }
}

// Reads a whole file into a heap buffer; NULL when it cannot.
UINT8* ReadWhole(const char* path, UINT32* pLen) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(path, &attr)) return nullptr;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return nullptr;
  UINT8* p = static_cast<UINT8*>(MemAlloc(attr.fileSize > 0 ? attr.fileSize : 1));
  UINT32 got = 0;
  BOOL ok = p != nullptr && FmReadFile(h, p, attr.fileSize, &got) && got == attr.fileSize;
  FmCloseFile(h);
  if (!ok) {
    if (p != nullptr) MemFree(p);
    return nullptr;
  }
  *pLen = attr.fileSize;
  return p;
}

void PlayFlash(const AniConfig& c, BOOL bBoth) {
  UINT32 len = 0, subLen = 0;
  UINT8* movie = ReadWhole(c.flash, &len);
  if (movie == nullptr) {
    SysDebugPrintf(kDbg,
                   bBoth ? "FmOpenFile(animationFlashFile_mainLCD, FM_READ) failed for Play Flash\n"
                         : "FmOpenFile(animationFile_mainLCD, FM_READ) failed for Play Flash\n");
    return;
  }
  UINT8* sub = nullptr;
  if (bBoth) {
    sub = ReadWhole(c.subFlash, &subLen);
    if (sub == nullptr)
      SysDebugPrintf(
          kDbg, "FmOpenFile(animationsubFlashFile_mainLCD, FM_READ) failed for Play subFlash\n");
  }
  WmeSetPlatform(0);
  int hMain = WmeCreateFlashEx(movie, len, c.mainW, c.mainH, 0);
  if (bBoth && sub != nullptr) {
    int hSub = WmeCreateFlashEx(sub, subLen, c.subW, c.subH, 1);
    WmePlayFlashEx(hMain, hSub, 1);
    WmeDestroyFlash(hSub);
  } else if (!bBoth) {
    WmePlayFlashByShowFlag(hMain, 1);
  }
  WmeDestroyFlash(hMain);
  WmeSetPlatform(1);
  MemFree(movie);
  if (sub != nullptr) MemFree(sub);
}

// Room of the frame-file buffer: the frame's 16-bit pixels, or its 4-byte
// pixels behind their header (how those are shown is this board's choice:
// converted to RGB565, so the whole frame must be read).
UINT32 FileRoom(const AniConfig& c) {
  return (UINT32)c.mainW * (UINT32)c.mainH * 4 + ANI_FRAME_HEADER_SIZE;
}

// Shows one frame file on the main display; FALSE when it cannot be read.
BOOL ShowFrame(const AniConfig& c, int i, UINT8* pFile, UINT16* pFrame) {
  const UINT32 size = (UINT32)c.mainW * (UINT32)c.mainH * 2;
  const UINT32 fileRoom = FileRoom(c);
  HFile h = FmOpenFile(c.frame[i], FM_READ);
  if (h == INVALID_HOBJ) {
    _SysSaveAssertMsg(
        "FmOpenFile(animationFile_mainLCD, FM_READ) (%d)th failed for PlayAnimation\n", i);
    ASSERT_TEXT(FALSE, "hFile != INVALID_HOBJ");
    return FALSE;
  }
  UINT32 got = 0;
  FmReadFile(h, pFile, fileRoom, &got);
  FmCloseFile(h);
  const UINT32 pixels = (UINT32)c.mainW * (UINT32)c.mainH;
  std::memset(pFrame, 0, size);
  __DecodeImage(pFrame, pixels, pFile, got, c.mainW, c.mainH);
  disp_Main_Update(pFrame, (UINT16)c.mainW, 0, 0, (UINT16)c.mainH, (UINT16)c.mainW, 0, 0);
  return TRUE;
}

// The theme image's top-left w x h pixels as RGB565 rows of w pixels. The
// codec gives 16 bits (RGB565) for an opaque picture and 32 bits
// (0xAARRGGBB) for one with transparent pixels, whose alpha is dropped.
void ThemeToDisplay(const ImgImage& img, int w, int h, UINT16* pOut) {
  for (int y = 0; y < h; ++y) {
    const size_t row = (size_t)y * (size_t)img.width;
    UINT16* d = pOut + (size_t)y * (size_t)w;
    if (img.bitsPerPixel == 16) {
      std::memcpy(d, static_cast<const UINT16*>(img.pBits) + row, (size_t)w * 2);
      continue;
    }
    const UINT32* p = static_cast<const UINT32*>(img.pBits) + row;
    for (int x = 0; x < w; ++x)
      d[x] = (UINT16)(((p[x] >> 8) & 0xF800) | ((p[x] >> 5) & 0x07E0) | ((p[x] >> 3) & 0x001F));
  }
}

}  // namespace

void _StartupAniSetDevSeam(const StartupAniDevSeam* seam) { s_dev = seam; }

BOOL PlayAnimation(BOOL playSnd, BOOL vibratorOn, int bOnOff) {
  while (SysGetModuleStatus(MID_REGMGR) == 0) SleepMs(100);
  AniConfig* c = static_cast<AniConfig*>(MemCalloc(1, sizeof(AniConfig)));
  if (c == nullptr) return FALSE;
  std::snprintf(c->type, sizeof c->type, "none");
  HReg hReg = LoadRegistry();
  if (hReg != INVALID_HOBJ) {
    ReadConfig(hReg, bOnOff, c);
    RegUnload(hReg);
  }

  std::snprintf(gSndPath, sizeof gSndPath, "%s", c->sound);
  gSoundType = AvGetFileCodecType(gSndPath);
  SysDebugPrintf(kDbg, "PlayAnimation : gSoundType(%d)\n", (int)gSoundType);
  ImgImage* theme = nullptr;
  const BOOL bTheme = __CheckThemeImage(bOnOff, &theme) == 1;
  UINT8* themeSound = nullptr;
  UINT32 themeSoundLen = 0, themeSoundType = 0;
  __CheckThemeSound(bOnOff, &themeSound, &themeSoundLen, &themeSoundType);

  const BOOL bmp = std::strcmp(c->type, "bmp") == 0;
  const BOOL flashMain = std::strcmp(c->type, "flash_mainLCD") == 0;
  const BOOL flash = std::strcmp(c->type, "flash") == 0;
  const BOOL bMainSize =
      c->mainW > 0 && c->mainH > 0 && c->mainW <= DISP_MAIN_WIDTH && c->mainH <= DISP_MAIN_HEIGHT;
  UINT8* pFile = nullptr;
  UINT16* pFrame = nullptr;
  if (bMainSize) {
    pFile = static_cast<UINT8*>(MemAlloc(FileRoom(*c)));
    pFrame = static_cast<UINT16*>(MemAlloc((UINT32)c->mainW * c->mainH * 2));
  }
  // A theme image is converted once; every step shows the same picture.
  if (bTheme && pFrame != nullptr) ThemeToDisplay(*theme, c->mainW, c->mainH, pFrame);
  const int steps = c->frames > c->subFrames ? c->frames : c->subFrames;
  SleepMs(POWERONOFF_START_DELAY_MS);

  for (int i = 0; i < steps; ++i) {
    gPowerOnOffVolume = c->sndStatic == 1 ? c->sndStaticSize : NvGetInt(NV_SI_MODE_KEYPAD_VOLUME);
    if (!VolumeValid(gPowerOnOffVolume)) {
      _SysSaveAssertMsg("PlayAnimation: gPowerOnOffVolume(%d) exceed valid value\n",
                        gPowerOnOffVolume);
      ASSERT_TEXT(FALSE, "gPowerOnOffVolume>=-1 && gPowerOnOffVolume<=100");
    }
    if (IsSilentShutdown()) gPowerOnOffVolume = 0;
    if (i == 0) {
      if (playSnd) {
        MediaAudio_SetMelodySource(&kMelody);
        InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(
            bOnOff == ANI_POWER_ON ? MSG_MV_POWERONMELODY_REQ : MSG_MV_POWEROFFMELODY_REQ, 0);
        ASSERT_TEXT(msg != nullptr && MediaAudio_PostMsg(msg), "status == OSSTATUS_SUCCESS");
      }
      OemBoardSetRetainedWord(OEM_BOARD_RETAINED_SILENT_CHECK, 0);
      if (vibratorOn) {
        const BOOL on = bOnOff == ANI_POWER_ON;
        INT32 hVib = VibEffectStartEx(on ? POWERON_VIB_FILE : POWEROFF_VIB_FILE,
                                      NvGetInt(NV_SI_MODE_PHONE_VIBRATION_LEVEL), 1);
        if (hVib < 0) {
          _SysSaveAssertMsg(
              on ? "PlayAnimation : VibEffectStartEx(RSRC_SYS_VIB_POWER_ON) failed. hVib = %d\n"
                 : "PlayAnimation : VibEffectStartEx(RSRC_SYS_VIB_POWER_OFF) failed. hVib = %d\n",
              (int)hVib);
          ASSERT_TEXT(FALSE, "hVib != -1");
        }
      }
    }
    if (gbDbUpdateScreen) {
      SysDebugPrintf(kDbg,
                     "PlayAnimation: Skip update power on animation, but show DB Update Screen");
      continue;
    }
    if (bmp) {
      if (bMainSize && pFile != nullptr && pFrame != nullptr) {
        if (bTheme) {
          disp_Main_Update(pFrame, (UINT16)c->mainW, 0, 0, (UINT16)c->mainH, (UINT16)c->mainW, 0,
                           0);
          gbDrawingAnimation = TRUE;
        } else if (i < c->frames && ShowFrame(*c, i, pFile, pFrame)) {
          gbDrawingAnimation = TRUE;
        }
      }
      if (_SysIsExceptionState()) break;
      SleepMs(POWERONOFF_FRAME_MS);
    } else if (flashMain || flash) {
      PlayFlash(*c, flash);
    }
  }

  if (gPowerOff) {
    for (int wait = 0; wait < 30 && !bStartupSndCallbackCalled; ++wait) {
      SysDebugPrintf(kDbg, "PlayAnimation Waiting = [%d]\n", wait);
      SleepMs(100);
    }
  }
  if (theme != nullptr) ImgFreeImage(theme);
  if (themeSound != nullptr) MemFree(themeSound);
  if (pFile != nullptr) MemFree(pFile);
  if (pFrame != nullptr) MemFree(pFrame);
  MemFree(c);
  gbDrawingAnimation = FALSE;
  return TRUE;
}

int __CheckThemeImage(int bOnOff, ImgImage** ppImage) {
  *ppImage = nullptr;
  char path[NV_STR_LEN_MAX];
  path[0] = 0;
  NvGetString(
      bOnOff == ANI_POWER_ON ? NV_SI_THEME_POWERON_IMAGE_PATH : NV_SI_THEME_POWEROFF_IMAGE_PATH,
      path);
  if (path[0] == 0) {
    SysDebugPrintf(kDbg, "__CheckThemeImage : Playing default image\n");
    return 0;
  }
  // The picture keeps its own size: a larger one is cut to the display,
  // not scaled (only the codec's largest side bounds it).
  ImgImage* bmp = nullptr;
  if (!ImgDecodeFileEx(path, &bmp, IMG_MAX_SIDE, IMG_MAX_SIDE)) {
    SysDebugPrintf(kDbg,
                   "__CheckThemeImage: Decoding Theme Image Failed. Now playing default image\n");
    return 0;
  }
  if (bmp->width < DISP_MAIN_WIDTH || bmp->height < DISP_MAIN_HEIGHT) {
    SysDebugPrintf(
        kDbg,
        "__CheckThemeImage: Theme Image Size is less than LCD size. Now playing default image\n");
    ImgFreeImage(bmp);
    return 0;
  }
  *ppImage = bmp;
  return 1;
}

BOOL __CheckThemeSound(int bOnOff, UINT8** ppData, UINT32* pLength, UINT32* pType) {
  *ppData = nullptr;
  *pLength = 0;
  *pType = 0;
  int item;
  if (bOnOff == ANI_POWER_ON) {
    item = NV_SI_THEME_POWERON_SOUND_PATH;
  } else if (bOnOff == ANI_POWER_OFF) {
    item = NV_SI_THEME_POWEROFF_SOUND_PATH;
  } else {
    SysDebugPrintf(kDbg, "__CheckThemeSound : Never Get Here! Playing default Sound\n");
    return FALSE;
  }
  char path[NV_STR_LEN_MAX];
  path[0] = 0;
  NvGetString(item, path);
  if (path[0] == 0) {
    SysDebugPrintf(kDbg, "__CheckThemeSound : Playing default Sound\n");
    return FALSE;
  }
  FmFileAttribute attr;
  if (!FmGetFileAttributes(path, &attr)) {
    SysDebugPrintf(kDbg,
                   "__CheckThemeSound : Getting Theme Sound File attribute Failed. Now playing "
                   "default Sound\n");
    return FALSE;
  }
  UINT8* data = static_cast<UINT8*>(MemAlloc(attr.fileSize > 0 ? attr.fileSize : 1));
  if (data == nullptr) {
    SysDebugPrintf(kDbg,
                   "__CheckThemeSound : Memory Allocation Failed. Now playing default Sound\n");
    return FALSE;
  }
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(
        kDbg, "__CheckThemeSound : Opening Theme Sound File Failed. Now playing default Sound\n");
    MemFree(data);
    return FALSE;
  }
  UINT32 got = 0;
  BOOL ok = FmReadFile(h, data, attr.fileSize, &got) && got == attr.fileSize;
  FmCloseFile(h);
  if (!ok) {
    SysDebugPrintf(kDbg,
                   "__CheckThemeSound: Reading Sound File Failed. Now playing default Sound\n");
    MemFree(data);
    return FALSE;
  }
  const UINT32 type = AvGetFileCodecType(path);
  if (type != AV_CODEC_AUDIO_MIDI && type != AV_CODEC_AUDIO_MMF) {
    SysDebugPrintf(kDbg,
                   "__CheckThemeSound: Theme Sound File Type is not supported type. Now playing "
                   "default Sound\n");
    MemFree(data);
    return FALSE;
  }
  *ppData = data;
  *pLength = attr.fileSize;
  *pType = type;
  gSoundType = type;
  std::snprintf(gSndPath, sizeof gSndPath, "%s", path);
  return TRUE;
}

// ---- Tasks ---------------------------------------------------------------------------------
namespace {

void SuspendSelf(AniState state) {
  s_state = state;
  OsSuspendTask(hPowerOnAniTask);
}

BOOL AlertSound(INT32 alert) {
  return alert == NV_SI_ALERT_MELODY || alert == NV_SI_ALERT_MELODY_VIB;
}
BOOL AlertVib(INT32 alert) { return alert == NV_SI_ALERT_VIB || alert == NV_SI_ALERT_MELODY_VIB; }

void PowerOffAnimation() {
  s_state = ANI_STATE_POWER_OFF;
  SysDebugPrintf(kDbg, "Power Off Animation Starts...\n");
  const INT32 alert = NvGetInt(NV_SI_POWER_OFF_ALERT);
  bEndOfAniKey = FALSE;
  SetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
  gPowerOnOffVolume = NvGetInt(NV_SI_MODE_KEYPAD_VOLUME);
  CheckVolume("startup_ani_task");
  PlayAnimation(AlertSound(alert), AlertVib(alert), ANI_POWER_OFF);
  ResetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
  bEndOfAniKey = TRUE;
}

}  // namespace

void startup_ani_task(DWORD /*param*/) {
  HTask h = OsCreateTask("NimbStartupAni", STARTUPANI_TASK_PRIORITY, s_aniStack,
                         STARTUPANI_TASK_STACK_SIZE, PowerOnAniTask, DID_ORVEL_BUILT_IN, 0);
  if (!CHECK_TEXT(h != INVALID_HOBJ, "hPowerOnAniTask != INVALID_HOBJ")) return;
  CHECK_TEXT(OsStartTask(h), "OsStartTask(hPowerOnAniTask)");
}

void PowerOnAniTask(DWORD /*param*/) {
  hPowerOnAniTask = OsGetCurrentTask();
  s_state = ANI_STATE_POWER_ON;
  if (BmGetLowPowerMode() || BmGetBootMode()) {
    SuspendSelf(ANI_STATE_WAITING_LPM);
    s_state = ANI_STATE_POWER_ON;
  }
  Rsrc2Header header;
  std::memset(&header, 0, sizeof header);
  if (Flash_Read_Data(&header, RSRC2_HEADER_ADDR, sizeof header) != FLASH_OK) header.magicCode = 0;
  while (SysGetModuleStatus(MID_IMGCODEC) == 0) SleepMs(100);
  BOOL bSilent = FALSE;
  if (OemBoardGetRetainedWord(OEM_BOARD_RETAINED_SILENT_CHECK) == SLIENT_CHECK_MAGIC) {
    BmSetSilentBoot(TRUE);
    bSilent = TRUE;
  }
  if (header.magicCode != RSRC2_MAGIC_CODE) {
    // An erased header is an image without animation resources, a normal
    // state: said only when the info case is on.
    const UINT32 code =
        header.magicCode == 0xFFFFFFFFu ? SYS_DEBUG_CODE(DEBUG_INFO, MID_BOOTMGR) : kDbg;
    SysDebugPrintf(code, "startup_ani_task: Rsrc2.cnt MagicCode(0x%X) does not match to 0x%X.\n",
                   (unsigned)header.magicCode, (unsigned)RSRC2_MAGIC_CODE);
    bEndOfAniKey = TRUE;
    for (;;) SuspendSelf(ANI_STATE_DONE);
  }

  SysDebugPrintf(kDbg, "Power On Animation Starts...\n");
  const INT32 alert = NvGetInt(NV_SI_POWER_ON_ALERT);
  SetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
  gPowerOnOffVolume = NvGetInt(NV_SI_MODE_KEYPAD_VOLUME);
  CheckVolume("startup_ani_task");
  if (SysGetModuleStatus(MID_FILEMGR) != SYS_MODULE_STATUS_FORMATTING)
    PlayAnimation(!bSilent && AlertSound(alert), !bSilent && AlertVib(alert), ANI_POWER_ON);
  ResetBootStatus(PHS_BOOT_STATUS_STARTUPANI);
  bEndOfAniKey = TRUE;

  if (!s_bPowerOffAsked) SuspendSelf(ANI_STATE_WAITING_OFF);
  PowerOffAnimation();
  for (;;) SuspendSelf(ANI_STATE_DONE);
}

void StartupAniLpmExit() {
  if (s_state == ANI_STATE_WAITING_LPM && hPowerOnAniTask != INVALID_HOBJ)
    OsResumeTask(hPowerOnAniTask);
}

void StartupAniResumeForPowerOff() {
  s_bPowerOffAsked = TRUE;
  if (s_state == ANI_STATE_WAITING_OFF && hPowerOnAniTask != INVALID_HOBJ)
    OsResumeTask(hPowerOnAniTask);
}

// ---- Functions nothing in this system calls ---------------------------------------------------
BOOL FlashWriteUploadNv(INT32 value) { return NvWriteInt(NV_SI_UPLOAD_DISABLED, value); }

namespace {

// A record slot holds data when its 512 bytes are not all erased (0xFF).
BOOL NvFlushSlotFilled(UINT32 addr) {
  UINT8 record[NV_FLUSH_RECORD_SIZE];
  if (Flash_Read_Data(record, addr, sizeof record) != FLASH_OK) return FALSE;
  for (UINT8 b : record)
    if (b != 0xFF) return TRUE;
  return FALSE;
}

}  // namespace

BOOL __GetNvPos(UINT32* pRead, UINT32* pWrite) {
  constexpr UINT32 kSlots = (NV_FLUSH_AREA_END - NV_FLUSH_AREA_START) / NV_FLUSH_RECORD_STEP;
  const auto slot = [](UINT32 k) {
    return NV_FLUSH_AREA_START + (k % kSlots) * NV_FLUSH_RECORD_STEP;
  };
  const BOOL bFirstFilled = NvFlushSlotFilled(slot(0));
  BOOL bFilled = bFirstFilled;
  for (UINT32 k = 0; k < kSlots; ++k) {
    const BOOL bNextFilled = k + 1 < kSlots ? NvFlushSlotFilled(slot(k + 1)) : bFirstFilled;
    // The ring's newest record is the filled one whose successor is erased;
    // with every slot filled it is the last one.
    if (bFilled && (!bNextFilled || k + 1 == kSlots)) {
      *pRead = slot(k);
      *pWrite = slot(k + 1);
      return TRUE;
    }
    bFilled = bNextFilled;
  }
  SysDebugPrintf(kDbg, "No Available NV Flush Data, Set to Default.\n");
  *pRead = *pWrite = NV_FLUSH_AREA_START;
  return FALSE;
}

void SoundISRProcess() {
  for (;;) OsSleep(1000);
}

void __InitSound() { ASSERT_TEXT(FALSE, "FALSE"); }
