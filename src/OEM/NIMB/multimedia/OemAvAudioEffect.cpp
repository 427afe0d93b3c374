// The audio effects port (OemAvAudioEffect.h).
//
// Relies on the audio manager's media-audio task and the platform's debug
// print.
#include "OemAvAudioEffect.h"

#include "haud_msg.h"

namespace {

// Turns an equaliser mode or a 3D effect into a one-byte preset by table lookup and posts it in a
// message to the media-audio task. A value passes from the entry through a convert function to
// PostPreset, so no entry here touches the engine itself. No state is kept: nothing here remembers
// which entry posted last.
constexpr UINT32 kEffectLog = MID_AVMEDIA;

// Index: the mode or effect; value: its preset.
constexpr OemAvR2VSParameterType kEqPresets[EQ_MAX] = {
    AV_R2VS_DISABLE,          AV_R2VS_EQ8_ROCK,
    AV_R2VS_EQ8_POP,          AV_R2VS_EQ8_DANCE,
    AV_R2VS_EQ8_CLASSIC,      AV_R2VS_EQ8_JAZZ,
    AV_R2VS_EQ8_LIVE,         AV_R2VS_EQ8_FULL_BASS,
    AV_R2VS_EQ8_USER_EQ,      AV_R2VS_REVERB_CONCERT_HALL,
    AV_R2VS_BASS_ENHANCEMENT, AV_R2VS_MUSIC_CLARITY,
    AV_R2VS_EXTERNALIZATION,
};
// Indexes 4 and 5 share one preset, as do 6 and 7, so the engine cannot tell those effects apart.
constexpr OemAvR2VSParameterType k3DPresets[] = {
    AV_R2VS_DISABLE,
    AV_R2VS_3D_WIDE,
    AV_R2VS_3D_DYNAMIC,
    AV_R2VS_3D_SURROUND,
    AV_SRS_WOWHD,
    AV_SRS_WOWHD,
    AV_SRS_CSHEADPHONE_NORMAL,
    AV_SRS_CSHEADPHONE_NORMAL,
    AV_SRS_CSHEADPHONE_THEATER,
};

// The one preset of the engine, to the media-audio task.
void PostPreset(OemAvR2VSParameterType preset) {
  InterTaskMsg_t* m =
      AllocInterTaskMsgFromHeap(MSG_AUDIO_SEL_R2VS_EFFECT, sizeof(AudioR2vsEffectReq_t));
  static_cast<AudioR2vsEffectReq_t*>(m->dataBuf)->hR2vsEffect = preset;
  MediaAudio_PostMsg(m);
}

}  // namespace

OemAvR2VSParameterType __OemAvConvertR2VSEQType(EqType mode) {
  // Mode 2 gives kEqPresets[2], which is preset 8; mode 13 equals EQ_MAX and gives 0.
  return mode < EQ_MAX ? kEqPresets[mode] : AV_R2VS_DISABLE;
}

OemAvR2VSParameterType __OemAvConvertR2VS3DEffectType(SndEffectType effect) {
  // sizeof counts bytes, which equals the nine entries only while a preset is one byte wide; a
  // wider preset type would need a division by the entry size.
  return effect < sizeof k3DPresets ? k3DPresets[effect] : AV_R2VS_DISABLE;
}

BOOL OemAvSetEQMode(INT32 hPlayer, EqType mode) {
  const OemAvR2VSParameterType preset = __OemAvConvertR2VSEQType(mode);
  SysDebugPrintf(kEffectLog, "OemAvSetEQMode: player %d, mode %u, preset %u", int(hPlayer),
                 unsigned(mode), unsigned(preset));
  PostPreset(preset);
  return TRUE;
}

BOOL OemAvSet3DEffect(SndEffectType effect, UINT32) {
  PostPreset(__OemAvConvertR2VS3DEffectType(effect));
  return TRUE;
}

BOOL OemAvSetEQParams(INT32, const INT32*) {
  SysDebugPrintf(kEffectLog, "User EQ setting Success");
  return TRUE;
}

BOOL OemAvGetEQParams(INT32, EqType, INT32*) {
  SysDebugPrintf(kEffectLog, "Get success EQParams");
  return TRUE;
}

void OemAvSetBASSENBox(BOOL, UINT32) {}
void OemAvSetEXTBox(BOOL, UINT32) {}
void OemAvSetMUSICCLARITYBox(BOOL, UINT32) {}
BOOL OemAvGetBASSENWorkingInfo() { return TRUE; }
BOOL OemAvGetEXTWorkingInfo() { return TRUE; }
BOOL OemAvGetMUSICCLARITYWorkingInfo() { return TRUE; }
