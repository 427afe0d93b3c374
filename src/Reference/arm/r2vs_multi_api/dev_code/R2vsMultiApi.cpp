// The multi-effect engine (R2vsMultiApi.h): its configuration, which it
// hands on to the equaliser, the 3D sound and the reverb, the per-frame run
// (copy the source into the destination, then each stage in place), and the
// catalogue of the 25 sound-effect modes.
//
// Relies on: the equaliser (Eq8.h), the 3D sound (Sound3D.h), the reverb
// (Reverb.h).
#include "R2vsMultiApi.h"

#include <cstring>

#include "Reverb.h"
#include "Sound3D.h"

namespace {

int16_t* InBufAddr = nullptr;
int16_t* OutBufAddr = nullptr;
int16_t FrmLen = -1;
CorvaneMp3EQStr stEQMem;
int16_t g_UserEQ_Buf[EQ8_BANDS];
int16_t sv_on_off = 0;
int16_t* g_SpectrumView_Buf = nullptr;

constexpr int16_t kLevelFull = 0x7FFF;

// The sound-effect modes 0 to 25: {solution, engine type, engine mode}.
constexpr SoundEffectSelection kModes[SOUND_EFFECT_MODES + 1] = {
    {SOUND_EFFECT_NONE, 0, 0},  // 0
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 1},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 2},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 3},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 4},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 5},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 6},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 7},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 8},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 9},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 10},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 11},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 12},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 13},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_EQ, 14},  // 1-14
    {SOUND_EFFECT_NONE, 0, 0},               // 15
    {SOUND_EFFECT_MULTI, R2VS_TYPE_3D, 1},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_3D, 2},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_3D, 3},  // 16-18
    {SOUND_EFFECT_MULTI, R2VS_TYPE_REVERB, 1},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_REVERB, 2},
    {SOUND_EFFECT_MULTI, R2VS_TYPE_REVERB, 3},  // 19-21
    {SOUND_EFFECT_BASS, 0, 0},                  // 22
    {SOUND_EFFECT_CLARITY, 0, 0},               // 23
    {SOUND_EFFECT_EXTERNALIZE, 0, 0},           // 24
    {SOUND_EFFECT_NONE, 0, 0},                  // 25
};

constexpr int32_t kVolumeAppNoBooster = 2;

}  // namespace

int R2VS_Init() {
  InBufAddr = nullptr;
  OutBufAddr = nullptr;
  FrmLen = -1;
  g_SpectrumView_Buf = nullptr;
  CorvaneMp3EQInit(&stEQMem);
  CorvaneMp3EQConfigMode(&stEQMem, 0, nullptr);
  Corvane3DInit();
  Corvane3DModeConfig(0);
  Corvane3DLevelConfig(kLevelFull);
  CorvaneREVERBInit();
  CorvaneREVERBModeConfig(0);
  return 0;
}

int R2VS_Config_IO(int16_t* in, int16_t* out) {
  InBufAddr = in;
  OutBufAddr = out;
  CorvaneMp3EQConfigInBuf(&stEQMem, out);
  CorvaneMp3EQConfigOutBuf(&stEQMem, out);
  Corvane3DInOutConfig(out, out);
  CorvaneREVERBInOutConfig(out, out);
  return 0;
}

int R2VS_Config_FrameLength(int16_t n) {
  FrmLen = n;
  CorvaneMp3EQConfigPCMNum(&stEQMem, n);
  Corvane3DFrameLengthConfig(n);
  CorvaneREVERBFrameLengthConfig(n);
  return 0;
}

int R2VS_Config_SamplingRate(int16_t index) {
  CorvaneMp3EQConfigSampleRate(&stEQMem, index);
  Corvane3DSamplingRateConfig(index);
  CorvaneREVERBSamplingRateConfig(index);
  return 0;
}

int R2VS_Config_OutPath(int16_t path) {
  if (path != 0 && path != 1) return 0;
  int16_t mode = path == 0 ? 1 : 0;
  CorvaneMp3EQConfigModeOutput(&stEQMem, mode);
  Corvane3DOutputModeConfig(mode);
  return 0;
}

int R2VS_Config_Mode(int32_t type, int32_t mode, int16_t* buffer) {
  switch (type) {
    case R2VS_TYPE_EQ:
      if (buffer != nullptr) memcpy(g_UserEQ_Buf, buffer, sizeof g_UserEQ_Buf);
      CorvaneMp3EQConfigMode(&stEQMem, mode, g_UserEQ_Buf);
      break;
    case R2VS_TYPE_3D:
      Corvane3DModeConfig(static_cast<int16_t>(mode));
      break;
    case R2VS_TYPE_REVERB:
      CorvaneREVERBModeConfig(static_cast<int16_t>(mode));
      break;
    case R2VS_TYPE_SPECTRUM:
      sv_on_off = static_cast<int16_t>(mode);
      if (mode == 1) g_SpectrumView_Buf = buffer;
      if (mode == 0) g_SpectrumView_Buf = nullptr;
      break;
    default:
      break;
  }
  return 0;
}

int R2VS_Exe() {
  if (FrmLen <= 0 || InBufAddr == nullptr || OutBufAddr == nullptr) return -1;
  if (InBufAddr != OutBufAddr) memmove(OutBufAddr, InBufAddr, FrmLen * sizeof(int16_t));
  CorvaneMp3EQExe(&stEQMem);
  Corvane3DExe();
  CorvaneREVERB_Exe();
  return 0;
}

const CorvaneMp3EQStr* R2VS_EqRecord() { return &stEQMem; }
const int16_t* R2VS_UserEqGains() { return g_UserEQ_Buf; }
int16_t R2VS_SpectrumViewSwitch() { return sv_on_off; }
int16_t* R2VS_SpectrumViewBuffer() { return g_SpectrumView_Buf; }

SoundEffectSelection SoundEffectSelectionOf(uint32_t mode) {
  return kModes[mode > SOUND_EFFECT_MODES ? SOUND_EFFECT_MODES : mode];
}

int R2VS_Config_Selection(int32_t type, int32_t mode, int16_t* userGains) {
  constexpr int32_t kOrder[] = {R2VS_TYPE_SPECTRUM, R2VS_TYPE_EQ, R2VS_TYPE_3D, R2VS_TYPE_REVERB};
  for (int32_t t : kOrder) {
    if (t == type) {
      R2VS_Config_Mode(t, mode, userGains);
    } else {
      R2VS_Config_Mode(t, 0, nullptr);
    }
  }
  return 0;
}

bool SoundBoosterApplies(bool outputIsLoudspeaker, bool amrPath, int32_t volumeAppId) {
  return outputIsLoudspeaker && !amrPath && volumeAppId != kVolumeAppNoBooster;
}
