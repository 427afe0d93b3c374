// SIM confirmations, caches and events (DevSIM.h): every answer of the
// modem SIM adaptation arrives here as one confirmation, updates the
// device's caches, becomes a heap block the client owns, and is sent as one
// SIM event to the session's event handler; the SIM event broker runs the
// client's callback in the client's task. Also the per-file decoder and
// encoder maps between raw elementary-file bytes and the decoded records,
// and the SIM toolkit's event path: each command record the toolkit's
// board port hands over is copied for the active toolkit session and given
// to its callback at once, or sent as a toolkit event to its handler.
//
// The adaptation's data block is freed by the port after this returns, so
// nothing here keeps a pointer into it; every length the confirmation
// carries is checked against the block before it is read.
//
// Relies on the event manager (events, brokers, printers), the OS layer
// (caller modules), the module loader's static bases, the clock device and
// the SIM records and codecs.
#include <cstring>

#include "DevClk.h"
#include "DevSIM.h"
#include "DevSimAtk.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"

void* pMem_leak_check[SIM_MEM_LEAK_CHECK_MAX];

namespace {

// The SIM view of the event record: the client's event right after the
// destination handle.
struct WmSimEvent {
  WM_EVENT_HEADER;
  SimCallbackEvent simEvent;
};
static_assert(sizeof(WmSimEvent) <= EM_EVENT_SIZE, "the SIM event fits the event record");

// The toolkit view: the same place, the toolkit's event record.
struct WmSimAtkEvent {
  WM_EVENT_HEADER;
  SimAtkCallbackEvent simAtkEvent;
};
static_assert(sizeof(WmSimAtkEvent) <= EM_EVENT_SIZE, "the toolkit event fits the event record");
static_assert(offsetof(WmSimAtkEvent, simAtkEvent) == offsetof(WmSimEvent, simEvent) &&
                  offsetof(SimAtkCallbackEvent, pData) == offsetof(SimCallbackEvent, pData) &&
                  offsetof(SimAtkCallbackEvent, dataLen) == offsetof(SimCallbackEvent, dataLen) &&
                  offsetof(SimAtkCallbackEvent, did) == offsetof(SimCallbackEvent, did),
              "the toolkit's event record has the SIM event record's layout");

// ---- Decoder and encoder maps -----------------------------------------------------------------
enum Kind : UINT8 {
  K_NONE,
  K_XDN,
  K_MBDN,
  K_EXTENSION,
  K_SMS,
  K_SMSS,
  K_LP,
  K_CBMI,
  K_ACM,
  K_PUCT,
  K_MBI,
  K_MWIS,
  K_CFIS,
  K_HIDDENKEY,
  K_RAT,
  K_DYNAMICFLAGS,
  K_DYNAMIC2FLAG,
  K_VOICEMSGWAIT,
  K_CALLFORWARDING,
  K_UID,
  K_IAP,
  K_PBC,
  K_GRP,
  K_SNE,
  K_EMAIL,
  K_ANR,
  K_PSC,
  K_CC,
  K_PUID,
  K_AAS,
  K_GAS,
  K_PBR,
  K_LI,
  K_PLMN,
  K_PLMNWACT,
  K_RAW_PLMNLIST,
  K_SST_UST,
  K_ICCID,
  K_IMSI,
  K_PHASE,
  K_ECC,
  K_UECC,
  K_SPN,
  K_OPERATORNAME,
  K_SHORTFORM,
  K_CPHSINFO,
  K_SMSP,
  K_DIR,
  K_CCP1,
  K_INFONUMBERS,
  K_CSP,
  K_IMG,
  K_MEXEST,
  K_RPK,
  K_TPRPK,
  K_CDF,
  K_TRUSTEDCERT,
};

struct FileKinds {
  UINT16 fileID;
  Kind decode;
  Kind encode;
};

// Files named by their own id. Phonebook ids are mapped by their kind
// (KindsOfPhonebook); every other id has neither.
constexpr FileKinds kFileKinds[] = {
    {SIM_EFILE_ADN, K_XDN, K_XDN},
    {SIM_EFILE_FDN, K_XDN, K_XDN},
    {SIM_EFILE_MSISDN, K_XDN, K_XDN},
    {SIM_EFILE_SDN, K_XDN, K_XDN},
    {SIM_EFILE_USIM_FDN, K_XDN, K_XDN},
    {SIM_EFILE_USIM_MSISDN, K_XDN, K_XDN},
    {SIM_CPHS_MAILBOX_NUMBERS, K_XDN, K_XDN},
    {SIM_EFILE_EXT1, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_EXT2, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_EXT3, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_EXT4, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_EXT6, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_EXT7, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT2, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT3, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT4, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT5, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT6, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_USIM_EXT7, K_EXTENSION, K_EXTENSION},
    {SIM_EFILE_SMS, K_SMS, K_SMS},
    {SIM_EFILE_SMSS, K_SMSS, K_SMSS},
    {SIM_EFILE_SMSP, K_SMSP, K_SMSP},
    {SIM_CPHS_INFORMATION_NUMBERS, K_INFONUMBERS, K_INFONUMBERS},
    {SIM_CPHS_CUSTOMER_SERVICE_PROFILE, K_CSP, K_CSP},
    {SIM_CPHS_CUSTOMER_SERVICE_PROFILE_LINE2, K_CSP, K_CSP},
    {SIM_EFILE_DIR, K_DIR, K_NONE},
    {SIM_EFILE_MExEST, K_MEXEST, K_NONE},
    {SIM_EFILE_ORPK, K_RPK, K_NONE},
    {SIM_EFILE_ARPK, K_RPK, K_NONE},
    {SIM_EFILE_TPRPK, K_TPRPK, K_NONE},
    {SIM_EFILE_CDF_TRUSTED, K_CDF, K_NONE},
    {SIM_EFILE_TRUSTED_CERT1, K_TRUSTEDCERT, K_NONE},
    {SIM_EFILE_TRUSTED_CERT2, K_TRUSTEDCERT, K_NONE},
    {SIM_EFILE_TRUSTED_CERT3, K_TRUSTEDCERT, K_NONE},
    {SIM_EFILE_LP, K_LP, K_LP},
    {SIM_EFILE_CBMI, K_CBMI, K_CBMI},
    {SIM_EFILE_ACM, K_ACM, K_ACM},
    {SIM_EFILE_ACM_MAX, K_ACM, K_ACM},
    {SIM_EFILE_USIM_ACM, K_ACM, K_ACM},
    {SIM_EFILE_USIM_ACM_MAX, K_ACM, K_ACM},
    {SIM_EFILE_PUCT, K_PUCT, K_PUCT},
    {SIM_EFILE_USIM_PUCT, K_PUCT, K_PUCT},
    {SIM_EFILE_MBDN, K_MBDN, K_MBDN},
    {SIM_EFILE_USIM_MBDN, K_MBDN, K_MBDN},
    {SIM_EFILE_MBI, K_MBI, K_MBI},
    {SIM_EFILE_USIM_MBI, K_MBI, K_MBI},
    {SIM_EFILE_MWIS, K_MWIS, K_MWIS},
    {SIM_EFILE_USIM_MWIS, K_MWIS, K_MWIS},
    {SIM_EFILE_CFIS, K_CFIS, K_CFIS},
    {SIM_EFILE_USIM_CFIS, K_CFIS, K_CFIS},
    {SIM_EFILE_USIM_HIDDEN_KEY, K_HIDDENKEY, K_HIDDENKEY},
    {SIM_EFILE_USIM_RAT, K_RAT, K_RAT},
    {SIM_CPHS_DYNAMICFLAGS, K_DYNAMICFLAGS, K_DYNAMICFLAGS},
    {SIM_CPHS_USIM_DYNAMICFLAGS, K_DYNAMICFLAGS, K_DYNAMICFLAGS},
    {SIM_CPHS_DYNAMIC2FLAG, K_DYNAMIC2FLAG, K_DYNAMIC2FLAG},
    {SIM_CPHS_VOICE_MSG_WAITING, K_VOICEMSGWAIT, K_VOICEMSGWAIT},
    {SIM_CPHS_CALL_FORWARD_FLAGS, K_CALLFORWARDING, K_CALLFORWARDING},
    {SIM_EFILE_USIM_LI, K_NONE, K_LI},
    {SIM_EFILE_PLMNSEL, K_PLMN, K_PLMN},
    {SIM_EFILE_UPLMNwAct, K_PLMNWACT, K_PLMNWACT},
    {SIM_EFILE_OPLMNwAct, K_RAW_PLMNLIST, K_NONE},
    {SIM_EFILE_SST, K_SST_UST, K_NONE},
    {SIM_EFILE_ICCID, K_ICCID, K_NONE},
    {SIM_EFILE_IMSI, K_IMSI, K_NONE},
    {SIM_EFILE_PHASE, K_PHASE, K_NONE},
    {SIM_EFILE_ECC, K_ECC, K_NONE},
    {SIM_EFILE_USIM_ECC, K_UECC, K_NONE},
    {SIM_EFILE_SPN, K_SPN, K_NONE},
    {SIM_CPHS_OPERATOR_NAME_STRING, K_OPERATORNAME, K_NONE},
    {SIM_CPHS_OPERATOR_NAME_SHORT_FORM_STRING, K_SHORTFORM, K_NONE},
    {SIM_CPHS_CPHS_INFO, K_CPHSINFO, K_NONE},
};

FileKinds KindsOfPhonebook(UINT16 fileID) {
  const bool local = fileID >= 0xEF01 && fileID <= 0xEF20;
  switch (SimPhonebookKindOf(fileID)) {
    case SIM_PBOOK_ENTRY_ADN:
      return {fileID, K_XDN, K_XDN};
    case SIM_PBOOK_ENTRY_EXT1:
      return {fileID, K_EXTENSION, K_EXTENSION};
    case SIM_PBOOK_ENTRY_UID:
      return {fileID, K_UID, K_UID};
    case SIM_PBOOK_ENTRY_IAP:
      return {fileID, K_IAP, K_IAP};
    case SIM_PBOOK_ENTRY_PBC:
      return {fileID, K_PBC, K_PBC};
    case SIM_PBOOK_ENTRY_GRP:
      return {fileID, K_GRP, K_GRP};
    case SIM_PBOOK_ENTRY_SNE:
      return {fileID, K_SNE, K_SNE};
    case SIM_PBOOK_ENTRY_EMAIL:
      return {fileID, K_EMAIL, K_EMAIL};
    case SIM_PBOOK_ENTRY_ANR:
      return {fileID, K_ANR, K_ANR};
    case SIM_PBOOK_ENTRY_AAS:
      return {fileID, K_AAS, K_AAS};
    case SIM_PBOOK_ENTRY_GAS:
      return {fileID, K_GAS, K_GAS};
    case SIM_PBOOK_KIND_PSC:
      return {fileID, K_PSC, K_PSC};
    case SIM_PBOOK_KIND_CC:
      return {fileID, K_CC, K_CC};
    case SIM_PBOOK_KIND_PUID:
      return {fileID, K_PUID, K_PUID};
    case SIM_PBOOK_KIND_PBR:
      return {fileID, K_PBR, K_NONE};
    case SIM_PBOOK_ENTRY_CCP1:
      return {fileID, K_NONE, K_CCP1};
    default:
      break;
  }
  (void)local;
  return {fileID, K_NONE, K_NONE};
}

FileKinds KindsOf(UINT16 fileID) {
  for (const FileKinds& k : kFileKinds)
    if (k.fileID == fileID) return k;
  return KindsOfPhonebook(fileID);
}

BOOL Decode(Kind k, SimFileData* d, UINT16 fileID, const UINT8* p, UINT32 n) {
  switch (k) {
    case K_XDN:
      return SimUtilDecodeXDN(&d->adn, p, n);
    case K_MBDN:
      return SimUtilDecodeMBDN(&d->mbdn, p, n);
    case K_EXTENSION:
      return SimUtilDecodeEXTENSION(&d->ext1, p, n);
    case K_SMS:
      return SimUtilDecodeSMS(&d->sms, p, n);
    case K_SMSS:
      return SimUtilDecodeSMSS(&d->smss, p, n);
    case K_LP:
      return SimUtilDecodeLP(&d->lp, p, n);
    case K_CBMI:
      return SimUtilDecodeCBMI(&d->cbmi, p, n);
    case K_ACM:
      return SimUtilDecodeACM(&d->acm, p, n);
    case K_PUCT:
      return SimUtilDecodePUCT(&d->puct, p, n);
    case K_MBI:
      return SimUtilDecodeMBI(&d->mbi, p, n);
    case K_MWIS:
      return SimUtilDecodeMWIS(&d->mwis, p, n);
    case K_CFIS:
      return SimUtilDecodeCFIS(&d->cfis, p, n);
    case K_HIDDENKEY:
      return SimUtilDecodeHiddenKey(&d->hiddenKey, p, n);
    case K_RAT:
      return SimUtilDecodeRAT(&d->rat, p, n);
    case K_DYNAMICFLAGS:
      return SimUtilDecodeDynamicFlags(&d->dynamicFlags, p, n);
    case K_DYNAMIC2FLAG:
      return SimUtilDecodeDynamic2Flag(&d->dynamic2Flag, p, n);
    case K_VOICEMSGWAIT:
      return SimUtilDecodeVoiceMsgWaitFlag(&d->voiceMsgWaitFlag, p, n);
    case K_CALLFORWARDING:
      return SimUtilDecodeCallForwardingFlag(&d->callForwardingFlag, p, n);
    case K_UID:
      return SimUtilDecodeUID(&d->uid, p, n);
    case K_IAP:
      return SimUtilDecodeIAP(&d->iap, p, n);
    case K_PBC:
      return SimUtilDecodePBC(&d->pbc, p, n);
    case K_GRP:
      return SimUtilDecodeGRP(&d->grp, p, n);
    case K_SNE:
      d->sne.fileID = fileID;
      return SimUtilDecodeSNE(&d->sne, p, n);
    case K_EMAIL:
      d->email.fileID = fileID;
      return SimUtilDecodeEMAIL(&d->email, p, n);
    case K_ANR:
      d->anr.fileID = fileID;
      return SimUtilDecodeANR(&d->anr, p, n);
    case K_PSC:
      return SimUtilDecodePSC(&d->psc, p, n);
    case K_CC:
      return SimUtilDecodeCC(&d->cc, p, n);
    case K_PUID:
      return SimUtilDecodePUID(&d->puid, p, n);
    case K_AAS:
      return SimUtilDecodeAAS(&d->aas, p, n);
    case K_GAS:
      return SimUtilDecodeGAS(&d->gas, p, n);
    case K_PBR:
      return SimUtilDecodePBR(&d->pbr, p, n, fileID);
    case K_ICCID:
      return SimUtilDecodeICCID(&d->iccid, p, n);
    case K_IMSI:
      return SimUtilDecodeIMSI(&d->imsi, p, n);
    case K_PHASE:
      return SimUtilDecodePhase(&d->phase, p, n);
    case K_ECC:
      return SimUtilDecodeEcc(&d->ecc, p, n);
    case K_UECC:
      return SimUtilDecodeUECC(&d->uecc, p, n);
    case K_SPN:
      return SimUtilDecodeSPN(&d->spn, p, n);
    case K_OPERATORNAME:
      return SimUtilDecodeOperatorName(&d->operatorName, p, n);
    case K_SHORTFORM:
      return SimUtilDecodeOperatorNameShortForm(&d->operatorNameShortForm, p, n);
    case K_CPHSINFO:
      return SimUtilDecodeCphsInfo(&d->cphsInfo, p, n);
    case K_SMSP:
      return SimUtilDecodeSMSP(&d->smsp, p, n);
    case K_DIR:
      return SimUtilDecodeDIR(&d->dir, p, n);
    case K_INFONUMBERS:
      return SimUtilDecodeInformationNumbers(&d->informationNumbers, p, n);
    case K_CSP:
      return SimUtilDecodeCustomerServiceProfile(&d->customerServiceProfile, p, n);
    case K_MEXEST:
      return SimUtilDecodeMeXEST(&d->mexeST, p, n);
    case K_RPK:
      return SimUtilDecodeRPK(&d->rpk, p, n);
    case K_TPRPK:
      return SimUtilDecodeTPRPK(&d->tprpk, p, n);
    case K_CDF:
      return SimUtilDecodeCdfTrustedInfo(&d->rawFile, p, n);
    case K_TRUSTEDCERT:
      return SimUtilDecodeTrustedCertInfo(&d->rawFile, p, n);
    case K_SST_UST: {
      SimDeviceContext* ctx = SimGetDeviceContext();
      const UINT8 t = ctx != nullptr ? ctx->simOpenData.cardType : UINT8{SIM_CARD_TYPE_UNKNOWN};
      if (t == SIM_CARD_TYPE_GSM) return SimUtilDecodeSST(&d->sst, p, n);
      if (t == SIM_CARD_TYPE_USIM) return SimUtilDecodeUST(&d->ust, p, n);
      return FALSE;
    }
    case K_PLMN:
    case K_PLMNWACT:
      // The selector lists name their networks from the adaptation's
      // operator table, so the adaptation decodes them.
      return OemSimDecodePlmn(fileID, &d->uPlmnWAct, p, n);
    case K_RAW_PLMNLIST:
      if (n < SIM_PLMN_LIST_WIRE_SIZE) return FALSE;
      SimDecodePlmnList(p, &d->oPlmnWAct);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL Encode(Kind k, UINT8* p, UINT32 n, const SimFileData* d) {
  switch (k) {
    case K_XDN:
      return SimUtilEncodeXDN(p, n, &d->adn);
    case K_MBDN:
      return SimUtilEncodeMBDN(p, n, &d->mbdn);
    case K_EXTENSION:
      return SimUtilEncodeEXTENSION(p, n, &d->ext1);
    case K_SMS:
      return SimUtilEncodeSMS(p, n, &d->sms);
    case K_SMSS:
      return SimUtilEncodeSMSS(p, n, &d->smss);
    case K_LP:
      return SimUtilEncodeLP(p, n, &d->lp);
    case K_CBMI:
      return SimUtilEncodeCBMI(p, n, &d->cbmi);
    case K_ACM:
      return SimUtilEncodeACM(p, n, &d->acm);
    case K_PUCT:
      return SimUtilEncodePUCT(p, n, &d->puct);
    case K_MBI:
      return SimUtilEncodeMBI(p, n, &d->mbi);
    case K_MWIS:
      return SimUtilEncodeMWIS(p, n, &d->mwis);
    case K_CFIS:
      return SimUtilEncodeCFIS(p, n, &d->cfis);
    case K_HIDDENKEY:
      return SimUtilEncodeHiddenKey(p, n, &d->hiddenKey);
    case K_RAT:
      return SimUtilEncodeRAT(p, n, &d->rat);
    case K_DYNAMICFLAGS:
      return SimUtilEncodeDynamicFlags(p, n, &d->dynamicFlags);
    case K_DYNAMIC2FLAG:
      return SimUtilEncodeDynamic2Flag(p, n, &d->dynamic2Flag);
    case K_VOICEMSGWAIT:
      return SimUtilEncodeVoiceMsgWaitFlag(p, n, &d->voiceMsgWaitFlag);
    case K_CALLFORWARDING:
      return SimUtilEncodeCallForwardingFlag(p, n, &d->callForwardingFlag);
    case K_UID:
      return SimUtilEncodeUID(p, n, &d->uid);
    case K_IAP:
      return SimUtilEncodeIAP(p, n, &d->iap);
    case K_PBC:
      return SimUtilEncodePBC(p, n, &d->pbc);
    case K_GRP:
      return SimUtilEncodeGRP(p, n, &d->grp);
    case K_SNE:
      return SimUtilEncodeSNE(p, n, &d->sne);
    case K_EMAIL:
      return SimUtilEncodeEMAIL(p, n, &d->email);
    case K_ANR:
      return SimUtilEncodeANR(p, n, &d->anr);
    case K_PSC:
      return SimUtilEncodePSC(p, n, &d->psc);
    case K_CC:
      return SimUtilEncodeCC(p, n, &d->cc);
    case K_PUID:
      return SimUtilEncodePUID(p, n, &d->puid);
    case K_AAS:
      return SimUtilEncodeAAS(p, n, &d->aas);
    case K_GAS:
      return SimUtilEncodeGAS(p, n, &d->gas);
    case K_LI:
      return SimUtilEncodeLI(p, n, &d->li);
    case K_PLMN:
      return SimUtilEncodePlmn(p, n, &d->uPlmnWAct);
    case K_PLMNWACT:
      return SimUtilEncodePlmnWAct(p, n, &d->uPlmnWAct);
    case K_SMSP:
      return SimUtilEncodeSMSP(p, n, &d->smsp);
    case K_CCP1:
      return SimUtilEncodeCCP1(p, n, &d->ccp1);
    case K_INFONUMBERS:
      return SimUtilEncodeInformationNumbers(p, n, &d->informationNumbers);
    case K_CSP:
      return SimUtilEncodeCustomerServiceProfile(p, n, &d->customerServiceProfile);
    default:
      return FALSE;
  }
}

// ---- Caches -------------------------------------------------------------------------------------

void CacheIccid(SimDeviceContext* ctx, SimOpenData& od) {
  if (od.iccidLen > 10) od.iccidLen = 10;
  ctx->simOpenData.iccidLen = od.iccidLen;
  std::memcpy(ctx->simOpenData.iccid, od.iccid, sizeof od.iccid);
}

void CacheLanguageAndEcc(SimDeviceContext* ctx, const SimOpenData& od) {
  const UINT32 lpLen = od.lpLen > sizeof od.lp ? sizeof od.lp : od.lpLen;
  if (od.cardType == SIM_CARD_TYPE_GSM) {
    SimUtilDecodeLP(&ctx->lpInfo, od.lp, lpLen);
    ctx->eccRecordCount = static_cast<UINT8>(od.eccLen / 3);
    SimUtilDecodeEcc(&ctx->eccInfo, od.ecc, od.eccLen > 15 ? 15 : od.eccLen);
  } else if (od.cardType == SIM_CARD_TYPE_USIM) {
    SimUtilDecodeLI(&ctx->liInfo, od.lp, lpLen);
    ctx->ueccRecordCount =
        od.ueccRecordCount > SIM_UECC_RECORD_MAX ? SIM_UECC_RECORD_MAX : od.ueccRecordCount;
    const UINT8 len = od.ueccRecordLen > 50 ? 50 : od.ueccRecordLen;
    for (int i = 0; i < ctx->ueccRecordCount; ++i)
      SimUtilDecodeUECC(&ctx->ueccInfo[i], od.ueccRecordData + 50 * i, len);
  }
}

void CacheAfterPin(SimDeviceContext* ctx, const SimOpenData& od) {
  SimUtilDecodeAD(&ctx->adInfo, od.ad, od.ad_len > 10 ? 10 : od.ad_len);
  SimUtilDecodeIMSI(&ctx->imsiInfo, od.imsi, od.imsiLen > 9 ? 9 : od.imsiLen);
  SimUtilDecodeXDN(&ctx->msIsdnInfo, od.msisdn, od.msisdnLen > 50 ? 50 : od.msisdnLen);
  SimUtilDecodeGid(&ctx->gid1Info, od.gid1, od.gid1Len > 10 ? 10 : od.gid1Len);
  SimUtilDecodeGid(&ctx->gid2Info, od.gid2, od.gid2Len > 10 ? 10 : od.gid2Len);
  if (od.cphsComplaint == 1) {
    ctx->cphsComplaint = TRUE;
    SimUtilDecodeCphsInfo(&ctx->cphsInfo, od.cphsInfo, od.cphsInfoLen > 3 ? 3 : od.cphsInfoLen);
    SimUtilDecodeOperatorName(&ctx->operatorName, od.operatorName,
                              od.operatorNameLen > 25 ? 25 : od.operatorNameLen);
    if (ctx->cphsInfo.cphsServiceTable.bOperatorNameShortForm)
      SimUtilDecodeOperatorNameShortForm(
          &ctx->operatorNameShortForm, od.operatorNameShortForm,
          od.operatorNameShortFormLen > 10 ? 10 : od.operatorNameShortFormLen);
  }
  if (od.cardType == SIM_CARD_TYPE_GSM) {
    SimUtilDecodeSST(&ctx->sstInfo, od.sst, od.sstLen > 20 ? 20 : od.sstLen);
  } else if (od.cardType == SIM_CARD_TYPE_USIM) {
    SimUtilDecodeUST(&ctx->ustInfo, od.ust, od.ustLen > 20 ? 20 : od.ustLen);
    SimUtilDecodeACL(&ctx->aclInfo, od.acl, od.aclLen > 255 ? 255 : od.aclLen);
    UINT8 ratLen = od.ratLen >= 2 ? 1 : od.ratLen;
    ctx->RatModPresent = od.bRatModPresent;
    SimUtilDecodeRAT(&ctx->RatInfo, &od.rat, ratLen);
  } else {
    SysDebugPrintf(SIM_CODE, "__SimCallback: unknown card type %u\n", od.cardType);
  }
}

// Decodes the open record of a confirmation; FALSE when it is short.
bool OpenRecord(const void* pData, UINT32 dataLen, SimOpenData* od) {
  if (dataLen < SIM_OPEN_DATA_SIZE) {
    SysDebugPrintf(SIM_CODE, "__SimCallback: open record of %u bytes refused\n",
                   static_cast<unsigned>(dataLen));
    return false;
  }
  SimDecodeOpenData(static_cast<const UINT8*>(pData), od);
  return true;
}

void CountRecords(SimPrintInfo& pi, UINT16 fileID, UINT32 count) {
  const UINT16 c = static_cast<UINT16>(count);
  switch (fileID) {
    case SIM_EFILE_ADN:
    case SIM_EFILE_FDN:
    case SIM_EFILE_USIM_FDN:
    case SIM_EFILE_TELECOM_PHONEBOOK_ADN:
      pi.adnCount = c;
      return;
    case SIM_EFILE_EXT1:
    case SIM_EFILE_EXT2:
    case SIM_EFILE_USIM_EXT2:
    case SIM_EFILE_TELECOM_PHONEBOOK_EXT1:
      pi.extCount = c;
      return;
    case SIM_EFILE_SMS:
    case SIM_EFILE_USIM_SMS:
      pi.smsCount = c;
      return;
    case SIM_EFILE_MSISDN:
    case SIM_EFILE_USIM_MSISDN:
      pi.msisdnCount = c;
      return;
    default:
      break;
  }
  if (fileID < 0xFF01 || fileID > 0xFF8F) return;
  switch (SimPhonebookKindOf(fileID)) {
    case SIM_PBOOK_ENTRY_IAP:
      pi.iapCount = c;
      break;
    case SIM_PBOOK_ENTRY_SNE:
      pi.sneCount = c;
      break;
    case SIM_PBOOK_ENTRY_ANR:
      pi.anrCount = c;
      break;
    case SIM_PBOOK_ENTRY_EMAIL:
      pi.emailCount = c;
      break;
    case SIM_PBOOK_ENTRY_GRP:
      pi.grpCount = c;
      break;
    case SIM_PBOOK_ENTRY_AAS:
      pi.aasCount = c;
      break;
    case SIM_PBOOK_ENTRY_GAS:
      pi.gasCount = c;
      break;
    default:
      break;
  }
}

void* Copy(const void* p, UINT32 n) {
  void* c = MemAlloc(n);
  if (c != nullptr) std::memcpy(c, p, n);
  return c;
}

// Runs a client's callback when its module is linked into the image
// (static base 0); a loaded module's code is not called from here. TRUE
// when the callback ran.
template <typename F>
bool CallInBuiltInModule(DID did, const char* broker, F call) {
  ULONG sb = 0;
  if (!DllLdtGetSB(did, &sb)) {
    SysDebugPrintf(SIM_CODE, "%s: no static base of module %d\n", broker, static_cast<int>(did));
    return false;
  }
  if (sb != 0) return false;
  call();
  return true;
}

}  // namespace

void SimInternalCallback(HSIM hSim, UINT8 eventType, UINT8 eventStatus, void* pData,
                         UINT32 dataLen) {
  if (eventType < SIM_EVENT_SIM_OPEN || eventType > SIM_EVENT_EXCHANGE_DATA) {
    SysDebugPrintf(SIM_CODE, "SimInternalCallback: event type %u dropped\n", eventType);
    return;
  }
  __SimCallback(hSim, eventType, eventStatus, pData, dataLen);
}

void __SimCallback(HSIM hSim, UINT8 eventType, UINT8 eventStatus, void* pData, UINT32 dataLen) {
  if (static_cast<UINT32>(hSim) >= SIM_SESSION_MAX) {
    _SysSaveAssertMsg("hSim=0x%X\n", static_cast<unsigned>(hSim));
    REQUIRE_TEXT(false, "__SimVerifyHandle(hSim)");
    return;
  }
  const bool needData = (eventType == SIM_EVENT_SIM_OPEN && eventStatus == SIM_OK) ||
                        (eventType != SIM_EVENT_SIM_OPEN && eventType != SIM_EVENT_UPDATE_FILE);
  if (needData && !REQUIRE_TEXT(pData != nullptr && dataLen > 0, "(pData!=NULL) && (dataLen>0)"))
    return;
  SimDeviceContext* ctx = SimGetDeviceContext();
  SimSessionInfo* s = nullptr;
  if (ctx != nullptr)
    for (SimSessionInfo& x : ctx->session)
      if (x.bValid && x.hSim == hSim) s = &x;
  if (s == nullptr) {
    SysDebugPrintf(SIM_CODE, "__SimCallback: no session of handle %d\n", static_cast<int>(hSim));
    return;
  }
  SimCallbackEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.eventStatus = eventStatus;
  ev.eventType = eventType;
  ev.callback = s->callbackFunctionName;
  ev.did = s->did;
  SimPrintInfo& pi = ctx->simPrintInfo;
  const UINT8* raw = static_cast<const UINT8*>(pData);
  void* block = nullptr;
  UINT32 blockLen = 0;
  bool wantBlock = false;

  switch (eventType) {
    case SIM_EVENT_SIM_OPEN:
    case SIM_EVENT_VERIFY_PIN1_IND:
    case SIM_EVENT_GET_SIM_OPEN_DATA: {
      SimOpenData od;
      if (eventStatus == SIM_OK && OpenRecord(pData, dataLen, &od)) {
        ctx->simOpenData = od;
        CacheIccid(ctx, od);
        if (eventType != SIM_EVENT_GET_SIM_OPEN_DATA) CacheLanguageAndEcc(ctx, od);
        if (eventType != SIM_EVENT_VERIFY_PIN1_IND) CacheAfterPin(ctx, od);
      }
      if (eventType != SIM_EVENT_GET_SIM_OPEN_DATA) {
        pi.bOpenEventSent = TRUE;
        pi.openResponeTime = ClkGetElapsedTime();
      }
      break;
    }
    case SIM_EVENT_FILE_INFO: {
      wantBlock = true;
      pi.getFileInfoStatus = eventStatus;
      SimFileInfo fi;
      std::memset(&fi, 0, sizeof fi);
      if (dataLen >= SIM_FILE_INFO_SIZE) SimDecodeFileInfo(raw, &fi);
      CountRecords(pi, fi.fileID, fi.recordCount);
      block = Copy(&fi, sizeof fi);
      blockLen = sizeof fi;
      break;
    }
    case SIM_EVENT_READ_FILE: {
      wantBlock = true;
      pi.readFileInfoStatus = eventStatus;
      SimReadFileCnfData* cnf =
          static_cast<SimReadFileCnfData*>(MemAlloc(sizeof(SimReadFileCnfData)));
      if (cnf == nullptr) break;
      std::memset(cnf, 0, sizeof *cnf);
      if (dataLen >= SIM_READ_FILE_CNF_HEADER_SIZE) {
        cnf->fileID = SimGet16(raw);
        cnf->dataLen = SimGet32(raw + 2);
      }
      // The raw length must lie inside the block the adaptation handed over.
      const bool whole = dataLen >= SIM_READ_FILE_CNF_HEADER_SIZE &&
                         cnf->dataLen <= dataLen - SIM_READ_FILE_CNF_HEADER_SIZE;
      if (!whole) {
        SysDebugPrintf(SIM_CODE, "__SimCallback: read of %u bytes claims %u\n",
                       static_cast<unsigned>(dataLen), static_cast<unsigned>(cnf->dataLen));
        ev.eventStatus = SIM_ERROR;
        cnf->dataLen = 0;
      } else if (eventStatus == SIM_OK) {
        __SimDecodeFile(&cnf->fileData, cnf->fileID, raw + SIM_READ_FILE_CNF_HEADER_SIZE,
                        cnf->dataLen);
      }
      block = cnf;
      blockLen = sizeof *cnf;
      break;
    }
    case SIM_EVENT_UPDATE_FILE:
      pi.updateFileInfoStatus = eventStatus;
      if (pData != nullptr && dataLen > 0) {
        wantBlock = true;
        block = Copy(pData, dataLen);
        blockLen = dataLen;
      }
      break;
    case SIM_EVENT_VERIFY_CHV:
    case SIM_EVENT_CHANGE_CHV:
    case SIM_EVENT_DISABLE_CHV:
    case SIM_EVENT_ENABLE_CHV:
    case SIM_EVENT_UNBLOCK_CHV:
    case SIM_EVENT_DISABLE_FDN:
    case SIM_EVENT_ENABLE_FDN: {
      wantBlock = true;
      SimChvOpStatus st{SIM_CHV_OP_STATUS_ERROR, 0};
      if (dataLen >= SIM_CHV_OP_STATUS_SIZE) std::memcpy(&st, pData, SIM_CHV_OP_STATUS_SIZE);
      block = Copy(&st, sizeof st);
      blockLen = sizeof st;
      break;
    }
    case SIM_EVENT_SEARCH_RECORD: {
      wantBlock = true;
      pi.readFileInfoStatus = eventStatus;
      UINT32 count = dataLen >= 6 ? SimGet32(raw + 2) : 0;
      if (dataLen < 6 || count > dataLen - 6) {
        ev.eventStatus = SIM_ERROR;
        count = 0;
      }
      const UINT32 n = 6 + (ev.eventStatus == SIM_OK ? count : 0);
      UINT8* b = static_cast<UINT8*>(MemAlloc(n));
      if (b == nullptr) break;
      std::memset(b, 0, n);
      if (dataLen >= 2) std::memcpy(b, raw, 2);
      SimPut32(b + 2, count);
      if (n > 6) std::memcpy(b + 6, raw + 6, count);
      block = b;
      blockLen = n;
      break;
    }
    default:
      return;  // no event; the session stays busy
  }

  s->bBusy = FALSE;
  if (wantBlock && block == nullptr) {
    SysDebugPrintf(SIM_CODE, "__SimCallback: no memory for the event's data\n");
    return;
  }
  ev.pData = block;
  ev.dataLen = blockLen;
  if (static_cast<UINT32>(hSim) < SIM_MEM_LEAK_CHECK_MAX) pMem_leak_check[hSim] = block;
  if (!__SimSendEvent(s->currentEventHandler, &ev) && block != nullptr) MemFree(block);
}

BOOL __SimSendEvent(HEventHandler hDest, const SimCallbackEvent* pSimCbEvent) {
  if (hDest == -1 || pSimCbEvent == nullptr) return FALSE;
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  WmSimEvent* se = reinterpret_cast<WmSimEvent*>(&e);
  se->type = SIM_EVENT_START;
  se->hDestEventHandler = hDest;
  se->simEvent = *pSimCbEvent;
  return WmSendEvent(&e);
}

BOOL _SimFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  *pbFiltered = FALSE;
  const UINT16 type = pEvent->any.type;
  if (type < EVGRP_SIM_BEGIN || type > EVGRP_SIM_END) return TRUE;
  SimDeviceContext* ctx = SimGetDeviceContext();
  if (ctx != nullptr) ctx->simPrintInfo.bEventQueued = TRUE;
  _SimPrintEventInfo(SIM_CODE, pEvent);
  if (type == SIMATK_EVENT_START) return _SimAtkFilterEvent(pEvent, pbFiltered, pbResult);
  if (type != SIM_EVENT_START) {
    SysDebugPrintf(SIM_CODE, "_SimFilterEvent: received unknown event type %d\n", type);
    return TRUE;
  }
  WmSimEvent* se = reinterpret_cast<WmSimEvent*>(pEvent);
  SimCallbackEvent* ev = &se->simEvent;
  if (ev->callback == nullptr) return TRUE;
  _OsPushCallerDID(ev->did);
  __WmReportEhfStart(pEvent, reinterpret_cast<const void*>(ev->callback));
  const bool called = CallInBuiltInModule(ev->did, "_SimFilterEvent", [ev] {
    ev->callback(ev->eventStatus, ev->eventType, ev->pData, ev->dataLen);
  });
  __WmReportEhfEnd(se->id, reinterpret_cast<const void*>(ev->callback));
  CHECK_TEXT(_OsPopCallerDID() == ev->did, "_OsPopCallerDID() == pSimCbEvent->did");
  // The data belongs to the callback; one that is not called cannot free it.
  if (!called && ev->pData != nullptr) MemFree(ev->pData);
  *pbFiltered = TRUE;
  *pbResult = TRUE;
  return TRUE;
}

void _SimPrintEventInfo(UINT32 code, const WmEvent* pEvent) {
  const UINT16 type = pEvent->any.type;
  if (type != SIM_EVENT_START && type != SIMATK_EVENT_START) {
    SysDebugPrintf(code, "_SimPrintEventInfo: invalid event type %#x\n", type);
    return;
  }
  if (type == SIMATK_EVENT_START) {
    const WmSimAtkEvent* ae = reinterpret_cast<const WmSimAtkEvent*>(pEvent);
    SysDebugPrintf(code, "SIM toolkit event %#x to %d: type %u status %u len %u\n", type,
                   static_cast<int>(ae->hDestEventHandler), ae->simAtkEvent.eventType,
                   ae->simAtkEvent.eventStatus, static_cast<unsigned>(ae->simAtkEvent.dataLen));
    return;
  }
  const WmSimEvent* se = reinterpret_cast<const WmSimEvent*>(pEvent);
  SysDebugPrintf(code, "SIM event %#x to %d: %s %s len %u\n", type,
                 static_cast<int>(se->hDestEventHandler),
                 __SimPrintSimEventType(se->simEvent.eventType),
                 __SimPrintSimEventStatus(se->simEvent.eventStatus),
                 static_cast<unsigned>(se->simEvent.dataLen));
}

BOOL __SimDecodeFile(SimFileData* pStructuredData, UINT16 fileID, const UINT8* pEncodedData,
                     UINT32 dataLen) {
  char name[100];
  __SimPrintSimFileId(name, fileID);
  SysDebugPrintf(SIM_CODE, "__SimDecodeFile: %s\n", name);
  if (pStructuredData == nullptr || pEncodedData == nullptr) return FALSE;
  return Decode(KindsOf(fileID).decode, pStructuredData, fileID, pEncodedData, dataLen);
}

BOOL __SimEncodeFile(UINT8* pEncodedData, UINT32 encodedDataLen, UINT16 fileID,
                     const SimFileData* pStructuredData) {
  if (!ASSERT_TEXT(pStructuredData != nullptr && encodedDataLen > 0,
                   "(pStructuredData!=NULL) && (encodedDataLen>0)"))
    return FALSE;
  const Kind k = KindsOf(fileID).encode;
  if (k == K_NONE) {
    SysDebugPrintf(SIM_CODE, "__SimEncodeFile: FAILED, No File to Encode but Dont Assert\n");
    return FALSE;
  }
  return Encode(k, pEncodedData, encodedDataLen, pStructuredData);
}

// ---- The SIM toolkit's event path ---------------------------------------------------------------

void SimAtkInternalCallback(UINT32 eventType, UINT32 eventStatus, const void* pData,
                            UINT32 dataLen) {
  if (eventType < SIMATK_EVENT_DISPLAY_TEXT_IND || eventType > SIMATK_EVENT_EVENT_DOWNLOAD_CNF) {
    SysDebugPrintf(SIM_CODE, "SimAtkInternalCallback: event type %u dropped\n",
                   static_cast<unsigned>(eventType));
    return;
  }
  __SimAtkCallback(static_cast<SimAtkEventType>(eventType),
                   static_cast<SimAtkEventStatus>(static_cast<UINT8>(eventStatus)), pData, dataLen);
}

void __SimAtkCallback(SimAtkEventType eventType, SimAtkEventStatus eventStatus, const void* pData,
                      UINT32 dataLen) {
  SimAtkSessionInfo* s = SimAtkGetSession(devSIM.hSimAtkActive);
  if (s == nullptr) {
    SysDebugPrintf(SIM_CODE,
                   "__SimAtkCallback: Fail due to __SimAtkGetSession, Event Type %d, Status %d, "
                   "Active Handle %d \n",
                   eventType, eventStatus, static_cast<int>(devSIM.hSimAtkActive));
    return;
  }
  SimAtkCallbackEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.eventStatus = eventStatus;
  ev.eventType = eventType;
  ev.callback = s->callbackFunctionName;
  ev.did = s->did;
  if (pData != nullptr && dataLen > 0) {
    ev.pData = static_cast<UINT8*>(Copy(pData, dataLen));
    if (ev.pData == nullptr) {
      SysDebugPrintf(SIM_CODE, "__SimAtkCallback: no memory for the event's data\n");
      return;
    }
    ev.dataLen = dataLen;
  }
  if (!__SimAtkSendEvent(s->currentEventHandler, &ev) && ev.pData != nullptr) MemFree(ev.pData);
}

BOOL __SimAtkSendEvent(HEventHandler hDest, const SimAtkCallbackEvent* pSimAtkCbEvent) {
  if (pSimAtkCbEvent == nullptr) return FALSE;
  if (pSimAtkCbEvent->callback != nullptr) {
    pSimAtkCbEvent->callback(pSimAtkCbEvent->eventType, pSimAtkCbEvent->eventStatus,
                             pSimAtkCbEvent->pData, pSimAtkCbEvent->dataLen);
    return TRUE;
  }
  if (hDest == -1) return FALSE;
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  WmSimAtkEvent* ae = reinterpret_cast<WmSimAtkEvent*>(&e);
  ae->type = SIMATK_EVENT_START;
  ae->hDestEventHandler = hDest;
  ae->simAtkEvent = *pSimAtkCbEvent;
  return WmSendEvent(&e);
}

BOOL _SimAtkFilterEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  *pbFiltered = FALSE;
  if (pEvent == nullptr) return TRUE;
  SimAtkCallbackEvent* ev = &reinterpret_cast<WmSimAtkEvent*>(pEvent)->simAtkEvent;
  if (ev->callback == nullptr) return TRUE;  // the handler's event map takes it
  _OsPushCallerDID(ev->did);
  const bool called = CallInBuiltInModule(ev->did, "_SimAtkFilterEvent", [ev] {
    ev->callback(ev->eventType, ev->eventStatus, ev->pData, ev->dataLen);
  });
  CHECK_TEXT(_OsPopCallerDID() == ev->did, "_OsPopCallerDID() == pSimAtkCbEvent->did");
  // The copy belongs to the callback; one that is not called cannot free it.
  if (!called && ev->pData != nullptr) MemFree(ev->pData);
  *pbFiltered = TRUE;
  *pbResult = TRUE;
  return TRUE;
}
