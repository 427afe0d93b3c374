// The blog client's connection keeper (TransferMgr.h).
//
// Relies on the application framework, the protocol manager, the HTTP
// service and the blog utilities.
#include "TransferMgr.h"

#include <cstdio>
#include <cstring>

#include "MyBlogDefs.h"
#include "MyBlogUtil.h"

HProtocol TransferMgr::m_protocol = -1;
HTimer TransferMgr::m_LingerTimer = -1;
HTimer TransferMgr::m_ReqPendingTimer = -1;
ProtoNetInfo* TransferMgr::m_pNetInfo = nullptr;

TransferMgr::TransferMgr(const char* szName, const char* szClientName)
    : CMEventHandler(szName),
      m_respond(nullptr),
      m_protoState(PROTO_BEARER_STOPPED),
      m_onGoing(FALSE),
      m_clientName(),
      m_httpSvc(new HTTPSvc(szName)) {
  MapEvent(PROTO_BEARER_STARTING, &TransferMgr::OnProtoStarting);
  MapEvent(PROTO_BEARER_STARTED, &TransferMgr::OnProtoStarted);
  MapEvent(PROTO_BEARER_STOPPING, &TransferMgr::OnProtoStopping);
  MapEvent(PROTO_BEARER_STOPPED, &TransferMgr::OnProtoStopped);
  MapEvent(PROTO_BEARER_SUSPEND, &TransferMgr::OnProtoSuspend);
  MapEvent(PROTO_BEARER_RESUME, &TransferMgr::OnProtoResume);
  MapEvent(MY_BLOG_HTTP_EVENT, &TransferMgr::OnHttpInd);
  setProtoStat(PROTO_BEARER_STOPPED);
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
  std::snprintf(m_clientName, sizeof m_clientName, "%s",
                szClientName != nullptr ? szClientName : "");
}

TransferMgr::~TransferMgr() {
  for (HTTPReqMsg* m : m_reqMsgs) delete m;
  m_reqMsgs.clear();
  if (m_protocol != -1) {
    stopProtocol();
    ProtoUnregisterClient(m_protocol);
    m_protocol = -1;
  }
  DropTimers();
  m_pNetInfo = nullptr;
  delete m_httpSvc;
}

void TransferMgr::setProtoStat(int state) {
  m_protoState = state;
  if (m_respond != nullptr) m_respond->setState(MY_BLOG_STATE_PROTO, state);
}

UINT32 TransferMgr::LingerMs(UINT32 inactiveSeconds) {
  return inactiveSeconds <= MY_BLOG_LINGER_MIN_MS / 1000 ? MY_BLOG_LINGER_MIN_MS
                                                         : inactiveSeconds * 1000;
}

int TransferMgr::ProtoError2Result(INT32 errorCode) {
  return errorCode == PROTO_ERROR_FDN_NOT_ALLOWED ? NetEvtFDNEnabled : NetEvtDiconnected;
}

void TransferMgr::DropTimers() {
  for (HTimer* t : {&m_LingerTimer, &m_ReqPendingTimer})
    if (*t != -1) {
      MyBlogCancelTimer(*t);
      MyBlogDeleteTimer(*t);
      *t = -1;
    }
}

void TransferMgr::reStartLingerTimer() {
  if (m_LingerTimer == -1) return;
  MyBlogCancelTimer(m_LingerTimer);
  const UINT32 inactive = m_pNetInfo != nullptr ? m_pNetInfo->inactiveDataTime : 0;
  MyBlogStartTimer(m_LingerTimer, LingerMs(inactive), lingerTimerCallback, 0);
}

void TransferMgr::lingerTimerCallback(int, ULONG) {
  if (m_protocol != -1) ProtoStopNetwork(m_protocol);
}

void TransferMgr::OthersWorking() {
  m_protoState = MY_BLOG_PROTO_OTHERS_CLOSING;
  if (m_respond != nullptr) m_respond->setState(MY_BLOG_STATE_OTHERS_WORKING, -1);
}

BOOL TransferMgr::startProtocol() {
  if (m_protocol == -1) {
    m_protocol =
        ProtoRegisterClientByEventHandler(PROTO_EVENT_CLASS_BEARER, GetName(), m_clientName);
    if (m_protocol == -1) {
      SysDebugPrintf(MY_BLOG_DBG, "Register fail\n");
      return FALSE;
    }
    m_LingerTimer = MyBlogCreateTimer("BlogLingerTimer", GetName());
    m_ReqPendingTimer = MyBlogCreateTimer("BlogReqTimer", GetName());
    if (m_LingerTimer == -1 || m_ReqPendingTimer == -1) return FALSE;
  }
  HProtoAccount account = -1;
  ProtoDefaultWlanInfo wlan;
  std::memset(&wlan, 0, sizeof wlan);
  if (ProtoGetDefaultWlanInfo(&wlan) && wlan.bActive && wlan.hProtoAccount >= 0) {
    account = wlan.hProtoAccount;
  } else {
    account = BlogSvcGetAccountHandle();
    if (account == -1) {
      if (m_respond != nullptr) m_respond->setState(MY_BLOG_STATE_NO_ACCOUNT, 0);
      return FALSE;
    }
  }
  if (!ProtoSetNetworkInfo(m_protocol, account)) {
    SysDebugPrintf(MY_BLOG_DBG, "TransferMgr::startProtocol: ProtoSetNetworkInfo fail\n");
    return FALSE;
  }
  if (ProtoStartNetwork(m_protocol)) {
    MyBlogUpdateIndicator(MY_BLOG_INDICATOR_TRANSFER);
    return TRUE;
  }
  const UINT32 error = SysGetLastError();
  if (error == (UINT32)PROTO_ERROR_ACTIVE_CONNECTIONS) {
    OthersWorking();
    return FALSE;
  }
  // Handled like a bearer that stopped with that error.
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_BEARER_STOPPED;
  e->hDestEventHandler = GetHandle();
  e->event = 1;
  e->errorCode = (INT32)error;
  e->param = (UINT32)account;
  e->hProtocol = m_protocol;
  if (GetHandle() == INVALID_HOBJ || !WmSendEvent(&ev)) OnProtoStopped(&ev);
  return FALSE;
}

void TransferMgr::stopProtocol() {
  if (m_protocol != -1) ProtoStopNetwork(m_protocol);
  for (HTimer t : {m_LingerTimer, m_ReqPendingTimer})
    if (t != -1) MyBlogCancelTimer(t);
}

void TransferMgr::httpReq(HTTPReqMsg* msg) {
  if (msg == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "msg IS null just return\n");
    return;
  }
  if (m_protoState == PROTO_BEARER_STOPPING || m_protoState == PROTO_BEARER_STOPPED) {
    if (!startProtocol()) {
      SysDebugPrintf(MY_BLOG_DBG, "startProtocol is FAIL\n");
      delete msg;
      return;
    }
  }
  SaveNReq(msg);
}

void TransferMgr::SendFailed(HTTPReqMsg* msg, int reason, bool queued) {
  if (reason == MY_BLOG_HTTP_REASON_RESIZE) {
    const long reqId = msg->getReqMsgID();
    if (queued) m_reqMsgs.remove(msg);
    if (m_reqMsgs.empty()) {
      MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
      BlogSetPowerSaveMode(TRUE);
    }
    delete msg;
    if (m_respond != nullptr) m_respond->httpAbortInd(-1, reqId, -1);
  } else {
    // A message the service refused for its lengths is already deleted.
    if (queued) m_reqMsgs.remove(msg);
    if (reason != MY_BLOG_HTTP_REASON_LENGTH) delete msg;
    m_onGoing = FALSE;
    MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
    if (m_respond != nullptr) m_respond->httpAbortInd(-1, -1, (INT32)SysGetLastError());
  }
  if (!m_reqMsgs.empty()) callNextReq();
}

void TransferMgr::SaveNReq(HTTPReqMsg* msg) {
  if (msg == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "msg IS null just return\n");
    return;
  }
  if (!isUploadAvail()) {
    SysDebugPrintf(MY_BLOG_DBG, "TransferMgr::Just Push\n");
    m_reqMsgs.push_back(msg);
    return;
  }
  int reason = 0;
  if (m_httpSvc->request(msg, m_protocol, &reason) >= 0) {
    m_onGoing = TRUE;
    reStartLingerTimer();
    BlogSetPowerSaveMode(FALSE);
    return;
  }
  if (reason == MY_BLOG_HTTP_REASON_NO_ENTITY) {
    // The HTTP client is busy: tried again one timer tick later.
    m_reqMsgs.push_back(msg);
    callNextReq();
    return;
  }
  SendFailed(msg, reason, false);
}

void TransferMgr::reqSavedReq() {
  if (m_reqMsgs.empty()) {
    SysDebugPrintf(MY_BLOG_DBG, "m_reqMsgs is empty!!!!!!!\n");
    return;
  }
  if (!isUploadAvail()) return;
  HTTPReqMsg* msg = m_reqMsgs.front();
  int reason = 0;
  if (m_httpSvc->request(msg, m_protocol, &reason) >= 0) {
    m_onGoing = TRUE;
    m_reqMsgs.pop_front();
    reStartLingerTimer();
    BlogSetPowerSaveMode(FALSE);
    return;
  }
  if (reason == MY_BLOG_HTTP_REASON_NO_ENTITY) {
    callNextReq();
    return;
  }
  SendFailed(msg, reason, true);
}

void TransferMgr::ReqPendingCallback(int, ULONG) {
  if (m_ReqPendingTimer != -1) MyBlogCancelTimer(m_ReqPendingTimer);
  BlogSendEvent(MY_BLOG_HTTP_EVENT, MY_BLOG_PROTO_EH_NAME, MY_BLOG_HTTP_IND_REQ_END, 0, 0, nullptr);
}

void TransferMgr::callNextReq() {
  if (m_ReqPendingTimer == -1) return;
  MyBlogCancelTimer(m_ReqPendingTimer);
  MyBlogStartTimer(m_ReqPendingTimer, 1, ReqPendingCallback, 0);
}

void TransferMgr::cancelAllReq() {
  if (!m_reqMsgs.empty()) {
    SysDebugPrintf(MY_BLOG_DBG, "Delete m_reqMsgs because a use want to cancel request\n");
    for (HTTPReqMsg* m : m_reqMsgs) delete m;
    m_reqMsgs.clear();
  } else {
    MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
    BlogSetPowerSaveMode(TRUE);
  }
  m_onGoing = FALSE;
  m_httpSvc->cancelAllReq();
}

BOOL TransferMgr::disconnectOtherNetApp(BOOL confirm) {
  if (!confirm) {
    setProtoStat(PROTO_BEARER_STOPPED);
    if (m_respond != nullptr) m_respond->setState(MY_BLOG_STATE_BEARER_ERROR, NetEvtDiconnected);
    return TRUE;
  }
  HProtoAccount accounts[3] = {-1, -1, -1};
  int count = 0;
  if (!ProtoEnumerateActiveAccountHandles(accounts, 3, &count) || count < 1) return FALSE;
  if (!ProtoBindAccount(m_protocol, accounts[0])) return FALSE;
  if (ProtoStopNetworkByAccount(accounts[0])) {
    m_protoState = MY_BLOG_PROTO_OTHERS_CLOSING;
  } else {
    ProtoUnbindAccount(m_protocol, accounts[0]);
    setProtoStat(PROTO_BEARER_STOPPED);
    if (m_respond != nullptr) m_respond->setState(MY_BLOG_STATE_BEARER_ERROR, NetEvtDiconnected);
  }
  return FALSE;
}

// ---- Bearer events
// -------------------------------------------------------------------------------

BOOL TransferMgr::OnProtoStarting(WmEvent*) {
  setProtoStat(PROTO_BEARER_STARTING);
  return TRUE;
}

BOOL TransferMgr::OnProtoStarted(WmEvent*) {
  m_pNetInfo = ProtoGetNetworkInfo(m_protocol);
  setProtoStat(PROTO_BEARER_STARTED);
  reStartLingerTimer();
  reqSavedReq();
  return TRUE;
}

BOOL TransferMgr::OnProtoStopping(WmEvent*) {
  setProtoStat(PROTO_BEARER_STOPPING);
  return TRUE;
}

BOOL TransferMgr::OnProtoStopped(WmEvent* pEvent) {
  const ProtoEvent* e = reinterpret_cast<const ProtoEvent*>(pEvent);
  if (e->errorCode == PROTO_ERROR_ACTIVE_CONNECTIONS) {
    OthersWorking();
    return TRUE;
  }
  if (m_protoState == MY_BLOG_PROTO_OTHERS_CLOSING) {
    startProtocol();
    return TRUE;
  }
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
  if (m_respond != nullptr)
    m_respond->setState(MY_BLOG_STATE_BEARER_ERROR, ProtoError2Result(e->errorCode));
  setProtoStat(PROTO_BEARER_STOPPED);
  if (m_protocol != -1) {
    ProtoUnregisterClient(m_protocol);
    m_protocol = -1;
  }
  DropTimers();
  m_pNetInfo = nullptr;
  return TRUE;
}

// ---- HTTP indications
// ----------------------------------------------------------------------------

BOOL TransferMgr::OnHttpInd(WmEvent* pEvent) {
  const UINT32 action = pEvent->control.action;
  auto* ind = static_cast<HttpInd_t*>(pEvent->control.pParam3);
  const bool needsRecord = action == MY_BLOG_HTTP_IND_RESULT || action == MY_BLOG_HTTP_IND_CHUNK ||
                           action == MY_BLOG_HTTP_IND_ABORT;
  if (m_respond == nullptr) {
    if (needsRecord) HttpIndFree(ind);
    return TRUE;
  }
  if (needsRecord && !REQUIRE_TEXT(ind != nullptr, "pEvent->control.pParam3")) return TRUE;
  switch (action) {
    case MY_BLOG_HTTP_IND_RESULT:
      m_respond->httpRespond(ind->hTr, ind->reqId, ind->status, ind->szHeaders, ind->pBody,
                             ind->bodyLen);
      HttpIndFree(ind);
      reStartLingerTimer();
      break;
    case MY_BLOG_HTTP_IND_CHUNK:
      m_respond->httpChunkedInd(ind->hTr, ind->reqId, ind->pBody, ind->bodyLen);
      HttpIndFree(ind);
      reStartLingerTimer();
      break;
    case MY_BLOG_HTTP_IND_REQ_END:
      m_onGoing = FALSE;
      reqSavedReq();
      break;
    case 3:  // a time-out of the request named in param1
      m_respond->setState(MY_BLOG_STATE_TIMEOUT, (long)pEvent->control.param1);
      break;
    case MY_BLOG_HTTP_IND_SENT:
      m_respond->setState(MY_BLOG_STATE_SENT, (long)pEvent->control.param1);
      reStartLingerTimer();
      break;
    case MY_BLOG_HTTP_IND_ABORT:
      m_onGoing = FALSE;
      m_respond->httpAbortInd(ind->hTr, ind->reqId, (INT32)ind->reason);
      HttpIndFree(ind);
      break;
    case 6:
      break;
    case MY_BLOG_HTTP_IND_CANCEL:
      m_onGoing = FALSE;
      m_respond->setState(MY_BLOG_STATE_USER_CANCEL, 0);
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "OnHttpInd : value is not defined \n");
      break;
  }
  return TRUE;
}

// ---- Factory ------------------------------------------------------------------------------------

NetSvcEvtHandlerFactory::NetSvcEvtHandlerFactory(const char* szClientName)
    : m_clientName(), m_last(nullptr) {
  std::snprintf(m_clientName, sizeof m_clientName, "%s",
                szClientName != nullptr ? szClientName : "");
}

CMEventHandler* NetSvcEvtHandlerFactory::Create(const char* szName, int hEHGroup, unsigned flags) {
  TransferMgr* h = new TransferMgr(szName, m_clientName);
  if (h == nullptr) return nullptr;
  if (!h->Create(hEHGroup, flags)) {
    delete h;
    return nullptr;
  }
  m_last = h;
  return h;
}
