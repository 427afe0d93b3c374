// SIM record codecs: the raw bytes of the card's elementary files (3GPP
// TS 51.011, TS 31.102, CPHS) to the platform's decoded records and back,
// and the union of decoded records that read confirmations and update
// requests carry.
//
// Conventions of every codec: a decoder takes (record*, packet*, length),
// an encoder (packet*, length, record*); both answer BOOL. A decoder
// clears its record first (the additional-number, second-name and e-mail
// decoders keep the caller's fileID); an empty packet is FALSE; a record
// file's record of only 0xFF decodes as unused (bUsed FALSE) and TRUE. An
// encoder fills the packet with 0xFF first (the CPHS flag encoders with
// 0x00) and leaves an unused record so. Limits of the records' arrays cut
// longer data; nothing is read outside the packet or written outside it.
//
// Relies on the system base's types and the phonebook file mapping.
#pragma once

#include "DevSimFileId.h"

// ---- Shared pieces ------------------------------------------------------------------------------
void __SimUtilDigit2Bcd(UINT8* bcd, const char* digits, UINT32 count);
UINT32 __SimUtilBcd2Digit(char* digits, const UINT8* bcd, UINT32 count);
UINT32 __SimUtilGetActualBcdLen(const UINT8* bcd, UINT32 maximum);
BOOL __SimUtilIsEmptyRecord(const UINT8* data, UINT32 length);
UINT32 __SimUtilGetAlphaID(UINT8* out, const UINT8* record, UINT32 maximum);
UINT32 __SimUtilGetAlphaIDext(UINT8* out, const UINT8* record, UINT32 maximum);
void __SimUtilSetAlphaID(UINT8* record, const UINT8* text, UINT32 length);

enum SimTypeOfNumber : UINT8 {
  SIM_TON_UNKNOWN = 0,
  SIM_TON_INTERNATIONAL = 1,
  SIM_TON_RESERVED_FOR_EXT = 7
};
enum SimNumberingPlanIdent : UINT8 {
  SIM_NPI_UNKNOWN = 0,
  SIM_NPI_ISDN_TEL = 1,
  SIM_NPI_DATA_NUMBERING_PLAN = 3,
  SIM_NPI_TELEX = 4,
  SIM_NPI_SVC_CNTR_SPECIFIC_PLAN = 5,
  SIM_NPI_SVC_CNTR_SPECIFIC_PLAN2 = 6,
  SIM_NPI_NATIONAL = 8,
  SIM_NPI_PRIVATE = 9,
  SIM_NPI_ERMES_NUMBERING_PLAN = 10,
  SIM_NPI_RESERVED_FOR_EXT = 15
};

// ---- Records ------------------------------------------------------------------------------------
struct SimDialingNumberInfo {  // ADN, FDN, SDN, BDN, MSISDN
  BOOL bUsed;
  UINT32 alphaIDMaxLen;
  UINT32 alphaId_len;
  char szAlphaID[41];
  UINT32 diallingNumMaxLen;
  UINT32 diallingnumLen;
  UINT8 typeOfNumber;
  UINT8 numberingPlanIdent;
  char diallingNum[21];
  UINT8 capaConfigId;
  UINT8 ext1RecordId;
};

// EF MBDN: a dialling-number record whose last two bytes link the
// mailbox number to EF CCP2 and EF EXT6.
struct SimMailBoxDialingNumberInfo {
  BOOL bUsed;
  UINT32 alphaIDMaxLen;
  UINT32 alphaId_len;
  char szAlphaID[41];
  UINT32 diallingNumMaxLen;
  UINT32 diallingnumLen;
  UINT8 typeOfNumber;
  UINT8 numberingPlanIdent;
  char diallingNum[21];
  UINT8 capaConfig2Id;
  UINT8 ext6RecordId;
};

struct SimIccidInfo {
  UINT32 iccidLen;
  UINT8 iccid[10];
};
typedef UINT8 SimLpCode;
struct SimLpInfo {
  UINT32 lpCount;
  SimLpCode lp[30];
};
struct SimAdInfo {
  UINT8 mnc_digit;
};
struct SimImsiInfo {
  BOOL bValid;
  char mcc[4];
  char mnc[3];
  char ext_mnc[4];
  char msin[11];
  char ext_msin[10];
};
struct SimAcmInfo {
  UINT32 value;
};

constexpr int SIM_SST_SERVICE_MAX = 59;
constexpr int SIM_UST_SERVICE_MAX = 72;
// Service n (from 1) is entry n - 1.
struct SimServiceTable {
  BOOL service[SIM_SST_SERVICE_MAX];
};
struct USimServiceTable {
  BOOL service[SIM_UST_SERVICE_MAX];
};
// Service numbers the platform asks for.
constexpr int SIM_SST_SMS = 4, SIM_SST_PLMN_NETWORK_NAME = 51, SIM_SST_OPERATOR_PLMN_LIST = 52,
              SIM_SST_MBDN = 53, SIM_SST_MWIS = 54, SIM_SST_CFIS = 55;
constexpr int SIM_UST_SMS = 10, SIM_UST_PLMN_NETWORK_NAME = 45, SIM_UST_OPERATOR_PLMN_LIST = 46,
              SIM_UST_MBDN = 47, SIM_UST_MWIS = 48, SIM_UST_CFIS = 49;
struct SimSstInfo {
  UINT32 sstLen;
  UINT8 data[20];
  SimServiceTable sst;
};
struct SimUstInfo {
  UINT32 ustLen;
  UINT8 data[20];
  USimServiceTable ust;
};

struct SimSpnInfo {
  UINT8 dispCondition;
  UINT32 spnLen;
  char spn[17];
};
// CPHS dynamic flags: the selected line; dynamic2 flag: whether line 2
// may be changed without PIN2.
enum SimDynamicFlags : UINT8 { SIM_DYNAMIC_FLAGS_LINE2 = 0, SIM_DYNAMIC_FLAGS_LINE1 = 1 };
enum SimDynamic2Flags : UINT8 {
  SIM_PIN2_ACCESSIBLE_FLAGS_Unlocked = 0,
  SIM_PIN2_ACCESSIBLE_FLAGS_Locked = 1
};
struct SimDynamicFlagsInfo {
  UINT8 dynamicFlags;
};
struct SimDynamic2FlagsInfo {
  UINT8 dynamic2Flag;
};
struct SimPuctInfo {
  UINT32 currencyCodeLen;
  char currencyCode[4];
  int eppu;
  int expSign;
  int exp;
  float priceperUnit;
};
struct SimCbmiInfo {
  UINT32 cbmiCount;
  UINT16 cbmi[15];
};
// EF Phase: the card's own values.
enum SimPhaseId : UINT8 {
  SIM_PHASE_ID_1 = 0x00,
  SIM_PHASE_ID_2 = 0x02,
  SIM_PHASE_ID_2_N_PROFILE_DW_REQUIRED = 0x03
};
struct SimPhaseInfo {
  UINT8 phase;
};

enum SimMsgStatus : UINT8 {
  SIM_MSG_FREE_SPACE = 0,
  SIM_MSG_READ = 1,
  SIM_MSG_TOBEREAD = 3,
  SIM_MSG_SENT = 5,
  SIM_MSG_TOBESENT = 7
};
enum SimMsgSentStatus : UINT8 {
  SIM_MSG_SR_NOT_REQUESTED = 0,
  SIM_MSG_SR_REQUESTED_NOT_RECEIVED = 1,
  SIM_MSG_SR_REQUESTED_RECEIVED_NOT_STORED = 2,
  SIM_MSG_SR_REQUESTED_RECEIVED_AND_STORED = 3
};
constexpr int SIM_SMS_REMAINDER_SIZE = 175;
struct SimSmsInfo {
  BOOL bUsed;
  BOOL bOnlyStatusByte;
  UINT8 msgStatus;
  UINT8 msgSentStatus;
  UINT8 remainder[SIM_SMS_REMAINDER_SIZE];
};
struct SimSmssInfo {
  UINT8 last_used_TpMr;
  UINT8 memExceed_Flag;
};

// Record type of an EXT1 (and EXT2, EXT3, EXT5) record: its first byte.
enum SimExt1recType : UINT8 {
  SIM_EXT1_CALLED_PARTY_SUBADDR = 1,
  SIM_EXT1_ADDITIONAL_DATA = 2,
  SIM_EXT1_UNKNOWN_REOCRD_TYPE = 255
};
struct SimExtInfo {
  BOOL bUsed;
  UINT8 recType;
  UINT8 extensionLen;
  UINT8 extension[22];
  UINT8 Id;
};

struct SimEccInfo {
  char ecc1[7], ecc2[7], ecc3[7], ecc4[7], ecc5[7];
};
struct SimPBookIAPInfo {
  BOOL bUsed;
  UINT8 entryRecordNumber[20];
};
// EF PBC entry control, bit 0: the entry was changed by a GSM phone.
enum SimPBookEntryControlInfoType : UINT8 { SIM_PBOOK_MODIFIED_BY_GSM_PHONE = 0x01 };
struct SimPBookPBCInfo {
  BOOL bUsed;
  UINT8 entryControlInfo;
  BOOL bPhonebookIsHidden;
  UINT8 efDirRecordNumber;
};
struct SimPBookGRPInfo {
  BOOL bUsed;
  UINT8 groupNameIDCount;
  UINT8 groupNameID[10];
};
struct SimPBookAASInfo {
  BOOL bUsed;
  UINT32 alphaStringLen;
  char szAlphaString[256];
};
typedef SimPBookAASInfo SimPBookGASInfo;

enum SimAdditionalNumberStatus : UINT8 {
  SIM_PBOOK_ADDITIONAl_NUMBER_NOT_PRESENT = 0,
  SIM_PBOOK_ADDITIONAL_NUMBER_PRESENT = 1
};
struct SimPBookANRInfo {
  BOOL bUsed;
  UINT16 fileID;
  UINT8 additionalNumberStatus;
  UINT8 additionalNumberID;
  UINT8 addDialingNumMaxLen;
  UINT8 additionalNumberLen;
  UINT8 ton, npi;
  char szAdditionalNumber[21];
  UINT8 ccp1ID, ext1RecordID, adnSFI, adnRecordFID;
};
struct SimPBookSNEInfo {
  BOOL bUsed;
  UINT16 fileID;
  UINT32 secondNameAlphaIDLen;
  char szSecondNameAlphaID[256];
  UINT8 adnSFI, adnRecordNumber;
};
struct SimPBookEMAILInfo {
  BOOL bUsed;
  UINT16 fileID;
  UINT32 emailLen;
  char szEmail[256];
  UINT8 adnSFI, adnRecordNumber;
};
struct SimPBookUIDInfo {
  UINT16 uniqueID;
};
struct SimPBookPSCInfo {
  UINT32 phonebookSyncCounter;
};
struct SimPBookCCInfo {
  UINT16 phonebookChangeCounter;
};
struct SimPBookPUIDInfo {
  UINT16 phonebookPrevUniqueID;
};

constexpr UINT8 SIM_LI_LANG_UNSPECIFIED = 255;
struct SimLiInfo {
  UINT32 liCount;
  UINT8 li[30];
};

enum SimRatMode : UINT8 {
  SIM_RAT_MODE_DUAL = 0,
  SIM_RAT_MODE_2G = 1,
  SIM_RAT_MODE_3G = 2,
  SIM_RAT_MODE_UNSPECIFIED = 15
};
struct SimRatInfo {
  UINT8 rat;
};
struct SimAclInfo {
  UINT32 aclLen;
};
struct SimUEccInfo {
  BOOL bUsed;
  char ecc[7];
  UINT32 eccLen;
  char szEccAlphaIdentifier[50];
  UINT8 serviceCategory;
};
struct SimHiddenKeyInfo {
  UINT32 hiddenKeyLen;
  char hiddenKey[9];
};
struct SimGroupIdentifierInfo {
  UINT32 groupIdentifierLen;
  char groupIdentifier[10];
};
struct SimMailBoxIdentifierInfo {
  BOOL bUsed;
  UINT8 mbiRecrodLen;
  UINT8 voiceMailBoxIdentifier, faxMailBoxIdentifier, emailMailBoxIdentifier,
      videoMailBoxIdentifier, otherMailBoxIdentifier;
};

constexpr UINT8 SIM_CPHS_PHASE_RFU = 255;
struct SimCphsServiceTableInfo {
  BOOL bCustomerServiceProfile, bServiceStringTable, bMailBoxNumbers, bOperatorNameShortForm,
      bInformationNumbers;
};
struct SimCphsInfo {
  UINT8 cphsPhase;
  SimCphsServiceTableInfo cphsServiceTable;
};
struct SimCphsOperatorNameInfo {
  UINT32 nameLen;
  char operatorName[26];
};
struct SimCphsOperatorNameShortFormInfo {
  UINT32 shortFormLen;
  char operatorNameShortForm[11];
};
struct SimCphsVoiceMsgWaitFlagInfo {
  BOOL bWaitVoiceMsgLine1, bWaitVoiceMsgLine2, bWaitFaxMsg, bWaitDataMsg;
};
struct SimCphsCallForwardingFlagInfo {
  BOOL bCallForwardUnconditionalLine1, bCallForwardUnconditionalLine2, bCallForwardUnconditionalFax,
      bCallForwardUnconditionalData;
};
struct SimMsgWaitingIndicationStatus {
  UINT8 indicatorType, voiceMailCount, faxCount, emailCount, otherCount, videoMailCount;
};
struct SimCallForwardingIndicationStatus {
  BOOL bUsed;
  UINT8 mspNumber, status;
  UINT32 diallingnumLen;
  UINT8 typeOfNumber, numberingPlanIdent;
  char diallingNum[21];
  UINT8 capaConfig2Id, ext7RecordId;
};

constexpr int SIM_PLMN_LIST_MAX = 500;
struct plmnNameInfo {
  UINT8 plmnNameLen;
  BOOL pcs_digit_present;
  UINT8 plmn[3];
  UINT8 accessTechnology[2];
  char szPlmnName[20];
};
struct SimPlmnListInfo {
  UINT16 plmnCount;
  UINT16 plmnUsedCount;
  plmnNameInfo plmnNames[SIM_PLMN_LIST_MAX];
};
// Wire form of the list (a read confirmation's data): 4 + 500 x 36 bytes.
constexpr UINT32 SIM_PLMN_LIST_WIRE_SIZE = 18004;
constexpr UINT32 SIM_PLMN_ENTRY_WIRE_SIZE = 36;
void SimEncodePlmnList(UINT8* out, const SimPlmnListInfo& list);
void SimDecodePlmnList(const UINT8* in, SimPlmnListInfo* list);

struct SimAddrFields {
  UINT32 dialnumLen;
  UINT8 ton, npi;
  char diallingNum[21];
};
struct SimSmspInfo {
  BOOL bUsed;
  UINT32 alphaId_len;
  char alphaId[31];
  UINT8 paramIndicator;  // a clear bit: the part is present
  SimAddrFields Tp_destAddr, Tp_svcCntrAddr;
  UINT8 Tp_protocolId, Tp_dataCodingScheme, Tp_validityPeriod;
};

struct SimDirAppTmplEntry {
  UINT8 appTmplType, appIdentType;
  UINT8 appIdentifier[17];
  UINT8 appLabelType;
  UINT8 appLabel[33];
};
struct SimDirInfo {
  BOOL bUsed;
  SimDirAppTmplEntry simDirAppTmplEntry;
};

struct SimPBookCCP1Info {
  BOOL bUsed;
  UINT8 bearerInfoType;
  UINT8 lenCCPInfoElemnet;
  char ccpInfoElement[256];
};

struct SimCphsInformationNumberInfo {
  BOOL bUsed;
  UINT8 alphaLen;
  UINT8 indexLevel;
  BOOL bPremiumService, bNetworkSpecific;
  char alphaId[256];
  UINT32 diallingnumLen;
  UINT8 ton, npi;
  char diallingNum[21];
  UINT8 extensionId;
};

// CPHS customer service profile: a group code and its flags, in the order
// the group's record declares them (flag[0] the first).
constexpr int SIM_CSP_ENTRY_MAX = 11;
struct SimCphsServiceProfileEntry {
  UINT8 customerServiceGroup;
  BOOL flag[8];
};
struct SimCphsCustomerServiceProfileInfo {
  UINT32 entryCount;
  SimCphsServiceProfileEntry serviceProfileEntry[SIM_CSP_ENTRY_MAX];
};

constexpr int SIM_IMG_INSTANCE_MAX = 50;
enum SimImageCodingScheme : UINT8 {
  SIM_IMAGE_BASIC_IMAGE_CODING_SCHEME = 1,
  SIM_IMAGE_COLOUR_IMAGE_CODING_SCHEME = 2
};
struct SimImgInstanceDesc {
  UINT8 imgInstWidth, imgInstHeight, imgCodingScheme;
  UINT16 imgInstFileIdentifier, offsetinImgInstFile, lengImgInstData;
};
struct SimImgInfo {
  BOOL bUsed;
  UINT8 imgInstCount;
  SimImgInstanceDesc imgInstanceDesc[SIM_IMG_INSTANCE_MAX];
};

struct SimMexeSTInfo {
  UINT32 mexeSTLen;
  UINT8 data[8];
  struct {
    BOOL bOprk, bAprk, bTprk;
  } mexest;
};

enum SimCertType : UINT8 {
  SIM_CERT_WTLS = 0,
  SIM_CERT_X509 = 1,
  SIM_CERT_X968 = 16,
  SIM_CERT_UNKNOWN = 255
};
struct SimRootPublicKeyInfo {
  BOOL pramIndicator;  // bCertDescriptor: bit 0 of byte 0
  UINT8 flags;
  UINT8 typeOfCert;
  UINT16 certFileId, offsetIntoKey, lengthOfKey;
  UINT8 keyIdenLen;
  UINT8 keyIden[246];
};
struct SimTprpkInfo {
  SimRootPublicKeyInfo rpk;
  UINT8 certIdenLen;
  UINT8 certIden[244];
};
struct SimRawFileInfo {  // CDF trusted, trusted certificates
  UINT16 length;
  UINT8 data[256];
};

// The decoded form of any file the device reads or writes.
union SimFileData {
  SimDialingNumberInfo adn;
  SimDialingNumberInfo fdn;
  SimDialingNumberInfo msisdn;
  SimMailBoxDialingNumberInfo mbdn;
  SimExtInfo ext1;
  SimSmsInfo sms;
  SimSmssInfo smss;
  SimLpInfo lp;
  SimCbmiInfo cbmi;
  SimAcmInfo acm;
  SimPuctInfo puct;
  SimMailBoxIdentifierInfo mbi;
  SimMsgWaitingIndicationStatus mwis;
  SimCallForwardingIndicationStatus cfis;
  SimHiddenKeyInfo hiddenKey;
  SimRatInfo rat;
  SimDynamicFlagsInfo dynamicFlags;
  SimDynamic2FlagsInfo dynamic2Flag;
  SimCphsVoiceMsgWaitFlagInfo voiceMsgWaitFlag;
  SimCphsCallForwardingFlagInfo callForwardingFlag;
  SimPBookIAPInfo iap;
  SimPBookPBCInfo pbc;
  SimPBookGRPInfo grp;
  SimPBookAASInfo aas;
  SimPBookGASInfo gas;
  SimPBookANRInfo anr;
  SimPBookSNEInfo sne;
  SimPBookEMAILInfo email;
  SimPBookUIDInfo uid;
  SimPBookPSCInfo psc;
  SimPBookCCInfo cc;
  SimPBookPUIDInfo puid;
  SimPBookPBRInfo pbr;
  SimLiInfo li;
  SimPlmnListInfo uPlmnWAct;
  SimPlmnListInfo oPlmnWAct;
  SimIccidInfo iccid;
  SimImsiInfo imsi;
  SimPhaseInfo phase;
  SimEccInfo ecc;
  SimUEccInfo uecc;
  SimSpnInfo spn;
  SimSstInfo sst;
  SimUstInfo ust;
  SimCphsInfo cphsInfo;
  SimCphsOperatorNameInfo operatorName;
  SimCphsOperatorNameShortFormInfo operatorNameShortForm;
  SimGroupIdentifierInfo gid;
  SimSmspInfo smsp;
  SimDirInfo dir;
  SimPBookCCP1Info ccp1;
  SimCphsInformationNumberInfo informationNumbers;
  SimCphsCustomerServiceProfileInfo customerServiceProfile;
  SimImgInfo img;
  SimMexeSTInfo mexeST;
  SimRootPublicKeyInfo rpk;
  SimTprpkInfo tprpk;
  SimRawFileInfo rawFile;
};

// A read confirmation as clients receive it.
struct SimReadFileCnfData {
  UINT16 fileID;
  UINT32 dataLen;
  SimFileData fileData;
};

// An update request as clients give it.
struct SimUpdateFileReqData {
  UINT16 fileID;
  UINT8 fileType;
  UINT32 offset;
  UINT32 recordIndex;
  UINT8 recordMode;
  UINT32 dataLen;
  SimFileData fileData;
};

// ---- Codecs -------------------------------------------------------------------------------------
#define SIM_DECODER_(Kind, T) BOOL SimUtilDecode##Kind(T* pRec, const UINT8* pPacket, UINT32 len);
#define SIM_ENCODER_(Kind, T) BOOL SimUtilEncode##Kind(UINT8* pPacket, UINT32 len, const T* pRec);
#define SIM_CODEC_(Kind, T) SIM_DECODER_(Kind, T) SIM_ENCODER_(Kind, T)
SIM_CODEC_(XDN, SimDialingNumberInfo)
SIM_CODEC_(MBDN, SimMailBoxDialingNumberInfo)
SIM_DECODER_(ICCID, SimIccidInfo)
SIM_CODEC_(LP, SimLpInfo)
SIM_DECODER_(AD, SimAdInfo)
SIM_DECODER_(IMSI, SimImsiInfo)
SIM_CODEC_(ACM, SimAcmInfo)
SIM_DECODER_(SST, SimSstInfo)
SIM_DECODER_(UST, SimUstInfo)
SIM_DECODER_(SPN, SimSpnInfo)
SIM_CODEC_(DynamicFlags, SimDynamicFlagsInfo)
SIM_CODEC_(Dynamic2Flag, SimDynamic2FlagsInfo)
SIM_CODEC_(PUCT, SimPuctInfo)
SIM_CODEC_(CBMI, SimCbmiInfo)
SIM_DECODER_(Phase, SimPhaseInfo)
SIM_CODEC_(SMS, SimSmsInfo)
SIM_CODEC_(SMSS, SimSmssInfo)
SIM_CODEC_(EXTENSION, SimExtInfo)
SIM_DECODER_(Ecc, SimEccInfo)
SIM_CODEC_(IAP, SimPBookIAPInfo)
SIM_CODEC_(PBC, SimPBookPBCInfo)
SIM_CODEC_(GRP, SimPBookGRPInfo)
SIM_CODEC_(AAS, SimPBookAASInfo)
SIM_CODEC_(GAS, SimPBookGASInfo)
SIM_CODEC_(ANR, SimPBookANRInfo)
SIM_CODEC_(SNE, SimPBookSNEInfo)
SIM_CODEC_(EMAIL, SimPBookEMAILInfo)
SIM_CODEC_(UID, SimPBookUIDInfo)
SIM_CODEC_(PSC, SimPBookPSCInfo)
SIM_CODEC_(CC, SimPBookCCInfo)
SIM_CODEC_(PUID, SimPBookPUIDInfo)
SIM_CODEC_(LI, SimLiInfo)
SIM_CODEC_(RAT, SimRatInfo)
SIM_DECODER_(ACL, SimAclInfo)
SIM_DECODER_(UECC, SimUEccInfo)
SIM_CODEC_(HiddenKey, SimHiddenKeyInfo)
SIM_DECODER_(Gid, SimGroupIdentifierInfo)
SIM_CODEC_(MBI, SimMailBoxIdentifierInfo)
SIM_DECODER_(CphsInfo, SimCphsInfo)
SIM_DECODER_(OperatorName, SimCphsOperatorNameInfo)
SIM_DECODER_(OperatorNameShortForm, SimCphsOperatorNameShortFormInfo)
SIM_CODEC_(VoiceMsgWaitFlag, SimCphsVoiceMsgWaitFlagInfo)
SIM_CODEC_(CallForwardingFlag, SimCphsCallForwardingFlagInfo)
SIM_CODEC_(MWIS, SimMsgWaitingIndicationStatus)
SIM_CODEC_(CFIS, SimCallForwardingIndicationStatus)
SIM_ENCODER_(PlmnWAct, SimPlmnListInfo)
SIM_ENCODER_(Plmn, SimPlmnListInfo)
SIM_CODEC_(SMSP, SimSmspInfo)
SIM_DECODER_(DIR, SimDirInfo)
SIM_CODEC_(CCP1, SimPBookCCP1Info)
SIM_CODEC_(InformationNumbers, SimCphsInformationNumberInfo)
SIM_CODEC_(CustomerServiceProfile, SimCphsCustomerServiceProfileInfo)
SIM_DECODER_(IMG, SimImgInfo)
SIM_DECODER_(MeXEST, SimMexeSTInfo)
SIM_DECODER_(RPK, SimRootPublicKeyInfo)
SIM_DECODER_(TPRPK, SimTprpkInfo)
SIM_DECODER_(CdfTrustedInfo, SimRawFileInfo)
SIM_DECODER_(TrustedCertInfo, SimRawFileInfo)
#undef SIM_CODEC_
#undef SIM_ENCODER_
#undef SIM_DECODER_

// The service tables of EF SST (two bits a service: allocated and
// activated) and EF UST (one bit a service) from `len` bytes of the file.
BOOL SimUtilDecodeSimServiceTable(SimServiceTable* pTable, const UINT8* p, UINT32 len);
BOOL SimUtilDecodeUSimServiceTable(USimServiceTable* pTable, const UINT8* p, UINT32 len);
// Service n (from 1) of a decoded table; FALSE outside the table.
BOOL SimUtilSstService(const SimSstInfo* p, int n);
BOOL SimUtilUstService(const SimUstInfo* p, int n);
