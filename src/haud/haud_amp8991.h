// The external AMP8991 amplifier on the I2C bus: its five control registers
// with their shadow, the mapping of the audio manager's outputs and sound
// types to the amplifier's path and type codes, and the FM-input selector
// pin.
//
// Registers: 0 input configuration and gain, 1 speaker level, 2 and 3 the
// headphone levels (left, right), 4 output enable and routing. Every write
// stores the value in the shadow AMP8991Buffer and sends it as one I2C
// transaction to the device at 0x9A; the write's result is not used.
// Callers run on "MEDIAAUDIO" or on test tasks; nothing is locked.
//
// Relies on the kit's I2C and GPIO calls (host/hw/audio, host/hw/board) and the
// audio manager's log.
#pragma once

#include "haud_api.h"

enum AMP8991_Path : UInt8 {
  AMP8991_PATH_NONE = 0,
  AMP8991_PATH_LOUDSPK = 1,
  AMP8991_PATH_RECEIVER = 2,
  AMP8991_PATH_HEADSET = 4,
  AMP8991_PATH_BOTH_SPK_EAR = 8,
};

enum AMP8991_Type : UInt8 {
  AMP8991_TYPE_WAVE = 0,
  AMP8991_TYPE_WAVE_KEYTONE = 1,
  AMP8991_TYPE_CAM_EFFECT = 2,
  AMP8991_TYPE_MSG_ALLERT = 3,
  AMP8991_TYPE_MP3 = 4,
  AMP8991_TYPE_MP3_RINGTONE = 5,
  AMP8991_TYPE_AMR = 6,
  AMP8991_TYPE_CALL = 7,
  AMP8991_TYPE_DTMF = 8,
  AMP8991_TYPE_MIDI = 9,
  AMP8991_TYPE_AAC = 10,
  AMP8991_TYPE_FMRADIO = 11,
  AMP8991_TYPE_NORMAL = 12,
  AMP8991_TYPE_MAX = 13,
};

constexpr UInt8 AMP8991_I2C_ADDRESS = 0x9A;  // the 8-bit write address
constexpr int AMP8991_REG_COUNT = 5;
constexpr UInt32 FMSEL_GPIO_PIN = 27;

// The I2C access record of the last write.
struct I2CAccessAMP8991 {
  UInt8 bus;
  UInt8 devAddress;
  UInt8 reg;
  UInt8 zero;
  UInt8 length;
  UInt8* data;
};

extern UInt8 AMP8991Buffer[AMP8991_REG_COUNT];
extern I2CAccessAMP8991 gAmp8991Access;

void AMP8991_RegWrite(UInt8 reg, UInt8 value);
void AMP8991_SetControlRegister(UInt8 reg, UInt8 value);
void AMP8991_I2CWriteCB(UInt8 result);
int AMP8991_SPK_Volume(UInt8 level);  // register 1; 0
int AMP8991_HP_Volume(UInt8 level);   // registers 2 and 3; 0
void AMP8991_SetPath(UInt32 path, UInt32 type);
void AMP8991_SetMute(UInt32 mute, UInt32 path, UInt32 type);
void AMP8991_SetInputGain(UInt32 gain, UInt32 path, UInt32 type);
void AMP8991_SetVolume(UInt32 hpLevel, UInt32 speakerLevel, UInt32 path, UInt32 type);
UInt8 AMP8991_Mapping_Path(UInt32 out);   // HAUD_Path_Out -> AMP8991_Path
UInt8 AMP8991_Mapping_Type(UInt32 type);  // HAUD_Path_Type -> AMP8991_Type
void FMSel_Init();
void FMSel_Control(UInt32 on);
void AMP8991_AUDIO_ON();
void AMP8991_AUDIO_OFF();
void MicSel_Init();
void MicSel_Control(UInt32 select);
