// Network-text side of the stand-in of the telephony service
// (TapiService.h): the message store (handles from 1, at most
// TAPI_NETTEXT_STORE_MAX messages), the delivery events to the clients of
// the message's class, the parts of a concatenated message put together,
// the broadcast page collector and assembler, the coding-scheme encoder and
// the state of the message stores.
//
// The stores: a message kept on the SIM is held here with its record of
// the card (the record the short-message adaptation wrote it to, or the one
// the SIM inbox read it from at start); the SIM's store is full when each
// of the card's records holds one. The phone has no store of its own in
// this image (the messaging service that keeps one on flash is not part of
// it): the phone's store counts as full, so every message to keep goes to
// the SIM. Deleting a message frees its record in the adaptation's view
// (the SIM inbox has freed it on the card) and tells the port that there is
// room again.
//
// Broadcast assembly: pages are collected per message, a message being its
// identifier with its serial number (geographical scope, message code,
// update number). A message is complete when every page from 1 to its page
// count has arrived (a page count of 0 counts as 1); a page of a message
// completed before marks a duplicate. The assembled text is the pages' data
// in page order.
//
// Relies on the service's trace (TelSvcInternal.h).
#include <cstring>
#include <mutex>

#include "TelSvcInternal.h"

using telsvc::Record;
using telsvc::Text;

namespace {

constexpr int kPagesMax = 15;
constexpr int kPartialMax = 16;
constexpr int kCompletedMax = 32;

struct CbKey {
  UINT16 msgID;
  UINT8 geoScope;
  UINT16 msgCode;
  UINT8 updateNum;
  bool operator==(const CbKey&) const = default;
};

struct Partial {
  bool used;
  CbKey key;
  UINT8 totalPages;
  bool have[kPagesMax];
  TapiNetTextCBPage pages[kPagesMax];
};

// A stored message and the SIM record that holds it (-1: none).
struct Stored {
  TapiNetText msg;
  INT32 simRecord;
};

std::mutex gStoreLock;
std::vector<Stored>* gStored;
std::vector<TapiNetTextCBMsg>* gStoredCb;
HNetText gNextHandle = 1;
INT32 gSimRecords = 0;  // the card's message records, 0 while unknown
// Answers a test has set for the memory state, else the stores' own.
bool gInboxOverridden = false;
BOOL gSimFull = FALSE, gPhoneFull = FALSE;
TapiSvcNetTextSettings gSettings;

std::vector<Stored>& StoreOf() {
  if (gStored == nullptr) gStored = new std::vector<Stored>();
  return *gStored;
}

// Stores a message (under the lock); its handle, or -1 when the store is
// full. A message for a SIM record that holds one already replaces it.
HNetText StoreLocked(const TapiNetText& m, INT32 simRecord) {
  std::vector<Stored>& st = StoreOf();
  if (simRecord >= 0)
    for (auto it = st.begin(); it != st.end(); ++it)
      if (it->simRecord == simRecord) {
        st.erase(it);
        break;
      }
  if (st.size() >= static_cast<size_t>(TAPI_NETTEXT_STORE_MAX)) return -1;
  const HNetText h = gNextHandle++;
  st.push_back(Stored{m, simRecord});
  st.back().msg.hNetText = h;
  return h;
}

Stored* FindLocked(HNetText h) {
  for (Stored& m : StoreOf())
    if (m.msg.hNetText == h) return &m;
  return nullptr;
}

Partial gPartial[kPartialMax];
CbKey gCompleted[kCompletedMax];
int gCompletedCount = 0, gCompletedNext = 0;
// The message the last completing page belongs to.
Partial gLastComplete;
bool gHaveLastComplete = false;

CbKey KeyOf(const TapiNetTextCBPage& p) {
  return CbKey{p.pageHeader.msgID, p.pageHeader.serialNum.geoScope, p.pageHeader.serialNum.msgCode,
               p.pageHeader.serialNum.updateNum};
}

bool WasCompleted(const CbKey& k) {
  for (int i = 0; i < gCompletedCount; ++i)
    if (gCompleted[i] == k) return true;
  return false;
}

void MarkCompleted(const CbKey& k) {
  gCompleted[gCompletedNext] = k;
  gCompletedNext = (gCompletedNext + 1) % kCompletedMax;
  if (gCompletedCount < kCompletedMax) ++gCompletedCount;
}

int Handle(const _TapiCallContext* ctx) {
  return ctx != nullptr ? static_cast<int>(ctx->netText.hNetText) : -1;
}

// A delivery event: the context goes back to the service once delivered.
BOOL Deliver(const char* name, _TapiCallContext* ctx, const void* record, size_t size) {
  BOOL r = Record(name, record, size, "%d,err=%d,mem=%u", Handle(ctx),
                  ctx != nullptr ? static_cast<int>(ctx->netText.dwError) : 0,
                  ctx != nullptr ? static_cast<unsigned>(ctx->netText.memStatus) : 0u);
  telsvc::Release(ctx);
  return r;
}

// The class whose clients hear of a received message of a type (0: none).
UINT32 ClassOf(TapiNetTextMsgType type) {
  switch (type) {
    case TAPI_NETTEXT_MSG_RCV_MSG:
    case TAPI_NETTEXT_MSG_RCV_MSG_SIM:
    case TAPI_NETTEXT_MSG_STATUS_REPORT:
    case TAPI_NETTEXT_MSG_STATUS_REPORT_SIM:
      return TAPI_NETTEXT_SMS;
    case TAPI_NETTEXT_MSG_WDP:
      return TAPI_NETTEXT_WDP;
    case TAPI_NETTEXT_MSG_LBS:
      return TAPI_NETTEXT_LBS;
    default:
      return 0;
  }
}

// The concatenation of a message: its reference, part count and part
// number (TS 23.040 information elements 0 and 8); false for a message of
// one part (or a malformed element, which counts as none).
struct Concat {
  UINT16 ref;
  UINT8 total;
  UINT8 seq;
};
bool ConcatOf(const TapiNetText& m, Concat* c) {
  if (!m.header.bUDHI) return false;
  for (int i = 0; i < m.nUDH && i < TAPI_NETTEXT_UDH_MAX; ++i) {
    const TapiNetTextUDHInfo& e = m.pUDHInfo[i];
    if (e.type == TAPI_NETTEXT_UDH_CONCAT_8 && e.length == 3) {
      *c = Concat{e.data[0], e.data[1], e.data[2]};
    } else if (e.type == TAPI_NETTEXT_UDH_CONCAT_16 && e.length == 4) {
      *c = Concat{static_cast<UINT16>(e.data[0] << 8 | e.data[1]), e.data[2], e.data[3]};
    } else {
      continue;
    }
    return c->total > 1 && c->seq >= 1 && c->seq <= c->total;
  }
  return false;
}

bool SameOriginator(const TapiNetText& a, const TapiNetText& b) {
  return std::strncmp(a.header.origAddress.szAddress, b.header.origAddress.szAddress,
                      sizeof a.header.origAddress.szAddress) == 0 &&
         a.header.origAddress.ton == b.header.origAddress.ton;
}

}  // namespace

HNetText TapiAddNetText(TapiNetTextMsgType msgType, TapiNetText* p) {
  HNetText h = -1;
  if (telsvc::ResultOf("TapiAddNetText")) {
    // A SIM message comes with its record's handle (the record plus 1).
    const INT32 record =
        msgType == TAPI_NETTEXT_MSG_RCV_MSG_SIM && p->hNetText >= 1 ? p->hNetText - 1 : -1;
    std::lock_guard<std::mutex> lk(gStoreLock);
    h = StoreLocked(*p, record);
  }
  Record("TapiAddNetText", p, sizeof *p, "%u,len=%u,handle=%d", static_cast<unsigned>(msgType),
         static_cast<unsigned>(p->msgLength), static_cast<int>(h));
  return h;
}

BOOL TapiNetTextIncom(_TapiCallContext* ctx) {
  const HNetText h = ctx != nullptr ? ctx->netText.hNetText : -1;
  const TapiNetTextMsgType type =
      ctx != nullptr ? ctx->netText.msg.msgType : TAPI_NETTEXT_MSG_INVALID_TYPE;
  const BOOL r = Deliver("TapiNetTextIncom", ctx, ctx != nullptr ? &ctx->netText.msg : nullptr,
                         ctx != nullptr ? sizeof ctx->netText.msg : 0);
  const UINT32 cls = ClassOf(type);
  if (r && cls != 0)
    TapiDeliverEvent(cls, TAPI_EVENT_NETTEXT_INCOM, static_cast<ULONG>(h),
                     static_cast<ULONG>(type));
  return r;
}

BOOL TapiSetVoiceMsgInfo(_TapiCallContext* ctx) {
  const TapiVoiceMsgInfo& v = ctx->netText.voiceMsgInfo;
  return Record("TapiSetVoiceMsgInfo", &v, sizeof v, "num=%d,cb=%s", static_cast<int>(v.msgNum),
                Text(v.szCallback, sizeof v.szCallback).c_str());
}

BOOL TapiWriteNetText(TapiNetTextMsgType msgType) {
  return Record("TapiWriteNetText", nullptr, 0, "%u", static_cast<unsigned>(msgType));
}

void TapiNetTextPrintBinaryData(const UINT8* data, INT32 length) {
  Record("TapiNetTextPrintBinaryData", data, data != nullptr && length > 0 ? length : 0, "%d",
         static_cast<int>(length));
}

BOOL TapiNetTextSendCallback(_TapiCallContext* ctx) {
  return Deliver("TapiNetTextSendCallback", ctx, nullptr, 0);
}

// The stores are full (or have room again): the clients of received
// messages hear it, param1 the memory state.
BOOL TapiNetTextMemoryStatusInd(_TapiCallContext* ctx) {
  const ULONG status = ctx != nullptr ? static_cast<ULONG>(ctx->netText.memStatus) : 0;
  const BOOL r = Deliver("TapiNetTextMemoryStatusInd", ctx, nullptr, 0);
  if (r) TapiDeliverEvent(TAPI_NETTEXT_SMS, TAPI_EVENT_NETTEXT_MEMORY_STATUS_IND, status, 0);
  return r;
}

BOOL TapiNetTextConnectDTCCnf(TapiNetTextDtcResult result) {
  return Record("TapiNetTextConnectDTCCnf", nullptr, 0, "%u", static_cast<unsigned>(result));
}

BOOL TapiCheckNetTextCBMessage(TapiNetTextCBPage* p, BOOL* pbDuplicate) {
  *pbDuplicate = FALSE;
  CbKey key = KeyOf(*p);
  int total = p->pageHeader.totalPages == 0 ? 1 : p->pageHeader.totalPages;
  int page = p->pageHeader.pageNum == 0 ? 1 : p->pageHeader.pageNum;
  BOOL complete = FALSE;
  if (total > kPagesMax || page > total) {
    // A page that cannot belong to a message of at most 15 pages.
  } else if (WasCompleted(key)) {
    *pbDuplicate = TRUE;
    complete = TRUE;
    std::memset(&gLastComplete, 0, sizeof gLastComplete);
    gLastComplete.key = key;
    gLastComplete.totalPages = 1;
    gLastComplete.have[0] = true;
    gLastComplete.pages[0] = *p;
    gHaveLastComplete = true;
  } else {
    Partial* slot = nullptr;
    for (Partial& q : gPartial)
      if (q.used && q.key == key) slot = &q;
    for (Partial& q : gPartial)
      if (slot == nullptr && !q.used) {
        slot = &q;
        std::memset(slot, 0, sizeof *slot);
        slot->used = true;
        slot->key = key;
        slot->totalPages = static_cast<UINT8>(total);
      }
    if (slot != nullptr) {
      slot->have[page - 1] = true;
      slot->pages[page - 1] = *p;
      complete = TRUE;
      for (int i = 0; i < slot->totalPages; ++i) complete = complete && slot->have[i];
      if (complete) {
        gLastComplete = *slot;
        gHaveLastComplete = true;
        slot->used = false;
        MarkCompleted(key);
      }
    }
  }
  Record("TapiCheckNetTextCBMessage", p, sizeof *p, "id=%u,page=%u/%u,complete=%d,dup=%d",
         static_cast<unsigned>(p->pageHeader.msgID), static_cast<unsigned>(p->pageHeader.pageNum),
         static_cast<unsigned>(p->pageHeader.totalPages), complete, *pbDuplicate);
  return complete;
}

BOOL TapiMakeNetTextCBMessage(TapiNetTextCBMsg* pMsg, BOOL bDuplicate) {
  BOOL ok = gHaveLastComplete ? TRUE : FALSE;
  if (ok) {
    const TapiNetTextCBPage& first = gLastComplete.pages[0];
    pMsg->msgType = first.msgType;
    pMsg->cbMsgType = first.cbMsgType;
    pMsg->msgStatus = first.msgStatus;
    pMsg->msgHeader = first.pageHeader;
    size_t len = 0;
    for (int i = 0; i < gLastComplete.totalPages; ++i) {
      const TapiNetTextCBPage& pg = gLastComplete.pages[i];
      size_t n = pg.pageLength < sizeof pg.szPageData ? pg.pageLength : sizeof pg.szPageData;
      if (len + n > sizeof pMsg->szMsgData) n = sizeof pMsg->szMsgData - len;
      std::memcpy(pMsg->szMsgData + len, pg.szPageData, n);
      len += n;
    }
    pMsg->msgLength = static_cast<UINT16>(len);
    gHaveLastComplete = false;
  }
  Record("TapiMakeNetTextCBMessage", pMsg, sizeof *pMsg, "dup=%d,len=%u", bDuplicate,
         static_cast<unsigned>(pMsg->msgLength));
  return ok;
}

HNetText TapiAddNetTextCB(TapiNetTextCBMsg* pMsg) {
  HNetText h = -1;
  if (telsvc::ResultOf("TapiAddNetTextCB")) {
    std::lock_guard<std::mutex> lk(gStoreLock);
    if (gStoredCb == nullptr) gStoredCb = new std::vector<TapiNetTextCBMsg>();
    h = gNextHandle++;
    gStoredCb->push_back(*pMsg);
    gStoredCb->back().hNetText = h;
  }
  Record("TapiAddNetTextCB", pMsg, sizeof *pMsg, "id=%u,handle=%d",
         static_cast<unsigned>(pMsg->msgHeader.msgID), static_cast<int>(h));
  return h;
}

BOOL TapiNetTextCBIncom(_TapiCallContext* ctx) {
  return Deliver("TapiNetTextCBIncom", ctx, ctx != nullptr ? &ctx->netText.cbMsg : nullptr,
                 ctx != nullptr ? sizeof ctx->netText.cbMsg : 0);
}

BOOL TapiNetTextCBExtendedIncom(_TapiCallContext* ctx) {
  return Deliver("TapiNetTextCBExtendedIncom", ctx, ctx != nullptr ? &ctx->netText.cbMsg : nullptr,
                 ctx != nullptr ? sizeof ctx->netText.cbMsg : 0);
}

BOOL TapiNetTextDuplicateCBIncom(_TapiCallContext* ctx) {
  return Deliver("TapiNetTextDuplicateCBIncom", ctx, ctx != nullptr ? &ctx->netText.cbMsg : nullptr,
                 ctx != nullptr ? sizeof ctx->netText.cbMsg : 0);
}

BOOL TapiEncodeNetTextDCS(UINT8* pOctet, const TapiNetTextCodingScheme* d) {
  UINT8 alphabet = 0;
  switch (d->alphabetType) {
    case TAPI_NETTEXT_ALPHABET_8BIT:
    case TAPI_NETTEXT_ALPHABET_KSC5601:
      alphabet = 1;
      break;
    case TAPI_NETTEXT_ALPHABET_UCS2:
      alphabet = 2;
      break;
    default:
      alphabet = 0;
  }
  UINT8 cls = d->classType <= TAPI_NETTEXT_CLASS_3 ? d->classType : 0;
  bool classSet = d->bMsgClassSet && d->classType <= TAPI_NETTEXT_CLASS_3;
  UINT8 o = 0;
  BOOL ok = TRUE;
  switch (d->codingGroupType) {
    case TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS:
    case TAPI_NETTEXT_CODGRP_SM_AUTO_DELETION:
      o = static_cast<UINT8>(
          (d->codingGroupType == TAPI_NETTEXT_CODGRP_SM_AUTO_DELETION ? 0x40 : 0) |
          (d->bCompressed ? 0x20 : 0) | (classSet ? 0x10 : 0) | (alphabet << 2) |
          (classSet ? cls : 0));
      break;
    case TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD:
    case TAPI_NETTEXT_CODGRP_SM_WAITING_STORE:
    case TAPI_NETTEXT_CODGRP_SM_WAITING_STORE_UCS2: {
      UINT8 group = d->codingGroupType == TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD ? 0xC0
                    : d->codingGroupType == TAPI_NETTEXT_CODGRP_SM_WAITING_STORE ? 0xD0
                                                                                 : 0xE0;
      o = static_cast<UINT8>(group | (d->bMsgIndActive ? 0x08 : 0) | (d->waitingType & 3));
      break;
    }
    case TAPI_NETTEXT_CODGRP_SM_CLASS_CODING:
      o = static_cast<UINT8>(0xF0 | (alphabet == 1 ? 0x04 : 0) | cls);
      break;
    default:
      ok = FALSE;  // a broadcast group has no message coding
  }
  if (pOctet != nullptr) *pOctet = o;
  Record("TapiEncodeNetTextDCS", nullptr, 0, "0x%02X", static_cast<unsigned>(o));
  return ok;
}

BOOL SmsSvcUtilIsInboxMessageFull(BOOL* pbSimFull, BOOL* pbPhoneFull) {
  BOOL sim = gSimFull, phone = gPhoneFull;
  if (!gInboxOverridden) {
    std::lock_guard<std::mutex> lk(gStoreLock);
    INT32 used = 0;
    for (const Stored& m : StoreOf()) used += m.simRecord >= 0 ? 1 : 0;
    sim = gSimRecords > 0 && used >= gSimRecords;
    phone = TRUE;  // no phone store of its own (see the top of the file)
  }
  if (pbSimFull != nullptr) *pbSimFull = sim;
  if (pbPhoneFull != nullptr) *pbPhoneFull = phone;
  return TRUE;
}

void TapiSvcSetInboxFull(BOOL bSimFull, BOOL bPhoneFull) {
  gInboxOverridden = true;
  gSimFull = bSimFull;
  gPhoneFull = bPhoneFull;
}

void TapiSvcSetSimMessageRecords(INT32 records) {
  std::lock_guard<std::mutex> lk(gStoreLock);
  gSimRecords = records > 0 ? records : 0;
}

HNetText TapiSvcAddSimMessage(INT32 record, const TapiNetText& msg) {
  if (record < 0) return -1;
  std::lock_guard<std::mutex> lk(gStoreLock);
  return StoreLocked(msg, record);
}

void TapiSvcForgetSimMessages() {
  std::lock_guard<std::mutex> lk(gStoreLock);
  std::vector<Stored>& st = StoreOf();
  for (auto it = st.begin(); it != st.end();) it = it->simRecord >= 0 ? st.erase(it) : it + 1;
  gSimRecords = 0;
}

INT32 TapiSvcSimRecordOf(HNetText hNetText) {
  std::lock_guard<std::mutex> lk(gStoreLock);
  const Stored* m = FindLocked(hNetText);
  return m != nullptr ? m->simRecord : -1;
}

std::vector<TapiNetText> TapiSvcStoredNetTexts() {
  std::lock_guard<std::mutex> lk(gStoreLock);
  std::vector<TapiNetText> out;
  for (const Stored& m : StoreOf()) out.push_back(m.msg);
  return out;
}

INT32 TapiGetNetTextHandles(HNetText* pHandles, INT32 max) {
  std::lock_guard<std::mutex> lk(gStoreLock);
  INT32 n = 0;
  for (const Stored& m : StoreOf()) {
    if (ClassOf(m.msg.msgType) != TAPI_NETTEXT_SMS) continue;
    if (pHandles != nullptr && n < max) pHandles[n] = m.msg.hNetText;
    ++n;
  }
  return n;
}

BOOL TapiSetNetTextStatus(HNetText hNetText, UINT8 msgStatus) {
  BOOL found = FALSE;
  {
    std::lock_guard<std::mutex> lk(gStoreLock);
    if (Stored* m = FindLocked(hNetText)) {
      m->msg.header.msgStatus = static_cast<TapiNetTextStatusType>(msgStatus);
      found = TRUE;
    }
  }
  Record("TapiSetNetTextStatus", nullptr, 0, "%d,%u", static_cast<int>(hNetText),
         static_cast<unsigned>(msgStatus));
  if (found && msgStatus == TAPI_NETTEXT_STATUS_READ)
    TapiDeliverEvent(TAPI_NETTEXT_SMS, TAPI_EVENT_NETTEXT_READ, static_cast<ULONG>(hNetText), 0);
  return found;
}

BOOL TapiDeleteNetText(HNetText hNetText) {
  INT32 record = -1;
  BOOL found = FALSE;
  {
    std::lock_guard<std::mutex> lk(gStoreLock);
    std::vector<Stored>& st = StoreOf();
    for (auto it = st.begin(); it != st.end(); ++it)
      if (it->msg.hNetText == hNetText) {
        record = it->simRecord;
        st.erase(it);
        found = TRUE;
        break;
      }
  }
  Record("TapiDeleteNetText", nullptr, 0, "%d,record=%d", static_cast<int>(hNetText),
         static_cast<int>(record));
  if (!found) return FALSE;
  // The adaptation's view of the card, and the network when it waits for
  // room: told through the port.
  const TapiFuncTable* t = TapiGetFuncTable();
  if (record >= 0 && t->pRefreshNetTextSimMemoryProc != nullptr)
    t->pRefreshNetTextSimMemoryProc(TAPI_NETTEXT_REFRESH_OPERATION_DELETE, record);
  else if (record < 0 && t->pSetNetTextMemoryAvailableProc != nullptr)
    t->pSetNetTextMemoryAvailableProc(TRUE);
  TapiDeliverEvent(TAPI_NETTEXT_SMS, TAPI_EVENT_NETTEXT_DELETE, static_cast<ULONG>(hNetText), 0);
  return TRUE;
}

std::vector<TapiNetTextCBMsg> TapiSvcStoredCBMsgs() {
  std::lock_guard<std::mutex> lk(gStoreLock);
  return gStoredCb != nullptr ? *gStoredCb : std::vector<TapiNetTextCBMsg>();
}

void TapiSvcSetNetTextSettings(const TapiSvcNetTextSettings& settings) {
  std::lock_guard<std::mutex> lk(gStoreLock);
  gSettings = settings;
}

BOOL TapiGetNetTextInfo(TapiNetTextMsgType msgType, HNetText hNetText, TapiNetText* pNetText) {
  BOOL found = FALSE;
  if (pNetText != nullptr) {
    std::lock_guard<std::mutex> lk(gStoreLock);
    const Stored* m = FindLocked(hNetText);
    if (m != nullptr && m->msg.msgType == msgType) {
      *pNetText = m->msg;
      found = TRUE;
    }
  }
  Record("TapiGetNetTextInfo", nullptr, 0, "%u,%d", static_cast<unsigned>(msgType),
         static_cast<int>(hNetText));
  return found;
}

BOOL TapiGetNetTextWhole(HNetText hNetText, TapiNetTextWhole* pWhole) {
  if (pWhole == nullptr) return FALSE;
  std::lock_guard<std::mutex> lk(gStoreLock);
  const Stored* found = FindLocked(hNetText);
  if (found == nullptr) return FALSE;
  const TapiNetText* m = &found->msg;
  const TapiNetText* parts[TAPI_NETTEXT_PARTS_MAX] = {};
  Concat c{0, 1, 1};
  const bool concat = ConcatOf(*m, &c);
  if (!concat) {
    parts[0] = m;
  } else {
    for (const Stored& s : StoreOf()) {
      const TapiNetText& k = s.msg;
      Concat o;
      if (!ConcatOf(k, &o) || o.ref != c.ref || o.total != c.total || !SameOriginator(k, *m))
        continue;
      if (o.seq <= TAPI_NETTEXT_PARTS_MAX && parts[o.seq - 1] == nullptr) parts[o.seq - 1] = &k;
    }
  }
  std::memset(pWhole, 0, sizeof *pWhole);
  pWhole->origAddress = m->header.origAddress;
  pWhole->alphabetType = m->header.dcs.alphabetType;
  pWhole->totalParts = c.total;
  pWhole->msgStatus = TAPI_NETTEXT_STATUS_READ;
  for (const TapiNetText* part : parts) {
    if (part == nullptr) continue;
    pWhole->hParts[pWhole->storedParts] = part->hNetText;
    if (pWhole->storedParts++ == 0) {
      pWhole->hFirst = part->hNetText;
      pWhole->tmTime = part->header.tmTime;
    }
    if (part->header.msgStatus == TAPI_NETTEXT_STATUS_UNREAD)
      pWhole->msgStatus = TAPI_NETTEXT_STATUS_UNREAD;
    const size_t n = part->msgLength < sizeof part->szData ? part->msgLength : sizeof part->szData;
    std::memcpy(pWhole->data + pWhole->length, part->szData, n);
    pWhole->length = static_cast<UINT16>(pWhole->length + n);
  }
  return TRUE;
}

BOOL TapiSendNetText(TapiNetText* pNetText, HNetText* phNetText) {
  if (pNetText == nullptr) return FALSE;
  HNetText h;
  {
    std::lock_guard<std::mutex> lk(gStoreLock);
    h = gNextHandle++;
  }
  if (phNetText != nullptr) *phNetText = h;
  return Record("TapiSendNetText", pNetText, sizeof *pNetText, "%u,len=%u,handle=%d",
                static_cast<unsigned>(pNetText->msgType),
                static_cast<unsigned>(pNetText->msgLength), static_cast<int>(h));
}

BOOL TapiGetCallbackNumber(TapiNetTextAddressInfo* pAddress) {
  if (pAddress == nullptr) return FALSE;
  std::lock_guard<std::mutex> lk(gStoreLock);
  *pAddress = gSettings.callbackNumber;
  return TRUE;
}

BOOL TapiGetServiceCenterAddress(TapiNetTextAddressInfo* pAddress) {
  if (pAddress == nullptr) return FALSE;
  std::lock_guard<std::mutex> lk(gStoreLock);
  *pAddress = gSettings.serviceCenter;
  return TRUE;
}

UINT8 TapiGetPriority() { return gSettings.priority; }
BOOL TapiGetReplyPath() { return gSettings.bReplyPath; }
BOOL TapiGetNetTextStatusReport() { return gSettings.bStatusReport; }

BOOL TapiGetDataCodingScheme(TapiNetTextCodingScheme* pDcs) {
  if (pDcs == nullptr) return FALSE;
  std::lock_guard<std::mutex> lk(gStoreLock);
  *pDcs = gSettings.dcs;
  return TRUE;
}

TapiNetTextBearer TapiNetTextGetPreferredBearer() { return gSettings.bearer; }
