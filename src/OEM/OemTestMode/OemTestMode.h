// The porting layer's test functions for the factory screens of the
// administrator application and the maker's AT commands: the LCD test
// program driven by the digit keys (colour fills, vibration, backlight
// dimming, the camera previews of OemCameraTestMode.h, LCD sleep,
// application-processor sleep and the ringtone test), the stored test
// images, and file and memory helpers. Plain calls on the caller's task.
//
// The ringtone test plays the ringtone of the normal profile on a repeating
// player of the AV manager, started by the sound-state manager through the
// sound callback of slot 12; the callback's stop command or the player's
// end ends it, and so does any key of the LCD test program.
//
// Relies on the display driver, the boot manager's sleep, the haptics kit,
// the phone status, the engineering test mode's audio tests, the audio
// manager's melody stop, the sound device's test routing, the sound-state
// manager and the AV player manager, the NV items, the NAND access, the
// file manager, the memory manager and the system configuration.
#pragma once

#include "SysTypes.h"

enum TestModeKey : UINT8 {
  TM_1_KEY = 1,
  TM_2_KEY = 2,
  TM_3_KEY = 3,
  TM_4_KEY = 4,
  TM_5_KEY = 5,
  TM_6_KEY = 6,
  TM_7_KEY = 7,
  TM_8_KEY = 8,
  TM_9_KEY = 9,
  TM_STAR_KEY = 10,
  TM_POUND_KEY = 11,
  TM_0_KEY = 12,
  TM_MP3_BACKWARD_KEY = 91,
  TM_MP3_PLAY_KEY = 92,
  TM_MP3_FORWARD_KEY = 93,
};

enum LcdColor : UINT8 {
  RED_COLOR = 0,
  GREEN_COLOR = 1,
  BLUE_COLOR = 2,
  WHITE_COLOR = 3,
  BLACK_COLOR = 4,
};

extern UINT16 cameraKeyCount, videoRecKeyCount, dimmingKeyCount, lcdSleepKeyCount;
extern UINT8 motor_status;
extern UINT8 lcdCleanAll;
extern UINT16* ImagePtr;
extern UINT16* SubImagePtr;
// The ringtone test: its player (-1 none) and the output device it asked
// for (4 for key 4, 0 for keys 10 and 11).
extern INT32 hPshAdmUiTestModePlayer;
extern UINT16 usOutputDeviceType;
// The sound-state manager's slot of the ringtone test.
constexpr UINT32 TM_TEST_SOUND_SLOT = 12;

// Stored test images.
constexpr UINT32 TM_IMAGE_HEADER_ADDR = 0x6420000;
constexpr UINT32 TM_IMAGE_HEADER_SIZE = 2224;
constexpr UINT32 TM_IMAGE_DATA_ADDR = 0x6400000;

void OemLCDTestProgram(UINT8 key);
void OemStopLCDTestProgram(UINT8 key);
// Fills the main display with the colour (above 4: black).
void OemMainLcdTestMode(UINT8 color);
void OemSubLcdTestMode(UINT8 color);  // no sub display: nothing
void OemDimmingTestMode();
void OemLCDSleepTestMode();
void OemSleepTestMode();
void OemVideoRecTestMode();
void OemMP3KeyTestMode(UINT8 key);
void qm_motor_ctrl(UINT8 on);
// The ringtone test on the output device of `key` (4: device 4; 10 and 11:
// device 0): registers TestSndAmSoundCallback for slot 12.
void OemSoundTestMode(UINT8 key);
// The sound callback of slot 12: on the play command the ringtone of string
// NV item 28 plays on a new player (one channel, volume 98, output path 0)
// that repeats; on the stop command the test ends (SoundStopCallback).
void TestSndAmSoundCallback(UINT32 command);
// The player's end callback: stops and deletes the player and unregisters
// the sound callback.
void SoundStopCallback(INT32 hPlayer);
// 1 with the image's size and pixels (the buffer belongs to the test
// functions until the next load or stop), 0 when a flash read or the
// allocation fails.
int OemGetMainImageInfo(UINT16* width, UINT16* height, UINT16** bits);
int OemGetSubImageInfo(UINT16* width, UINT16* height, UINT16** bits);
BOOL OemGetHeadsetState();
// The MP3 test of the engineering test mode: on 0 stops, else plays its
// first test file (its second when the phone status says an external
// storage is in) on the headset (`headset` set) or the loudspeaker.
void OemMP3TestMode(int on, int headset);
// The whole of an existing, non-empty file in a new buffer (freed with
// OemFreeMemory); 0 for a missing or empty path or file, or a failed read.
int OemGetFileInfo(const char* path, UINT8** data, UINT32* length);
void OemFreeMemory(void* p);
// size + 8 zeroed bytes into *out; 1 on success.
int OemCallocMemory(void** out, UINT32 size);
void* audio_mem_alloc(UINT32 n);
void audio_mem_free(void* p);
// The configured version string up to its first "+" (at most `size` - 1
// characters).
void OemGetSWVersion(char* out, UINT32 size);
void OemLoopbackTestMode(BOOL on);
