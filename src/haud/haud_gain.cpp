// The audio manager's volumes (haud_gain.h): the calibration tables, the
// conversion of a raw volume into chip gains and amplifier settings, their
// writing per output and sound class, the amplifier ramp-down and the
// voice tuning parameters per audio mode.
//
// The tables are this board's calibration: the rows the tuning fixed and
// plain ramps elsewhere; any tuned values serve while the layout and the
// lookup rules hold.
//
// Relies on the audio path state, the board glue's path flags, the external
// amplifier and the kit's audio drivers.
#include "haud_gain.h"

#include "haud_access_stubs.h"

namespace {

constexpr UInt32 kSlopeRamp14[14] = {0x2B,  0x4F,  0x73,  0x97,  0xBB,  0xDF,  0x103,
                                     0x127, 0x14A, 0x16F, 0x193, 0x1B7, 0x1DB, 0x1FF};

constexpr GainTable14 Slope14() {
  GainTable14 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 14; ++i) t[size_t(r * 14 + i)] = kSlopeRamp14[i];
  return t;
}

constexpr GainTable7 Slope7() {
  GainTable7 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 7; ++i) t[size_t(r * 7 + i)] = kSlopeRamp14[2 * i + 1];
  return t;
}

constexpr LevelTable14 Analog14() {
  LevelTable14 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 14; ++i) t[size_t(r * 14 + i)] = UInt8(i / 2 + 1);
  return t;
}

constexpr LevelTable7 Analog7() {
  LevelTable7 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 7; ++i) t[size_t(r * 7 + i)] = UInt8(i + 1);
  return t;
}

// Amplifier levels: untuned rows 5 to 31 (14 levels) or 19 to 31 (7
// levels) in steps of 2; tuned loudspeaker and headset rows as given.
constexpr LevelTable14 Amp14(int speaker, int headset) {
  LevelTable14 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 14; ++i) {
      int v = 5 + 2 * i;
      if (r == HAUD_ROW_LOUDSPK && speaker >= 0) v = speaker;
      if (r == HAUD_ROW_HEADSET && headset >= 0) v = headset;
      t[size_t(r * 14 + i)] = UInt8(v);
    }
  return t;
}

constexpr LevelTable14 AmpFmRadio() {
  LevelTable14 t = Amp14(-1, -1);
  for (int i = 0; i < 14; ++i) {
    t[size_t(HAUD_ROW_LOUDSPK * 14 + i)] = UInt8(11 + i);
    t[size_t(HAUD_ROW_HEADSET * 14 + i)] = UInt8(12 + i);
  }
  return t;
}

constexpr LevelTable7 Amp7() {
  LevelTable7 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 7; ++i) t[size_t(r * 7 + i)] = UInt8(19 + 2 * i);
  return t;
}

constexpr GainTable14 SlopeMidi() {
  GainTable14 t = Slope14();
  for (int i = 0; i < 14; ++i) t[size_t(HAUD_ROW_LOUDSPK * 14 + i)] = UInt32(0x153 + 12 * i);
  return t;
}

constexpr GainTable7 SlopeCall() {
  GainTable7 t = Slope7();
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    if (r != 5)
      for (int i = 0; i < 7; ++i) t[size_t(r * 7 + i)] = 0x1FF;
  return t;
}

constexpr LevelTable7 VoiceVolTotal() {
  LevelTable7 t{};
  for (int r = 0; r < HAUD_GAIN_ROWS; ++r)
    for (int i = 0; i < 7; ++i) t[size_t(r * 7 + i)] = UInt8((r == 3 ? 6 : 12) + 4 * i);
  return t;
}

}  // namespace

AudioGainAmp_t audio_gain_left;

GainTable14 pslopgain_midi = SlopeMidi();
GainTable14 aslopgain_wave = Slope14();
GainTable14 aslopgain_mp3 = Slope14();
GainTable14 aslopgain_aac = Slope14();
GainTable14 aslopgain_fmradio = Slope14();
GainTable14 vslopgain_amr = Slope14();
LevelTable14 analoggain_midi = Analog14();
LevelTable14 analoggain_wave = Analog14();
LevelTable14 analoggain_mp3 = Analog14();
LevelTable14 analoggain_aac = Analog14();
LevelTable14 analoggain_fmradio = Analog14();
LevelTable14 analoggain_amr = Analog14();
LevelTable14 amp8991_output_midi = Amp14(27, 26);
LevelTable14 amp8991_output_wave = Amp14(31, 30);
LevelTable14 amp8991_output_mp3 = Amp14(29, 31);
LevelTable14 amp8991_output_aac = Amp14(29, 31);
LevelTable14 amp8991_output_fmradio = AmpFmRadio();
LevelTable14 amp8991_output_amr = Amp14(31, 28);
GainTable7 aslopgain_wave_keytone = Slope7();
GainTable7 aslopgain_wave_msg_alert = Slope7();
GainTable7 aslopgain_wave_cam_effect = Slope7();
GainTable7 aslopgain_mp3_ringtone = Slope7();
GainTable7 vslopgain_call = SlopeCall();
GainTable7 vslopgain_dtmf = Slope7();
LevelTable7 analoggain_wave_keytone = Analog7();
LevelTable7 analoggain_wave_msg_alert = Analog7();
LevelTable7 analoggain_wave_cam_effect = Analog7();
LevelTable7 analoggain_mp3_ringtone = Analog7();
LevelTable7 analoggain_call = Analog7();
LevelTable7 analoggain_dtmf = Analog7();
LevelTable7 amp8991_output_wave_keytone = Amp7();
LevelTable7 amp8991_output_wave_msg_alert = Amp7();
LevelTable7 amp8991_output_wave_cam_effect = Amp7();
LevelTable7 amp8991_output_mp3_ringtone = Amp7();
LevelTable7 amp8991_output_call = Amp7();
LevelTable7 amp8991_output_dtmf = Amp7();
LevelTable7 voice_vol_total = VoiceVolTotal();
UInt32 vcfgr = 10;
UInt32 vcfgr_dtmf = 48;
std::array<UInt8, AMP8991_TYPE_MAX> amp8991_hp_input_gain = {5, 5, 5, 5, 5, 0, 0, 0, 5, 5, 5, 5, 5};
std::array<UInt8, AMP8991_TYPE_MAX> amp8991_spk_input_gain = {5, 5, 5,  5, 5, 5, 0,
                                                              0, 5, 10, 5, 5, 5};
UInt8 amp8991_input_gain_dtmf = 5, amp8991_input_gain_midi = 5, amp8991_input_gain_amr = 5,
      amp8991_input_gain_wav = 5, amp8991_input_gain_fmradio = 5, amp8991_input_gain_call = 0,
      amp8991_input_gain_mp3 = 0, amp8991_input_gain_aac = 0;

UInt8 rece_mic_gain = 5, head_mic_gain = 7, loud_mic_gain = 1, loud_rec_mic = 8, head_rec_mic = 7;

UInt8 gVolumeAppID = 0;
UInt8 gVolumeWaveID = 0;

const UInt16 kHaudParmTuneId[HAUD_PARM_TUNE_COUNT] = {110, 113, 31, 27, 29,  87, 73,
                                                      71,  72,  79, 80, 176, 177};
Int16 haud_parm_table[HAUD_PARM_TUNE_COUNT][HAUD_AUDIO_MODES];
HaudParmRow& audio_dsp_sidetone_table = haud_parm_table[parm_audio_dsp_sidetone];
HaudParmRow& sidetone_output_gain_table = haud_parm_table[parm_sidetone_output_gain];
HaudParmRow& echo_cancelling_enable_table = haud_parm_table[parm_echo_cancelling_enable];
HaudParmRow& echo_cancel_input_gain_table = haud_parm_table[parm_echo_cancel_input_gain];
HaudParmRow& echo_cancel_output_gain_table = haud_parm_table[parm_echo_cancel_output_gain];
HaudParmRow& echo_dual_ec_dt_th_erl_db = haud_parm_table[parm_echo_dual_ec_dt_th_erl];
HaudParmRow& noise_suppression_enable_table = haud_parm_table[parm_noise_suppression_enable];
HaudParmRow& noise_supp_input_gain_table = haud_parm_table[parm_noise_supp_input_gain];
HaudParmRow& noise_supp_output_gain_table = haud_parm_table[parm_noise_supp_output_gain];
HaudParmRow& noise_supp_min_table = haud_parm_table[parm_noise_supp_min];
HaudParmRow& noise_supp_max_table = haud_parm_table[parm_noise_supp_max];
HaudParmRow& voice_volume_max_table = haud_parm_table[parm_voice_volume_max];
HaudParmRow& voice_volume_init_table = haud_parm_table[parm_voice_volume_init];

namespace {

// One family of tables: slope gain, analogue gain and amplifier level at
// a position of a row, and the amplifier input gain slot.
struct Family {
  const UInt32* slope;
  const UInt8* analog;
  const UInt8* amp;
  int width;  // 14 or 7
  UInt8 slot;
};

Family F14(const GainTable14& s, const LevelTable14& a, const LevelTable14& m, UInt8 slot) {
  return Family{s.data(), a.data(), m.data(), 14, slot};
}
Family F7(const GainTable7& s, const LevelTable7& a, const LevelTable7& m, UInt8 slot) {
  return Family{s.data(), a.data(), m.data(), 7, slot};
}

int RowOf(UInt32 out) {
  switch (out) {
    case HAUDIO_OUTPUT_HEADSET:
    case HAUDIO_OUTPUT_BOTH_SPK_EAR:
      return HAUD_ROW_HEADSET;
    case HAUDIO_OUTPUT_BT_HEADSET:
      return HAUD_ROW_BT_HEADSET;
    case HAUDIO_OUTPUT_LOUDSPK:
      return HAUD_ROW_LOUDSPK;
    default:
      return HAUD_ROW_RECEIVER;
  }
}

// The 14-level family of a class (the one a 14-step request reads).
bool Family14Of(UInt32 type, Family* f) {
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_POLY:
      *f = F14(pslopgain_midi, analoggain_midi, amp8991_output_midi, AMP8991_TYPE_MIDI);
      return true;
    case HAUD_CLASS_STEREO:
      if (type == HAUDIO_TYPE_ADPCM || type == HAUDIO_TYPE_PCM || type == HAUDIO_TYPE_WAVE)
        *f = F14(aslopgain_wave, analoggain_wave, amp8991_output_wave, AMP8991_TYPE_WAVE);
      else if (type == HAUDIO_TYPE_AAC)
        *f = F14(aslopgain_aac, analoggain_aac, amp8991_output_aac, AMP8991_TYPE_AAC);
      else
        *f = F14(aslopgain_mp3, analoggain_mp3, amp8991_output_mp3, AMP8991_TYPE_MP3);
      return true;
    case HAUD_CLASS_FMRADIO:
      *f = F14(aslopgain_fmradio, analoggain_fmradio, amp8991_output_fmradio, AMP8991_TYPE_FMRADIO);
      return true;
    case HAUD_CLASS_AMR:
    case HAUD_CLASS_RECORD:
      *f = F14(vslopgain_amr, analoggain_amr, amp8991_output_amr, AMP8991_TYPE_AMR);
      return true;
    default:
      return false;
  }
}

bool IsWaveFamily(UInt32 type) {
  return type == HAUDIO_TYPE_ADPCM || type == HAUDIO_TYPE_PCM || type == HAUDIO_TYPE_WAVE;
}

bool IsMp3Family(UInt32 type) {
  return type == HAUDIO_TYPE_MP3 || type == HAUDIO_TYPE_WMA || type == HAUDIO_TYPE_AMR_WB;
}

// Fills the record from a family: chip gains at (gainRow, pos), the
// amplifier levels at (row 1, ampPos) for the headphone and (ampSpeakerRow,
// ampPos) for the speaker.
void Fill(AudioGainAmp_t* r, UInt32 type, const Family& f, int gainRow, int pos, int ampPos,
          int ampSpeakerRow) {
  const size_t at = size_t(gainRow * f.width + pos);
  const UInt32 slope = f.slope[at];
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_POLY:
      r->gain.zv21_pslopgain = slope;
      break;
    case HAUD_CLASS_AMR:
    case HAUD_CLASS_RECORD:
    case HAUD_CLASS_CALL:
    case HAUD_CLASS_DTMF:
      r->gain.zv21_vslopgain = slope;
      r->gain.zv21_vcfgr = HAUD_ClassOf(type) == HAUD_CLASS_DTMF ? vcfgr_dtmf : vcfgr;
      break;
    default:
      r->gain.zv21_aslopgain = slope;
      break;
  }
  r->gain.zv21_analoggain = f.analog[at];
  r->gain.zv21_apvmxgain = HAUD_MixerGainOf(type);
  r->amp8991_hp_level = f.amp[size_t(HAUD_ROW_HEADSET * f.width + ampPos)];
  r->amp8991_spk_level = f.amp[size_t(ampSpeakerRow * f.width + ampPos)];
  r->amp8991_hp_input = amp8991_hp_input_gain[f.slot];
  r->amp8991_spk_input = amp8991_spk_input_gain[f.slot];
}

void LogError(UInt32 type, UInt32 outpath, UInt32 rawGain) {
  HAUD_Log("[AUDIO] HAUD_ConvertGain ERROR = type:%u, outpath:%u, RawGain:%u", type, outpath,
           rawGain);
}

void LogResult(const char* name, const AudioGainAmp_t* r) {
  HAUD_Log("[AUDIO] %s(1/2) = zv21_vslopgain:%x, zv21_pslopgain:%x, zv21_aslopgain:%x", name,
           r->gain.zv21_vslopgain, r->gain.zv21_pslopgain, r->gain.zv21_aslopgain);
  HAUD_Log("[AUDIO] %s(2/2) = zv21_vcfgr:%x, zv21_apvmxgain:%x, zv21_analoggain:%x", name,
           r->gain.zv21_vcfgr, r->gain.zv21_apvmxgain, r->gain.zv21_analoggain);
}

// The 7-level family of the call and DTMF classes.
Family Family7Voice(UInt32 type) {
  if (HAUD_ClassOf(type) == HAUD_CLASS_DTMF)
    return F7(vslopgain_dtmf, analoggain_dtmf, amp8991_output_dtmf, AMP8991_TYPE_DTMF);
  return F7(vslopgain_call, analoggain_call, amp8991_output_call, AMP8991_TYPE_CALL);
}

void ConvertBothOutputs(AudioGainAmp_t* r, UInt32 type, UInt32 outpath, UInt32 raw, int l7) {
  if (l7 < 0) {
    LogError(type, outpath, raw);
    l7 = 0;
  }
  const int row = HAUD_ROW_HEADSET;
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_POLY:
      Fill(r, type, F14(pslopgain_midi, analoggain_midi, amp8991_output_midi, AMP8991_TYPE_MIDI),
           row, 2 * l7 + 1, 2 * l7 + 1, HAUD_ROW_LOUDSPK);
      break;
    case HAUD_CLASS_STEREO:
      Fill(r, type,
           F7(aslopgain_mp3_ringtone, analoggain_mp3_ringtone, amp8991_output_mp3_ringtone,
              AMP8991_TYPE_MP3_RINGTONE),
           row, l7, l7, HAUD_ROW_LOUDSPK);
      break;
    case HAUD_CLASS_AMR:
      Fill(r, type, F14(vslopgain_amr, analoggain_amr, amp8991_output_amr, AMP8991_TYPE_AMR), row,
           2 * l7 + 1, 2 * l7 + 1, HAUD_ROW_LOUDSPK);
      break;
    default:
      break;
  }
}

void ConvertReceiver(AudioGainAmp_t* r, UInt32 type, UInt32 outpath, UInt32 raw, int l7, int l14) {
  const int row = HAUD_ROW_RECEIVER;
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  if (cls == HAUD_CLASS_CALL || cls == HAUD_CLASS_DTMF) {
    if (l7 < 0) {
      if (cls == HAUD_CLASS_DTMF) {
        // Indication tones arrive with volumes of their own.
        if (raw == 5)
          HAUD_Log("[AUDIO] HAUD_ConvertGain : Exeption handling for headset indication tone");
        else if (raw == 12)
          HAUD_Log("[AUDIO] HAUD_ConvertGain : Exception handling for headset remove tone");
        else
          LogError(type, outpath, raw);
        l7 = 3;
      } else {
        LogError(type, outpath, raw);
        l7 = 0;
      }
    }
    Fill(r, type, Family7Voice(type), row, l7, l7, HAUD_ROW_LOUDSPK);
    if (cls == HAUD_CLASS_CALL)
      r->gain.zv21_voice_vol_total = voice_vol_total[size_t(row * 7 + l7)];
    return;
  }
  Family f;
  if (!Family14Of(type, &f)) return;
  if (cls == HAUD_CLASS_AMR) {
    if (l7 < 0) {
      LogError(type, outpath, raw);
      l7 = 0;
    }
    Fill(r, type, f, row, 2 * l7, 2 * l7, HAUD_ROW_LOUDSPK);
    return;
  }
  int pos = l14 >= 0 ? l14 : l7 >= 0 ? 2 * l7 + 1 : 0;
  Fill(r, type, f, row, pos, pos, HAUD_ROW_LOUDSPK);
}

}  // namespace

int HAUD_Level14(UInt32 raw) {
  if (raw > 100) return 13;
  if (raw >= 7 && raw % 7 == 0) return int(raw / 7) - 1;
  return -1;
}

int HAUD_Level7(UInt32 raw) {
  if (raw <= 96 && raw % 16 == 0) return int(raw / 16);
  return -1;
}

void HAUD_ConvertGain(AudioGainAmp_t* record, UInt32 type, UInt32 outpath, UInt32 rawGain) {
  if (record == nullptr) return;
  HAUD_Log("[AUDIO] HAUD_ConvertGain = type:%u, outpath:%u, RawGain:%u", type, outpath, rawGain);
  HAUD_Log("[AUDIO] HAUD_ConvertGain = gVolumeAppID:%u", gVolumeAppID);
  *record = AudioGainAmp_t{};
  const int l14 = HAUD_Level14(rawGain);
  const int l7 = HAUD_Level7(rawGain);
  const HAUD_SoundClass cls = HAUD_ClassOf(type);

  if (outpath == HAUDIO_OUTPUT_BOTH_SPK_EAR) {
    ConvertBothOutputs(record, type, outpath, rawGain, l7);
  } else if (outpath == HAUDIO_OUTPUT_RECEIVER) {
    ConvertReceiver(record, type, outpath, rawGain, l7, l14);
  } else if (cls == HAUD_CLASS_CALL || cls == HAUD_CLASS_DTMF) {
    // The voice classes are 7-level tables on every output.
    const int row = RowOf(outpath);
    int l = l7;
    if (l < 0) {
      LogError(type, outpath, rawGain);
      l = 0;
    }
    Fill(record, type, Family7Voice(type), row, l, l, row);
    if (cls == HAUD_CLASS_CALL)
      record->gain.zv21_voice_vol_total = voice_vol_total[size_t(row * 7 + l)];
  } else {
    Family f;
    if (Family14Of(type, &f)) {
      const int row = RowOf(outpath);
      if (l14 >= 0) {
        Fill(record, type, f, row, l14, l14, row);
      } else if (l7 >= 0) {
        const bool zero = rawGain == 0;
        if (cls == HAUD_CLASS_POLY) {
          // A silent request: the lowest chip gains for ordinary sounds.
          int pos = 2 * l7 + 1;
          int gainPos = zero && gVolumeAppID == 0 ? 0 : pos;
          Fill(record, type, f, row, gainPos, pos, row);
        } else if (IsWaveFamily(type) && !(zero && gVolumeAppID != 1)) {
          Fill(record, type,
               F7(aslopgain_wave_keytone, analoggain_wave_keytone, amp8991_output_wave_keytone,
                  AMP8991_TYPE_WAVE_KEYTONE),
               row, l7, l7, row);
        } else if (IsMp3Family(type) && !(zero && gVolumeAppID == 0)) {
          Fill(record, type,
               F7(aslopgain_mp3_ringtone, analoggain_mp3_ringtone, amp8991_output_mp3_ringtone,
                  AMP8991_TYPE_MP3_RINGTONE),
               row, l7, l7, row);
        } else if (zero && (IsWaveFamily(type) || IsMp3Family(type))) {
          Fill(record, type, f, row, 0, 0, row);  // level 0 of the 14-level tables
        } else {
          const int pos = 2 * l7 + 1;
          Fill(record, type, f, row, pos, pos, row);
        }
      } else {
        LogError(type, outpath, rawGain);
        Fill(record, type, f, row, 0, 0, row);
      }
    }
  }
  LogResult("HAUD_ConvertGain", record);
}

void HAUD_ConvertGain_Class_ID(AudioGainAmp_t* record, UInt32 type, UInt32 outpath, UInt32 rawGain,
                               UInt32 classId) {
  if (record == nullptr || type != HAUDIO_TYPE_WAVE ||
      (outpath != HAUDIO_OUTPUT_LOUDSPK && outpath != HAUDIO_OUTPUT_HEADSET) ||
      (classId != 3 && classId != 4))
    return;
  int level = 0;
  if (classId == 4) {
    level = HAUD_Level7(rawGain);
    if (level < 0) {
      HAUD_Log("[AUDIO] HAUD_ConvertGain_Class_ID ERROR = type:%u, outpath:%u, RawGain:%u", type,
               outpath, rawGain);
      level = 0;
    }
  } else {
    level = rawGain >= 96 ? 6 : int(rawGain / 16);
  }
  AudioGainAmp_t result = *record;
  const Family f = classId == 4 ? F7(aslopgain_wave_cam_effect, analoggain_wave_cam_effect,
                                     amp8991_output_wave_cam_effect, AMP8991_TYPE_CAM_EFFECT)
                                : F7(aslopgain_wave_msg_alert, analoggain_wave_msg_alert,
                                     amp8991_output_wave_msg_alert, AMP8991_TYPE_MSG_ALLERT);
  Fill(&result, type, f, RowOf(outpath), level, level, HAUD_ROW_LOUDSPK);
  *record = result;
  LogResult("HAUD_ConvertGain_Class_ID", record);
}

namespace {

void AmpWrite(UInt32 type, UInt32 out, bool hpInput) {
  const AudioGainAmp_t& r = audio_gain_left;
  const UInt8 path = AMP8991_Mapping_Path(out);
  const UInt8 ampType = AMP8991_Mapping_Type(type);
  AMP8991_SetInputGain(hpInput ? r.amp8991_hp_input : r.amp8991_spk_input, path, ampType);
  AMP8991_SetVolume(r.amp8991_hp_level, r.amp8991_spk_level, path, ampType);
}

void DspWrite(UInt32 address, UInt32 value) { post_msg(12, address, value, 0); }

void DspPair(UInt32 a, UInt32 b) {
  post_msg(82, a, 0x7800, 0x4000);
  post_msg(82, b, 0x7800, 0x4000);
}

void RightPga() { AUDIO_DRV_SetRightSpkPGA(UInt8(audio_gain_left.gain.zv21_analoggain)); }
void LeftPga() { AUDIO_DRV_SetLeftSpkPGA(UInt8(audio_gain_left.gain.zv21_analoggain)); }
void BothPga() {
  LeftPga();
  RightPga();
}

UInt32 Marked(UInt32* field) {
  *field |= 0x9000;
  return *field;
}

void PolyGain() {
  UInt32 g = Marked(&audio_gain_left.gain.zv21_pslopgain);
  AUDIO_DRV_SetPolyPathGain(g, g);
}

void AudioGain() {
  UInt32 g = Marked(&audio_gain_left.gain.zv21_aslopgain);
  AUDIO_DRV_SetAudioPathGain(g, g);
}

// The voice-path gains (DTMF and AMR class) and the receive unmute.
void VoiceGains(bool markSlope) {
  AudioGain_t& g = audio_gain_left.gain;
  DspWrite(0xE7AB, markSlope ? Marked(&g.zv21_vslopgain) : g.zv21_vslopgain);
  DspWrite(0xE7A3, g.zv21_vcfgr);
}

// The rows shared by the loudspeaker and the headset for the voice and FM
// classes; `pga` writes the output's PGAs.
void VoiceClassWrites(UInt32 type, UInt32 out, void (*pga)()) {
  AudioGain_t& g = audio_gain_left.gain;
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_DTMF:
      if (IsAmrPathOn) return;
      VoiceGains(true);
      pga();
      AmpWrite(type, out, out == HAUDIO_OUTPUT_HEADSET);
      break;
    case HAUD_CLASS_AMR:
      VoiceGains(false);
      VOLUMECTRL_UnMuteRx();
      pga();
      AmpWrite(type, out, out == HAUDIO_OUTPUT_HEADSET);
      break;
    case HAUD_CLASS_CALL:
      DspWrite(0xE7AB, g.zv21_vslopgain);
      pga();
      VOLUMECTRL_SetBasebandVolume(g.zv21_voice_vol_total);
      AmpWrite(type, out, out == HAUDIO_OUTPUT_HEADSET);
      break;
    case HAUD_CLASS_FMRADIO:
      AmpWrite(type, out, out == HAUDIO_OUTPUT_HEADSET);
      break;
    default:
      break;
  }
}

}  // namespace

void HAUD_SetVolume(UInt32 type, UInt32 inpath, UInt32 outpath, UInt32 rightVolume,
                    UInt32 leftVolume, UInt32 volConvertClass) {
  HAUD_Log(
      "[AUDIO] HAUD_SetVolume = type: %u, pathin: %u, pathout: %u, LeftVolume: %u, RightVolume: "
      "%u, VolConvClass: %u ",
      type, inpath, outpath, leftVolume, rightVolume, volConvertClass);
  HAUD_ConvertGain(&audio_gain_left, type, outpath, leftVolume);
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  const bool wave = type == HAUDIO_TYPE_WAVE;
  const bool refined = wave && (volConvertClass == 3 || volConvertClass == 4);
  AudioGain_t& g = audio_gain_left.gain;

  switch (outpath) {
    case HAUDIO_OUTPUT_LOUDSPK:
      if (cls == HAUD_CLASS_POLY) {
        PolyGain();
        DspPair(0xE7B8, 0xE7B9);
        RightPga();
        AmpWrite(type, outpath, false);
      } else if (cls == HAUD_CLASS_STEREO && !wave) {
        AudioGain();
        RightPga();
        DspPair(0xE7D8, 0xE7D9);
        AmpWrite(type, outpath, false);
      } else if (wave) {
        if (refined)
          HAUD_ConvertGain_Class_ID(&audio_gain_left, type, outpath, leftVolume, volConvertClass);
        UInt32 a = Marked(&g.zv21_aslopgain);
        if (volConvertClass == 3) {
          // Message alerts play half as loud again on the mixer.
          UInt32 m = apvmxgain_wave * 3 / 2;
          AUDIO_DRV_SetAudioMixerGain(m, m);
        }
        AUDIO_DRV_SetAudioPathGain(a, a);
        RightPga();
        AmpWrite(type, outpath, false);
      } else {
        VoiceClassWrites(type, outpath, RightPga);
      }
      break;
    case HAUDIO_OUTPUT_RECEIVER:
      if (cls == HAUD_CLASS_POLY) {
        PolyGain();
        LeftPga();
      } else if (cls == HAUD_CLASS_STEREO) {
        g.zv21_analoggain = 7;
        g.zv21_aslopgain = 0x91FF;
        AUDIO_DRV_SetAudioPathGain(0x91FF, 0x91FF);
        AUDIO_DRV_SetLeftSpkPGA(7);
      } else if ((cls == HAUD_CLASS_DTMF && !IsAmrPathOn) || cls == HAUD_CLASS_AMR) {
        VoiceGains(false);
        LeftPga();
      } else if (cls == HAUD_CLASS_CALL) {
        DspWrite(0xE7AB, g.zv21_vslopgain);
        LeftPga();
        VOLUMECTRL_SetBasebandVolume(g.zv21_voice_vol_total);
      }
      break;
    case HAUDIO_OUTPUT_HEADSET:
      if (cls == HAUD_CLASS_POLY) {
        PolyGain();
        DspPair(0xE7B8, 0xE7B9);
        BothPga();
        AmpWrite(type, outpath, true);
      } else if (cls == HAUD_CLASS_STEREO && !wave) {
        AudioGain();
        BothPga();
        DspPair(0xE7D8, 0xE7D9);
        AmpWrite(type, outpath, true);
      } else if (wave) {
        if (refined)
          HAUD_ConvertGain_Class_ID(&audio_gain_left, type, outpath, leftVolume, volConvertClass);
        AudioGain();
        BothPga();
        AmpWrite(type, outpath, true);
      } else {
        VoiceClassWrites(type, outpath, BothPga);
      }
      break;
    case HAUDIO_OUTPUT_BT_HEADSET:
      if (cls == HAUD_CLASS_AMR || cls == HAUD_CLASS_CALL) {
        // The headset keeps its own volume: the baseband's is the top one.
        VOLUMECTRL_SetBasebandVolume(voice_vol_total[size_t(HAUD_ROW_BT_HEADSET * 7 + 6)]);
      }
      break;
    case HAUDIO_OUTPUT_BOTH_SPK_EAR:
      if (cls == HAUD_CLASS_POLY) {
        PolyGain();
        BothPga();
        AmpWrite(type, outpath, true);
      } else if (cls == HAUD_CLASS_STEREO) {
        AudioGain();
        BothPga();
        AmpWrite(type, outpath, true);
      } else if (cls == HAUD_CLASS_AMR) {
        UInt32 v = Marked(&g.zv21_vslopgain);
        HAUD_Log("[AUDIO] HAUD_SetVolume = ECHO_GetDigitalRxGain()= %d", ECHO_GetDigitalRxGain());
        ECHO_SetDigitalRxGain(0);
        DspWrite(0xE7AB, v);
        BothPga();
        AmpWrite(type, outpath, true);
      }
      break;
    default:
      break;
  }
}

void HAUD_RampDownVolume() {
  if (Curr_AudioPathInfo.Gv_AudioPathType_Now == HAUDIO_TYPE_FMRADIO) return;
  const UInt8 out = Curr_AudioPathInfo.Gv_AudioPath_Out_Now;
  if (out != HAUDIO_OUTPUT_HEADSET && out != HAUDIO_OUTPUT_LOUDSPK) return;
  const bool headset = out == HAUDIO_OUTPUT_HEADSET;
  const int level = headset ? AMP8991Buffer[2] : AMP8991Buffer[1];
  for (int i = 0; i <= 14; ++i) {
    const bool last = level - 3 * i <= 2;
    const UInt8 v = last ? 0 : UInt8(level - 3 * i - 3);
    if (headset) {
      AMP8991_SetControlRegister(2, v);
      AMP8991_SetControlRegister(3, v);
    } else {
      AMP8991_SetControlRegister(1, v);
    }
    if (last) break;
  }
}

void HAUD_GetParmTable() {
  for (int mode = HAUD_AUDIO_MODES - 1; mode >= 0; --mode) {
    OSTASK_Sleep(2);
    AUDIO_ASIC_SetAudioMode(UInt8(mode));
    OSTASK_Sleep(2);
    for (int i = 0; i < HAUD_PARM_TUNE_COUNT; ++i)
      haud_parm_table[i][mode] = AUDIO_GetAudioParam(kHaudParmTuneId[i]);
  }
}

void HAUD_SetParmTable_Update(UInt32 mode, UInt32 index) {
  if (index >= HAUD_PARM_TUNE_COUNT || mode >= HAUD_AUDIO_MODES) return;
  AUDIO_ASIC_SetAudioMode(UInt8(mode));
  const Int16 stored = haud_parm_table[index][mode];
  if (stored != AUDIO_GetAudioParam(kHaudParmTuneId[index]))
    AUDIO_SetAudioParam(kHaudParmTuneId[index], stored);
}
