// The test mode's audio calibration menus (every code whose first digit is
// 5) and the loop-back test screen (TestMode.h): an output device, a sound
// type and a gain stage lead to a parameter screen that reads the seven
// levels of that stage from the volume manager's live tables and
// overwrites one of them; the Common Config screens edit the single mixer,
// amplifier-input and microphone gains; the sound-booster screens set the
// booster's four settings. Changes live in memory only.
//
// The sound table is built once from the parameter list below, so a
// parameter's code, its item-menu line and its change mark cannot drift
// apart.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestMode.h"
#include "btchip/BtChip.h"
#include "chipkit/ChipKit.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_soundeffect.h"
#include "pshdisplay/OemPsh.h"

UINT8 TmNvSettingFlag[TM_SOUND_PARAMS];
UINT8 audio_cnt = 0;
UINT8 LoopBackTestStart = 0;
UINT16 FM_default_volume = 0;
UINT8 Deemphasis = 0;
unsigned long nRadioAddress = 0;
int nRadioValue = 0;

namespace {

// ---- Parameters ------------------------------------------------------------------------------
enum ParamKind : UINT8 {
  PARAM_LEVELS,  // seven levels of a 7- or 14-level table row
  PARAM_INPUT,   // an amplifier input gain slot
  PARAM_SINGLE,  // one word or byte of the Common Config
};
struct Param {
  int code;
  std::string title;
  ParamKind kind;
  void* base;  // the table or the value
  int width;   // bytes of an entry: 1 or 4
  int levels;  // 7 or 14 (PARAM_LEVELS)
  int row;
};

// The sound classes and their tables.
struct SoundClass {
  const char* name;
  const char* outputName;  // the name in the output and input titles
  int levels;
  UInt32* slope;
  UInt8* analog;
  UInt8* output;
  int ampSlot;
};
#define TM_CLASS14(name, out, s, a, o, slot) \
  { name, out, 14, s.data(), a.data(), o.data(), slot }
#define TM_CLASS7(name, out, s, a, o, slot) \
  { name, out, 7, s.data(), a.data(), o.data(), slot }
const SoundClass kWave =
    TM_CLASS14("Wave", "Wave", aslopgain_wave, analoggain_wave, amp8991_output_wave, 0);
const SoundClass kKeyTn = TM_CLASS7("KeyTn", "KeyTn", aslopgain_wave_keytone,
                                    analoggain_wave_keytone, amp8991_output_wave_keytone, 1);
const SoundClass kCamEf = TM_CLASS7("CamEf", "CamEf", aslopgain_wave_cam_effect,
                                    analoggain_wave_cam_effect, amp8991_output_wave_cam_effect, 2);
const SoundClass kMsgAl = TM_CLASS7("MsgAl", "MsgAl", aslopgain_wave_msg_alert,
                                    analoggain_wave_msg_alert, amp8991_output_wave_msg_alert, 3);
const SoundClass kMp3 =
    TM_CLASS14("MP3", "MP3", aslopgain_mp3, analoggain_mp3, amp8991_output_mp3, 4);
const SoundClass kMp3Rt = TM_CLASS7("MP3Rt", "MP3Rt", aslopgain_mp3_ringtone,
                                    analoggain_mp3_ringtone, amp8991_output_mp3_ringtone, 5);
const SoundClass kAmr =
    TM_CLASS14("AMR", "AMR", vslopgain_amr, analoggain_amr, amp8991_output_amr, 6);
const SoundClass kCall =
    TM_CLASS7("Call", "Call", vslopgain_call, analoggain_call, amp8991_output_call, 7);
const SoundClass kDtmf =
    TM_CLASS7("DTMF", "DTMF", vslopgain_dtmf, analoggain_dtmf, amp8991_output_dtmf, 8);
const SoundClass kMidi =
    TM_CLASS14("MIDI", "MIDI", pslopgain_midi, analoggain_midi, amp8991_output_midi, 9);
const SoundClass kAac =
    TM_CLASS14("AAC", "AAC", aslopgain_aac, analoggain_aac, amp8991_output_aac, 10);
const SoundClass kFm =
    TM_CLASS14("FmRdo", "FMR", aslopgain_fmradio, analoggain_fmradio, amp8991_output_fmradio, 11);
#undef TM_CLASS14
#undef TM_CLASS7

struct Device {
  const char* name;
  int row;
};
constexpr Device kRcv = {"RCV", HAUD_ROW_RECEIVER}, kEar = {"EAR", HAUD_ROW_HEADSET},
                 kSpk = {"SPK", HAUD_ROW_LOUDSPK}, kBth = {"BTH", HAUD_ROW_BT_HEADSET};

// One sound type of a device: its item menu (type code) and items.
struct SoundType {
  int code;
  Device device;
  const SoundClass* cls;
  bool withInput;  // the fourth item, the amplifier input gain
};
const SoundType kTypes[] = {
    {514, kRcv, &kCall, false},  {515, kRcv, &kDtmf, false},  {544, kBth, &kCall, false},
    {545, kBth, &kDtmf, false},  {546, kBth, &kWave, false},  {547, kBth, &kMp3, false},
    {548, kBth, &kMp3Rt, false}, {549, kBth, &kAac, false},   {5241, kEar, &kWave, true},
    {5242, kEar, &kKeyTn, true}, {5243, kEar, &kCamEf, true}, {5244, kEar, &kMsgAl, true},
    {5245, kEar, &kMp3, true},   {5246, kEar, &kMp3Rt, true}, {5251, kEar, &kAmr, true},
    {5252, kEar, &kCall, true},  {5253, kEar, &kDtmf, true},  {5254, kEar, &kMidi, true},
    {5255, kEar, &kAac, true},   {5256, kEar, &kFm, true},    {5341, kSpk, &kWave, true},
    {5342, kSpk, &kKeyTn, true}, {5343, kSpk, &kCamEf, true}, {5344, kSpk, &kMsgAl, true},
    {5345, kSpk, &kMp3, true},   {5346, kSpk, &kMp3Rt, true}, {5351, kSpk, &kAmr, true},
    {5352, kSpk, &kCall, true},  {5353, kSpk, &kDtmf, true},  {5354, kSpk, &kMidi, true},
    {5355, kSpk, &kAac, true},   {5356, kSpk, &kFm, true},
};

std::string TypeName(const SoundType& t) { return std::string(t.device.name) + " " + t.cls->name; }

std::vector<Param> BuildParams() {
  std::vector<Param> p;
  for (const SoundType& t : kTypes) {
    const SoundClass& c = *t.cls;
    const std::string name = TypeName(t);
    const std::string outName = std::string(t.device.name) + " " + c.outputName;
    const bool fm = &c == &kFm;
    int item = 1;
    if (!fm) {
      p.push_back(
          {t.code * 10 + item++, name + " Slop", PARAM_LEVELS, c.slope, 4, c.levels, t.device.row});
      p.push_back({t.code * 10 + item++, name + " Analog", PARAM_LEVELS, c.analog, 1, c.levels,
                   t.device.row});
    }
    p.push_back({t.code * 10 + item++, outName + " Output", PARAM_LEVELS, c.output, 1, c.levels,
                 t.device.row});
    if (t.withInput) {
      auto& table =
          t.device.row == HAUD_ROW_HEADSET ? amp8991_hp_input_gain : amp8991_spk_input_gain;
      p.push_back({t.code * 10 + item++, outName + " Input Gain", PARAM_INPUT,
                   &table[static_cast<size_t>(c.ampSlot)], 1, 1, 0});
    }
  }
  const struct {
    int code;
    Device device;
  } totals[] = {{513, kRcv}, {523, kEar}, {533, kSpk}, {543, kBth}};
  for (const auto& v : totals)
    p.push_back({v.code, std::string(v.device.name) + " VOL Total", PARAM_LEVELS,
                 voice_vol_total.data(), 1, 7, v.device.row});
  p.push_back({5511, "vcfgr", PARAM_SINGLE, &vcfgr, 4, 1, 0});
  p.push_back({5512, "vcfgr DTMF", PARAM_SINGLE, &vcfgr_dtmf, 4, 1, 0});
  struct Single {
    const char* title;
    void* value;
  };
  const Single mixers[] = {
      {"apvmxgain AAC", &apvmxgain_aac},   {"apvmxgain AMR", &apvmxgain_amr},
      {"apvmxgain DTMF", &apvmxgain_dtmf}, {"apvmxgain MIDI", &apvmxgain_midi},
      {"apvmxgain MP3", &apvmxgain_mp3},   {"apvmxgain Call", &apvmxgain_voice_call},
      {"apvmxgain Wave", &apvmxgain_wave}};
  for (int i = 0; i < 7; ++i)
    p.push_back({5521 + i, mixers[i].title, PARAM_SINGLE, mixers[i].value, 4, 1, 0});
  const Single inputs[] = {{"Input Gain AAC", &amp8991_input_gain_aac},
                           {"Input Gain AMR", &amp8991_input_gain_amr},
                           {"Input Gain Call", &amp8991_input_gain_call},
                           {"Input Gain DTMF", &amp8991_input_gain_dtmf},
                           {"Input Gain MIDI", &amp8991_input_gain_midi},
                           {"Input Gain MP3", &amp8991_input_gain_mp3},
                           {"Input Gain Wave", &amp8991_input_gain_wav},
                           {"Input Gain FM Radio", &amp8991_input_gain_fmradio}};
  for (int i = 0; i < 8; ++i)
    p.push_back({5531 + i, inputs[i].title, PARAM_SINGLE, inputs[i].value, 1, 1, 0});
  const Single mics[] = {{"Mic Gain RCV", &rece_mic_gain},
                         {"Mic Gain Headset", &head_mic_gain},
                         {"Mic Gain Loud", &loud_mic_gain},
                         {"Mic Gain Head REC", &head_rec_mic},
                         {"Mic Gain Loud REC", &loud_rec_mic}};
  for (int i = 0; i < 5; ++i)
    p.push_back({5541 + i, mics[i].title, PARAM_SINGLE, mics[i].value, 1, 1, 0});
  return p;
}

const std::vector<Param>& Params() {
  static const std::vector<Param> params = BuildParams();
  return params;
}

int ParamIndex(int code) {
  const auto& p = Params();
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i].code == code) return static_cast<int>(i);
  return -1;
}

// The entry of level s (0 for a single value).
size_t EntryOf(const Param& p, int s) {
  if (p.kind != PARAM_LEVELS) return 0;
  return p.levels == 7 ? static_cast<size_t>(p.row * 7 + s)
                       : static_cast<size_t>(p.row * 14 + 2 * s + 1);
}
UInt32 Read(const Param& p, size_t entry) {
  return p.width == 4 ? static_cast<UInt32*>(p.base)[entry] : static_cast<UInt8*>(p.base)[entry];
}
void Write(const Param& p, size_t entry, int value) {
  if (p.width == 4)
    static_cast<UInt32*>(p.base)[entry] = static_cast<UInt32>(value);
  else
    static_cast<UInt8*>(p.base)[entry] = static_cast<UInt8>(value);
}

// ---- Parameter screen ------------------------------------------------------------------------
void DrawParam(const Param& p, bool write) {
  TM_ClearBuffer();
  TM_SetLine(0, "%s, %s", p.title.c_str(), write ? "WRITE" : "READ");
  int n = 1;
  if (p.kind == PARAM_LEVELS) {
    for (int i = 0; i < 7; ++i) {
      const UInt32 v = Read(p, EntryOf(p, i));
      TM_SetLine(n++, "%d.[%2d] %d(0x%x)", i, p.levels == 7 ? i + 1 : 2 * i + 2,
                 static_cast<int>(v), static_cast<unsigned>(v));
    }
  } else if (p.kind == PARAM_INPUT) {
    const UInt32 v = Read(p, 0);
    TM_SetLine(n++, "##");
    TM_SetLine(n++, "[0] Input : %d(0x%x)", static_cast<int>(v), static_cast<unsigned>(v));
  } else {
    const UInt32 v = Read(p, 0);
    TM_SetLine(n++, "%d. %d(0x%x)", 0, static_cast<int>(v), static_cast<unsigned>(v));
  }
  TM_ShowLines(n);
}

void ParamScreen(int index) {
  const Param& p = Params()[static_cast<size_t>(index)];
  const int maxLevel = p.kind == PARAM_LEVELS ? 6 : 0;
  // tm_i_4: 0 choosing a level, 1 waiting for the value of the chosen one.
  if (tm_i_4 == 0 && submenu_selection != TM_NO_SELECTION) {
    if (submenu_selection >= 0 && submenu_selection <= maxLevel) {
      tm_i_4 = 1;
      audio_cnt = 0;
      OemPshCommandClearEditField();
    } else {
      submenu_selection = TM_NO_SELECTION;  // not a level: the READ screen stays
    }
  } else if (tm_i_4 == 1) {
    int value = 0;
    if (TM_NumberArrived(&value)) {
      Write(p, EntryOf(p, submenu_selection), value);
      TmNvSettingFlag[index] = 1;
      submenu_selection = TM_NO_SELECTION;
      audio_cnt = 0;
      tm_i_4 = 0;
    }
  }
  if (audio_cnt == 0) {
    DrawParam(p, tm_i_4 == 1);
    audio_cnt = 1;
  }
  TMCommand_level = tm_i_4 == 1 ? INPUT_KEY_LEVEL : SUBMENU_SELECTION_LEVEL;
}

// ---- Menus -----------------------------------------------------------------------------------
void ShowMenu(const std::vector<std::string>& lines) {
  TM_ClearBuffer();
  int n = 0;
  for (const std::string& l : lines) TM_SetLine(n++, "%s", l.c_str());
  TM_ShowLines(n);
  TMCommand = TM_IDLE_CODE;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = tm_i_2 = tm_i_4 = 0;
  submenu_selection = TM_NO_SELECTION;
  audio_cnt = 0;
}

std::string Fmt(const char* format, const char* s) {
  char line[80];
  std::snprintf(line, sizeof line, format, s);
  return line;
}

std::vector<std::string> Lines(const char* name, std::initializer_list<const char*> formats) {
  std::vector<std::string> out;
  for (const char* f : formats) out.push_back(Fmt(f, name));
  return out;
}

void SoundMenu(int code) {
  switch (code) {
    case 5:
      ShowMenu({"[1] RCV Config", "[2] EAR Config", "[3] SPK Config", "[4] BTH Config",
                "[5] Common Config", "[6] FM Radio", "[7] Rebuild", "[8] SB Config"});
      return;
    case 51:
      ShowMenu(Lines(
          "RCV", {"[1] %s Load", "[2] %s Dump", "[3] %s VOL Total", "[4] %s Call", "[5] %s DTMF"}));
      return;
    case 52:
    case 53: {
      const char* n = code == 52 ? "EAR" : "SPK";
      ShowMenu(Lines(
          n, {"[1] %s Load", "[2] %s Dump", "[3] %s VOL Total", "[4] %s Wave/MP3", "[5] %s ETC"}));
      return;
    }
    case 54:
      ShowMenu(Lines(
          "BTH", {"[1] %s Load", "[2] %s Dump", "[3] %s VOL Total", "[4] %s Call", "[5] %s DTMF",
                  "[6] %s Wave", "[7] %s MP3", "[8] %s MP3 Ringtone", "[9] %s AAC"}));
      return;
    case 524:
    case 534:
      ShowMenu(Lines(code == 524 ? "EAR" : "SPK",
                     {"[1] %s Wave", "[2] %s Wave Keytone", "[3] %s Cam Effect", "[4] %s Msg Alert",
                      "[5] %s MP3", "[6] %s MP3 Ringtone"}));
      return;
    case 525:
    case 535:
      ShowMenu(
          Lines(code == 525 ? "EAR" : "SPK", {"[1] %s AMR", "[2] %s Call", "[3] %s DTMF",
                                              "[4] %s MIDI", "[5] %s AAC", "[6] %s FM Radio"}));
      return;
    case 55:
      ShowMenu({"[1] VCFGR", "[2] APVMXGAIN", "[3] AMP8991 Input", "[4] MIC GAIN"});
      return;
    case 58:
      ShowMenu(
          {"[1] SB Mode", "[2] SB LowCutOffFreq", "[3] SB BoostingGain", "[4] SB ClarityLevel"});
      return;
    default:
      return;
  }
}

// An item menu: every parameter whose code is the type code followed by
// one digit, with its change mark.
void ItemMenu(int typeCode) {
  struct Item {
    int typeCode;
    const char* name;
    std::vector<const char*> labels;
  };
  static const std::vector<Item> kCommon = {
      {551, "VCFGR", {"[1] %s [%c]", "[2] %s DTMF[%c]"}},
      {552,
       "APVMXGAIN",
       {"[1] %s AAC[%c]", "[2] %s AMR[%c]", "[3] %s DTMF[%c]", "[4] %s MIDI[%c]", "[5] %s MP3[%c]",
        "[6] %s Voice Call[%c]", "[7] %s Wave[%c]"}},
      {553,
       "InputGain",
       {"[1] %s AAC[%c]", "[2] %s AMR[%c]", "[3] %s Call[%c]", "[4] %s DTMF[%c]", "[5] %s MIDI[%c]",
        "[6] %s MP3[%c]", "[7] %s Wave[%c]", "[8] %s FM Radio[%c]"}},
      {554,
       "Mic Gain",
       {"[1] %s RCV[%c]", "[2] %s Headset[%c]", "[3] %s Loud[%c]", "[4] %s Head Rec[%c]",
        "[5] %s Loud Rec[%c]"}},
  };
  std::string name;
  std::vector<const char*> labels;
  for (const Item& it : kCommon)
    if (it.typeCode == typeCode) {
      name = it.name;
      labels = it.labels;
    }
  for (const SoundType& t : kTypes)
    if (t.code == typeCode) {
      name = TypeName(t);
      if (t.cls == &kFm) {
        labels = {"[1] %s AMP8991 Output[%c]", "[2] %s AMP8991 Input[%c]"};
      } else {
        labels = {"[1] %s Slop Gain[%c]", "[2] %s Analog Gain[%c]", "[3] %s AMP8991 Output[%c]"};
        if (t.withInput) labels.push_back("[4] %s AMP8991 Input[%c]");
      }
    }
  std::vector<std::string> lines;
  for (size_t i = 0; i < labels.size(); ++i) {
    const int index = ParamIndex(typeCode * 10 + static_cast<int>(i) + 1);
    const char mark = index >= 0 && TmNvSettingFlag[index] ? '*' : ' ';
    char line[80];
    std::snprintf(line, sizeof line, labels[i], name.c_str(), mark);
    lines.push_back(line);
  }
  ShowMenu(lines);
}

// ---- FM radio --------------------------------------------------------------------------------
// A value typed digit by digit: each number entered is appended as a
// further decimal digit, the value is applied after each step and shown on
// line 3; the screen ends after its last step.
struct FmEntry {
  int code;
  int steps;
  void (*draw)(long value);  // the screen's lines, with the value in force
  void (*apply)(long value);
};

void FmLines(std::initializer_list<const char*> lines) {
  int n = 1;
  for (const char* l : lines) TM_SetLine(n++, "%s", l);
}
int Signed8(long v) { return static_cast<INT8>(static_cast<UINT8>(v - 128)); }

const FmEntry kFmEntries[] = {
    {5611, 3,
     [](long) {
       TM_SetLine(0, "## RSSI Threshold : %d", bta_fm_cfg.rssi_thresh_audio);
       FmLines({"## ?? ~ ??", "## input?? "});
     },
     [](long v) { bta_fm_cfg.rssi_thresh_audio = static_cast<int8_t>(v); }},
    {5612, 3,
     [](long) {
       TM_SetLine(0, "## SNR Threshold : %d", bta_fm_cfg.fm_snr_thresh);
       FmLines({"## ?? ~ ??", "## input?? "});
     },
     [](long v) { bta_fm_cfg.fm_snr_thresh = static_cast<uint8_t>(v); }},
    {5621, 3,
     [](long) {
       TM_SetLine(0, "## START SNR : %d", bta_fm_cfg.start_snr);
       FmLines({"## 0 ~ 63"});
     },
     [](long v) { bta_fm_cfg.start_snr = static_cast<uint8_t>(v); }},
    {5622, 3,
     [](long) {
       TM_SetLine(0, "## STOP SNR : %d", bta_fm_cfg.stop_snr);
       FmLines({"## 0 ~ 63"});
     },
     [](long v) { bta_fm_cfg.stop_snr = static_cast<uint8_t>(v); }},
    {5623, 3,
     [](long) {
       TM_SetLine(0, "## START RSSI : %d", bta_fm_cfg.start_rssi);
       FmLines({"## 0(-128) ~ 255(127)"});
     },
     [](long v) { bta_fm_cfg.start_rssi = static_cast<int8_t>(Signed8(v)); }},
    {5624, 3,
     [](long) {
       TM_SetLine(0, "## STOP RSSI : %d", bta_fm_cfg.stop_rssi);
       FmLines({"## 0(-128) ~ 255(127)"});
     },
     [](long v) { bta_fm_cfg.stop_rssi = static_cast<int8_t>(Signed8(v)); }},
    {5631, 3,
     [](long) {
       TM_SetLine(0, "## START MUTE : %d", bta_fm_cfg.start_mute);
       FmLines({"## 0 ~ 63"});
     },
     [](long v) { bta_fm_cfg.start_mute = static_cast<uint8_t>(v); }},
    {5632, 3,
     [](long) {
       TM_SetLine(0, "## STOP ATTEN : %d", bta_fm_cfg.stop_atten);
       FmLines({"## 0(-128) ~ 255(127)"});
     },
     [](long v) { bta_fm_cfg.stop_atten = static_cast<int8_t>(Signed8(v)); }},
    {5633, 3,
     [](long) {
       TM_SetLine(0, "## MUTE RATE : %d", bta_fm_cfg.mute_rate);
       FmLines({"## 0 ~ 63"});
     },
     [](long v) { bta_fm_cfg.mute_rate = static_cast<uint8_t>(v); }},
    {5634, 3,
     [](long) {
       TM_SetLine(0, "## SNR40 : %d", bta_fm_cfg.snr40);
       FmLines({"## 0(-128) ~ 255(127)"});
     },
     [](long v) { bta_fm_cfg.snr40 = static_cast<int8_t>(Signed8(v)); }},
    {564, 3,
     [](long) {
       TM_SetLine(0, "## BCM volume : %d[0x%x]", FM_default_volume, FM_default_volume);
       FmLines({"0(0x0) ~ 256(0x100)"});
     },
     [](long v) {
       FM_default_volume = static_cast<UINT16>(v);
       BTA_FmVolumeControl(FM_default_volume);
     }},
    {5671, 20, [](long) { TM_SetLine(0, "## address : %lu[0x%lx]", nRadioAddress, nRadioAddress); },
     [](long v) { nRadioAddress = static_cast<unsigned long>(v); }},
    {5672, 20,
     [](long) {
       TM_SetLine(0, "## value : %d[0x%x]", nRadioValue, static_cast<unsigned>(nRadioValue));
     },
     [](long v) { nRadioValue = static_cast<int>(v); }},
    {568, 3,
     [](long) {
       TM_SetLine(0, "## PTY : %d[0x%x]", gFM_AutoSearchPTYType, gFM_AutoSearchPTYType);
       FmLines({"0 ~ 32"});
     },
     [](long v) { gFM_AutoSearchPTYType = static_cast<UINT8>(v); }},
};

void FmEntryScreen(int which) {
  static long value = 0;
  const FmEntry& e = kFmEntries[which];
  if (tm_i_2 == 0) {
    value = 0;
    TM_ClearBuffer();
    e.draw(value);
    TM_ShowLines(3);
    tm_i_2 = 1;
  }
  const int entry = TM_input_key_Fmradio();
  if (entry == TM_NO_INPUT) return;
  // Each step appends the entry as a further decimal digit; a step that
  // would carry the value past the range of a long leaves it as it was.
  long next = 0;
  if (!__builtin_mul_overflow(value, 10L, &next) &&
      !__builtin_add_overflow(next, static_cast<long>(entry), &next))
    value = next;
  e.apply(value);
  TM_ClearBuffer();
  e.draw(value);
  TM_SetLine(3, "%ld", value);
  TM_ShowLines(4);
  if (tm_i_1 >= e.steps) TM_EndInteractive();
}

void FmMenu(int code) {
  char l[4][80];
  switch (code) {
    case 56:
      std::snprintf(l[0], sizeof l[0], "[4] ZV VOLUME: %d[0x%x]", FM_default_volume,
                    FM_default_volume);
      std::snprintf(l[1], sizeof l[1], "[8] PTY type = %d", gFM_AutoSearchPTYType);
      ShowMenu({"[1] Set Threshold", "[2] FM BLEND CFG", "[3] FM SOFT MUTE CFG", l[0],
                Deemphasis == 1 ? "[5] SET Deemphasis = 50U [O]" : "[5] SET Deemphasis = 50U [X]",
                Deemphasis == 2 ? "[6] SET Deemphasis = 75U [O]" : "[6] SET Deemphasis = 75U [X]",
                "[7] Test Super", l[1]});
      return;
    case 561:
      std::snprintf(l[0], sizeof l[0], "[1] RSSI threshold : %d", bta_fm_cfg.rssi_thresh_audio);
      std::snprintf(l[1], sizeof l[1], "[2] SNR threshold : %d", bta_fm_cfg.fm_snr_thresh);
      std::snprintf(l[2], sizeof l[2], "[3] COS : %d", bta_fm_cfg.fm_pscan_qual_thresh);
      ShowMenu({l[0], l[1], l[2]});
      return;
    case 562:
      std::snprintf(l[0], sizeof l[0], "[1] START SNR : %d", bta_fm_cfg.start_snr);
      std::snprintf(l[1], sizeof l[1], "[2] STOP SNR : %d", bta_fm_cfg.stop_snr);
      std::snprintf(l[2], sizeof l[2], "[3] START RSSI : %d", bta_fm_cfg.start_rssi);
      std::snprintf(l[3], sizeof l[3], "[4] STOP RSSI : %d", bta_fm_cfg.stop_rssi);
      ShowMenu({l[0], l[1], l[2], l[3]});
      return;
    case 563:
      std::snprintf(l[0], sizeof l[0], "[1] START MUTE : %d", bta_fm_cfg.start_mute);
      std::snprintf(l[1], sizeof l[1], "[2] STOP ATTEN : %d", bta_fm_cfg.stop_atten);
      std::snprintf(l[2], sizeof l[2], "[3] MUTE RATE : %d", bta_fm_cfg.mute_rate);
      std::snprintf(l[3], sizeof l[3], "[4] SNR40 : %d", bta_fm_cfg.snr40);
      ShowMenu({l[0], l[1], l[2], l[3]});
      return;
    case 567:
      std::snprintf(l[0], sizeof l[0], "[1] Address : %lu[0x%lx]", nRadioAddress, nRadioAddress);
      std::snprintf(l[1], sizeof l[1], "[2] Value : %d", nRadioValue);
      ShowMenu({l[0], l[1], "[3] call SUPER_PEEK", "[4] call SUPER_PORK"});
      return;
    default:
      return;
  }
}

void FmAction(int code) {
  TM_ClearBuffer();
  const UInt32 address = static_cast<UInt32>(nRadioAddress);
  switch (code) {
    case 5613:  // the stack draws its own screen into the window
      OemPshClearAll();
      BTA_FmQualThreshTestScreen(
          [](int line, const char* text) { OemPshDisplayString(1, line, text); });
      break;
    case 565:
    case 566:
      BTA_FmConfigDeemphasis(code == 565 ? BTA_FM_DEEMPHA_50U : BTA_FM_DEEMPHA_75U);
      Deemphasis = code == 565 ? 1 : 2;
      TM_SetLine(0, code == 565 ? "Set BTA_FM_DEEMPHA_50U" : "Set BTA_FM_DEEMPHA_75U");
      TM_ShowLines(1);
      break;
    case 5673: {
      TM_SetLine(0, "## call BTC_super_peek(%lu)", nRadioAddress);
      TM_ShowLines(1);
      const UInt32 v = BTC_super_peek(address);
      OSTASK_Sleep(TICKS_ONE_SECOND / 10);
      TM_SetLine(1, "## BTC_peek_value = [%u]", static_cast<unsigned>(v));
      TM_ShowLines(2);
      break;
    }
    case 5674:
      BTC_super_poke(address, static_cast<UInt32>(nRadioValue));
      TM_SetLine(0, "## call BTC_super_peek(%lu, %d)", nRadioAddress, nRadioValue);
      TM_ShowLines(1);
      break;
    default:
      break;
  }
  TM_EndScreen();
}

// ---- Sound booster -----------------------------------------------------------------------------
void BoosterScreen(int which) {
  UInt8* const values[] = {&g_sb_Mode, &g_sb_LowCutOffFreq, &g_sb_BoostingGain, &g_sb_ClarityLevel};
  UInt8& v = *values[which];
  int entered = 0;
  if (TM_NumberArrived(&entered)) {
    v = static_cast<UInt8>(entered);
    audio_cnt = 0;
  }
  if (audio_cnt != 0) return;
  TM_ClearBuffer();
  int n = 0;
  switch (which) {
    case 0:
      TM_SetLine(n++, "## SB Mode (0 ~ 3) : %d", v);
      for (const char* l :
           {"0 : Bypass", "1 : Mono", "2 : Interleaving Stereo", "3 : Non-Interleaving Stereo"})
        TM_SetLine(n++, "%s", l);
      break;
    case 1:
      TM_SetLine(n++, "## SB LowCutOffFreq (0 ~ 3) : %d", v);
      for (int i = 0; i <= 6; ++i) TM_SetLine(n++, "%d : Low CutOff %d", i, 400 + 50 * i);
      break;
    default: {
      const char* what = which == 2 ? "Boosting Gain" : "Clarity Level";
      TM_SetLine(n++, "## SB %s (0 ~ 6) : %d", which == 2 ? "BoostingGain" : "ClarityLevel", v);
      for (int i = 0; i <= 6; ++i) TM_SetLine(n++, "%d : %s LV%d", i, what, i);
      break;
    }
  }
  TM_SetLine(n++, "## input?? ");
  TM_ShowLines(n);
  audio_cnt = 1;
}

std::vector<TMCommand_table_type> BuildTable() {
  std::vector<TMCommand_table_type> t;
  for (int code : {5, 51, 52, 53, 54, 524, 534, 525, 535, 55, 58})
    t.push_back({code, SoundMenu, code});
  for (int code : {57, 511, 512, 521, 522, 531, 532, 541, 542})
    t.push_back({code, TM_DoNothing, 0});
  for (const SoundType& type : kTypes) t.push_back({type.code, ItemMenu, type.code});
  for (int code : {551, 552, 553, 554}) t.push_back({code, ItemMenu, code});
  const auto& p = Params();
  for (size_t i = 0; i < p.size(); ++i) t.push_back({p[i].code, ParamScreen, static_cast<int>(i)});
  for (int i = 0; i < 4; ++i) t.push_back({581 + i, BoosterScreen, i});
  for (int code : {56, 561, 562, 563, 567}) t.push_back({code, FmMenu, code});
  for (int code : {565, 566, 5613, 5673, 5674}) t.push_back({code, FmAction, code});
  for (size_t i = 0; i < sizeof kFmEntries / sizeof kFmEntries[0]; ++i)
    t.push_back({kFmEntries[i].code, FmEntryScreen, static_cast<int>(i)});
  return t;
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------------
void TestMode_Sound_Register() {
  static const std::vector<TMCommand_table_type> table = BuildTable();
  TM_SetSoundTable(table.data(), static_cast<int>(table.size()));
}

void LoopBackTestMode(int /*param*/) {
  static const char* const kLines[] = {"LoopBack Test", "[1] Receiver", "[2] Earphone", "[3] off",
                                       "[Confirm] Exit"};
  const int selection = TM_SelectionScreen(kLines, 5);
  if (selection == 1 || selection == 2) {
    HAUD_LoopBackTestMode(static_cast<UInt32>(selection));
    LoopBackTestStart = 1;
  } else if (selection == 3) {
    HAUD_LoopBackTestMode(0);
    LoopBackTestStart = 0;
  }
}

void TMStop_LoopBackTestMode() {
  if (LoopBackTestStart) HAUD_LoopBackTestMode(0);
  LoopBackTestStart = 0;
}
