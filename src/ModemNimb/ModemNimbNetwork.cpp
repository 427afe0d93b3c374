// Network registration and selection of the modem adaptation (the
// network side of ModemNimb.h): start-up, flight mode, network mode and
// band, service domain and attach, manual and automatic selection, the
// operator search, and the handlers that turn the baseband's registration,
// signal, operator list, selection, network time and name, service
// provider name and home zone messages into the telephony service's
// network records.
//
// PLMN codes: the baseband's raw octet coding (BasebandTypes.h), its BCD
// conversion (MCC 214 -> 0x214), and the service's decimal system id
// (MCC << 16 | MNC). Every baseband payload is checked against its
// message's length; names and tags are bounded by their fields.
//
// Relies on the baseband's network, SIM and SMS calls, the OEM telephony
// network port (OemTapiNetwork.h), the call adaptation's initialisation,
// the NV manager and its factory backup block.
#include "ModemNimbNetwork.h"

#include <cstdio>
#include <cstring>

#include "ModemNimb.h"
#include "NvBackup.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemTapiNetwork.h"
#include "simmodem/MsApi.h"

UINT8 mmiGsmRegState = 0;
UINT8 mmiGprsRegState = 0;
BOOL bReqSelectNetwork = FALSE;
BOOL bReqSearchNetwork = FALSE;
TapiNetworkInfo prevRegTapi_info;
SIM_SVC_PROV_NAME_t SPN_info;
TapiNetworkCellInfo prevCellInfo;
UINT8 savedRssi[MODEMNIMB_RSSI_WINDOW];
UINT8 savedEcn0[MODEMNIMB_RSSI_WINDOW];
UINT8 idxRssi = 0;
UINT8 idxEcn0 = 0;
UINT8 lastrxLevel = 255;
UINT8 bFlightModeOn = 0;
int silent_redial_state = 0;

namespace {

bool gInitialised = false;

constexpr int kFactoryNetworkModeItem = 10;
constexpr int kFactoryAttachModeItem = 11;

// The raw coding of "MCCMNC" at compile time.
struct RawPlmn {
  UINT16 mcc;
  UINT8 mnc;
};
constexpr RawPlmn Raw(const char (&s)[6]) {
  return RawPlmn{
      static_cast<UINT16>(((s[1] - '0') << 12) | ((s[0] - '0') << 8) | 0xF0 | (s[2] - '0')),
      static_cast<UINT8>(((s[4] - '0') << 4) | (s[3] - '0'))};
}

struct OperatorName {
  RawPlmn home;
  RawPlmn serving;
  const char* name;
  UINT8 length;
};

// Names shown when a subscriber of `home` is registered on `serving`.
constexpr OperatorName kOperatorNames[] = {
    {Raw("21404"), Raw("21401"), "Yoigo", 5},
    {Raw("21404"), Raw("21405"), "Yoigo", 5},
    {Raw("21404"), Raw("21406"), "Yoigo", 5},
    {Raw("21404"), Raw("21407"), "Yoigo", 5},
    {Raw("21408"), Raw("21401"), "EUSKALTEL", 9},
    {Raw("21408"), Raw("21406"), "EUSKALTEL", 9},
    {Raw("21415"), Raw("21401"), "BT", 2},
    {Raw("21415"), Raw("21406"), "BT", 2},
    {Raw("21416"), Raw("21401"), "TeleCable", 9},
    {Raw("21416"), Raw("21406"), "TeleCable", 9},
    {Raw("21417"), Raw("21401"), "mobil R", 7},
    {Raw("21417"), Raw("21406"), "mobil R", 7},
    {Raw("26006"), Raw("26001"), "Play", 4},
    {Raw("26012"), Raw("26002"), "Cyfrowy Polsat", 14},
    {Raw("23207"), Raw("23203"), "tele.ring", 9},
    {Raw("23211"), Raw("23201"), "bob", 3},
    {Raw("23212"), Raw("23205"), "yesss!", 6},
    {Raw("24421"), Raw("24405"), "", 0},
    {Raw("26207"), Raw("26201"), "", 0},
    {Raw("26208"), Raw("26201"), "", 0},
};
static_assert(sizeof(kOperatorNames) / sizeof(kOperatorNames[0]) == 20);

// Network mode -> band; the radio access technology is always GSM only.
struct BandRow {
  UINT8 mode;
  BandSelect_t band;
};
constexpr BandRow kBands[] = {
    {TAPI_NETWORK_MODE_AUTOMATIC, BAND_NULL},
    {TAPI_NETWORK_MODE_GSM_AND_WCDMA, BAND_NULL},
    {TAPI_NETWORK_MODE_GSM, BAND_GSM900_DCS1800},
    {TAPI_NETWORK_MODE_GSM_850_1900, BAND_PCS1900_GSM850},
    {TAPI_NETWORK_MODE_GSM850, BAND_GSM850_ONLY},
    {TAPI_NETWORK_MODE_GSM900, BAND_GSM900_ONLY},
    {TAPI_NETWORK_MODE_DCS1800, BAND_DCS1800_ONLY},
    {TAPI_NETWORK_MODE_PCS1900, BAND_PCS1900_ONLY},
};

bool BandOf(UINT8 mode, BandSelect_t* band) {
  for (const BandRow& b : kBands)
    if (b.mode == mode) {
      *band = b.band;
      return true;
    }
  return false;
}

// Registration reject cause of the baseband -> TapiRegistrationfailCause.
struct RejectRow {
  NetworkCause_t from;
  TapiRegistrationfailCause to;
};
constexpr RejectRow kRejectCauses[] = {
    {GSMCAUSE_SUCCESS, TAPI_REGISTRATION_FAIL_CAUSE_NONE},
    {GSMCAUSE_REG_NO_CAUSE, TAPI_REGISTRATION_FAIL_CAUSE_NONE},
    {GSMCAUSE_REG_INVALID_ME, TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_ME},
    {GSMCAUSE_ERROR_ILLEGAL_EQUIPMENT, TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_ME},
    {GSMCAUSE_REG_NO_GPRS, TAPI_REGISTRATION_FAIL_CAUSE_GPRS_SERVICE_NOT_ALLOWD},
    {GSMCAUSE_REG_NO_NETWORK, TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE},
    {GSMCAUSE_REG_NO_ACCESS, TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE},
    {GSMCAUSE_REG_SERVICE_DISABLED, TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE},
    {GSMCAUSE_ERROR_TIMEOUT, TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE},
    {GSMCAUSE_ERROR_SYSTEM_FAILURE, TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE},
    {GSMCAUSE_ERROR_UNKNOWN_SUBSCRIBER, TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_MS},
    {GSMCAUSE_ERROR_ILLEGAL_SUBSCRIBER, TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_MS},
};

template <class T>
const T* Payload(const InterTaskMsg_t* msg, const char* handler, size_t need = sizeof(T)) {
  if (msg->dataBuf == nullptr || msg->dataLength < need) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: payload of %u bytes is too short\n", handler,
                   static_cast<unsigned>(msg->dataLength));
    return nullptr;
  }
  return static_cast<const T*>(msg->dataBuf);
}

void CopyText(char* dst, size_t dstSize, const char* src, size_t srcMax) {
  size_t n = src != nullptr ? strnlen(src, srcMax) : 0;
  if (n > dstSize - 1) n = dstSize - 1;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
}

// The service type and failure state of the registration in both domains.
void ServiceOf(BOOL gsm, BOOL gprs, TapiServiceType* type, TapiRegistrationfailState* fail) {
  if (gsm && gprs)
    *type = TAPI_SERVICE_TYPE_COMBINED, *fail = TAPI_REGISTRATION_FAIL_ERROR_NONE;
  else if (gsm)
    *type = TAPI_SERVICE_TYPE_CS, *fail = TAPI_REGISTRATION_FAIL_ERROR_PS_INVALID;
  else if (gprs)
    *type = TAPI_SERVICE_TYPE_PS, *fail = TAPI_REGISTRATION_FAIL_ERROR_CS_INVALID;
  else
    *type = TAPI_SERVICE_TYPE_NO_SVE, *fail = TAPI_REGISTRATION_FAIL_ERROR_CSPS_INVALID;
}

void WriteManualPlmn() {
  NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MCC, MS_GetPlmnMCC());
  NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MNC, MS_GetPlmnMNC());
}

// GSM level -> per-cent level; 255 leaves the output as it was.
// A converted network name that names something: the converter answers
// nothing for an empty name and its marker text for a coding it cannot read.
bool IsReadableName(const char* text) {
  return text != nullptr && std::strcmp(text, "Invalid Character Set") != 0;
}

UINT8 GsmLevel(UINT8 level, UINT8 current) {
  UINT8 x = static_cast<UINT8>(110 - level);
  if (x <= 5) return 0;
  if (x <= 75) return 90;
  if (x <= 80) return 80;
  if (x <= 85) return 65;
  if (x <= 90) return 50;
  if (x <= 95) return 35;
  if (x <= 102) return 20;
  if (x <= 140) return 10;
  return current;
}

UINT8 UmtsLevel(UINT8 level, UINT8 q, UINT8 current) {
  UINT8 x = static_cast<UINT8>(115 - level);
  if (x <= 24) return 90;
  if (x <= 87) {
    if (q >= 31 && q <= 50) return 90;
    if (q >= 27 && q <= 30) return 80;
    if (q >= 23 && q <= 26) return 65;
    if (q >= 19 && q <= 22) return 50;
    return 35;
  }
  if (x <= 92) {
    if (q >= 27 && q <= 50) return 80;
    if (q >= 23 && q <= 26) return 65;
    if (q >= 19 && q <= 22) return 50;
    return 35;
  }
  if (x <= 97) {
    if (q >= 27 && q <= 50) return 65;
    if (q >= 23 && q <= 26) return 50;
    if (q >= 19 && q <= 22) return 35;
    return 20;
  }
  if (x <= 102) {
    if (q >= 23 && q <= 50) return 50;
    if (q >= 19 && q <= 22) return 35;
    return 20;
  }
  if (x <= 106) return q >= 35 && q <= 50 ? 35 : 20;
  if (x <= 109) return q >= 40 && q <= 50 ? 20 : 10;
  if (x <= 140) return 10;
  return current;
}

// Average of a full window: (S - min - max) / 3, or S / 4 when the newest
// sample is `special`.
UINT8 WindowAverage(const UINT8* w, UINT8 special) {
  unsigned s = 0, mn = 255, mx = 0;
  for (int i = 0; i < MODEMNIMB_RSSI_WINDOW; ++i) {
    s += w[i];
    mn = w[i] < mn ? w[i] : mn;
    mx = w[i] > mx ? w[i] : mx;
  }
  if (w[MODEMNIMB_RSSI_WINDOW - 1] == special) return static_cast<UINT8>(s / 4);
  return static_cast<UINT8>((s - mn - mx) / 3);
}

UINT8 WindowSample(UINT8* w, UINT8* count, UINT8 sample, UINT8 special) {
  if (*count < MODEMNIMB_RSSI_WINDOW) {
    w[(*count)++] = sample;
    return sample;
  }
  std::memmove(w, w + 1, MODEMNIMB_RSSI_WINDOW - 1);
  w[MODEMNIMB_RSSI_WINDOW - 1] = sample;
  return WindowAverage(w, special);
}

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

UINT16 __ModemNimbNwConvertBCDToDeci(UINT16 bcd) {
  return static_cast<UINT16>(((bcd >> 12) & 0xF) * 1000 + ((bcd >> 8) & 0xF) * 100 +
                             ((bcd >> 4) & 0xF) * 10 + (bcd & 0xF));
}

UINT16 __ModemNimbNwConvertDeciToBCD(UINT16 v) {
  UINT16 h = v / 100;
  UINT16 t = static_cast<UINT16>((v - 100 * h) / 10);
  return static_cast<UINT16>(v + 6 * t + 156 * h);
}

UINT32 __ModemNimbNwConvertMccMncToSystemId(UINT16 mcc, UINT16 mnc, BOOL bThreeDigitMnc) {
  SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbNwConvertMccMncToSystemId: %u-%u three=%d\n",
                 static_cast<unsigned>(mcc), static_cast<unsigned>(mnc), bThreeDigitMnc);
  return (static_cast<UINT32>(mcc) << 16) + mnc;
}

UINT32 __ModemNimbNwSystemIdOfRaw(UINT16 rawMcc, UINT8 rawMnc) {
  UINT16 mcc = __ModemNimbNwConvertBCDToDeci(MS_PlmnConvertRawMcc(rawMcc));
  UINT16 mnc = __ModemNimbNwConvertBCDToDeci(MS_PlmnConvertRawMnc(rawMcc, rawMnc));
  return __ModemNimbNwConvertMccMncToSystemId(mcc, mnc, ((rawMcc >> 4) & 0xF) != 0xF);
}

UINT32 __ModemNimbNwGetSystemId() {
  return __ModemNimbNwSystemIdOfRaw(MS_GetPlmnMCC(), MS_GetPlmnMNC());
}

BOOL __ModemNimbNwChangePlmnFormat(UINT32 systemId, char* out, UINT32 outSize) {
  UINT16 mcc = static_cast<UINT16>(systemId >> 16);
  UINT16 mnc = static_cast<UINT16>(systemId & 0xFFFF);
  // A system id from outside: three-digit codes only.
  if (out == nullptr || outSize < 7 || mcc > 999 || mnc > 999) return FALSE;
  UINT16 m = __ModemNimbNwConvertDeciToBCD(mcc);
  UINT16 n = __ModemNimbNwConvertDeciToBCD(mnc);
  int k = 0;
  out[k++] = static_cast<char>('0' + ((m >> 8) & 0xF));
  out[k++] = static_cast<char>('0' + ((m >> 4) & 0xF));
  out[k++] = static_cast<char>('0' + (m & 0xF));
  if (((n >> 8) & 0xF) != 0) out[k++] = static_cast<char>('0' + ((n >> 8) & 0xF));
  out[k++] = static_cast<char>('0' + ((n >> 4) & 0xF));
  out[k++] = static_cast<char>('0' + (n & 0xF));
  out[k] = 0;
  return TRUE;
}

TapiSystemType __ModemNimbNwGetCurrentSysType() {
  switch (MS_GetCurrentRAT()) {
    case RAT_GSM:
      return TAPI_SYSTEM_GSM;
    case RAT_UMTS:
      return TAPI_SYSTEM_UMTS;
    default:
      return TAPI_SYSTEM_NO_SRV;
  }
}

TapiPacketSwitchedServiceType __ModemNimbNwGetPacketSwitchedServiceType(TapiServiceType serviceType,
                                                                        TapiSystemType systemType,
                                                                        UINT8 egprs, UINT8 gprs) {
  if (serviceType == TAPI_SERVICE_TYPE_CS &&
      (systemType == TAPI_SYSTEM_GSM || systemType == TAPI_SYSTEM_UMTS))
    return TAPI_PS_SERVICE_TYPE_NONE;
  if (serviceType == TAPI_SERVICE_TYPE_PS || serviceType == TAPI_SERVICE_TYPE_COMBINED) {
    if (systemType == TAPI_SYSTEM_UMTS) return TAPI_PS_SERVICE_TYPE_UMTS;
    if (systemType == TAPI_SYSTEM_GSM) {
      if (egprs == 1) return TAPI_PS_SERVICE_TYPE_EDGE;
      if (gprs != 1) SysDebugPrintf(MODEMNIMB_DEBUG, "<Error>  PS information is invalid\n");
      return TAPI_PS_SERVICE_TYPE_GPRS;
    }
    SysDebugPrintf(MODEMNIMB_DEBUG, "<Error> systemType is invalid\n");
    return TAPI_PS_SERVICE_TYPE_NONE;
  }
  SysDebugPrintf(MODEMNIMB_DEBUG, "<Error> TAPI_SERVICE_TYPE_NO_SVE\n");
  return TAPI_PS_SERVICE_TYPE_NONE;
}

TapiRegistrationfailCause __ModemNimbNwConvertNetworkRejectCause(NetworkCause_t cause) {
  if (cause == GSMCAUSE_REG_NO_ACCESS) SysDebugPrintf(MODEMNIMB_DEBUG, "GSMCAUSE_REG_NO_ACCESS\n");
  for (const RejectRow& r : kRejectCauses)
    if (r.from == cause) return r.to;
  return TAPI_REGISTRATION_FAIL_CAUSE_ERROR_UNSPECIFIED;
}

// ---- Names --------------------------------------------------------------------------------------

BOOL __ModemNimbNwGetMVNOName(const PLMN_t* home, UINT8 servingMnc, UINT16 servingMcc, char* dst,
                              UINT32 dstSize) {
  UINT16 homeMcc = static_cast<UINT16>((home->mcc & 0xFF0F) | 0x00F0);
  for (const OperatorName& r : kOperatorNames) {
    if (r.home.mcc != homeMcc || r.home.mnc != home->mnc || r.serving.mcc != servingMcc ||
        r.serving.mnc != servingMnc)
      continue;
    if (dst != nullptr && dstSize > 0 && r.length != 0) {
      size_t n = r.length < dstSize - 1 ? r.length : dstSize - 1;
      std::memcpy(dst, r.name, n);
      dst[n] = 0;
    }
    return TRUE;
  }
  return FALSE;
}

void __ModemNimbNwGetPlmnNameByCode(UINT16 mcc, UINT8 mnc, UINT16 lac, Boolean ucs2, char* out,
                                    UINT32 outSize) {
  if (out == nullptr || outSize == 0) return;
  out[0] = 0;
  PLMN_NAME_t longName, shortName;
  std::memset(&longName, 0, sizeof longName);
  std::memset(&shortName, 0, sizeof shortName);
  UInt8 numeric[8] = {};
  MS_ConvertRawPlmnToHer(mcc, mnc, numeric);
  const char* numericText = reinterpret_cast<const char*>(numeric);
  if (!MS_GetPLMNNameByCode(mcc, mnc, lac, ucs2, &longName, &shortName))
    CopyText(out, outSize, numericText, sizeof numeric);
  if (longName.name[0] == 0 && longName.nameType == PLMN_NAME_TYPE_CPHS && longName.name_size != 0)
    out[0] = 0;
  char* l = MS_ConvertPLMNNameStr(ucs2, &longName);
  char* s = MS_ConvertPLMNNameStr(ucs2, &shortName);
  bool lValid = IsReadableName(l);
  bool sValid = IsReadableName(s);
  const char* chosen = nullptr;
  if (longName.nameType == PLMN_NAME_TYPE_INVALID && shortName.nameType == PLMN_NAME_TYPE_INVALID) {
    CopyText(out, outSize, numericText, sizeof numeric);
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "<***Error***> __ModemNimbNwGetPlmnNameByCode : Plmn Name is invalid\n");
  } else if (lValid && sValid) {
    bool bothTable = longName.nameType == PLMN_NAME_TYPE_LKUP_TABLE &&
                     shortName.nameType == PLMN_NAME_TYPE_LKUP_TABLE;
    chosen = bothTable || shortName.nameType < longName.nameType ? s : l;
  } else if (lValid || sValid) {
    chosen = lValid ? l : s;
  } else {
    CopyText(out, outSize, numericText, sizeof numeric);
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "<***Error***> __ModemNimbNwGetPlmnNameByCode : Plmn Name is invalid\n");
  }
  if (chosen != nullptr) CopyText(out, outSize, chosen, outSize);
  dbHEAP_Delete(l);
  dbHEAP_Delete(s);
}

void __ModemNimbNwGetRegisteredPlmnName(char* out, UINT32 size) {
  if (out == nullptr || size == 0) return;
  out[0] = 0;
  if (!MS_IsGSMRegistered() && !MS_IsGPRSRegistered()) return;
  __ModemNimbNwGetPlmnNameByCode(MS_GetPlmnMCC(), MS_GetPlmnMNC(), MS_GetRegisteredLAC(), false,
                                 out, size);
}

void __ModemNimbNwGetNetworkName(TapiNetworkInfo* rec) {
  PLMN_t home;
  SIM_GetHomePlmn(&home);
  char name[TAPI_SYSTEM_NAME_SIZE] = {};
  if (__ModemNimbNwGetMVNOName(&home, MS_GetPlmnMNC(), MS_GetPlmnMCC(), name, sizeof name)) {
    if (name[0] != 0)
      CopyText(rec->systemId.szSystemName, TAPI_SYSTEM_NAME_SIZE, name, sizeof name);
    return;
  }
  if (SPN_info.name[0] != 0) {
    if (SPN_info.result != SIMACCESS_SUCCESS) return;
    rec->bDisplaySpn = TRUE;
    CopyText(rec->systemId.szSpn, TAPI_SPN_SIZE, reinterpret_cast<const char*>(SPN_info.name),
             sizeof SPN_info.name);
    if (MS_IsRegisteredHomePLMN()) rec->bDisplayRplmn = SPN_info.display_flag1 != 0;
    return;
  }
  rec->bDisplaySpn = FALSE;
  SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbNwGetNetworkName : SPN NAME NOT READ\n");
}

// The part every record built from the current state shares.
void __ModemNimbNwFillCommon(TapiNetworkInfo* rec, UINT8 egprs, UINT8 gprs) {
  TapiSystemId& s = rec->systemId;
  s.systemType = __ModemNimbNwGetCurrentSysType();
  s.serviceType = rec->serviceType;
  s.sysIdFormat = TAPI_SYSID_FORMAT_SID;
  s.systemId = __ModemNimbNwGetSystemId();
  s.bPcsDigitIncludedInMNC = ((MS_GetPlmnMCC() >> 4) & 0xF) != 0xF;
  s.bForbidden = MS_IsPlmnForbidden();
  s.bHome = MS_IsRegisteredHomePLMN();
  if (MS_IsGSMRegistered() || MS_IsGPRSRegistered()) {
    rec->bDisplayRplmn = TRUE;
    __ModemNimbNwGetNetworkName(rec);
    __ModemNimbNwGetRegisteredPlmnName(s.szSystemName, sizeof s.szSystemName);
  }
  s.bNetworkTimeAvail = FALSE;
  s.bNetworkTimeZoneAvail = FALSE;
  s.bNetworkDLSAvail = FALSE;
  rec->psSeviceType = s.psSeviceType =
      __ModemNimbNwGetPacketSwitchedServiceType(rec->serviceType, s.systemType, egprs, gprs);
  if (rec->bRoaming) {
    PLMN_t home;
    SIM_GetHomePlmn(&home);
    char name[TAPI_SYSTEM_NAME_SIZE] = {};
    if (__ModemNimbNwGetMVNOName(&home, MS_GetPlmnMNC(), MS_GetPlmnMCC(), name, sizeof name)) {
      if (name[0] != 0) CopyText(s.szSystemName, sizeof s.szSystemName, name, sizeof name);
      rec->bRoaming = FALSE;
      s.bHome = TRUE;
      SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbNwFillCommon: national network %s\n", name);
    }
  }
}

// ---- Signal -------------------------------------------------------------------------------------

void __ModemNimbNwResetRssiLevel() {
  idxRssi = idxEcn0 = 0;
  lastrxLevel = 255;
  std::memset(savedRssi, 255, sizeof savedRssi);
  std::memset(savedEcn0, 255, sizeof savedEcn0);
}

void __ModemNimbNwConvertRssiInfo(UINT8 level, UINT8 quality, TapiNetworkRadioInfo* out) {
  MSRat_t rat = MS_GetCurrentRAT();
  // Every access but GSM reports through the sample windows, so a report
  // made while no access is available still fills them and its quality.
  UINT8 l = level, q = quality;
  if (rat != RAT_GSM) {
    l = WindowSample(savedRssi, &idxRssi, level, 0);
    q = WindowSample(savedEcn0, &idxEcn0, quality, 1);
  }
  out->rxQuality = q;
  if (rat == RAT_GSM) {
    out->rxLevel = GsmLevel(l, out->rxLevel);
  } else if (rat == RAT_UMTS) {
    out->rxLevel = UmtsLevel(l, q, out->rxLevel);
  } else {
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "__ModemNimbNwConvertRssiInfo: MSG_RSSI_IND ...but RAT_NOT_AVAILABLE!\n");
    out->rxLevel = 10;
  }
}

// ---- Cell ---------------------------------------------------------------------------------------

void __ModemNimbNwCellInfoInd(const MSRegInfo_t* r) {
  TapiNetworkCellInfo cell;
  std::memset(&cell, 0, sizeof cell);
  cell.plmnId[0] = static_cast<UINT8>(r->mcc >> 8);
  cell.plmnId[1] = static_cast<UINT8>(r->mcc & 0xFF);
  cell.plmnId[2] = r->mnc;
  cell.lacId[0] = static_cast<UINT8>(r->lac >> 8);
  cell.lacId[1] = static_cast<UINT8>(r->lac & 0xFF);
  cell.racId = r->rac;
  if (r->netInfo.rat == RAT_GSM) {
    cell.cellId[2] = static_cast<UINT8>(r->cell_id >> 8);
    cell.cellId[3] = static_cast<UINT8>(r->cell_id & 0xFF);
  } else if (r->netInfo.rat == RAT_UMTS) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbNwCellInfoInd : UMTS is not supported.\n");
  } else {
    SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbNwCellInfoInd : RAT type is error.\n");
  }
  cell.bPLMNChanged = std::memcmp(cell.plmnId, prevCellInfo.plmnId, 3) != 0;
  cell.bLACChanged = std::memcmp(cell.lacId, prevCellInfo.lacId, 2) != 0;
  cell.bRACChanged = cell.racId != prevCellInfo.racId;
  cell.bCellChanged = std::memcmp(cell.cellId, prevCellInfo.cellId, 4) != 0;
  cell.cbchStatus = TAPI_NETWORK_CBCH_UNAVAILABLE;
  prevCellInfo = cell;
  if (cell.bPLMNChanged || cell.bLACChanged || cell.bRACChanged || cell.bCellChanged)
    OemTapiNetworkCellInfoInd(&cell);
}

// ---- Requests -----------------------------------------------------------------------------------

BOOL ModemNimbNwInit() {
  if (!gInitialised) {
    gInitialised = true;
    mmiGsmRegState = mmiGprsRegState = 0;
    bReqSelectNetwork = bReqSearchNetwork = FALSE;
    std::memset(&prevRegTapi_info, 0, sizeof prevRegTapi_info);
    std::memset(&SPN_info, 0, sizeof SPN_info);
    std::memset(&prevCellInfo, 0, sizeof prevCellInfo);
    __ModemNimbNwResetRssiLevel();
    bFlightModeOn = 0;
  }
  OemTapiIntiCallState();
  OemTapiCallAOCInit();
  return TRUE;
}

BOOL ModemNimbNwStartupNetwork(const TapiStartupNetworkInfo* info) {
  if (!REQUIRE(info != NULL)) return FALSE;
  silent_redial_state = NvGetInt(NV_SI_SILENT_REDIAL_MODE);
  UINT8 mode = info->networkMode;
  UINT8 factory[4] = {};
  if (Flash_Read_NV_Data(factory, kFactoryNetworkModeItem) == 1) {
    mode = factory[0];
    Flash_Remove_NV_Data(kFactoryNetworkModeItem);
    OemNvWriteNetworkMode(mode);
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "ModemNimbNwStartupNetwork :: Network Mode is read from Factory NV.\n");
  }
  int attach = info->bPoweronGprsAttach ? 1 : 0;
  UINT8 attachItem[2] = {};
  if (Flash_Read_NV_Data(attachItem, kFactoryAttachModeItem) == 1) {
    attach = attachItem[0];
    Flash_Remove_NV_Data(kFactoryAttachModeItem);
    OemNvWritePoweronAttachMode(attach);
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "ModemNimbNwStartupNetwork :: PowerOnAttach is read from Factory NV.\n");
  }
  __ModemNimbNwResetRssiLevel();
  mmiGsmRegState = mmiGprsRegState = 0;
  BandSelect_t band;
  if (!BandOf(mode, &band)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "<Error> Network Mode is invalid : %u\n",
                   static_cast<unsigned>(mode));
    return 0;
  }
  MS_SetSupportedRATandBand(GSM_ONLY, band);
  MS_SetStartBand(1);
  if (!info->bAutoSelection) {
    UINT16 mcc = static_cast<UINT16>(NvGetInt(NV_SI_NETWORK_MANUAL_PLMN_MCC));
    UINT8 mnc = static_cast<UINT8>(NvGetInt(NV_SI_NETWORK_MANUAL_PLMN_MNC) & 0xFF);
    MS_SetPlmnMode(PLMN_SELECT_MANUAL);
    setSelectedPlmn(static_cast<UINT32>(mcc) | (static_cast<UINT32>(mnc) << 16));
  }
  AttachMode_t attachMode;
  if (info->serviceDomain == TAPI_SERVICE_DOMAIN_PS)
    attachMode = ATTACH_MODE_GPRS_ONLY;
  else if (info->serviceDomain == TAPI_SERVICE_DOMAIN_CS)
    attachMode = ATTACH_MODE_GSM_ONLY;
  else
    attachMode = attach == 1 ? ATTACH_MODE_GSM_GPRS : ATTACH_MODE_GSM_ONLY;
  MS_SetAttachMode(attachMode);
  if (info->offlineMode != TAPI_NETWORK_OFFLINE_MODE_OFF) {
    SYS_ProcessNoRfReq();
    bFlightModeOn = 1;
    return 1;
  }
  SYS_ProcessPowerUpReq();
  bFlightModeOn = 0;
  return 0;
}

BOOL ModemNimbNwShutDownNetwork() {
  SYS_ProcessPowerDownReq();
  return 1;
}

BOOL ModemNimbNwSetFlightModeReq(TapiOfflineMode mode) {
  if (mode == TAPI_NETWORK_OFFLINE_MODE_OFF) {
    SYS_ProcessPowerUpReq();
    bFlightModeOn = 0;
  } else if (mode == TAPI_NETWORK_OFFLINE_MODE_ON) {
    SYS_ProcessNoRfReq();
    bFlightModeOn = 1;
  }
  return 1;
}

BOOL ModemNimbNwSetNetworkModePreferenceReq(TapiNetworkMode mode) {
  BandSelect_t band;
  if (!BandOf(mode, &band)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "Invaild Network Mode\n");
    return 0;
  }
  if (MS_SetSupportedRATandBand(GSM_ONLY, band) == RESULT_ERROR) {
    OemTapiNetworkCommonErrorInd(TAPI_NETWORK_ERROR_INVALID_PARAM);
    return 0;
  }
  __ModemNimbNwResetRssiLevel();
  SYS_SelectBand(BAND_AUTO);
  return 1;
}

BOOL ModemNimbNwSetNetworkOrderPreferenceModeReq() { return 1; }

BOOL ModemNimbNwSetServiceDomainPreferenceModeReq(TapiNetworkServiceDomain domain) {
  __ModemNimbNwResetRssiLevel();
  switch (domain) {
    case TAPI_SERVICE_DOMAIN_COMBINED:
      PDP_SetMSClass(GPRS_CLASS_B);
      break;
    case TAPI_SERVICE_DOMAIN_PS:
      PDP_SetMSClass(GPRS_CLASS_CG);
      break;
    case TAPI_SERVICE_DOMAIN_CS:
      PDP_SetMSClass(GPRS_CLASS_CC);
      break;
    default:
      break;
  }
  return 1;
}

BOOL ModemNimbNwSetSubscriptionModeReq(TapiSubscriptionMode mode) {
  if (mode == TAPI_NETWORK_SUBSCRIP_AVAILABLE && SIM_IsPinOK()) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "MS_SendCombinedAttachReq() is called\n");
    MS_SendCombinedAttachReq(0, 1, SIM_GetSIMType(), 2, getSelectedPlmn());
  }
  return 1;
}

BOOL ModemNimbNwReSelectNetworkReq(TapiReselectionMode mode) {
  switch (mode) {
    case TAPI_NETWORK_RESELECT_MODE_NORMAL:
      MS_AutoSearchReq();
      break;
    case TAPI_NETWORK_RESELECT_MODE_MANUAL_CANCEL:
      MS_AbortSearchPLMN();
      break;
    case TAPI_NETWORK_RESELECT_MODE_SELECT_CANCEL:
      MS_AbortPlmnSelect();
      break;
    default:
      break;
  }
  return 1;
}

BOOL ModemNimbNwSearchNetworkReq() {
  bReqSearchNetwork = TRUE;
  MS_SearchAvailablePLMN();
  return 1;
}

BOOL ModemNimbNwSelectNetworkReq(const TapiSystemId* systemId) {
  if (!REQUIRE(systemId != NULL)) return 0;
  char plmn[8];
  if (!__ModemNimbNwChangePlmnFormat(systemId->systemId, plmn, sizeof plmn)) {
    OemTapiNetworkCommonErrorInd(TAPI_NETWORK_ERROR_INVALID_PARAM);
    return 0;
  }
  Boolean started = false;
  if (MS_PlmnSelect(vaziZez_client_id, 0, PLMN_SELECT_MANUAL, PLMN_FORMAT_NUMERIC, plmn,
                    &started) == RESULT_ERROR) {
    OemTapiNetworkCommonErrorInd(TAPI_NETWORK_ERROR_INVALID_PARAM);
    return 0;
  }
  if (started) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbNwSelectNetworkReq : MS_PlmnSelect  is OK\n");
    __ModemNimbNwResetRssiLevel();
    bReqSelectNetwork = TRUE;
    return 1;
  }
  TapiNetworkInfo rec;
  std::memset(&rec, 0, sizeof rec);
  BOOL gsm = MS_IsGSMRegistered(), gprs = MS_IsGPRSRegistered();
  rec.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
  ServiceOf(gsm, gprs, &rec.serviceType, &rec.registrationFail.state);
  if (gsm || gprs) rec.bRoaming = !MS_IsRegisteredHomePLMN();
  __ModemNimbNwFillCommon(&rec, MS_IsEGPRS_Supproted(), MS_IsGPRS_Supproted());
  rec.registrationFail.cause =
      static_cast<TapiRegistrationfailCause>(SYS_GetGSMRegistrationCause());
  prevRegTapi_info = rec;
  OemTapiSelectNetworkCnf(&rec);
  WriteManualPlmn();
  return 1;
}

BOOL ModemNimbNwSetSelectionModeReq(TapiSelectionMode mode) {
  if (mode == TAPI_MODE_AUTOMATIC) {
    Boolean started = false;
    if (MS_PlmnSelect(vaziZez_client_id, 0, PLMN_SELECT_AUTO, PLMN_FORMAT_NUMERIC, nullptr,
                      &started) == RESULT_ERROR)
      OemTapiNetworkCommonErrorInd(TAPI_NETWORK_ERROR_WRONG_STATE);
    if (started) return 1;
  }
  UInt8 rssi = 255, quality = 255;
  SYS_GetRxSignalInfo(&rssi, &quality);
  TapiNetworkRadioInfo radio;
  std::memset(&radio, 0, sizeof radio);
  __ModemNimbNwConvertRssiInfo(rssi, quality, &radio);
  OemTapiNetworkRadioInfoInd(&radio);
  TapiNetworkInfo copy = prevRegTapi_info;
  BdOemTapiSelectNetworkInd(&copy);
  return 1;
}

// ---- Handlers -----------------------------------------------------------------------------------

BOOL BdModemNimbNwRegGSMInd(InterTaskMsg_t* msg) {
  const MSRegInfo_t* r = Payload<MSRegInfo_t>(msg, "BdModemNimbNwRegGSMInd");
  if (r == nullptr) return TRUE;
  if (NvGetInt(NV_SI_TEST_MODE) != 0) return TRUE;
  TapiNetworkInfo rec;
  std::memset(&rec, 0, sizeof rec);
  BOOL gsm = MS_IsGSMRegistered(), gprs = MS_IsGPRSRegistered();
  bool changed = true, signalUpdate = false;
  MSRegState_t state = r->regState;
  if (state == REG_STATE_LIMITED_SERVICE && gprs) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbNwRegGSMInd: PS only mode\n");
    state = REG_STATE_NORMAL_SERVICE;
  }
  UINT8& tracked = msg->msgType == MSG_REG_GSM_IND ? mmiGsmRegState : mmiGprsRegState;
  if (state != tracked) {
    signalUpdate = true;
    lastrxLevel = 255;
    tracked = state;
  }
  if (msg->msgType == MSG_REG_GSM_IND) {
    switch (state) {
      case REG_STATE_NO_SERVICE:
        rec.serviceLevel = TAPI_SERVICE_LEVEL_NO;
        break;
      case REG_STATE_NORMAL_SERVICE:
        rec.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
        break;
      case REG_STATE_LIMITED_SERVICE:
        rec.serviceLevel = TAPI_SERVICE_LEVEL_EMERGENCY;
        break;
      case REG_STATE_ROAMING_SERVICE:
        rec.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
        rec.bRoaming = TRUE;
        break;
      default:
        changed = false;
        SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbNwRegGSMInd: RegChanged is FALSE\n");
        break;
    }
  } else {
    changed = false;
  }
  TapiRegistrationfailState ignored;
  ServiceOf(gsm, gprs, &rec.serviceType, &ignored);
  rec.registrationFail.state = TAPI_REGISTRATION_FAIL_ERROR_NONE;
  __ModemNimbNwFillCommon(&rec, r->netInfo.egprs_supported, r->netInfo.gprs_supported);
  rec.registrationFail.cause = __ModemNimbNwConvertNetworkRejectCause(r->cause);
  __ModemNimbNwCellInfoInd(r);
  if (!changed) return TRUE;
  if (signalUpdate) {
    UInt8 rssi = 255, quality = 255;
    SYS_GetRxSignalInfo(&rssi, &quality);
    if (!(rssi == 255 && quality == 255)) {
      TapiNetworkRadioInfo radio;
      std::memset(&radio, 0, sizeof radio);
      __ModemNimbNwConvertRssiInfo(rssi, quality, &radio);
      OemTapiNetworkRadioInfoInd(&radio);
    }
  }
  prevRegTapi_info = rec;
  BdOemTapiSelectNetworkInd(&rec);
  return TRUE;
}

BOOL BdModemNimbNwRssiInfoInd(InterTaskMsg_t* msg) {
  const RxSignalInfo_t* s = Payload<RxSignalInfo_t>(msg, "BdModemNimbNwRssiInfoInd");
  if (s == nullptr) return TRUE;
  TapiNetworkRadioInfo radio;
  std::memset(&radio, 0, sizeof radio);
  __ModemNimbNwConvertRssiInfo(s->rssi, s->qual, &radio);
  if (radio.rxLevel != lastrxLevel) {
    lastrxLevel = radio.rxLevel;
    OemTapiNetworkRadioInfoInd(&radio);
  }
  return TRUE;
}

BOOL BdModemNimbNwSelectNetworkCnf(InterTaskMsg_t* msg) {
  const PlmnSelectCnf_t* c = Payload<PlmnSelectCnf_t>(msg, "BdModemNimbNwSelectNetworkCnf");
  if (c == nullptr) return TRUE;
  if (!bReqSelectNetwork) {
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "ModemNimbNwSelectNetworkCnf :: MSG_PLMN_SELECT_CNF  is ignored\n");
    return TRUE;
  }
  bReqSelectNetwork = FALSE;
  TapiNetworkInfo rec;
  std::memset(&rec, 0, sizeof rec);
  BOOL gsm = MS_IsGSMRegistered(), gprs = MS_IsGPRSRegistered();
  rec.serviceLevel = c->result == 1                                ? TAPI_SERVICE_LEVEL_FULL
                     : mmiGsmRegState == REG_STATE_LIMITED_SERVICE ? TAPI_SERVICE_LEVEL_EMERGENCY
                                                                   : TAPI_SERVICE_LEVEL_NO;
  ServiceOf(gsm, gprs, &rec.serviceType, &rec.registrationFail.state);
  rec.bRoaming = !MS_IsRegisteredHomePLMN();
  __ModemNimbNwFillCommon(&rec, MS_IsEGPRS_Supproted(), MS_IsGPRS_Supproted());
  rec.registrationFail.cause = static_cast<TapiRegistrationfailCause>(c->result);
  if (c->result == 1) {
    WriteManualPlmn();
    prevRegTapi_info = rec;
  } else if (c->result != 0) {
    MS_AbortPlmnSelect();
  }
  OemTapiSelectNetworkCnf(&rec);
  return TRUE;
}

BOOL BdModemNimbNwSearchNetworkInd(InterTaskMsg_t* msg) {
  const SEARCHED_PLMN_LIST_t* l =
      Payload<SEARCHED_PLMN_LIST_t>(msg, "BdModemNimbNwSearchNetworkInd", 2);
  if (l == nullptr) return TRUE;
  // The count comes from outside: no more entries than the payload and the
  // record carry.
  size_t present = (msg->dataLength - 2u) / sizeof(SearchedPlmn_t);
  size_t count = l->num_of_plmn;
  if (count > present) count = present;
  if (count > SEARCHED_PLMN_MAX) count = SEARCHED_PLMN_MAX;
  TapiNetworkList list;
  std::memset(&list, 0, sizeof list);
  list.entryCount = static_cast<UINT8>(count);
  PLMN_t home;
  SIM_GetHomePlmn(&home);
  for (size_t i = 0; i < count; ++i) {
    const SearchedPlmn_t& e = l->searched_plmn[i];
    TapiSystemId& s = list.systemList[i];
    s.systemType = e.rat == RAT_GSM    ? TAPI_SYSTEM_GSM
                   : e.rat == RAT_UMTS ? TAPI_SYSTEM_UMTS
                                       : TAPI_SYSTEM_NO_SRV;
    s.serviceType = TAPI_SERVICE_TYPE_NONE;
    s.sysIdFormat = TAPI_SYSID_FORMAT_SID;
    s.networkMode = TAPI_NETWORK_MODE_AUTOMATIC;
    s.systemId = __ModemNimbNwSystemIdOfRaw(e.mcc, e.mnc);
    s.bPcsDigitIncludedInMNC = ((e.mcc >> 4) & 0xF) != 0xF;
    s.bForbidden = e.is_forbidden;
    s.bHome = MS_IsMatchedPLMN(e.mcc, e.mnc, home.mcc, home.mnc);
    __ModemNimbNwGetPlmnNameByCode(e.mcc, e.mnc, e.lac, false, s.szSystemName,
                                   sizeof s.szSystemName);
    if (!s.bHome) {
      char name[TAPI_SYSTEM_NAME_SIZE] = {};
      if (__ModemNimbNwGetMVNOName(&home, e.mnc, e.mcc, name, sizeof name)) {
        if (name[0] != 0) CopyText(s.szSystemName, sizeof s.szSystemName, name, sizeof name);
        s.bHome = TRUE;
      }
    }
  }
  if (bReqSearchNetwork) {
    OemTapiSearchNetworkCnf(&list);
    bReqSearchNetwork = FALSE;
  } else {
    OemTapiSearchNetworkInd(&list);
  }
  return TRUE;
}

BOOL BdModemNimbNwSvcProvNameInd(InterTaskMsg_t* msg) {
  std::memset(&SPN_info, 0, sizeof SPN_info);
  const SIM_SVC_PROV_NAME_t* p = Payload<SIM_SVC_PROV_NAME_t>(msg, "BdModemNimbNwSvcProvNameInd");
  if (p == nullptr || p->result != SIMACCESS_SUCCESS) return TRUE;
  SPN_info.result = SIMACCESS_SUCCESS;
  SPN_info.display_flag1 = p->display_flag1;
  SPN_info.display_flag2 = p->display_flag2;
  std::memcpy(SPN_info.name, p->name, sizeof SPN_info.name);
  if (prevRegTapi_info.serviceLevel == TAPI_SERVICE_LEVEL_FULL) {
    TapiNetworkInfo rec = prevRegTapi_info;
    __ModemNimbNwGetNetworkName(&rec);
    prevRegTapi_info = rec;
    BdOemTapiSelectNetworkInd(&rec);
  }
  return TRUE;
}

BOOL BdModemNimbNwHomeZoneInd(InterTaskMsg_t* msg) {
  const HomezoneIndData_t* h = Payload<HomezoneIndData_t>(msg, "BdModemNimbNwHomeZoneInd", 2);
  if (h == nullptr) return TRUE;
  TapiNetworkHomeZoneInfo z;
  std::memset(&z, 0, sizeof z);
  if (h->status == 1 || h->status == 2) {
    z.zoneCommand = TAPI_NETWORK_ZONEINFO_IND;
    z.zoneType = h->status == 1 ? TAPI_NETWORK_ZONETYPE_HOMEZONE : TAPI_NETWORK_ZONETYPE_CITYZONE;
    z.zoneTag.bPresent = TRUE;
    // The tag's length is the network's: bounded by the payload and the field.
    size_t n = h->tagLength;
    if (n > msg->dataLength - 2u) n = msg->dataLength - 2u;
    if (n > sizeof z.zoneTag.szZoneName - 1) n = sizeof z.zoneTag.szZoneName - 1;
    std::memcpy(z.zoneTag.szZoneName, h->tag, n);
  } else if (h->status == 0) {
    z.zoneCommand = TAPI_NETWORK_ZONEINFO_CLEAR;
  }
  TapiNetworkHomeZoneInd(&z);
  return TRUE;
}

BOOL BdModemNimbNwUpdateNITZInfoInd(InterTaskMsg_t* msg) {
  TapiNetworkNITZInfo nitz;
  std::memset(&nitz, 0, sizeof nitz);
  bool send = true;
  UINT8 dst = 0;
  if (msg->msgType == MSG_DATE_TIMEZONE_IND || msg->msgType == MSG_TIMEZONE_IND) {
    size_t need = msg->msgType == MSG_DATE_TIMEZONE_IND ? sizeof(TimeZoneDate_t) : 2;
    const TimeZoneDate_t* t = Payload<TimeZoneDate_t>(msg, "BdModemNimbNwUpdateNITZInfoInd", need);
    if (t == nullptr) return TRUE;
    dst = t->dstAdjust;
    if (msg->msgType == MSG_DATE_TIMEZONE_IND) {
      RTCTime_t time = t->adjustedTime;
      TIMEZONE_ConvertNetworkTime(&time, static_cast<Int8>(-t->timeZone));
      TapiNetworkTimeAndZone& z = nitz.networkTimeZone;
      z.year = static_cast<UINT8>(time.Year > 2000 ? time.Year - 2000 : time.Year);
      z.month = time.Month;
      z.day = time.Day;
      z.hour = time.Hour;
      z.minute = time.Min;
      z.second = time.Sec;
      z.time_zone = t->timeZone;
      nitz.bNetworkTimeAvail = TRUE;
      nitz.bNetworkDLSAvail = TRUE;
    } else {
      nitz.networkTimeZone.time_zone = t->timeZone;
      nitz.bNetworkTimeZoneAvail = TRUE;
      nitz.bNetworkDLSAvail = TRUE;
    }
    // Network 234 sends +1 hour as a zone of +4 quarters in summer.
    if (MS_PlmnConvertRawMcc(MS_GetPlmnMCC()) == 0x234 && nitz.networkTimeZone.time_zone == 4)
      dst = 1;
  } else if (msg->msgType == MSG_NETWORK_NAME_IND) {
    bool any = false;
    for (int which = 1; which >= 0; --which) {
      const PLMN_NAME_t* name = TIMEZONE_GetNetworkName(static_cast<UInt8>(which));
      if (name == nullptr) continue;
      char* text = MS_ConvertPLMNNameStr(false, name);
      if (IsReadableName(text)) {
        CopyText(which == 1 ? nitz.szLongName : nitz.szShortName, TAPI_SYSTEM_NAME_SIZE, text,
                 TAPI_SYSTEM_NAME_SIZE);
        any = true;
      }
      dbHEAP_Delete(text);
    }
    if (any) {
      nitz.bNetworkIdentityAvail = TRUE;
      if (prevRegTapi_info.serviceLevel == TAPI_SERVICE_LEVEL_FULL) {
        char name[TAPI_SYSTEM_NAME_SIZE] = {};
        __ModemNimbNwGetRegisteredPlmnName(name, sizeof name);
        if (std::strncmp(name, prevRegTapi_info.systemId.szSystemName, sizeof name) == 0) {
          SysDebugPrintf(MODEMNIMB_DEBUG,
                         "ModemNimbNwUpdateNITZInfoInd don't update plmn name from nitz\n");
          send = false;
        } else {
          CopyText(nitz.szSystemName, sizeof nitz.szSystemName, name, sizeof name);
          CopyText(prevRegTapi_info.systemId.szSystemName, TAPI_SYSTEM_NAME_SIZE, name,
                   sizeof name);
        }
      }
    }
  }
  if (nitz.bNetworkDLSAvail) {
    if (dst <= 2) {
      nitz.networkTimeZone.daylightsave = static_cast<TapiNetworkDLSAdjType>(dst);
    } else {
      nitz.bNetworkDLSAvail = FALSE;
      SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbNwUpdateNITZInfoInd :: bNetworkDLSAvail FALSE\n");
    }
  }
  PLMN_t camped{};
  MS_GetElement(MS_NETWORK_ELEM_CURRENT_CAMPED_PLMN, &camped);
  nitz.nitzSystemId = __ModemNimbNwSystemIdOfRaw(camped.mcc, camped.mnc);
  if (send) OemTapiNetworkNITZInfoInd(&nitz);
  return TRUE;
}
