// Network selection, registration, radio power and network names of the
// simulated network (MsApi.h, SimNet.h).
//
// The model keeps the networks in radio range, the one automatic selection
// and power-up register on (the serving network), the one registered now,
// the registration state of both domains, the signal, the selection mode
// and the network's time-zone names. State changes take effect when their
// message is delivered. A power-down or a change of selection makes the
// deliveries scheduled before it void (a generation count).
//
// Relies on the model's schedule (SimNetInternal.h) and the kit heap.
#include <cstdio>
#include <cstring>
#include <string>

#include "SimNetInternal.h"

namespace {

struct Network {
  PLMN_t code;
  SimNetPlmn cfg;
  std::string longName, shortName;
};

enum class Radio { Off, NoRf, On };

Network gPlmn[SIMNET_PLMN_MAX];
int gPlmnCount = 0;
int gServing = -1;
int gRegistered = -1;
bool gGsmReg = false, gGprsReg = false;
NetworkCause_t gRegCause = GSMCAUSE_SUCCESS;
UInt8 gRssi = 255, gQual = 255;
MSRat_t gRatOverride = RAT_NOT_AVAILABLE;
Radio gRadio = Radio::Off;
PlmnSelectMode_t gMode = PLMN_SELECT_AUTO;
UInt32 gSelectedPlmn = 0;
AttachMode_t gAttach = ATTACH_MODE_GSM_GPRS;
bool gRefuseSelect = false, gRefuseBand = false;
int gSelectResult = -1;
UInt32 gGeneration = 0;
// The board's network: coverage comes and goes; without a card in the slot
// the phone gets limited service (emergency calls only).
bool gCoverage = true;
bool gRequireCard = false;
bool gLimited = false;
PLMN_NAME_t gNitzLong, gNitzShort;
bool gHaveNitzLong = false, gHaveNitzShort = false;

int Find(const PLMN_t& p) {
  for (int i = 0; i < gPlmnCount; ++i)
    if (gPlmn[i].code.mcc == p.mcc && gPlmn[i].code.mnc == p.mnc) return i;
  return -1;
}

// The network the registration messages describe.
const Network* Described() {
  int i = gRegistered >= 0 ? gRegistered : gServing;
  return i >= 0 ? &gPlmn[i] : nullptr;
}

bool IsHome(int index) {
  PLMN_t h = simnet::HomePlmn();
  return index >= 0 && MS_IsMatchedPLMN(gPlmn[index].code.mcc, gPlmn[index].code.mnc, h.mcc, h.mnc);
}

bool Registered(MSRegState_t s) {
  return s == REG_STATE_NORMAL_SERVICE || s == REG_STATE_ROAMING_SERVICE;
}

void SendRegistration(MsgType_t msgType, MSRegState_t state, NetworkCause_t cause) {
  MSRegInfo_t r{};
  r.regState = state;
  r.cause = cause;
  if (const Network* n = Described()) {
    r.lac = n->cfg.lac;
    r.cell_id = n->cfg.cellId;
    r.mcc = n->code.mcc;
    r.mnc = n->code.mnc;
    r.netInfo.rat = n->cfg.rat;
    r.netInfo.gprs_supported = n->cfg.gprs ? 1 : 0;
    r.netInfo.egprs_supported = n->cfg.egprs ? 1 : 0;
    r.rac = n->cfg.rac;
  }
  if (msgType == MSG_REG_GSM_IND) {
    gGsmReg = Registered(state);
    gRegCause = cause;
  } else {
    gGprsReg = Registered(state);
  }
  simnet::Broadcast(msgType, &r, sizeof r);
  if (msgType == MSG_REG_GSM_IND) simnet::SmscRegistrationChanged();
}

void SendSignal() {
  RxSignalInfo_t s{gRssi, gQual};
  simnet::Broadcast(MSG_RSSI_IND, &s, sizeof s);
}

// Registers on network `index` `afterMs` from now in both domains as the
// attach mode allows, then reports the signal.
void RegisterOn(int index, UInt32 afterMs) {
  UInt32 gen = gGeneration;
  simnet::After(afterMs, [index, gen] {
    if (gen != gGeneration || gRadio != Radio::On || !gCoverage) return;
    gRegistered = index;
    gLimited = false;
    if (index >= 0 && gRequireCard && !simnet::CardPresent()) {
      gLimited = true;
      SendRegistration(MSG_REG_GSM_IND, REG_STATE_LIMITED_SERVICE, GSMCAUSE_REG_NO_ACCESS);
      SendRegistration(MSG_REG_GPRS_IND, REG_STATE_NO_SERVICE, GSMCAUSE_REG_NO_ACCESS);
      if (gRssi != 255 || gQual != 255) SendSignal();
      return;
    }
    if (index < 0 || gPlmn[index].cfg.forbidden) {
      SendRegistration(MSG_REG_GSM_IND,
                       index < 0 ? REG_STATE_NO_SERVICE : REG_STATE_LIMITED_SERVICE,
                       GSMCAUSE_REG_NO_ACCESS);
      SendRegistration(MSG_REG_GPRS_IND, REG_STATE_NO_SERVICE, GSMCAUSE_REG_NO_ACCESS);
      return;
    }
    MSRegState_t ok = IsHome(index) ? REG_STATE_NORMAL_SERVICE : REG_STATE_ROAMING_SERVICE;
    SendRegistration(MSG_REG_GSM_IND, gAttach == ATTACH_MODE_GPRS_ONLY ? REG_STATE_NO_SERVICE : ok,
                     GSMCAUSE_SUCCESS);
    SendRegistration(
        MSG_REG_GPRS_IND,
        gAttach == ATTACH_MODE_GSM_ONLY || !gPlmn[index].cfg.gprs ? REG_STATE_NO_SERVICE : ok,
        GSMCAUSE_SUCCESS);
    if (gRssi != 255 || gQual != 255) SendSignal();
  });
}

void DropRegistration(UInt32 afterMs) {
  ++gGeneration;
  UInt32 gen = gGeneration;
  simnet::After(afterMs, [gen] {
    if (gen != gGeneration) return;
    bool was = gGsmReg || gGprsReg || gLimited;
    gRegistered = -1;
    gLimited = false;
    if (!was) return;
    SendRegistration(MSG_REG_GSM_IND, REG_STATE_NO_SERVICE, GSMCAUSE_SUCCESS);
    SendRegistration(MSG_REG_GPRS_IND, REG_STATE_NO_SERVICE, GSMCAUSE_SUCCESS);
  });
}

void FillName(PLMN_NAME_t* out, const std::string& text, PlmnNameType_t type) {
  std::memset(out, 0, sizeof *out);
  out->coding = PLMN_NAME_CODING_GSM;
  size_t n = text.size() < sizeof out->name ? text.size() : sizeof out->name;
  std::memcpy(out->name, text.data(), n);
  out->name_size = static_cast<UInt8>(n);
  out->nameType = n > 0 ? type : PLMN_NAME_TYPE_INVALID;
}

// Days since 1970-01-01 of a civil date, and back.
Int32 DaysFromCivil(Int32 y, UInt32 m, UInt32 d) {
  y -= m <= 2;
  const Int32 era = (y >= 0 ? y : y - 399) / 400;
  const UInt32 yoe = static_cast<UInt32>(y - era * 400);
  const UInt32 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const UInt32 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<Int32>(doe) - 719468;
}

void CivilFromDays(Int32 z, Int32* y, UInt32* m, UInt32* d) {
  z += 719468;
  const Int32 era = (z >= 0 ? z : z - 146096) / 146097;
  const UInt32 doe = static_cast<UInt32>(z - era * 146097);
  const UInt32 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const UInt32 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const UInt32 mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<Int32>(yoe) + era * 400 + (*m <= 2);
}

}  // namespace

namespace simnet {

bool RegisteredPlmn(PLMN_t* out) {
  if (gRegistered < 0 || (!gGsmReg && !gGprsReg)) return false;
  *out = gPlmn[gRegistered].code;
  return true;
}

bool Covered() { return gCoverage; }
bool SmsReachable() { return gRadio == Radio::On && gCoverage && gGsmReg && !gLimited; }
bool LimitedService() { return gLimited; }
void SetRequireCard(bool require) { gRequireCard = require; }

void SetCoverage(bool on) {
  if (on == gCoverage) return;
  gCoverage = on;
  if (!on) {
    DropRegistration(100);
    return;
  }
  if (gRadio != Radio::On) return;
  ++gGeneration;
  int target = gServing;
  if (gMode == PLMN_SELECT_MANUAL) {
    PLMN_t p{static_cast<UInt16>(gSelectedPlmn & 0xFFFF),
             static_cast<UInt8>((gSelectedPlmn >> 16) & 0xFF)};
    target = Find(p);
  }
  RegisterOn(target, 1000);
}

void SetMeasurement(UInt8 level, UInt8 quality) {
  gRssi = level;
  gQual = quality;
  if (gRegistered >= 0 && (gGsmReg || gLimited)) SendSignal();
}

void Reregister() {
  if (gRadio != Radio::On || !gCoverage) return;
  ++gGeneration;
  RegisterOn(gRegistered >= 0 ? gRegistered : gServing, 1000);
}

}  // namespace simnet

// ---- Scripting ----------------------------------------------------------------------------------

int SimNetAddPlmn(const SimNetPlmn& plmn) {
  PLMN_t code;
  if (gPlmnCount >= SIMNET_PLMN_MAX || !simnet::ParsePlmn(plmn.mccMnc, &code)) return -1;
  Network& n = gPlmn[gPlmnCount];
  n.code = code;
  n.cfg = plmn;
  n.longName = plmn.longName != nullptr ? plmn.longName : "";
  n.shortName = plmn.shortName != nullptr ? plmn.shortName : "";
  n.cfg.mccMnc = nullptr;
  return gPlmnCount++;
}

void SimNetSetServingPlmn(int index) { gServing = index >= 0 && index < gPlmnCount ? index : -1; }

void SimNetRegister(MSRegState_t gsm, MSRegState_t gprs, NetworkCause_t cause, UInt32 afterMs) {
  simnet::After(afterMs, [gsm, gprs, cause] {
    if (gRegistered < 0) gRegistered = gServing;
    SendRegistration(MSG_REG_GSM_IND, gsm, cause);
    SendRegistration(MSG_REG_GPRS_IND, gprs, cause);
  });
}

void SimNetSendRegistration(MsgType_t msgType, MSRegState_t state, NetworkCause_t cause,
                            UInt32 afterMs) {
  simnet::After(afterMs, [msgType, state, cause] {
    if (gRegistered < 0) gRegistered = gServing;
    SendRegistration(msgType, state, cause);
  });
}

void SimNetSetSignal(UInt8 level, UInt8 quality, UInt32 afterMs) {
  simnet::After(afterMs, [level, quality] {
    gRssi = level;
    gQual = quality;
    SendSignal();
  });
}

void SimNetSetRat(MSRat_t rat) { gRatOverride = rat; }

void SimNetSendNitz(const RTCTime_t& time, Int8 zoneQuarters, UInt8 dst, UInt32 afterMs) {
  TimeZoneDate_t t{};
  t.timeZone = zoneQuarters;
  t.dstAdjust = dst;
  t.adjustedTime = time;
  simnet::After(afterMs, [t] { simnet::Broadcast(MSG_DATE_TIMEZONE_IND, &t, sizeof t); });
}

void SimNetSendTimeZone(Int8 zoneQuarters, UInt8 dst, UInt32 afterMs) {
  UInt8 b[2] = {static_cast<UInt8>(zoneQuarters), dst};
  simnet::After(afterMs, [b0 = b[0], b1 = b[1]] {
    UInt8 p[2] = {b0, b1};
    simnet::Broadcast(MSG_TIMEZONE_IND, p, sizeof p);
  });
}

void SimNetSendNetworkName(const char* longName, const char* shortName, UInt32 afterMs) {
  std::string l = longName != nullptr ? longName : "";
  std::string s = shortName != nullptr ? shortName : "";
  simnet::After(afterMs, [l, s] {
    FillName(&gNitzLong, l, PLMN_NAME_TYPE_NITZ);
    FillName(&gNitzShort, s, PLMN_NAME_TYPE_NITZ);
    gHaveNitzLong = !l.empty();
    gHaveNitzShort = !s.empty();
    simnet::Broadcast(MSG_NETWORK_NAME_IND, nullptr, 0);
  });
}

void SimNetSendHomeZone(UInt8 status, const char* tag, UInt32 afterMs) {
  HomezoneIndData_t h{};
  h.status = status;
  size_t n = tag != nullptr ? strnlen(tag, sizeof h.tag) : 0;
  h.tagLength = static_cast<UInt8>(n);
  if (n > 0) std::memcpy(h.tag, tag, n);
  simnet::After(afterMs, [h] { simnet::Broadcast(MSG_HOMEZONE_STATUS_IND, &h, sizeof h); });
}

void SimNetRefuseNextPlmnSelect() { gRefuseSelect = true; }
void SimNetRefuseNextBand() { gRefuseBand = true; }
void SimNetSetPlmnSelectResult(UInt16 result) { gSelectResult = result; }

// ---- Client interface: start-up and power -------------------------------------------------------

Result_t MS_SetSupportedRATandBand(RATSelect_t rat, BandSelect_t band) {
  simnet::Log("MS_SetSupportedRATandBand %u %u", static_cast<unsigned>(rat),
              static_cast<unsigned>(band));
  if (gRefuseBand) {
    gRefuseBand = false;
    return RESULT_ERROR;
  }
  return RESULT_OK;
}

void MS_SetStartBand(UInt8 startBand) {
  simnet::Log("MS_SetStartBand %u", static_cast<unsigned>(startBand));
}

void MS_SetPlmnMode(PlmnSelectMode_t mode) {
  simnet::Log("MS_SetPlmnMode %u", static_cast<unsigned>(mode));
  gMode = mode;
}

void setSelectedPlmn(UInt32 plmn) {
  simnet::Log("setSelectedPlmn 0x%06X", static_cast<unsigned>(plmn));
  gSelectedPlmn = plmn;
}

UInt32 getSelectedPlmn() { return gSelectedPlmn; }

void MS_SetAttachMode(AttachMode_t mode) {
  simnet::Log("MS_SetAttachMode %u", static_cast<unsigned>(mode));
  gAttach = mode;
}

void SYS_ProcessPowerUpReq() {
  simnet::Log("SYS_ProcessPowerUpReq");
  gRadio = Radio::On;
  ++gGeneration;
  int target = gServing;
  if (gMode == PLMN_SELECT_MANUAL) {
    PLMN_t p{static_cast<UInt16>(gSelectedPlmn & 0xFFFF),
             static_cast<UInt8>((gSelectedPlmn >> 16) & 0xFF)};
    target = Find(p);
  }
  RegisterOn(target, 1000);
}

void SYS_ProcessNoRfReq() {
  simnet::Log("SYS_ProcessNoRfReq");
  gRadio = Radio::NoRf;
  DropRegistration(200);
}

void SYS_ProcessPowerDownReq() {
  simnet::Log("SYS_ProcessPowerDownReq");
  gRadio = Radio::Off;
  DropRegistration(200);
}

void SYS_SelectBand(BandSelect_t band) {
  simnet::Log("SYS_SelectBand %u", static_cast<unsigned>(band));
}

void PDP_SetMSClass(MSClass_t msClass) {
  simnet::Log("PDP_SetMSClass %u", static_cast<unsigned>(msClass));
}

Result_t MS_SendCombinedAttachReq(UInt8 clientID, Boolean bAttach, SIMType_t simType,
                                  UInt8 attachType, UInt32 plmn) {
  simnet::Log("MS_SendCombinedAttachReq %u %d %u %u 0x%06X", static_cast<unsigned>(clientID),
              bAttach ? 1 : 0, static_cast<unsigned>(simType), static_cast<unsigned>(attachType),
              static_cast<unsigned>(plmn));
  return RESULT_OK;
}

// ---- Client interface: selection and search -----------------------------------------------------

Result_t MS_PlmnSelect(UInt8 clientID, UInt8 /*ignore*/, PlmnSelectMode_t mode,
                       PlmnSelectFormat_t format, const char* plmn, Boolean* started) {
  simnet::Log("MS_PlmnSelect %u %u %u %s", static_cast<unsigned>(clientID),
              static_cast<unsigned>(mode), static_cast<unsigned>(format),
              plmn != nullptr ? plmn : "-");
  if (started != nullptr) *started = false;
  if (gRefuseSelect) {
    gRefuseSelect = false;
    return RESULT_ERROR;
  }
  gMode = mode;
  if (mode == PLMN_SELECT_AUTO) {
    if (gRegistered == gServing && (gGsmReg || gGprsReg)) return RESULT_OK;
    ++gGeneration;
    if (started != nullptr) *started = true;
    RegisterOn(gServing, 2000);
    return RESULT_OK;
  }
  PLMN_t p;
  if (format != PLMN_FORMAT_NUMERIC || !simnet::ParsePlmn(plmn, &p)) return RESULT_ERROR;
  int target = Find(p);
  if (target >= 0 && target == gRegistered && (gGsmReg || gGprsReg)) return RESULT_OK;
  ++gGeneration;
  if (started != nullptr) *started = true;
  UInt16 result = gSelectResult >= 0                            ? static_cast<UInt16>(gSelectResult)
                  : target >= 0 && !gPlmn[target].cfg.forbidden ? 1
                                                                : 2;
  gSelectResult = -1;
  UInt32 gen = gGeneration;
  simnet::After(3000, [gen, target, result] {
    if (gen != gGeneration) return;
    if (result == 1) gRegistered = target;
    PlmnSelectCnf_t c{result};
    simnet::Broadcast(MSG_PLMN_SELECT_CNF, &c, sizeof c);
  });
  if (result == 1) RegisterOn(target, 3100);
  return RESULT_OK;
}

void MS_AbortPlmnSelect() {
  simnet::Log("MS_AbortPlmnSelect");
  ++gGeneration;
}

void MS_AutoSearchReq() { simnet::Log("MS_AutoSearchReq"); }

void MS_AbortSearchPLMN() { simnet::Log("MS_AbortSearchPLMN"); }

void MS_SearchAvailablePLMN() {
  simnet::Log("MS_SearchAvailablePLMN");
  simnet::After(4000, [] {
    SEARCHED_PLMN_LIST_t list{};
    for (int i = 0; i < gPlmnCount && list.num_of_plmn < SEARCHED_PLMN_MAX; ++i) {
      SearchedPlmn_t& e = list.searched_plmn[list.num_of_plmn++];
      e.mcc = gPlmn[i].code.mcc;
      e.mnc = gPlmn[i].code.mnc;
      e.lac = gPlmn[i].cfg.lac;
      e.is_forbidden = gPlmn[i].cfg.forbidden ? 1 : 0;
      e.rat = gPlmn[i].cfg.rat;
    }
    simnet::Broadcast(MSG_PLMNLIST_IND, &list, sizeof list);
  });
}

// ---- Client interface: registration state -------------------------------------------------------

Boolean MS_IsGSMRegistered() { return gGsmReg; }
Boolean MS_IsGPRSRegistered() { return gGprsReg; }

UInt16 MS_GetPlmnMCC() {
  const Network* n = Described();
  return n != nullptr ? n->code.mcc : 0;
}

UInt8 MS_GetPlmnMNC() {
  const Network* n = Described();
  return n != nullptr ? n->code.mnc : 0;
}

Boolean MS_IsPlmnForbidden() {
  const Network* n = Described();
  return n != nullptr && n->cfg.forbidden;
}

Boolean MS_IsRegisteredHomePLMN() { return IsHome(gRegistered >= 0 ? gRegistered : gServing); }

NetworkCause_t SYS_GetGSMRegistrationCause() { return gRegCause; }

UInt8 MS_IsGPRS_Supproted() {
  const Network* n = Described();
  return n != nullptr && n->cfg.gprs ? 1 : 0;
}

UInt8 MS_IsEGPRS_Supproted() {
  const Network* n = Described();
  return n != nullptr && n->cfg.egprs ? 1 : 0;
}

MSRat_t MS_GetCurrentRAT() {
  if (gRatOverride != RAT_NOT_AVAILABLE) return gRatOverride;
  const Network* n = Described();
  return n != nullptr ? n->cfg.rat : RAT_NOT_AVAILABLE;
}

UInt16 MS_GetRegisteredLAC() {
  const Network* n = Described();
  return n != nullptr ? n->cfg.lac : 0;
}

void SYS_GetRxSignalInfo(UInt8* rssi, UInt8* quality) {
  if (rssi != nullptr) *rssi = gRssi;
  if (quality != nullptr) *quality = gQual;
}

Boolean MS_GetElement(MSElement_t element, void* out) {
  if (element >= MS_SIM_ELEM_CPHS_ONS && element <= MS_SIM_ELEM_CPHS_ONSS_LEN)
    return simnet::CardCphsElement(element, out);
  if (element != MS_NETWORK_ELEM_CURRENT_CAMPED_PLMN || out == nullptr) return false;
  const Network* n = Described();
  PLMN_t p{};
  if (n != nullptr) p = n->code;
  std::memcpy(out, &p, sizeof p);
  return n != nullptr;
}

// ---- Client interface: codes and names ----------------------------------------------------------

UInt16 MS_PlmnConvertRawMcc(UInt16 rawMcc) {
  UInt16 d1 = (rawMcc >> 8) & 0xF, d2 = (rawMcc >> 12) & 0xF, d3 = rawMcc & 0xF;
  return static_cast<UInt16>((d1 << 8) | (d2 << 4) | d3);
}

UInt16 MS_PlmnConvertRawMnc(UInt16 rawMcc, UInt8 rawMnc) {
  UInt16 m1 = rawMnc & 0xF, m2 = (rawMnc >> 4) & 0xF, m3 = (rawMcc >> 4) & 0xF;
  if (m3 == 0xF) return static_cast<UInt16>((m1 << 4) | m2);
  return static_cast<UInt16>((m1 << 8) | (m2 << 4) | m3);
}

void MS_ConvertRawPlmnToHer(UInt16 rawMcc, UInt8 rawMnc, UInt8* out) {
  // Digits straight from the raw octets: MCC 1 2 3, MNC 1 2 (3).
  UInt8 d[6] = {static_cast<UInt8>((rawMcc >> 8) & 0xF), static_cast<UInt8>((rawMcc >> 12) & 0xF),
                static_cast<UInt8>(rawMcc & 0xF),        static_cast<UInt8>(rawMnc & 0xF),
                static_cast<UInt8>((rawMnc >> 4) & 0xF), static_cast<UInt8>((rawMcc >> 4) & 0xF)};
  int n = d[5] == 0xF ? 5 : 6;
  for (int i = 0; i < n; ++i) out[i] = static_cast<UInt8>(d[i] < 10 ? '0' + d[i] : '?');
  out[n] = 0;
}

Boolean MS_IsMatchedPLMN(UInt16 mcc1, UInt8 mnc1, UInt16 mcc2, UInt8 mnc2) {
  return mcc1 == mcc2 && mnc1 == mnc2;
}

Boolean MS_GetPLMNNameByCode(UInt16 rawMcc, UInt8 rawMnc, UInt16 /*lac*/, Boolean /*ucs2*/,
                             PLMN_NAME_t* longName, PLMN_NAME_t* shortName) {
  int i = Find(PLMN_t{rawMcc, rawMnc});
  std::string l = i >= 0 ? gPlmn[i].longName : "";
  std::string s = i >= 0 ? gPlmn[i].shortName : "";
  PlmnNameType_t type = i >= 0 ? gPlmn[i].cfg.nameType : PLMN_NAME_TYPE_INVALID;
  // The names the registered network sent of itself rank above the look-up
  // table (but below the SIM's own operator names).
  if (i >= 0 && i == gRegistered && (gHaveNitzLong || gHaveNitzShort) &&
      (type == PLMN_NAME_TYPE_INVALID || type > PLMN_NAME_TYPE_NITZ)) {
    if (longName != nullptr) *longName = gNitzLong;
    if (shortName != nullptr) *shortName = gNitzShort;
    return true;
  }
  if (longName != nullptr) FillName(longName, l, type);
  if (shortName != nullptr) FillName(shortName, s, type);
  return !l.empty() || !s.empty();
}

char* MS_ConvertPLMNNameStr(Boolean ucs2, const PLMN_NAME_t* name) {
  if (name == nullptr || name->name_size == 0) return nullptr;
  size_t n = name->name_size < sizeof name->name ? name->name_size : sizeof name->name;
  std::string text;
  if (name->coding == PLMN_NAME_CODING_GSM) {
    text.assign(reinterpret_cast<const char*>(name->name), n);
  } else if (name->coding == PLMN_NAME_CODING_UCS2) {
    for (size_t k = 0; k + 1 < n; k += 2) {
      UInt16 c = static_cast<UInt16>((name->name[k] << 8) | name->name[k + 1]);
      text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
  } else {
    text = "Invalid Character Set";
  }
  if (ucs2) {
    std::string wide;
    for (char c : text) {
      wide.push_back(0);
      wide.push_back(c);
    }
    text = wide;
  }
  char* out = static_cast<char*>(OSHEAP_Alloc(static_cast<UInt32>(text.size() + 2)));
  if (out == nullptr) return nullptr;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
  out[text.size() + 1] = 0;
  return out;
}

void dbHEAP_Delete(void* block) {
  if (block != nullptr) OSHEAP_Delete(block);
}

// ---- Client interface: network time -------------------------------------------------------------

void TIMEZONE_ConvertNetworkTime(RTCTime_t* t, Int8 quarterHours) {
  if (t == nullptr) return;
  int64_t minutes = static_cast<int64_t>(DaysFromCivil(t->Year, t->Month, t->Day)) * 1440 +
                    t->Hour * 60 + t->Min + static_cast<int64_t>(quarterHours) * 15;
  Int32 days = static_cast<Int32>(minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440);
  int64_t rest = minutes - static_cast<int64_t>(days) * 1440;
  Int32 y;
  UInt32 m, d;
  CivilFromDays(days, &y, &m, &d);
  t->Year = static_cast<UInt16>(y);
  t->Month = static_cast<UInt8>(m);
  t->Day = static_cast<UInt8>(d);
  t->Hour = static_cast<UInt8>(rest / 60);
  t->Min = static_cast<UInt8>(rest % 60);
  t->Week = static_cast<UInt8>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
}

const PLMN_NAME_t* TIMEZONE_GetNetworkName(UInt8 longName) {
  if (longName) return gHaveNitzLong ? &gNitzLong : nullptr;
  return gHaveNitzShort ? &gNitzShort : nullptr;
}
