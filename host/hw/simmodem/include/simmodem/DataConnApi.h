// Data accounts and data connections of the simulated modem: a table of
// packet-data, circuit-data and WLAN accounts by account id and the
// connections on them. Requests answer at once with their Result_t; what a
// set-up or shut-down sets in motion comes back later, from the model task,
// as MSG_DC_REPORT_CALL_STATUS broadcasts (DC_ReportCallStatus_t): by
// default a set-up reports DC_STATUS_CONNECTING after 100 ms and
// DC_STATUS_CONNECTED after 500 ms with the address 127.0.0.1 and the name
// server 127.0.0.1; a shut-down reports DC_STATUS_DISCONNECTING after
// 100 ms and DC_STATUS_DISCONNECTED after 300 ms with cause 84 (regular
// deactivation). Tests script other outcomes and network-side drops.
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

enum DATA_CSDDialType_t : UInt8 { DATA_CSD_ANALOG = 0, DATA_CSD_ISDN = 1 };
enum DATA_CSDBaudRate_t : UInt8 { DATA_CSD_BAUD_9600 = 7 };
enum DATA_CSDErrCorrectionType_t : UInt8 { DATA_CSD_EC_V42 = 1 };
enum DATA_CSDDataCompType_t : UInt8 { DATA_CSD_DC_V42BIS = 1 };
enum DATA_CSDConnElement_t : UInt8 { DATA_CSD_CE_TRANSPARENT = 0, DATA_CSD_CE_NON_TRANSPARENT = 1 };
enum DATA_CSDSyncType_t : UInt8 { DATA_CSD_ASYNC = 0, DATA_CSD_SYNC = 1 };

// Kinds of account (DATA_GetAcctType).
enum DATA_AccountType_t : UInt8 {
  DATA_ACCOUNT_NONE = 0,
  DATA_ACCOUNT_GPRS = 1,
  DATA_ACCOUNT_CSD = 2,
  DATA_ACCOUNT_WLAN = 3,
};

struct CSDContext_t {
  char username[46];
  char password[46];
  char dialNumber[41];
  DATA_CSDDialType_t dialType;
  DATA_CSDBaudRate_t baudRate;
  DATA_CSDErrCorrectionType_t errCorrectionType;
  UInt8 errorCorrection;
  DATA_CSDDataCompType_t dataCompressionType;
  UInt8 dataCompression;
  DATA_CSDConnElement_t connElement;
  DATA_AuthenType_t authenType;
  DATA_CSDSyncType_t synctype;
  UInt32 staticIPAddr;  // 0 none
  UInt32 priDnsAddr;
  UInt32 sndDnsAddr;
};

enum WLANAddrMode_t : UInt8 { ADDR_MODE_STATIC_IP = 0, ADDR_MODE_DHCP = 1, ADDR_MODE_AUTOIP = 2 };

// The WLAN account: 27 bytes on the kit's side (addresses in network order).
struct WLANData_t {
  WLANAddrMode_t addrMode;
  UInt32 staticIPAddr;
  UInt32 defGw;
  UInt32 snMask;
  UInt32 priDns;
  UInt32 sndDns;
  UInt8 macAddr[6];
};

// States of a data connection in MSG_DC_REPORT_CALL_STATUS.
enum DC_ConnectionStatus_t : UInt8 {
  DC_STATUS_CONNECTING = 0,
  DC_STATUS_DIALING = 1,
  DC_STATUS_INITIALIZING = 2,
  DC_STATUS_AUTHENTICATING = 3,
  DC_STATUS_VERIFIED = 4,
  DC_STATUS_CONNECTED = 5,
  DC_STATUS_DISCONNECTING = 6,
  DC_STATUS_DISCONNECTED = 7,
  DC_STATUS_ERR_NETWORK_FAILURE = 8,
  DC_STATUS_ERR_CALL_BARRED = 9,
  DC_STATUS_ERR_NO_CARRIER = 10,
  DC_STATUS_ERR_BUSY = 11,
  DC_STATUS_ERR_NO_ANSWER = 12,
  DC_STATUS_ERR_NO_CONNECTION = 13,
  DC_STATUS_ERR_DHCP_FAILURE = 14,
};

// Payload of MSG_DC_REPORT_CALL_STATUS (8 bytes).
struct DC_ReportCallStatus_t {
  UInt8 acctId;
  UInt8 status;       // a DC_ConnectionStatus_t
  UInt16 rejectCode;  // a Result_t cause
  UInt32 srcIP;       // the address assigned, network byte order
};
static_assert(sizeof(DC_ReportCallStatus_t) == 8);

// Payload of MSG_DATACALL_STATUS_IND: the circuit data call's index and the
// data-service message that reports its state.
constexpr UInt8 MNATDSMSG_ATDS_CONNECT_IND = 5;
constexpr UInt8 MNATDSMSG_ATDS_SETUP_CNF = 7;
struct MNATDSMsg_t {
  UInt8 type;
  UInt8 reserved[3];
};
struct DataCallStatusInd_t {
  UInt8 callIndex;
  UInt8 reserved[3];
  MNATDSMsg_t mnatds_msg;
};
// MSG_DATACALL_RELEASE_IND carries the release cause as a 16-bit word at
// payload byte 20 (24 bytes).
constexpr int DATACALL_RELEASE_CAUSE_OFFSET = 20;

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
// The WLAN account's id: the highest free id, 0 when all are taken.
UInt8 DATA_GetEmptyWLANAcctSlot();
Result_t DATA_CreateGPRSDataAcct(UInt8 acctId, const GPRSContext_t* pAcct);
Result_t DATA_CreateCSDDataAcct(UInt8 acctId, const CSDContext_t* pAcct);
Result_t DATA_CreateWLANDataAcct(UInt8 acctId, const WLANData_t* pAcct);
// The kind of an account (DATA_ACCOUNT_NONE when the id holds none).
UInt8 DATA_GetAcctType(UInt8 acctId);
// Name servers the network gave the connection (network byte order, 0 none).
UInt32 DATA_GetPrimaryDnsAddr(UInt8 acctId);
UInt32 DATA_GetSecondDnsAddr(UInt8 acctId);
// Bytes the account's connection carried since it was set up.
UInt32 DATA_GetDataSentSize(UInt8 acctId);
UInt32 DATA_GetDataRcvSize(UInt8 acctId);
Result_t DATA_DeleteDataAcct(UInt8 acctId);
// Asks the modem to bring up (or take down) the connection of an account.
Result_t DC_SetupDataConnection(UInt8 clientId, UInt8 acctId, DC_ConnectType_t type);
Result_t DC_ShutdownDataConnection(UInt8 clientId, UInt8 acctId);

// ---- The TCP/IP stack's side ----------------------------------------------------------------
// Counts traffic of the account's connection (ids without account are
// ignored).
void SimDataAddTraffic(UInt8 acctId, UInt32 sent, UInt32 received);

// ---- Test controls -------------------------------------------------------------------------
void SimDataReset();
// How the next successful set-up goes on: after connectMs, DC_STATUS_CONNECTED
// with srcIP (host order) or, when failStatus is not DC_STATUS_CONNECTED, that
// status with rejectCode. connectMs 0: no report at all (the network never
// answers).
struct SimDataSetup {
  UInt32 connectMs = 500;
  UInt32 srcIP = 0x7F000001;
  UInt32 priDns = 0x7F000001;
  UInt32 sndDns = 0;
  UInt8 failStatus = DC_STATUS_CONNECTED;
  UInt16 rejectCode = 0;
};
void SimDataScriptNextSetup(const SimDataSetup& setup);
// The network ends the account's connection: DC_STATUS_DISCONNECTED with
// `cause` after afterMs.
void SimDataDrop(UInt8 acctId, UInt16 cause, UInt32 afterMs);
// Sends one MSG_DC_REPORT_CALL_STATUS as given (srcIP in host order).
void SimDataReport(UInt8 acctId, UInt8 status, UInt16 rejectCode, UInt32 srcIP, UInt32 afterMs);
// Results the next requests give (RESULT_OK by default).
void SimDataSetCreateResult(Result_t r);
void SimDataSetSetupResult(Result_t r);
void SimDataSetShutdownResult(Result_t r);
// Copies the account record; false when the id holds no account.
bool SimDataGetAccount(UInt8 acctId, GPRSContext_t* pOut);
bool SimDataGetCsdAccount(UInt8 acctId, CSDContext_t* pOut);
bool SimDataGetWlanAccount(UInt8 acctId, WLANData_t* pOut);
// Connection state of an account: 0 none, 1 set-up requested, 2 shut-down
// requested, 3 connected.
int SimDataGetConnState(UInt8 acctId);
