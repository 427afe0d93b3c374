// Data accounts and data connections of the simulated modem (DataConnApi.h):
// the account table, the requests, the connection reports the model task
// broadcasts and the traffic counters of the TCP/IP stack.
#include <cstring>

#include "SimNetInternal.h"
#include "simmodem/DataConnApi.h"

namespace {

struct DataAcct {
  bool bUsed;
  UInt8 type;  // DATA_AccountType_t
  GPRSContext_t gprs;
  CSDContext_t csd;
  WLANData_t wlan;
  int connState;
  UInt32 priDns, sndDns;  // network order
  UInt32 sent, received;
  UInt32 generation;  // bumped by every request, so that stale reports are dropped
};

DataAcct gAcct[DATA_MAX_ACCT + 1];
Result_t gCreateResult = RESULT_OK;
Result_t gSetupResult = RESULT_OK;
Result_t gShutdownResult = RESULT_OK;
SimDataSetup gNextSetup;

bool ValidId(UInt8 id) { return id >= 1 && id <= DATA_MAX_ACCT; }

UInt32 ToNet(UInt32 a) {
  return ((a & 0xFF) << 24) | ((a & 0xFF00) << 8) | ((a >> 8) & 0xFF00) | (a >> 24);
}

void Broadcast(UInt8 acctId, UInt8 status, UInt16 rejectCode, UInt32 srcIPHost) {
  DC_ReportCallStatus_t r{};
  r.acctId = acctId;
  r.status = status;
  r.rejectCode = rejectCode;
  r.srcIP = ToNet(srcIPHost);
  simnet::Broadcast(MSG_DC_REPORT_CALL_STATUS, &r, sizeof r);
}

// A report that belongs to the request of `generation`: dropped when a later
// request (or the account's deletion) overtook it.
void ReportAfter(UInt8 id, UInt32 generation, UInt32 afterMs, UInt8 status, UInt16 cause,
                 UInt32 srcIP, int connState) {
  simnet::After(afterMs, [=] {
    DataAcct& a = gAcct[id];
    if (!a.bUsed || a.generation != generation) return;
    if (connState >= 0) a.connState = connState;
    Broadcast(id, status, cause, srcIP);
  });
}

Result_t Create(UInt8 acctId, UInt8 type) {
  if (!ValidId(acctId) || gAcct[acctId].bUsed) return RESULT_ERROR;
  if (gCreateResult != RESULT_OK) return gCreateResult;
  UInt32 generation = gAcct[acctId].generation + 1;
  gAcct[acctId] = DataAcct{};
  gAcct[acctId].bUsed = true;
  gAcct[acctId].type = type;
  gAcct[acctId].generation = generation;
  return RESULT_OK;
}

}  // namespace

UInt8 DATA_GetEmptyAcctSlot() {
  for (UInt8 id = 1; id <= DATA_MAX_ACCT; ++id)
    if (!gAcct[id].bUsed) return id;
  return 0;
}

UInt8 DATA_GetEmptyWLANAcctSlot() {
  for (UInt8 id = DATA_MAX_ACCT; id >= 1; --id)
    if (!gAcct[id].bUsed) return id;
  return 0;
}

Result_t DATA_CreateGPRSDataAcct(UInt8 acctId, const GPRSContext_t* pAcct) {
  if (pAcct == nullptr) return RESULT_ERROR;
  Result_t r = Create(acctId, DATA_ACCOUNT_GPRS);
  if (r == RESULT_OK) gAcct[acctId].gprs = *pAcct;
  return r;
}

Result_t DATA_CreateCSDDataAcct(UInt8 acctId, const CSDContext_t* pAcct) {
  if (pAcct == nullptr) return RESULT_ERROR;
  Result_t r = Create(acctId, DATA_ACCOUNT_CSD);
  if (r == RESULT_OK) gAcct[acctId].csd = *pAcct;
  return r;
}

Result_t DATA_CreateWLANDataAcct(UInt8 acctId, const WLANData_t* pAcct) {
  if (pAcct == nullptr) return RESULT_ERROR;
  Result_t r = Create(acctId, DATA_ACCOUNT_WLAN);
  if (r == RESULT_OK) gAcct[acctId].wlan = *pAcct;
  return r;
}

Result_t DATA_DeleteDataAcct(UInt8 acctId) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  UInt32 generation = gAcct[acctId].generation + 1;
  gAcct[acctId] = DataAcct{};
  gAcct[acctId].generation = generation;
  return RESULT_OK;
}

UInt8 DATA_GetAcctType(UInt8 acctId) {
  return ValidId(acctId) && gAcct[acctId].bUsed ? gAcct[acctId].type
                                                : static_cast<UInt8>(DATA_ACCOUNT_NONE);
}

UInt32 DATA_GetPrimaryDnsAddr(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].priDns : 0; }
UInt32 DATA_GetSecondDnsAddr(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].sndDns : 0; }
UInt32 DATA_GetDataSentSize(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].sent : 0; }
UInt32 DATA_GetDataRcvSize(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].received : 0; }

void SimDataAddTraffic(UInt8 acctId, UInt32 sent, UInt32 received) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return;
  gAcct[acctId].sent += sent;
  gAcct[acctId].received += received;
}

Result_t DC_SetupDataConnection(UInt8, UInt8 acctId, DC_ConnectType_t) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  if (gSetupResult != RESULT_OK) return gSetupResult;
  DataAcct& a = gAcct[acctId];
  a.connState = 1;
  UInt32 gen = ++a.generation;
  SimDataSetup s = gNextSetup;
  gNextSetup = SimDataSetup{};
  simnet::Log("dc setup %u", static_cast<unsigned>(acctId));
  if (s.connectMs == 0) return RESULT_OK;
  ReportAfter(acctId, gen, s.connectMs < 100 ? s.connectMs : 100, DC_STATUS_CONNECTING, 0, 0, -1);
  if (s.failStatus == DC_STATUS_CONNECTED) {
    UInt32 pri = ToNet(s.priDns), snd = ToNet(s.sndDns);
    simnet::After(s.connectMs, [=] {
      DataAcct& b = gAcct[acctId];
      if (!b.bUsed || b.generation != gen) return;
      b.connState = 3;
      b.priDns = pri;
      b.sndDns = snd;
      Broadcast(acctId, DC_STATUS_CONNECTED, 0, s.srcIP);
    });
  } else {
    ReportAfter(acctId, gen, s.connectMs, s.failStatus, s.rejectCode, 0, -1);
  }
  return RESULT_OK;
}

Result_t DC_ShutdownDataConnection(UInt8, UInt8 acctId) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  if (gShutdownResult != RESULT_OK) return gShutdownResult;
  DataAcct& a = gAcct[acctId];
  a.connState = 2;
  UInt32 gen = ++a.generation;
  simnet::Log("dc shutdown %u", static_cast<unsigned>(acctId));
  ReportAfter(acctId, gen, 100, DC_STATUS_DISCONNECTING, 0, 0, -1);
  ReportAfter(acctId, gen, 300, DC_STATUS_DISCONNECTED, 84, 0, 0);
  return RESULT_OK;
}

void SimDataReset() {
  for (DataAcct& a : gAcct) a = DataAcct{};
  gCreateResult = gSetupResult = gShutdownResult = RESULT_OK;
  gNextSetup = SimDataSetup{};
}

void SimDataSetCreateResult(Result_t r) { gCreateResult = r; }
void SimDataSetSetupResult(Result_t r) { gSetupResult = r; }
void SimDataSetShutdownResult(Result_t r) { gShutdownResult = r; }
void SimDataScriptNextSetup(const SimDataSetup& setup) { gNextSetup = setup; }

void SimDataDrop(UInt8 acctId, UInt16 cause, UInt32 afterMs) {
  if (!ValidId(acctId)) return;
  UInt32 gen = gAcct[acctId].generation;
  ReportAfter(acctId, gen, afterMs, DC_STATUS_DISCONNECTED, cause, 0, 0);
}

void SimDataReport(UInt8 acctId, UInt8 status, UInt16 rejectCode, UInt32 srcIP, UInt32 afterMs) {
  simnet::After(afterMs, [=] { Broadcast(acctId, status, rejectCode, srcIP); });
}

bool SimDataGetAccount(UInt8 acctId, GPRSContext_t* pOut) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed || gAcct[acctId].type != DATA_ACCOUNT_GPRS)
    return false;
  if (pOut != nullptr) *pOut = gAcct[acctId].gprs;
  return true;
}

bool SimDataGetCsdAccount(UInt8 acctId, CSDContext_t* pOut) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed || gAcct[acctId].type != DATA_ACCOUNT_CSD)
    return false;
  if (pOut != nullptr) *pOut = gAcct[acctId].csd;
  return true;
}

bool SimDataGetWlanAccount(UInt8 acctId, WLANData_t* pOut) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed || gAcct[acctId].type != DATA_ACCOUNT_WLAN)
    return false;
  if (pOut != nullptr) *pOut = gAcct[acctId].wlan;
  return true;
}

int SimDataGetConnState(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].connState : 0; }
