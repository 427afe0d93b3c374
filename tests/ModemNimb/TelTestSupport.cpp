// Shared set-up of the telephony adaptation's tests (TelTestSupport.h).
#include "TelTestSupport.h"

#include <cstring>

#include "ModemNimbSimDevice.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "PlatformTask.h"

namespace teltest {

namespace {

std::string gMcc, gMnc;
bool gSmsStorage = false;

BOOL GetImsi(char* mcc, char* mnc) {
  if (gMcc.empty()) return FALSE;
  std::strncpy(mcc, gMcc.c_str(), 3);
  std::strncpy(mnc, gMnc.c_str(), 3);
  mcc[3] = mnc[3] = 0;
  return TRUE;
}

BOOL SmsStorage() { return gSmsStorage ? TRUE : FALSE; }

const ModemNimbSimDeviceOps kOps = {GetImsi, SmsStorage};

}  // namespace

void SetSimDevice(const char* mcc, const char* mnc, bool smsStorage) {
  gMcc = mcc;
  gMnc = mnc;
  gSmsStorage = smsStorage;
  ModemNimbSetSimDeviceOps(&kOps);
}

void BootTelephony(const char* homeMccMnc) {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
  _NvTestOverrideInt(NV_SI_SILENT_REDIAL_MODE, 0);
  _NvTestOverrideInt(NV_SI_TEST_MODE, 0);
  SimNetSetSim(homeMccMnc);
  std::string home = homeMccMnc;
  SetSimDevice(home.substr(0, 3).c_str(), home.substr(3).c_str(), false);
  TASK_ASSERT(ASSERT_NE(nullptr, VaziZezTask_Run()));
  TASK_ASSERT(ASSERT_TRUE(TapiServiceStart(OemTapiInitialize)));
  Table()->pInitNetworkProc();
  harness::MarkHeapBaseline();
}

std::unique_ptr<hostnand::NandChip> BoardNand() { return boardflash::MakeFormatted(); }

void WaitMs(UInt32 ms) { KnSleep(static_cast<KnTick>(static_cast<uint64_t>(ms) * 1024 / 1000)); }

TapiFuncTable* Table() { return TapiGetFuncTable(); }

INT32 Dial(const char* number, TapiCallType type, TapiIdentityMode identity, UINT8 line,
           BOOL* result) {
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
  if (ctx == nullptr) return -1;
  TapiSetupCallInfo info;
  std::memset(&info, 0, sizeof info);
  info.callType = type;
  info.identityMode = identity;
  info.currentLine = line;
  std::strncpy(info.szNumber, number, sizeof info.szNumber - 1);
  BOOL r = Table()->pSetupCallProc(ctx, &info);
  if (result != nullptr) *result = r;
  return ctx->hCall;
}

std::vector<std::string> Lines(const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const std::string& l : TapiTraceLines())
    for (const std::string& p : prefixes)
      if (l.compare(0, p.size(), p) == 0) {
        out.push_back(l);
        break;
      }
  return out;
}

std::vector<std::string> CallEvents() { return Lines({"TapiMake"}); }

void EnableDebugLines() {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_TAPI].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
}

std::vector<std::string> ModemLines(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : SimModemCalls())
    if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
  return out;
}

int ModemLineAt(const std::string& prefix, int from) {
  std::vector<std::string> calls = SimModemCalls();
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < calls.size(); ++i)
    if (calls[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  return -1;
}

TapiStartupNetworkInfo StartupInfo(TapiNetworkMode mode, BOOL bAuto) {
  TapiStartupNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  info.bAutoSelection = bAuto;
  info.bPoweronGprsAttach = TRUE;
  info.networkOrder = TAPI_NETWORK_AUTOMATIC_ORDER;
  info.serviceDomain = TAPI_SERVICE_DOMAIN_COMBINED;
  info.networkMode = mode;
  info.subscriptionMode = TAPI_NETWORK_SUBSCRIP_AVAILABLE;
  info.offlineMode = TAPI_NETWORK_OFFLINE_MODE_OFF;
  return info;
}

int AddNetwork(const char* mccMnc, const char* longName, bool gprs) {
  SimNetPlmn p;
  p.mccMnc = mccMnc;
  p.longName = longName;
  p.gprs = gprs;
  return SimNetAddPlmn(p);
}

void StartNetworkOn(int index, TapiStartupNetworkInfo info) {
  SimNetSetServingPlmn(index);
  Table()->pStartupNetworkProc(&info);
  WaitMs(1500);
}

}  // namespace teltest
