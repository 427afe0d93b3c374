// The sound-effect front end (haud_soundeffect.h): the mode selection, the
// one-time initialisation of the effects with the DSP's channel register,
// and the per-buffer run of the selected effect and the booster.
//
// Relies on the effects library and the audio path in force.
#include "haud_soundeffect.h"

#include <cstring>

#include "BassEnhancement.h"
#include "Externalization.h"
#include "MusicClarity.h"
#include "R2vsMultiApi.h"
#include "SoundBooster.h"
#include "haud_gain.h"

UInt8 sel_soundeffect_solution = SOUND_EFFECT_NONE;
Int32 sel_r2vs_multi_type = 0;
Int32 sel_r2vs_multi_mode = 0;
UInt8 g_sb_Mode = 2, g_sb_LowCutOffFreq = 0, g_sb_BoostingGain = 0, g_sb_ClarityLevel = 0;
int16_t* stereo_in_buf = nullptr;
int16_t* stereo_out_buf = nullptr;
UInt16 frame_length = 0;
UInt32 Global_ch_info = 2;
UInt16 check_r2vs_status = 0;

namespace {

// Every effect is given the sampling-rate code 1 whatever the content's rate.
constexpr int16_t kRateCode = 1;

bool OnLoudspeaker() { return Gb_AudioPathInfo.Gv_CurrentAudioPath_Out == HAUDIO_OUTPUT_LOUDSPK; }

}  // namespace

void SoundEffect_Set_Mode(UInt32 mode) {
  const SoundEffectSelection s = SoundEffectSelectionOf(mode);
  sel_soundeffect_solution = s.solution;
  sel_r2vs_multi_type = s.type;
  sel_r2vs_multi_mode = s.mode;
}

void SoundEffect_Init() {
  if (Global_ch_info != 2) {
    post_msg(12, 0xE7D3, 2, 0);
    HAUD_Log("[AUDIO] R2VS__Multi__Setting :MP3 ::2.. ch_info=%u", Global_ch_info);
  } else if (Gb_AudioPathInfo.Gv_CurrentAudioPath_Out == HAUDIO_OUTPUT_HEADSET) {
    post_msg(12, 0xE7D3, 10, 0);
    HAUD_Log("[AUDIO] R2VS__Multi__Setting :MP3 ::1.. headset :ch_info=%u", Global_ch_info);
  } else {
    post_msg(12, 0xE7D3, 5, 0);
    HAUD_Log("[AUDIO] R2VS__Multi__Setting :MP3 ::1..not in headset :ch_info=%u", Global_ch_info);
  }
  HAUD_Log("R2VS__Multi__Setting ::R2VS_Init !!!");
  R2VS_Init();
  CorvaneBEInit();
  CorvaneMC_Init();
  CorvaneExtInit();
  CorvaneSBInit();
}

void SoundEffect_R2VS_Multi_Exe() {
  R2VS_Config_IO(stereo_in_buf, stereo_out_buf);
  R2VS_Config_FrameLength(int16_t(frame_length));
  R2VS_Config_SamplingRate(kRateCode);
  R2VS_Config_OutPath(OnLoudspeaker() ? 1 : 0);
  R2VS_Config_Selection(sel_r2vs_multi_type, sel_r2vs_multi_mode, nullptr);
  R2VS_Exe();
}

void R2VS__Multi__Setting(int16_t* source, UInt32 bytes, int16_t* destination, UInt32 channelInfo) {
  if (source == nullptr || destination == nullptr) return;
  Global_ch_info = channelInfo;
  frame_length = UInt16(bytes / 2);
  HAUD_Log("[AUDIO] R2VS__Multi__Setting :frame_length, solution, type, mode: %u %u %d %d",
           frame_length, sel_soundeffect_solution, sel_r2vs_multi_type, sel_r2vs_multi_mode);
  if (check_r2vs_status == 0) {
    SoundEffect_Init();
    check_r2vs_status = 1;
  }
  stereo_in_buf = source;
  stereo_out_buf = destination;
  const bool loud = OnLoudspeaker();
  switch (sel_soundeffect_solution) {
    case SOUND_EFFECT_MULTI:
      SoundEffect_R2VS_Multi_Exe();
      break;
    case SOUND_EFFECT_BASS:
      CorvaneBEInOutBufConfig(source, destination);
      CorvaneBEFrameLengthConfig(int16_t(frame_length));
      CorvaneBESamplingRateConfig(kRateCode);
      CorvaneBEOutModeConfig(loud ? 2 : 1);
      CorvaneBEExe();
      break;
    case SOUND_EFFECT_CLARITY:
      CorvaneMC_Cfg_IO(source, destination);
      CorvaneMC_Cfg_FrmLen(int16_t(frame_length));
      CorvaneMC_Cfg_SampleRate(kRateCode);
      CorvaneMC_Exe();
      break;
    case SOUND_EFFECT_EXTERNALIZE:
      CorvaneExtInOutConfig(source, destination);
      CorvaneExtFrameLengthConfig(int16_t(frame_length));
      CorvaneExtSamplingRateConfig(kRateCode);
      CorvaneExtOutputModeConfig(loud ? 0 : 1);
      CorvaneExtModeConfig(1);
      CorvaneExtExe();
      break;
    default:
      if (source != destination) std::memmove(destination, source, bytes);
      break;
  }
  const bool amr = Gb_AudioPathInfo.Gv_CurrentAudioPathType == HAUDIO_TYPE_AMR;
  if (SoundBoosterApplies(loud, amr, gVolumeAppID)) {
    CorvaneSBConfigAll(destination, destination, kRateCode, int16_t(frame_length),
                       int16_t(g_sb_Mode), int16_t(g_sb_LowCutOffFreq), int16_t(g_sb_BoostingGain),
                       int16_t(g_sb_ClarityLevel));
    CorvaneSBExe();
    HAUD_Log("[AUDIO][Sound Booster Execute!!] R2VS__Multi__Setting / CorvaneSBExe");
    HAUD_Log("[AUDIO][Sound Booster Execute!!] Mode/CutOffFreq/Gain/Clarity : %u %u %u %u",
             g_sb_Mode, g_sb_LowCutOffFreq, g_sb_BoostingGain, g_sb_ClarityLevel);
  }
}
