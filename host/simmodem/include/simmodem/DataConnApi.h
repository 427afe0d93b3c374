// Data accounts and data connections of the simulated modem: a table of
// packet-data accounts by account id and the connection requests on them.
// Requests answer at once; tests set the results the modem gives.
#pragma once

#include "simmodem/BasebandTypes.h"

constexpr UInt8 DATA_MAX_ACCT = 10;  // account ids 1 to 10; 0 means none

enum DC_ConnectType_t : UInt8 { DC_MS_INITIATED = 0, DC_NW_INITIATED = 1 };

enum DATA_AuthenType_t : UInt8 {
  DATA_PPP_PAP = 0,
  DATA_PPP_CHAP = 1,
  DATA_PPP_PASS_THROUGH = 2,
};

struct PCHQosProfile_t {
  UInt8 precedence;
  UInt8 delay;
  UInt8 reliability;
  UInt8 peak;
  UInt8 mean;
  UInt8 traffic_class;
  UInt8 delivery_order;
  UInt8 error_sdu_delivery;
  UInt8 max_sdu_size;
  UInt8 max_bit_rate_up;
  UInt8 max_bit_rate_down;
  UInt8 residual_ber;
  UInt8 sdu_error_ratio;
  UInt8 transfer_delay;
  UInt8 traffic_priority;
  UInt8 guaranteed_bit_rate_up;
  UInt8 guaranteed_bit_rate_down;
};

struct GPRSContext_t {
  UInt8 dataCompression;
  UInt8 headerCompression;
  PCHQosProfile_t qos;
  char username[46];
  char password[46];
  char pdpType[8];
  char apn[101];
  UInt32 staticIPAddr;  // network byte order, 0 none
  UInt32 priDnsAddr;
  UInt32 sndDnsAddr;
  DATA_AuthenType_t authenType;
  UInt8 gprsOnly;
  UInt8 isSecondaryPDP;
  UInt8 primaryAcctId;
};

// Lowest free account id, 0 when all are taken.
UInt8 DATA_GetEmptyAcctSlot();
Result_t DATA_CreateGPRSDataAcct(UInt8 acctId, const GPRSContext_t* pAcct);
Result_t DATA_DeleteDataAcct(UInt8 acctId);
// Asks the modem to bring up (or take down) the connection of an account.
Result_t DC_SetupDataConnection(UInt8 clientId, UInt8 acctId, DC_ConnectType_t type);
Result_t DC_ShutdownDataConnection(UInt8 clientId, UInt8 acctId);

// ---- Test controls -------------------------------------------------------------------------
void SimDataReset();
// Results the next requests give (RESULT_OK by default).
void SimDataSetCreateResult(Result_t r);
void SimDataSetSetupResult(Result_t r);
void SimDataSetShutdownResult(Result_t r);
// Copies the account record; false when the id holds no account.
bool SimDataGetAccount(UInt8 acctId, GPRSContext_t* pOut);
// Connection state of an account: 0 none, 1 set-up requested, 2 shut-down requested.
int SimDataGetConnState(UInt8 acctId);
