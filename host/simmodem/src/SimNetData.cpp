// Data accounts and data connections of the simulated modem.
#include <cstring>

#include "simmodem/DataConnApi.h"

namespace {

struct DataAcct {
  bool bUsed;
  GPRSContext_t ctx;
  int connState;
};

// Indexed directly by account id: eleven entries for ids 1 to 10, with entry 0 kept out of use
// because id 0 means none.
DataAcct gAcct[DATA_MAX_ACCT + 1];
Result_t gCreateResult = RESULT_OK;
Result_t gSetupResult = RESULT_OK;
Result_t gShutdownResult = RESULT_OK;

bool ValidId(UInt8 id) { return id >= 1 && id <= DATA_MAX_ACCT; }

}  // namespace

// Reserves nothing: until DATA_CreateGPRSDataAcct takes the id, a second call returns the same
// one.
UInt8 DATA_GetEmptyAcctSlot() {
  for (UInt8 id = 1; id <= DATA_MAX_ACCT; ++id)
    if (!gAcct[id].bUsed) return id;
  return 0;
}

Result_t DATA_CreateGPRSDataAcct(UInt8 acctId, const GPRSContext_t* pAcct) {
  // Checked before the result a test set, so a bad id or a taken slot gives RESULT_ERROR whatever
  // that result is.
  if (!ValidId(acctId) || pAcct == nullptr || gAcct[acctId].bUsed) return RESULT_ERROR;
  if (gCreateResult != RESULT_OK) return gCreateResult;
  gAcct[acctId].bUsed = true;
  gAcct[acctId].ctx = *pAcct;
  gAcct[acctId].connState = 0;
  return RESULT_OK;
}

Result_t DATA_DeleteDataAcct(UInt8 acctId) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  // Clears the connection state along with the record, so the id is free again and reads as 0.
  gAcct[acctId] = DataAcct{};
  return RESULT_OK;
}

Result_t DC_SetupDataConnection(UInt8, UInt8 acctId, DC_ConnectType_t) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  // A refused request leaves connState as it was.
  if (gSetupResult != RESULT_OK) return gSetupResult;
  gAcct[acctId].connState = 1;
  return RESULT_OK;
}

Result_t DC_ShutdownDataConnection(UInt8, UInt8 acctId) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return RESULT_ERROR;
  if (gShutdownResult != RESULT_OK) return gShutdownResult;
  gAcct[acctId].connState = 2;
  return RESULT_OK;
}

void SimDataReset() {
  for (DataAcct& a : gAcct) a = DataAcct{};
  gCreateResult = gSetupResult = gShutdownResult = RESULT_OK;
}

void SimDataSetCreateResult(Result_t r) { gCreateResult = r; }
void SimDataSetSetupResult(Result_t r) { gSetupResult = r; }
void SimDataSetShutdownResult(Result_t r) { gShutdownResult = r; }

bool SimDataGetAccount(UInt8 acctId, GPRSContext_t* pOut) {
  if (!ValidId(acctId) || !gAcct[acctId].bUsed) return false;
  // A null pOut turns the call into a plain test for the account's existence.
  if (pOut != nullptr) *pOut = gAcct[acctId].ctx;
  return true;
}

int SimDataGetConnState(UInt8 acctId) { return ValidId(acctId) ? gAcct[acctId].connState : 0; }
