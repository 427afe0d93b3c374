// Shared types of the network side of the platform: the handles of protocol
// clients, data accounts and sockets; the transport address that the
// socket, WDP, WTP and WSP interfaces exchange; the bearer enumerations and
// error numbers; the records in which bearer and socket events travel
// between the telephony adaptation, the protocol manager and its clients;
// and the event type numbers of the protocol event group.
//
// Everything here is a plain record or enumeration and owns no memory. The
// records are in-memory forms (they travel by value in event slots or by
// pointer through function calls), so their host sizes may exceed the
// target's byte counts; nothing here is a wire or file layout.
#pragma once

#include "SysTypes.h"
#include "WmEvent.h"

// ---- Handles ------------------------------------------------------------------------------
typedef HObj HProtocol;      // protocol client, 0 to 15
typedef HObj HProtoAccount;  // data account: below 30 system, from 30 user accounts
typedef HObj HSocket;        // socket of the socket service, 0 to 23

constexpr HProtoAccount PROTO_ACCOUNT_HANDLE_INVALID = -1;
constexpr HProtoAccount PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN = 30;
constexpr INT32 PROTO_INVALID_CONTEXT_ID = -1;
constexpr INT32 PROTO_WLAN_CONTEXT_ID = 10;
constexpr int PROTO_INVALID_CONTEXT_INDEX = -1;

// ---- Limits -------------------------------------------------------------------------------
constexpr int PROTO_CLIENT_COUNT_MAX = 16;
constexpr int PROTO_CONTEXT_COUNT_MAX = 4;  // 0 to 2 modem contexts, 3 the WLAN context
constexpr int PROTO_MODEM_CONTEXT_COUNT = 3;
constexpr int PROTO_WLAN_CONTEXT_INDEX = 3;
constexpr UINT32 PROTO_PSD_COUNT_MAX = 3;
constexpr UINT32 PROTO_CSD_COUNT_MAX = 1;
constexpr UINT32 PROTO_WLAN_COUNT_MAX = 1;
constexpr int PROTO_SOCKET_COUNT_MAX = 24;
constexpr int PROTO_ACCOUNT_COUNT_MAX = 20;

// ---- Scalars ------------------------------------------------------------------------------
typedef UINT32 IPV4Addr;
typedef UINT32 IPAddress;
typedef BYTE IPV6Addr;
typedef BYTE MSISDNAddr;
typedef BYTE ServiceCodeAddr;
typedef BYTE APN;
typedef BYTE MacAddr;
typedef UINT16 Port;
typedef UINT16 TransactionId;
typedef UINT32 Time;

constexpr int PROTO_IPV6_ADDR_SIZE = 16;
constexpr int PROTO_MSISDN_ADDR_SIZE = 43;
constexpr int PROTO_SERVICE_CODE_SIZE = 22;
constexpr int PROTO_APN_SIZE = 65;
constexpr int PROTO_DIAL_NUMBER_SIZE = 33;
constexpr int PROTO_ADDRESS_SIZE = 65;
constexpr int PROTO_APP_NAME_SIZE = 33;
constexpr int PROTO_ACCOUNT_NAME_SIZE = 41;
constexpr int PROTO_AUTH_TEXT_SIZE = 45;
constexpr int PROTO_MAC_ADDR_SIZE = 6;

// One network address of any kind.
union Address {
  IPV4Addr ipv4;
  IPV6Addr ipv6[PROTO_IPV6_ADDR_SIZE];
  MSISDNAddr msisdn[PROTO_MSISDN_ADDR_SIZE];  // NUL-terminated digits
  ServiceCodeAddr serviceCode[PROTO_SERVICE_CODE_SIZE];
  APN apn[PROTO_APN_SIZE];                    // access point name, NUL-terminated
  char szDialNumber[PROTO_DIAL_NUMBER_SIZE];  // dial string of circuit data
};

// Network bearer and address pairs of WAP.
enum ProtoNBA : UINT8 {
  ANY_ANY_IPV4 = 0,
  ANY_ANY_IPV6 = 1,
  GSM_USSD_MSISDN = 2,
  GSM_SMS_MSISDN = 3,
  IS136_GUTSRDATA_MSISDN = 4,
  IS95CDMA_SMS_MSISDN = 5,
  IS95CDMA_CSD_IPV4 = 6,
  IS95CDMA_PACKET_IPV4 = 7,
  IS136_CSD_IPV4 = 8,
  IS136_PACKET_IPV4 = 9,
  GSM_CSD_IPV4 = 10,
  GSM_GPRS_IPV4 = 11,
  GSM_USSD_IPV4 = 12,
  AMPS_CDPD_IPV4 = 13,
  PDC_CSD_IPV4 = 14,
  PDC_PACKET_IPV4 = 15,
  IDEN_SMS_MSISDN = 16,
  IDEN_CSD_IPV4 = 17,
  IDEN_PACKET_IPV4 = 18,
  PAGER_FLEX_MSISDN = 19,
  PHS_SMS_MSISDN = 20,
  PHS_CSD_IPV4 = 21,
  GSM_USSD_SERVICECODE = 22,
  TETRA_SDS_IDSI = 23,
  TETRA_SDS_MSISDN = 24,
  TETRA_PACKET_IPV4 = 25,
  ANY_CSD_IPV4 = 26,
  ANY_PSD_IPV4 = 27,
  ANY_SMS_MSISDN = 28,
};

// The transport address of the socket, WDP, WTP and WSP interfaces. For the
// IPv4 kinds the address is in `address.ipv4`.
struct Socket {
  ProtoNBA type;
  Address address;
  Port port;
};

enum ProtoAddressType : UINT8 {
  PROTO_ADDRESS_IPV4 = 0,
  PROTO_ADDRESS_IPV6 = 1,
  PROTO_ADDRESS_E164 = 2,
  PROTO_ADDRESS_ALPHA = 3,
  PROTO_ADDRESS_APN = 4,
  PROTO_ADDRESS_SCODE = 5,
  PROTO_ADDRESS_TETRA_ITSI = 6,
  PROTO_ADDRESS_MAN = 7,
};

enum ProtoBearerType : UINT8 {
  PROTO_BEARER_ANY = 0,
  PROTO_BEARER_SMS = 1,
  PROTO_BEARER_MAX = 2,
};

// ---- Bearer enumerations --------------------------------------------------------------------
enum ProtoOpMode : UINT8 {
  OP_MODE_NONE = 0,
  OP_MODE_PS = 1,  // packet data
  OP_MODE_CS = 2,  // circuit data
  OP_MODE_WLAN = 3,
  OP_MODE_BT = 4,
};

enum ProtoType : UINT8 {
  PROTO_TYPE_NONE = 0,
  PROTO_TYPE_IP = 1,
  PROTO_TYPE_PPP = 2,
  PROTO_TYPE_IPV6 = 3,
  PROTO_TYPE_USER = 4,
};

enum ProtoState : UINT8 {
  PROTO_STATE_STOPPED = 0,
  PROTO_STATE_STARTREQ = 1,
  PROTO_STATE_STARTING = 2,
  PROTO_STATE_STARTED = 3,
  PROTO_STATE_STOPPING = 4,
  PROTO_STATE_STARTHOLD = 5,
  PROTO_STATE_STOPHOLD = 6,
  PROTO_STATE_SUSPENDED = 7,
};

enum ProtoDhcpState : UINT8 {
  PROTO_DHCP_STATE_DOWN = 0,
  PROTO_DHCP_STATE_UPREQ = 1,
  PROTO_DHCP_STATE_UP = 2,
  PROTO_DHCP_STATE_DOWNREQ = 3,
  PROTO_DHCP_STATE_CHANGED = 4,
};

// Who ended a bearer (the `event` of a PROTO_BEARER_STOPPED event).
enum ProtoInitiateType : UINT8 {
  PROTO_INITIATED_BY_NONE = 0,
  PROTO_INITIATED_BY_MOBILE = 1,
  PROTO_INITIATED_NETWORK = 2,
};

enum ProtoSuspendReason : INT16 {
  PROTO_SUSPEND_NONE = -1,  // what a context holds while it is not suspended
  PROTO_SUSPEND_NO_SERVICE = 0,
  PROTO_SUSPEND_FLOW_CONTROL = 1,
  PROTO_SUSPEND_RAT_CHANGE = 2,
  PROTO_SUSPEND_GPRS_HOLD = 3,
  PROTO_SUSPEND_MAX = 4095,
};

enum ProtoServiceType : UINT8 {
  PROTO_NETWORK_NONE = 0,
  PROTO_NETWORK_2G = 1,
  PROTO_NETWORK_2_5G = 2,
  PROTO_NETWORK_3G = 3,
};

// Bit values a client registers for.
enum ProtoEventClass : UINT8 {
  PROTO_BEARER_CLASS_NONE = 0,
  PROTO_EVENT_CLASS_BEARER = 1,
  PROTO_EVENT_CLASS_MODEM = 2,
  PROTO_EVENT_CLASS_WLAN = 4,
};

enum ProtoRegisterClass : UINT8 {
  PROTO_REGISTER_CLASS_NONE = 0,
  PROTO_REGISTER_CLASS_LOWER_PRIORITY = 1,
  PROTO_REGISTER_CLASS_GENERAL = 2,
  PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO = 3,
  PROTO_REGISTER_CLASS_MAX = 4,
};

enum ProtoPsCtrlOpt : UINT8 {
  PROTO_PS_CONTROL_OPT_NONE = 0,
  PROTO_PS_CONTROL_OPT_OFFLINEMODE = 1,
  PROTO_PS_CONTROL_OPT_FDN = 2,
  PROTO_PS_CONTROL_OPT_MAX = 3,
};

enum ProtoInactiveType : UINT16 {
  PROTO_INACTIVE_DATA = 0,
  PROTO_INACTIVE_SOCEKT = 1,
  PROTO_INACTIVE_MAX = 4095,
};

enum ProtoStatType : UINT8 {
  PROTO_STAT_ALL = 0,
  PROTO_STAT_CALL_DURATION = 1,
  PROTO_STAT_SENT_SIZE = 2,
  PROTO_STAT_RCVD_SIZE = 3,
  PROTO_STAT_LAST_CALL_DURATION = 4,
  PROTO_STAT_LAST_SENT_SIZE = 5,
  PROTO_STAT_LAST_RCVD_SIZE = 6,
  PROTO_STAT_TOTAL_CALL_DURATION = 7,
  PROTO_STAT_TOTAL_SENT_SIZE = 8,
  PROTO_STAT_TOTAL_RCVD_SIZE = 9,
};

// Bit values; ALL covers WAP and HTTP and leaves OBEX out.
enum ProtoAppType : UINT8 {
  PROTO_APP_TYPE_NONE = 1,
  PROTO_APP_TYPE_WAP = 2,
  PROTO_APP_TYPE_HTTP = 4,
  PROTO_APP_TYPE_OBEX = 8,
  PROTO_APP_TYPE_ALL = 7,
};

enum ProtoInterfaceType : UINT8 {
  PROTO_IFTYPE_DOMAIN = 1,
  PROTO_IFTYPE_P2P = 2,
  PROTO_IFTYPE_SOCKET = 3,
  PROTO_IFTYE_PLUGIN = 4,
};

enum ProtoNapAuthType : UINT8 {
  PROTO_NAPAUTH_NONE = 0,
  PROTO_NAPAUTH_PAP = 1,
  PROTO_NAPAUTH_CHAP = 2,
};

enum ProtoModemServiceState : UINT8 {
  PROTO_MODEMSERVICE_PULLEDOUT = 0,
  PROTO_MODEMSERVICE_PLUGGEDIN = 1,
  PROTO_MODEMSERVICE_CONNECTING = 2,
  PROTO_MODEMSERVICE_CONNECTED = 3,
  PROTO_MODEMSERVICE_DISCONNECTING = 4,
  PROTO_MODEMSERVICE_DISCONNECTED = 5,
};

// The reason carried in bearer events, a context's kept error and the
// protocol manager's last-error values.
enum ProtoError : UINT16 {
  PROTO_ERROR_NONE = 0,
  PROTO_ERROR_NO_SERVICE,
  PROTO_ERROR_INVALID_PARAM,
  PROTO_ERROR_INVALID_APN,
  PROTO_ERROR_INVALID_OP_MODE,
  PROTO_ERROR_INVALID_PROTO_TYPE,
  PROTO_ERROR_INVALID_SERVICE_DOMAIN,
  PROTO_ERROR_INVALID_PDP_DATA,
  PROTO_ERROR_INVALID_QOS,
  PROTO_ERROR_SESSION_DEACTIVATED,
  PROTO_ERROR_AUTHENTICATION_FAILED,  // 10
  PROTO_ERROR_MOBILE_FAILURE,
  PROTO_ERROR_NETWORK_FAILURE,
  PROTO_ERROR_TIMEOUT,
  PROTO_ERROR_NO_RESOURCE,
  PROTO_ERROR_INVALID_CONTEXT_ID,
  PROTO_ERROR_MODEM_IN_USE,
  PROTO_ERROR_INVALID_SIM_STATE,
  PROTO_ERROR_SERVICE_NOT_SUBSCRIBED,
  PROTO_ERROR_SERVICE_NOT_IMPLEMENTED,
  PROTO_ERROR_FDN_NOT_ALLOWED,  // 20
  PROTO_ERROR_CALL_INCOME,
  PROTO_ERROR_NOT_SUPPORT_3GCSD,
  PROTO_ERROR_UNKNOWN,
  PROTO_ERROR_SI_OFFLINE,
  PROTO_ERROR_TCPIP_UP,
  PROTO_ERROR_TCPIP_DOWN,
  PROTO_ERROR_PPP_UP,
  PROTO_ERROR_PPP_DOWN,
  PROTO_ERROR_WDP_INIT,
  PROTO_ERROR_ACTIVE_CONNECTIONS,  // 30
  PROTO_ERROR_MAX_CONNECTIONS,
  PROTO_ERROR_ACTIVE_WLAN_CONNECTIONS,
  PROTO_ERROR_INVALID_HANDLE,
  PROTO_ERROR_INVALID_CONTEXT,
  PROTO_ERROR_INVALID_CALLBACK,
  PROTO_ERROR_INVALID_EHN,
  PROTO_ERROR_INVALID_EVENTCLASS,
  PROTO_ERROR_INVALID_REFTYPE,
  PROTO_ERROR_INVALID_TIMEOUT,
  PROTO_ERROR_INVALID_ADDRESS,  // 40
  PROTO_ERROR_MAX_CLIENT,
  PROTO_ERROR_MAX_ACCOUNT,
  PROTO_ERROR_ACCESS_DENIED,
  PROTO_ERROR_REGISTRY_LOAD,
  PROTO_ERROR_PCBROWSING_ON,
  PROTO_ERROR_REACTIVATION_REQ,
  PROTO_ERROR_NO_PDP_ACTIVATED,
  PROTO_ERROR_WLAN_DHCP_FAILURE,
  PROTO_ERROR_WLAN_LINK_FAILURE,
  PROTO_ERROR_WLAN_NO_RESPONSE,  // 50
  PROTO_ERROR_WLAN_AUTH_FAILURE,
  PROTO_ERROR_WLAN_ADDR_CHANGED,
  PROTO_ERROR_PDG_NOT_REACHABLE,
  PROTO_ERROR_PDG_AUTH_FAILURE,
  PROTO_ERROR_DMS_HANDOVER,
  PROTO_ERROR_NOSIM,
  PROTO_ERROR_DATA_ROAMING_OFF,
  PROTO_ERROR_SOCKET_FAILURE,
  PROTO_ERROR_NETWORK_RECOVERY,
  PROTO_ERROR_FDN_OFF,  // 60
  PROTO_ERROR_FLIGHTMODE_OFF,
  PROTO_ERROR_MAX = 4095,
};
static_assert(PROTO_ERROR_INVALID_HANDLE == 33 && PROTO_ERROR_MAX_CLIENT == 41 &&
              PROTO_ERROR_WLAN_DHCP_FAILURE == 48 && PROTO_ERROR_FLIGHTMODE_OFF == 61);

// ---- Event records --------------------------------------------------------------------------
// Bearer and socket events to clients.
struct ProtoEvent {
  WM_EVENT_HEADER;  // id is 0 in the protocol manager's events
  HSocket hSocket;
  INT32 event;      // bearer: the event number again or a ProtoInitiateType; socket: event bits
  INT32 errorCode;  // a ProtoError for bearer events
  UINT32 param;     // bearer: the addressed client's account (its bound account when bound)
  HProtocol hProtocol;
};

// Indications of the telephony adaptation to "ProtoMgr".
struct ProtoNetworkEvent {
  WM_EVENT_HEADER;   // type is always PROTO_NETWORK_EVENT
  INT32 event;       // network event id
  UINT16 opMode;     // a ProtoOpMode
  UINT16 protoType;  // a ProtoType
  INT32 contextID;
  HProtoAccount hProtoAccount;
  UINT16 protoError;    // a ProtoError
  INT16 suspendReason;  // a ProtoSuspendReason
};

// Asynchronous socket events to an event handler.
struct ProtoSocketEvent {
  WM_EVENT_HEADER;
  HSocket hSocket;
  INT32 event;  // socket event bits
  INT32 errorCode;
  UINT32 param;
};

static_assert(sizeof(ProtoEvent) <= sizeof(WmEvent));
static_assert(sizeof(ProtoNetworkEvent) <= sizeof(WmEvent));
static_assert(sizeof(ProtoSocketEvent) <= sizeof(WmEvent));

// Socket event bits.
constexpr INT32 SOCKET_EVENT_WRITE = 0x01;
constexpr INT32 SOCKET_EVENT_READ = 0x02;
constexpr INT32 SOCKET_EVENT_CLOSE = 0x04;
constexpr INT32 SOCKET_EVENT_ACCEPT = 0x08;
constexpr INT32 SOCKET_EVENT_CONNECT = 0x10;
constexpr INT32 SOCKET_EVENT_DNS = 0x1000;

// A client callback: runs in the task that delivers the event and must not
// keep the pointer.
typedef void (*ProtoNetworkCallback)(ProtoEvent* pEvent);

// ---- Records exchanged with the bearer layer and the clients ---------------------------------
struct ProtoNapAuthInfo {
  ProtoNapAuthType type;
  char szId[PROTO_AUTH_TEXT_SIZE];      // user name, NUL-terminated
  char szPasswd[PROTO_AUTH_TEXT_SIZE];  // password, NUL-terminated
};

enum ProtoCallType : UINT32 {
  PROTO_CALLTYPE_ANALOG = 0,
  PROTO_CALLTYPE_ISDN = 1,
  PROTO_CALLTYPE_V_120 = 2,
  PROTO_CALLTYPE_V_110 = 3,
  PROTO_CALLTYPE_X_31 = 4,
};

enum ProtoCallSpeed : UINT32 {
  PROTO_CALLSPEED_AUTO = 0,
  PROTO_CALLSPEED_9600 = 1,
  PROTO_CALLSPEED_14400 = 2,
  PROTO_CALLSPEED_19200 = 3,
  PROTO_CALLSPEED_57600 = 4,
};

// Quality-of-service classes and rates of the 3GPP TS 24.008 QoS element.
// In every enumeration SUBSCRIBED (0) asks for the subscribed value and
// RESERVED (0x0FFFFFFF; 0xFFFF for the 16-bit delivery option) ends the
// range. Classes carry the element's codes; sizes, rates (kbit/s) and
// delays (ms) carry their own numbers.
enum ProtoQosPrecedClass : UINT32 {
  PROTO_QOS_PRECED_CLASS_SUBSCRIBED = 0,
  PROTO_QOS_PRECED_CLASS_HIGH = 1,
  PROTO_QOS_PRECED_CLASS_NORMAL = 2,
  PROTO_QOS_PRECED_CLASS_LOW = 3,
  PROTO_QOS_PRECED_CLASS_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosDelayClass : UINT32 {
  PROTO_QOS_DELAY_CLASS_SUBSCRIBED = 0,
  PROTO_QOS_DELAY_CLASS_1 = 1,
  PROTO_QOS_DELAY_CLASS_2 = 2,
  PROTO_QOS_DELAY_CLASS_3 = 3,
  PROTO_QOS_DELAY_CLASS_4 = 4,  // best effort
  PROTO_QOS_DELAY_CLASS_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosRelClass : UINT32 {
  PROTO_QOS_REL_CLASS_SUBSCRIBED = 0,
  PROTO_QOS_REL_CLASS_1 = 1,  // acknowledged GTP, LLC and RLC, protected data
  PROTO_QOS_REL_CLASS_2 = 2,
  PROTO_QOS_REL_CLASS_3 = 3,
  PROTO_QOS_REL_CLASS_4 = 4,
  PROTO_QOS_REL_CLASS_5 = 5,  // unacknowledged throughout, unprotected data
  PROTO_QOS_REL_CLASS_RESERVED = 0x0FFFFFFF,
};

// Up to the named number of octets per second.
enum ProtoQosPeakThroughput : UINT32 {
  PROTO_QOS_PEAK_THROUGHPUT_SUBSCRIBED = 0,
  PROTO_QOS_PEAK_THROUGHPUT_1000 = 1,
  PROTO_QOS_PEAK_THROUGHPUT_2000 = 2,
  PROTO_QOS_PEAK_THROUGHPUT_4000 = 3,
  PROTO_QOS_PEAK_THROUGHPUT_8000 = 4,
  PROTO_QOS_PEAK_THROUGHPUT_16000 = 5,
  PROTO_QOS_PEAK_THROUGHPUT_32000 = 6,
  PROTO_QOS_PEAK_THROUGHPUT_64000 = 7,
  PROTO_QOS_PEAK_THROUGHPUT_128000 = 8,
  PROTO_QOS_PEAK_THROUGHPUT_256000 = 9,
  PROTO_QOS_PEAK_THROUGHPUT_RESERVED = 0x0FFFFFFF,
};

// The named number of octets per hour.
enum ProtoQosMeanThroughput : UINT32 {
  PROTO_QOS_MEAN_THROUGHPUT_SUBSCRIBED = 0,
  PROTO_QOS_MEAN_THROUGHPUT_100 = 1,
  PROTO_QOS_MEAN_THROUGHPUT_200 = 2,
  PROTO_QOS_MEAN_THROUGHPUT_500 = 3,
  PROTO_QOS_MEAN_THROUGHPUT_1000 = 4,
  PROTO_QOS_MEAN_THROUGHPUT_2000 = 5,
  PROTO_QOS_MEAN_THROUGHPUT_5000 = 6,
  PROTO_QOS_MEAN_THROUGHPUT_10000 = 7,
  PROTO_QOS_MEAN_THROUGHPUT_20000 = 8,
  PROTO_QOS_MEAN_THROUGHPUT_50000 = 9,
  PROTO_QOS_MEAN_THROUGHPUT_100000 = 10,
  PROTO_QOS_MEAN_THROUGHPUT_200000 = 11,
  PROTO_QOS_MEAN_THROUGHPUT_500000 = 12,
  PROTO_QOS_MEAN_THROUGHPUT_1000000 = 13,
  PROTO_QOS_MEAN_THROUGHPUT_2000000 = 14,
  PROTO_QOS_MEAN_THROUGHPUT_5000000 = 15,
  PROTO_QOS_MEAN_THROUGHPUT_10000000 = 16,
  PROTO_QOS_MEAN_THROUGHPUT_20000000 = 17,
  PROTO_QOS_MEAN_THROUGHPUT_50000000 = 18,
  PROTO_QOS_MEAN_THROUGHPUT_BEST_EFFORT = 31,
  PROTO_QOS_MEAN_THROUGHPUT_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosTrafficClass : UINT32 {
  PROTO_QOS_TRAFFIC_CLASS_SUBSCRIBED = 0,
  PROTO_QOS_TRAFFIC_CLASS_CONVERSATION = 1,
  PROTO_QOS_TRAFFIC_CLASS_STREAMING = 2,
  PROTO_QOS_TRAFFIC_CLASS_INTERACTIVE = 3,
  PROTO_QOS_TRAFFIC_CLASS_BACKGROUND = 4,
  PROTO_QOS_TRAFFIC_CLASS_RESERVED = 0x0FFFFFFF,
};

// Kilobits per second; also the uplink and the guaranteed rates.
enum ProtoQosMaxDlBitrate : UINT32 {
  PROTO_QOS_MAX_BITRATE_SUBSCRIBED = 0,
  PROTO_QOS_MAX_BITRATE_8 = 8,
  PROTO_QOS_MAX_BITRATE_16 = 16,
  PROTO_QOS_MAX_BITRATE_32 = 32,
  PROTO_QOS_MAX_BITRATE_64 = 64,
  PROTO_QOS_MAX_BITRATE_128 = 128,
  PROTO_QOS_MAX_BITRATE_256 = 256,
  PROTO_QOS_MAX_BITRATE_384 = 384,
  PROTO_QOS_MAX_BITRATE_512 = 512,
  PROTO_QOS_MAX_BITRATE_1024 = 1024,
  PROTO_QOS_MAX_BITRATE_2048 = 2048,
  PROTO_QOS_MAX_BITRATE_RESERVED = 0x0FFFFFFF,
};

// Octets.
enum ProtoQosMaxSDUSize : UINT32 {
  PROTO_QOS_MAX_SDU_SIZE_SUBSCRIBED = 0,
  PROTO_QOS_MAX_SDU_SIZE_10 = 10,
  PROTO_QOS_MAX_SDU_SIZE_100 = 100,
  PROTO_QOS_MAX_SDU_SIZE_500 = 500,
  PROTO_QOS_MAX_SDU_SIZE_1000 = 1000,
  PROTO_QOS_MAX_SDU_SIZE_1500 = 1500,
  PROTO_QOS_MAX_SDU_SIZE_1502 = 1502,
  PROTO_QOS_MAX_SDU_SIZE_1510 = 1510,
  PROTO_QOS_MAX_SDU_SIZE_1520 = 1520,
  PROTO_QOS_MAX_SDU_SIZE_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosDlvOrder : UINT32 {
  PROTO_QOS_DLV_ORDER_SUBSCRIBED = 0,
  PROTO_QOS_DLV_ORDER_YES = 1,
  PROTO_QOS_DLV_ORDER_NO = 2,
  PROTO_QOS_DLV_ORDER_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosSDUErrorRatio : UINT32 {
  PROTO_QOS_SDU_ERROR_SUBSCRIBED = 0,
  PROTO_QOS_SDU_ERROR_1E2 = 1,  // 1 in 100
  PROTO_QOS_SDU_ERROR_7E3 = 2,
  PROTO_QOS_SDU_ERROR_1E3 = 3,
  PROTO_QOS_SDU_ERROR_1E4 = 4,
  PROTO_QOS_SDU_ERROR_1E5 = 5,
  PROTO_QOS_SDU_ERROR_1E6 = 6,
  PROTO_QOS_SDU_ERROR_1E1 = 7,
  PROTO_QOS_SDU_ERROR_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosResBer : UINT32 {
  PROTO_QOS_RES_BER_SUBSCRIBED = 0,
  PROTO_QOS_RES_BER_5E2 = 1,  // 5 in 100
  PROTO_QOS_RES_BER_1E2 = 2,
  PROTO_QOS_RES_BER_5E3 = 3,
  PROTO_QOS_RES_BER_4E3 = 4,
  PROTO_QOS_RES_BER_1E3 = 5,
  PROTO_QOS_RES_BER_1E4 = 6,
  PROTO_QOS_RES_BER_1E5 = 7,
  PROTO_QOS_RES_BER_1E6 = 8,
  PROTO_QOS_RES_BER_6E8 = 9,
  PROTO_QOS_RES_BER_RESERVED = 0x0FFFFFFF,
};

// Whether SDUs with errors are delivered.
enum ProtoQosSDUDlvOption : UINT16 {
  PROTO_QOS_SDU_DLV_OPTION_SUBSCRIBED = 0,
  PROTO_QOS_SDU_DLV_OPTION_NO_DETECT = 1,
  PROTO_QOS_SDU_DLV_OPTION_YES = 2,
  PROTO_QOS_SDU_DLV_OPTION_NO = 3,
  PROTO_QOS_SDU_DLV_OPTION_RESERVED = 0xFFFF,
};

// Milliseconds.
enum ProtoQosTransDelay : UINT32 {
  PROTO_QOS_TRANS_DELAY_SUBSCRIBED = 0,
  PROTO_QOS_TRANS_DELAY_10 = 10,
  PROTO_QOS_TRANS_DELAY_20 = 20,
  PROTO_QOS_TRANS_DELAY_50 = 50,
  PROTO_QOS_TRANS_DELAY_100 = 100,
  PROTO_QOS_TRANS_DELAY_200 = 200,
  PROTO_QOS_TRANS_DELAY_500 = 500,
  PROTO_QOS_TRANS_DELAY_1000 = 1000,
  PROTO_QOS_TRANS_DELAY_2000 = 2000,
  PROTO_QOS_TRANS_DELAY_4000 = 4000,
  PROTO_QOS_TRANS_DELAY_RESERVED = 0x0FFFFFFF,
};

enum ProtoQosTrafficPriority : UINT32 {
  PROTO_QOS_TRAFFIC_PRIORITY_SUBSCRIBED = 0,
  PROTO_QOS_TRAFFIC_PRIORITY_1 = 1,
  PROTO_QOS_TRAFFIC_PRIORITY_2 = 2,
  PROTO_QOS_TRAFFIC_PRIORITY_3 = 3,
  PROTO_QOS_TRAFFIC_PRIORITY_RESERVED = 0x0FFFFFFF,
};

struct ProtoGprsQosInfo {
  UINT32 precedClass;     // a ProtoQosPrecedClass
  UINT32 delayClass;      // a ProtoQosDelayClass
  UINT32 relClass;        // a ProtoQosRelClass
  UINT32 peakThroughput;  // a ProtoQosPeakThroughput
  UINT32 meanThroughput;  // a ProtoQosMeanThroughput
};

struct ProtoCdmaQosInfo {
  UINT32 serviceOption;
  UINT32 forwardMuxOption;
  UINT32 reverseMuxOption;
  UINT32 nMSDormant;
  BOOL bBSDormant;
};

struct ProtoPsQosInfo {
  UINT32 precedClass;  // the five GPRS fields, as ProtoGprsQosInfo
  UINT32 delayClass;
  UINT32 relClass;
  UINT32 peakThroughput;
  UINT32 meanThroughput;
  UINT32 trafficClass;  // a ProtoQosTrafficClass
  UINT32 maxDlBitrate;  // ProtoQosMaxDlBitrate, as the three rates below
  UINT32 maxUlBitrate;
  UINT32 grtDlBitrate;
  UINT32 grtUlBitrate;
  UINT32 dlvOrder;         // a ProtoQosDlvOrder
  UINT32 maxSDUSize;       // a ProtoQosMaxSDUSize
  UINT32 sduError;         // a ProtoQosSDUErrorRatio
  UINT32 resBer;           // a ProtoQosResBer
  UINT16 sduDlvOpt;        // a ProtoQosSDUDlvOption
  UINT32 transDelay;       // a ProtoQosTransDelay
  UINT32 trafficPriority;  // a ProtoQosTrafficPriority
};

struct ProtoCsQosInfo {
  BOOL bTransparent;
  ProtoCallType callType;
  ProtoCallSpeed callSpeed;
};

struct ProtoNetQosInfo {
  union {
    ProtoGprsQosInfo gprsQosInfo;
    ProtoCdmaQosInfo cdmaQosInfo;
    ProtoPsQosInfo psQosInfo;
    ProtoCsQosInfo csQosInfo;
  } qosInfoUnion;
};

// Start parameters handed to the telephony adaptation and given back,
// filled, in its start confirmation.
struct ProtoStartNetworkInfo {
  Address napAddr;        // the access point name
  Address napDialNumber;  // the dial string
  INT32 hProtoAccount;
  BOOL bStaticIpAddr;
  BOOL bValidLocalAddr;
  IPV4Addr localAddr;
  BOOL bStaticDnsAddr;
  BOOL bValidDnsAddr1;
  IPV4Addr dnsAddr1;
  BOOL bValidDnsAddr2;
  IPV4Addr dnsAddr2;
  ProtoNetQosInfo qosInfo;
  ProtoNapAuthInfo authInfo;
};

struct ProtoNetworkStatusInfo {
  ProtoServiceType serviceType;
  INT32 oldUplinkRate;  // bits per second
  INT32 oldDownlinkRate;
  INT32 newUplinkRate;
  INT32 newDownlinkRate;
};

struct ProtoDataCallInfo {
  INT32 nUsePsd;  // packet bearers in use
  INT32 nUseCsd;  // circuit bearers in use
};

// Kinds of WLAN link the WLAN bearer runs on.
enum ProtoWlanMode : UINT8 {
  PROTO_WLAN_MODE_NONE = 0,
  PROTO_WLAN_MODE_ADHOC = 1,
  PROTO_WLAN_MODE_INFRA = 2,
};

// The `event` of a PROTO_WLAN_EVENT (a ProtoNetworkEvent with opMode
// OP_MODE_WLAN; protoType is the ProtoWlanMode for CONNECTED, else
// PROTO_TYPE_IP).
enum ProtoWlanEvent : UINT8 {
  PROTO_WLAN_EVENT_CONNECTED = 1,
  PROTO_WLAN_EVENT_CONNECTION_FAIL = 2,
  PROTO_WLAN_EVENT_DISCONNECTED = 3,
  PROTO_WLAN_EVENT_ARP_SUCCESS = 4,
  PROTO_WLAN_EVENT_ARP_FAIL = 5,
  PROTO_WLAN_EVENT_PING_SUCCESS = 6,
  PROTO_WLAN_EVENT_PING_FAIL = 7,
  PROTO_WLAN_EVENT_LINK_DOWN = 8,
  PROTO_WLAN_EVENT_LINK_UP = 9,
  PROTO_WLAN_EVENT_DHCP_UP = 10,
  PROTO_WLAN_EVENT_DHCP_DOWN = 11,
  PROTO_WLAN_EVENT_DHCP_RENEW = 12,
};

struct ProtoModemServiceInfo {
  INT32 devType;  // a PhoneStatusDevType of the phone-status device
  ProtoOpMode opMode;
  INT32 serviceState;  // a PC-browsing state PSV_PCB_IDLE 0 to PSV_PCB_DISCONNECTED 6
};

// Statistics of one operating mode.
struct ProtoStatInfo {
  UINT32 lastCallDuration;  // seconds
  UINT32 lastSentDataSize;  // bytes
  UINT32 lastRcvdDataSize;
  UINT32 totalCallDuration;
  UINT32 totalSentDataSize;
  UINT32 totalRcvdDataSize;
  BOOL bContinuous;
};

// ---- Data accounts ------------------------------------------------------------------------
constexpr INT32 PROTO_ACCOUNT_VERSION_NUM = 11;           // layout version of the account files
constexpr UINT32 PROTO_ACCOUNT_HANDLE_LIMIT = 0xFFFFFFE;  // user handles wrap below this
constexpr int PROTO_GATEWAY_ADDR_SIZE = 519;
constexpr int PROTO_PROXY_ADDR_SIZE = 519;
constexpr int PROTO_HOME_URL_SIZE = 513;

// One data account as the bearers use it. The IPv4 kinds of address hold
// their value in `ipv4`, the access point and dial number their text.
struct ProtoNetInfo {
  BOOL bState;  // run state of a bearer using the record; FALSE when read from a file
  ProtoOpMode opMode;
  ProtoType protoType;
  HObj hBearerAccount;  // the baseband data-account number, -1 none
  ProtoNBA nbaType;
  Address napAddr;
  Address napDialNumber;
  ProtoAddressType napAddrType;
  BOOL bStaticIpAddr;
  Address localAddr;
  BOOL bStaticDnsAddr;
  Address dnsAddr[2];
  Address pcscfaddr;
  ProtoNetQosInfo qosInfo;
  ProtoNapAuthInfo authInfo;
  ProtoAppType protoAppType;
  char szGatewayAddr[PROTO_GATEWAY_ADDR_SIZE];  // WAP gateway: address, colon and port
  char szProxyAddr[PROTO_PROXY_ADDR_SIZE];      // HTTP proxy: address, colon and port
  char szHomeURL[PROTO_HOME_URL_SIZE];
  BOOL bSecureConnection;
  BOOL bInactiveData;
  UINT32 inactiveDataTime;
  BOOL bInactiveSocket;
  UINT32 inactiveSocketTime;
  Address subnetMask;
  Address defaultGateway;
  char szAccountName[PROTO_ACCOUNT_NAME_SIZE];
  char szAppName[PROTO_APP_NAME_SIZE];
};

// The short description of an account that enumeration returns.
struct ProtoAccountInfo {
  HProtoAccount hProtoAccount;
  BOOL bDefault;
  BOOL bChargeFree;
  BOOL bVisible;
  ProtoAppType protoAppType;
  char szAccountName[PROTO_ACCOUNT_NAME_SIZE];
};

// One "Account%d" section of an account file in memory.
struct ProtoAccountInfoEx {
  BOOL bActive;
  ProtoAccountInfo accountInfo;
  ProtoNetInfo netInfo;
};

struct ProtoAccountName {
  char szAccountName[PROTO_ACCOUNT_NAME_SIZE];
};

// WLAN address set-up (the PDG tunnel has the same form).
struct ProtoIpcfgInfo {
  BOOL bDhcpEnabled;
  IPV4Addr localAddr;
  IPV4Addr dnsAddr1;
  IPV4Addr dnsAddr2;
  IPV4Addr subnetMask;
  IPV4Addr defaultGateway;
  MacAddr mac[PROTO_MAC_ADDR_SIZE];
  BOOL bAutoIPEnable;
};

struct ProtoDefaultWlanInfo {
  HProtoAccount hProtoAccount;
  BOOL bActive;
};

// Results the ARP and ping callbacks are given with their ProtoWlanEvent.
struct ProtoArpCbkInfo {
  IPV4Addr ip;
  BYTE szMacAddr[PROTO_MAC_ADDR_SIZE];
  UINT32 nMacAddrlen;
};
struct ProtoPingCbkInfo {
  IPV4Addr ip;
  UINT32 nResult;
  UINT32 nErrCode;
};

// A PROTO_WLAN_EVENT with an ARP or ping result carries the result record
// behind the fields of its ProtoNetworkEvent.
struct ProtoWlanResultEvent {
  ProtoNetworkEvent head;
  union {
    ProtoArpCbkInfo arp;
    ProtoPingCbkInfo ping;
  } result;
};
static_assert(sizeof(ProtoWlanResultEvent) <= sizeof(WmEvent));

typedef void (*ProtoWlanArpCallback)(ProtoWlanEvent event, ProtoArpCbkInfo* pInfo);
typedef void (*ProtoWlanPingCallback)(ProtoWlanEvent event, ProtoPingCbkInfo* pInfo);

// The packet data gateway (a tunnel over the WLAN).
constexpr Port PROTO_PDG_DEFAULT_PORT = 500;
struct ProtoPdgInfo {
  IPV4Addr pdgAddr;
  Port port;
};
enum ProtoPdgEvent : UINT8 {
  PROTO_PDG_EVENT_TUNNEL_UP = 1,
  PROTO_PDG_EVENT_TUNNEL_DOWN = 2,
};

// The account the WLAN and PDG bearers run on when no account file names
// one.
#define PROTO_WLAN_ACCOUNT_NAME "IMS_DMS"
constexpr HProtoAccount PROTO_WLAN_ACCOUNT_HANDLE = 0;

// ---- Event type numbers of the protocol group -------------------------------------------------
constexpr UINT16 PROTO_BEARER_NONE = 0x400;
constexpr UINT16 PROTO_BEARER_STARTING = 0x401;
constexpr UINT16 PROTO_BEARER_STARTED = 0x402;
constexpr UINT16 PROTO_BEARER_STOPPING = 0x403;
constexpr UINT16 PROTO_BEARER_STOPPED = 0x404;
constexpr UINT16 PROTO_BEARER_SUSPEND = 0x405;
constexpr UINT16 PROTO_BEARER_RESUME = 0x406;
constexpr UINT16 PROTO_BEARER_NETSTATUSUPDATED = 0x407;
constexpr UINT16 PROTO_BEARER_AVAILABLE = 0x408;
constexpr UINT16 PROTO_BEARER_UNAVAILABLE = 0x409;
constexpr UINT16 PROTO_MODEM_SERVICE = 0x40A;
constexpr UINT16 PROTO_PCSYNC_SERVICE = 0x40B;
constexpr UINT16 PROTO_DATACALL_SERVICE = 0x40C;
constexpr UINT16 PROTO_CONNECTIVITY_SERVICE = 0x40D;
constexpr UINT16 PROTO_NETWORK_EVENT = 0x410;
constexpr UINT16 PROTO_SOCKET_ASYNC = 0x411;
constexpr UINT16 PROTO_HTTP_ASYNC = 0x412;
constexpr UINT16 PROTO_WAP_ASYNC = 0x413;
constexpr UINT16 PROTO_DNS_ASYNC = 0x414;
constexpr UINT16 PROTO_CONN_ASYNC = 0x415;
constexpr UINT16 PROTO_MMS_ASYNC = 0x416;
constexpr UINT16 PROTO_DIAG_ASYNC = 0x417;
constexpr UINT16 PROTO_HTTP_ADDCHUNK = 0x418;
constexpr UINT16 PROTO_WAP_PUSH_ASYNC = 0x419;
constexpr UINT16 PROTO_IP_PUSH_ASYNC = 0x41A;
constexpr UINT16 PROTO_DNS_REQUEST = 0x41B;
constexpr UINT16 PROTO_SERVER_ASYNC = 0x41C;
constexpr UINT16 PROTO_HTTP_ASYNC_REQUEST = 0x420;
constexpr UINT16 PROTO_WLAN_EVENT = 0x423;
constexpr UINT16 PROTO_PDG_EVENT = 0x424;
constexpr UINT16 PROTO_NDSIP_EVENT = 0x425;
constexpr UINT16 PROTO_CONN_MGR = 0x440;
constexpr UINT16 CONN_TYPE_RECV = 0x441;
constexpr UINT16 CONN_TYPE_SEND = 0x442;
constexpr UINT16 CONN_TYPE_LINK = 0x443;
constexpr UINT16 PROTO_SOCKET_USER = 0x450;
constexpr UINT16 PROTO_WTLS_CERT_VERIFY_CALLBACK = 0x451;
constexpr UINT16 PROTO_SSL_ASYNC = 0x460;
constexpr UINT16 PROTO_SSL_CERT_EVT = 0x461;
constexpr UINT16 PROTO_WTLS_EVT = 0x462;
constexpr UINT16 CERT_MGR_SSL_EVT = 0x4C9;
constexpr UINT16 CERT_MGR_WTLS_EVT = 0x4CA;
constexpr UINT16 CERT_MGR_CONT_DNLDR_EVT = 0x4CB;

// TRUE when an event type lies in the protocol group.
constexpr bool ProtoIsProtocolEvent(UINT16 type) {
  return type >= EVGRP_PROTO_BEGIN && type <= EVGRP_PROTO_END;
}

// The protocol manager's two event handlers.
#define EHN_PROTO "ProtoMgr"
#define EHN_PROTOIND "ProtoInd"
