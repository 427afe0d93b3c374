// The external amplifier AMP8991 (haud_amp8991.h): register writes through
// the shadow and one I2C transaction each, path, mute, input gain and
// volume, the output and type mappings, and the FM-input selector pin.
//
// Relies on the kit's I2C and GPIO calls and the audio manager's log.
#include "haud_amp8991.h"

#include "board/BoardGpio.h"

UInt8 AMP8991Buffer[AMP8991_REG_COUNT];
I2CAccessAMP8991 gAmp8991Access;

namespace {

constexpr const char* kGainLog = "[AUDIO : AMP8991][API:AMP8991_SetInputGain] ";

void GpioDrive(UInt32 pin, bool high) {
  GPIO_ConfigOutput(1u << pin);
  UInt32 v = AUDIO_RegRead32(AUDIO_GPIO_DATA_REG);
  v = high ? (v | (1u << pin)) : (v & ~(1u << pin));
  AUDIO_RegWrite32(AUDIO_GPIO_DATA_REG, v);
}

}  // namespace

void AMP8991_I2CWriteCB(UInt8 /*result*/) {}

void AMP8991_RegWrite(UInt8 reg, UInt8 value) {
  if (reg >= AMP8991_REG_COUNT) return;
  AMP8991Buffer[reg] = value;
  gAmp8991Access = I2CAccessAMP8991{0, AMP8991_I2C_ADDRESS, reg, 0, 1, &AMP8991Buffer[reg]};
  I2C_Write(gAmp8991Access.bus, gAmp8991Access.devAddress, reg, gAmp8991Access.length,
            gAmp8991Access.data, AMP8991_I2CWriteCB);
}

void AMP8991_SetControlRegister(UInt8 reg, UInt8 value) {
  HAUD_Log("[AUDIO] AMP8991_SetControlRegister = AMP8991RegId:%x, AMP8991Data:%x", reg, value);
  AMP8991_RegWrite(reg, value);
}

int AMP8991_SPK_Volume(UInt8 level) {
  AMP8991_SetControlRegister(1, level);
  return 0;
}

int AMP8991_HP_Volume(UInt8 level) {
  AMP8991_SetControlRegister(2, level);
  AMP8991_SetControlRegister(3, level);
  return 0;
}

void AMP8991_SetPath(UInt32 path, UInt32 type) {
  HAUD_Log("[AUDIO][AMP8991] amp8991_path = %u, amp8991_type = %u - AMP8991_SetPath()", path, type);
  switch (path) {
    case AMP8991_PATH_LOUDSPK:
      AMP8991_SetControlRegister(4, type == AMP8991_TYPE_FMRADIO ? 0x84 : 0x81);
      break;
    case AMP8991_PATH_HEADSET:
      AMP8991_SetControlRegister(4, type == AMP8991_TYPE_CALL ? 0x82 : 0x85);
      break;
    case AMP8991_PATH_BOTH_SPK_EAR:
      AMP8991_SetControlRegister(4, 0x86);
      break;
    default:
      // The receiver is driven by the chip itself: every output goes off.
      AMP8991_SetControlRegister(2, 0);
      AMP8991_SetControlRegister(3, 0);
      AMP8991_SetControlRegister(1, 0);
      AMP8991_SetControlRegister(4, 0);
      break;
  }
}

void AMP8991_SetMute(UInt32 mute, UInt32 path, UInt32 type) {
  if (mute == 1) {
    AMP8991_SetControlRegister(2, 0);
    AMP8991_SetControlRegister(3, 0);
    AMP8991_SetControlRegister(1, 0);
    AMP8991_SetControlRegister(4, 0);
  } else {
    AMP8991_SetPath(path, type);
  }
}

void AMP8991_SetInputGain(UInt32 gain, UInt32 path, UInt32 type) {
  HAUD_Log("%samp8991_input_gain = %u, amp8991_path = %u, amp8991_type = %u", kGainLog, gain, path,
           type);
  UInt8 g = UInt8(gain);
  switch (path) {
    case AMP8991_PATH_LOUDSPK:
      HAUD_Log("%sAMP8991_PATH_LOUDSPK", kGainLog);
      if (type == AMP8991_TYPE_FMRADIO) HAUD_Log("%sAMP8991_TYPE_FMRADIO", kGainLog);
      AMP8991_SetControlRegister(0, UInt8(g | 0x60));
      break;
    case AMP8991_PATH_HEADSET:
      HAUD_Log("%sAMP8991_PATH_HEADSET", kGainLog);
      if (type == AMP8991_TYPE_CALL) {
        HAUD_Log("%sAMP8991_TYPE_CALL :: AMP8991_INPUT_A_DIFFERENTIAL", kGainLog);
        AMP8991_SetControlRegister(0, UInt8(g | 0x60));
      } else {
        if (type == AMP8991_TYPE_FMRADIO) HAUD_Log("%sAMP8991_TYPE_FMRADIO", kGainLog);
        AMP8991_SetControlRegister(0, UInt8(g | 0x40));
      }
      break;
    case AMP8991_PATH_BOTH_SPK_EAR:
      HAUD_Log("%sAMP8991_PATH_BOTH_SPK_EAR", kGainLog);
      AMP8991_SetControlRegister(0, UInt8(g | 0x40));
      break;
    default:
      AMP8991_SetControlRegister(0, 0x40);
      break;
  }
}

void AMP8991_SetVolume(UInt32 hpLevel, UInt32 speakerLevel, UInt32 path, UInt32 type) {
  HAUD_Log(
      "[AUDIO][AMP8991][API:AMP8991_SetVolume] amp8991_output_hp_gain = %u, "
      "amp8991_output_loud_gain = %u",
      hpLevel, speakerLevel);
  HAUD_Log("[AUDIO][AMP8991][API:AMP8991_SetVolume] amp8991_path = %u, amp8991_type = %u", path,
           type);
  switch (path) {
    case AMP8991_PATH_HEADSET:
      AMP8991_HP_Volume(UInt8(hpLevel));
      break;
    case AMP8991_PATH_BOTH_SPK_EAR:
      AMP8991_HP_Volume(UInt8(hpLevel));
      AMP8991_SPK_Volume(UInt8(speakerLevel));
      break;
    case AMP8991_PATH_LOUDSPK:
      AMP8991_SPK_Volume(UInt8(speakerLevel));
      break;
    default:
      break;
  }
}

UInt8 AMP8991_Mapping_Path(UInt32 out) {
  switch (out) {
    case HAUDIO_OUTPUT_LOUDSPK:
      return AMP8991_PATH_LOUDSPK;
    case HAUDIO_OUTPUT_RECEIVER:
      return AMP8991_PATH_RECEIVER;
    case HAUDIO_OUTPUT_HEADSET:
      return AMP8991_PATH_HEADSET;
    case HAUDIO_OUTPUT_BOTH_SPK_EAR:
      return AMP8991_PATH_BOTH_SPK_EAR;
    default:
      return AMP8991_PATH_NONE;
  }
}

UInt8 AMP8991_Mapping_Type(UInt32 type) {
  switch (type) {
    case HAUDIO_TYPE_VOICECALL_AMR:
    case HAUDIO_TYPE_VIDEOCALL_AMR:
    case HAUDIO_TYPE_VIDEOCALL_G723:
      return AMP8991_TYPE_CALL;
    case HAUDIO_TYPE_FMRADIO:
      return AMP8991_TYPE_FMRADIO;
    default:
      return AMP8991_TYPE_NORMAL;
  }
}

void FMSel_Init() {
  HAUD_Log("[AUDIO : FMSel] FMSel_Init !!");
  GpioDrive(FMSEL_GPIO_PIN, false);
}

void FMSel_Control(UInt32 on) {
  HAUD_Log("[AUDIO : FMSel] FMSel_Control : %u !!", on);
  GpioDrive(FMSEL_GPIO_PIN, on != 0);
}

void AMP8991_AUDIO_ON() { HAUD_Log("[AUDIO][AMP8991] AMP8991_SOUND_ON !!"); }
void AMP8991_AUDIO_OFF() { HAUD_Log("[AUDIO][AMP8991] AMP8991_SOUND_OFF !!"); }
void MicSel_Init() {}
void MicSel_Control(UInt32 /*select*/) {}
