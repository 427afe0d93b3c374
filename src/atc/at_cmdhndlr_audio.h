// The maker's AT commands of the transducer tests: test sounds through the
// loudspeaker, the receiver and the headset, the microphone loop-backs, a
// MIDI melody through an audio session, the headset switch and the
// vibrator, and the rows the handset answers "NA" (GPS, the camera flash,
// the service LED, the external player keys).
//
// One simple test runs at a time: the commands that start one remember it
// in simpleTestitem (3 vibrator, 4 receiver melody, 9 loop-back), and
// DiagStopSimpleTestItem stops what it names before another test command
// drives the same devices. The value stays after the stop.
//
// Test sounds play from files through the audio manager's test-sound
// player (one platform player at a time) after the chip's speaker drivers
// and the external amplifier are set for the route; MP3ATPlay(0) mutes the
// amplifier and ends the player.
//
// "+RADIO" switches the FM receiver on in its factory test mode, tuned and
// routed at a volume, or off again (the FM driver's test mode). The camera
// preview rows are at_cmdhndlr_camera.h's; stopping a camera item stops its
// preview. Log texts go to the kit's logging port.
//
// Relies on the kit's AT interpreter and board support (GPIO), the chip
// kit's audio driver, the audio manager's loop-back, amplifier and gain
// tables, the audio sessions, the platform's media player, the vibrator
// device, the porting layer's file helper and the test screen service.
#pragma once

#include "SysTypes.h"
#include "atkit/AtKit.h"
#include "audio_api.h"

// The simple test last started (0 none yet).
enum AtSimpleTestItem : UInt8 {
  AT_SIMPLE_NONE = 0,
  AT_SIMPLE_CAMERA_TESTMODE = 1,
  AT_SIMPLE_CAMERA = 2,
  AT_SIMPLE_VIBRATOR = 3,
  AT_SIMPLE_RECEIVER_MELODY = 4,
  AT_SIMPLE_LEFT_MELODY = 5,
  AT_SIMPLE_RIGHT_MELODY = 6,
  AT_SIMPLE_LOOPBACK = 9,
};
extern UInt8 simpleTestitem;
void DiagStopSimpleTestItem(UInt8 item);

// Test sound files by kind (1 to 5); kind 0 stops.
extern const char* const AT_TEST_SOUND_FILES[6];
extern UInt32 gplayerHandle, gplayerCurrHandle;
void MP3ATPlay(UInt8 kind);

// Output routes of the test sounds.
void AT_SetAudioModeOff();
void AT_SetAudioModeSpeaker();
void AT_SetAudioModeReciever();
void AT_SetAudioModeEar(UInt8 side);  // 0 right, 1 left, 2 both

// The melody session of "+MP3START" (0 when none is open) and its data.
extern MMHANDLE gAtMelodySession;
const UInt8* AT_TestMelody();
UInt32 AT_TestMelodyLength();

Int32 ATCmd_Speaker(AT_CMD_PARMS);
Int32 ATCmd_ReceiverMelody(AT_CMD_PARMS);
Int32 ATCmd_EARLOOPON(AT_CMD_PARMS);
Int32 ATCmd_EARLOOPOFF(AT_CMD_PARMS);
Int32 ATCmd_LOOPBACK(AT_CMD_PARMS);
Int32 ATCmd_MPPLAY(AT_CMD_PARMS);
Int32 ATCmd_MPSTOP(AT_CMD_PARMS);
Int32 ATCmd_EMMPPLAY(AT_CMD_PARMS);
Int32 ATCmd_EMMPSTOP(AT_CMD_PARMS);
Int32 ATCmd_MP3START(AT_CMD_PARMS);
Int32 ATCmd_MP3STOP(AT_CMD_PARMS);
Int32 ATCmd_EARSW(AT_CMD_PARMS);
Int32 ATCmd_VIBRATOR(AT_CMD_PARMS);
Int32 ATCmd_VIBRTEST(AT_CMD_PARMS);
// "+RADIO=on,freq,vol,path": on 1 with freq in 100-kHz units (875 to
// 1080), vol 0 to 14, path non-zero for the loudspeaker, else the headset;
// on 0 switches off. Error 602 for anything else, a frequency off the band
// or a receiver that does not answer.
Int32 ATCmd_FMRADIO(AT_CMD_PARMS);
// "+GPS", "+PLAYSTART", "+PLAYSTOP", "+EGPM": "NA", OK.
Int32 ATCmd_NotAvailable(AT_CMD_PARMS);
// "+CAMERAFLASH", "+SVCLED": stop the simple test, "NA", OK.
Int32 ATCmd_NotAvailableStopTest(AT_CMD_PARMS);
