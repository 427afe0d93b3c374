// Public interface of the power-on and power-off animation.
//
// The early start-up creates the task "StartupAni" (startup_ani_task), which
// creates and starts the animation task "NimbStartupAni" (PowerOnAniTask)
// and ends. The animation task waits for the image codec, checks the
// resource-2 header in flash, plays the power-on animation on the main
// display with its melody and vibration (silent after a crash reset), and
// suspends; the boot manager's shutdown resumes it for the power-off
// animation, after which it suspends for good.
//
// What is played comes from the registry file "PowerOnOff.ini": frame files
// of the platform's compact 16-bit formats (raw, run-length, two LZ codings,
// 4-byte pixels) shown every 110 ms, or a Flash movie for the paged Flash
// player. The melody goes to the media-audio task, the frames to the main
// display through the display glue (disp_Main_Update).
//
// The device manager's phone status (boot bits, silent-shutdown flag) and
// vibrator sit above the animation's library: they are reached through the
// seam at the end, which the start-up fills when it creates the animation
// task; the paged services (media-audio task, Flash player, media engine)
// through their host layers, the image codec (theme images) through its
// own.
//
// Relies on the boot manager, the registry, the file manager, the NV items,
// the OS layer, the memory manager, the raw flash read, the display glue,
// the paged services' host layers, the image codec and the board's
// retained words.
#pragma once

#include "OsAL.h"
#include "SysBase.h"

// ---- Tasks ------------------------------------------------------------------------------
constexpr int STARTUPANI_TASK_PRIORITY = 10068;  // NIMB_TASK_PRI_STARTUPANI
constexpr ULONG STARTUPANI_TASK_STACK_SIZE = 0x8000;
extern HTask hPowerOnAniTask;
void startup_ani_task(DWORD param);
void PowerOnAniTask(DWORD param);
// Resumes the animation task waiting for the end of low-power mode.
void StartupAniLpmExit();
// The shutdown's resume for the power-off animation. Once the power-on
// animation has ended it resumes the task; while it still plays, the task
// goes on to the power-off animation as soon as it ends.
void StartupAniResumeForPowerOff();

// ---- Flash header and markers -------------------------------------------------------------
constexpr UINT32 RSRC2_HEADER_ADDR = 0x6420000;
constexpr UINT32 RSRC2_HEADER_SIZE = 2224;
constexpr UINT32 RSRC2_MAGIC_CODE = 0x5A5B5C5D;
constexpr UINT32 SLIENT_CHECK_MAGIC = 0xACED0205;  // SlienCheck after a crash reset
struct Rsrc2Header {
  UINT32 magicCode;
  UINT8 rest[RSRC2_HEADER_SIZE - 4];
};
static_assert(sizeof(Rsrc2Header) == RSRC2_HEADER_SIZE);

// ---- Registry file and frames ----------------------------------------------------------------
constexpr const char* POWERONOFF_REG_FILE = "PowerOnOff.ini";
constexpr const char* POWERONOFF_REG_FILE_SYSTEM = "/System/PowerOnOff/PowerOnOff.ini";
constexpr int POWERONOFF_MAX_FRAMES = 30;
constexpr int POWERONOFF_PATH_LEN = 256;
constexpr int POWERONOFF_FRAME_MS = 110;  // every frame lasts 110 ms
constexpr int POWERONOFF_START_DELAY_MS = 500;
constexpr const char* POWERON_VIB_FILE = "/System/MediaSet/Vibration/PowerOnOff/PowerOn.ivt";
constexpr const char* POWEROFF_VIB_FILE = "/System/MediaSet/Vibration/PowerOnOff/PowerOff.ivt";

constexpr int ANI_POWER_ON = 1;
constexpr int ANI_POWER_OFF = 2;

// NvSiAlertType
enum NvSiAlertType {
  NV_SI_ALERT_VIB = 0,
  NV_SI_ALERT_MELODY = 1,
  NV_SI_ALERT_NONE = 2,
  NV_SI_ALERT_MELODY_VIB = 5,
};

// Globals shared with the audio and boot code (plain words).
extern int gPowerOnOffVolume;
extern char gSndPath[512];
extern UINT32 gSoundType;
extern BOOL gbDrawingAnimation;
extern BOOL bEndOfAniKey;
extern BOOL bStartupSndCallbackCalled;
extern BOOL gbDbUpdateScreen;

BOOL PlayAnimation(BOOL playSnd, BOOL vibratorOn, int bOnOff);

// ---- Frame decoding ------------------------------------------------------------------------
// Frame files: a 16-byte header holding a name ended by a 0 byte, then the
// data; the name selects the coding. Every decoder is told the length of
// its input and the room of its output (in pixels) and never reads or
// writes outside them; each returns the pixels written, or -1 for a damaged
// frame (which may leave the pixels written before the damage).
constexpr UINT32 ANI_FRAME_HEADER_SIZE = 16;
constexpr const char* ANI_HEADER_RLE = "compress RLE";
constexpr const char* ANI_HEADER_LZ = "compress LZ";
constexpr const char* ANI_HEADER_LZ_18 = "compress LZ_18";
constexpr const char* ANI_HEADER_LZ_24 = "compress LZ_24";
constexpr const char* ANI_HEADER_NO_18 = "compress no_18";
constexpr const char* ANI_HEADER_NO_24 = "compress no_24";

// Decodes a frame file of uInLen bytes into width x height RGB565 pixels
// (pOut holds uOutPixels): by its header, or as raw pixels when the header
// names no coding. The 4-byte pixels of "no_18" (6 bits a channel in bits
// 0-17) and "no_24" (0x00RRGGBB) are converted to RGB565. Pixels written, or -1.
INT32 __DecodeImage(UINT16* pOut, UINT32 uOutPixels, const UINT8* pIn, UINT32 uInLen, int width,
                    int height);
// Run-length words until width x height pixels are written: bit 5 clear, one
// pixel; bit 5 set, a run of bits 6-15 pixels of the next word. A run longer
// than the pixels still missing prints "__RLEDecodeImage: Invalid encoded
// data!\n" and ends decoding (-1).
INT32 __RLEDecodeImage(UINT16* pOut, UINT32 uOutPixels, const UINT8* pIn, UINT32 uInLen, int width,
                       int height);
// LZ with pixel-flagged literal runs (big-endian match-section length;
// even and odd-length forms).
INT32 __LZDecodeImage(const UINT8* pIn, UINT32 uInLen, UINT16* pOut, UINT32 uOutPixels);
// LZ with a separate flag array (8-byte header).
INT32 __LZDecodeImage32(const UINT8* pIn, UINT32 uInLen, UINT16* pOut, UINT32 uOutPixels);

// ---- Theme checks ----------------------------------------------------------------------------
struct ImgImage;
// 1 with *ppImage set when the theme image of the direction (NV string 174
// or 176) decodes to an image at least the display's size (the caller
// frees it with ImgFreeImage); 0 otherwise.
int __CheckThemeImage(int bOnOff, ImgImage** ppImage);
// TRUE when the theme sound of the direction (NV string 175 or 177) was read
// whole into a heap buffer (*ppData, *pLength; the caller frees it) and is
// MIDI or MMF (*pType); gSndPath and gSoundType then name it.
BOOL __CheckThemeSound(int bOnOff, UINT8** ppData, UINT32* pLength, UINT32* pType);

// Writes NV item NV_SI_UPLOAD_DISABLED (nothing in this system calls it).
BOOL FlashWriteUploadNv(INT32 value);
// The NV flush area: two 128 KB halves of flash from 0x6400000, a 512-byte
// record every 2048 bytes, the ring wrapping at 0x6440000.
constexpr UINT32 NV_FLUSH_AREA_START = 0x6400000;
constexpr UINT32 NV_FLUSH_AREA_END = 0x6440000;
constexpr UINT32 NV_FLUSH_RECORD_STEP = 2048;
constexpr UINT32 NV_FLUSH_RECORD_SIZE = 512;
// The newest filled record of the NV flush area (a filled slot whose
// successor in the ring is erased; the last slot when all are filled) in
// *pRead, the next write position in *pWrite; TRUE when one was found.
// Without a filled record it prints "No Available NV Flush Data, Set to
// Default.\n", both positions are the area's start and it is FALSE
// (nothing in this system calls it).
BOOL __GetNvPos(UINT32* pRead, UINT32* pWrite);
// Sleeps 1000 ms for ever / reports "FALSE" (nothing calls either).
void SoundISRProcess();
void __InitSound();

// ---- Seam towards the phone status and the vibrator ------------------------------------------
// Filled by the device manager when its phone status and vibrator exist.
// Absent answers: boot bits are not recorded anywhere, the phone is not
// being switched off silently, and a vibration effect cannot start (-1).
struct StartupAniDevSeam {
  void (*setBootStatus)(UINT32 bits);                                     // PhsSetBootStatus
  void (*resetBootStatus)(UINT32 bits);                                   // PhsResetBootStatus
  BOOL (*isSilentShutdown)();                                             // PhsIsSilentShutdown
  INT32 (*vibEffectStartEx)(const char* fileName, int level, int count);  // VibEffectStartEx
};
void _StartupAniSetDevSeam(const StartupAniDevSeam* seam);
