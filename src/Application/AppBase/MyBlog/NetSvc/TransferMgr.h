// The blog client's connection keeper: the framework event handler
// "BlogProto" that registers with the protocol manager as a bearer client,
// chooses the data account (an active default WLAN first, else the
// client's own account), starts and stops the bearer, queues request
// messages while the bearer comes up or another request is in flight,
// hands them one at a time to the HTTP service, keeps the connection for a
// linger time after the last activity, and reports to the network service
// through NetSvcRespond.
//
// Relies on the application framework, the protocol manager, the HTTP
// service and the blog utilities (account, timers, indicator, power).
#pragma once

#include <list>

#include "HTTPSvc.h"
#include "ProtoMgr.h"
#include "appfw/CMApp.h"

// What the transfer manager reports (the network service implements it).
class NetSvcRespond {
 public:
  virtual ~NetSvcRespond() = default;
  virtual void httpRespond(HHttpTr hTr, long reqId, UINT8 status, char* szHeaders, char* pBody,
                           INT32 bodyLen) = 0;
  virtual void httpChunkedInd(HHttpTr hTr, long reqId, char* pData, INT32 len) = 0;
  virtual void httpAbortInd(HHttpTr hTr, long reqId, INT32 reason) = 0;
  virtual void setState(int kind, long value) = 0;
};

// setState kinds.
constexpr int MY_BLOG_STATE_SENT = 0;
constexpr int MY_BLOG_STATE_PROTO = 1;
constexpr int MY_BLOG_STATE_NO_ACCOUNT = 2;
constexpr int MY_BLOG_STATE_OTHERS_WORKING = 3;
constexpr int MY_BLOG_STATE_TIMEOUT = 4;
constexpr int MY_BLOG_STATE_USER_CANCEL = 5;
constexpr int MY_BLOG_STATE_BEARER_ERROR = 6;

// The protocol state while another application's connection closes.
constexpr int MY_BLOG_PROTO_OTHERS_CLOSING = 100;
constexpr UINT32 MY_BLOG_LINGER_MIN_MS = 90000;

class TransferMgr : public CMEventHandler {
 public:
  static constexpr int kClientNameMax = 9;

  TransferMgr(const char* szName, const char* szClientName);
  ~TransferMgr() override;

  void setRespondObj(NetSvcRespond* respond) { m_respond = respond; }
  void setProtoStat(int state);
  int getProtoState() const { return m_protoState; }
  BOOL isUploading() const { return m_onGoing; }
  void setUploadingState(BOOL flag) { m_onGoing = flag ? TRUE : FALSE; }
  BOOL isUploadAvail() const { return m_protoState == PROTO_BEARER_STARTED && !m_onGoing; }
  int getQueuedCount() const { return (int)m_reqMsgs.size(); }
  const std::list<HTTPReqMsg*>& getQueuedMsgs() const { return m_reqMsgs; }

  // The entry for new requests (owned from here).
  void httpReq(HTTPReqMsg* msg);
  void SaveNReq(HTTPReqMsg* msg);
  void reqSavedReq();
  void callNextReq();
  void cancelAllReq();
  BOOL disconnectOtherNetApp(BOOL confirm);
  BOOL startProtocol();
  void stopProtocol();

  // The linger period for an account's inactivity time in seconds.
  static UINT32 LingerMs(UINT32 inactiveSeconds);
  // The UI update code of a bearer error.
  static int ProtoError2Result(INT32 errorCode);

  BOOL OnHttpInd(WmEvent* pEvent);
  BOOL OnProtoStarting(WmEvent* pEvent);
  BOOL OnProtoStarted(WmEvent* pEvent);
  BOOL OnProtoStopping(WmEvent* pEvent);
  BOOL OnProtoStopped(WmEvent* pEvent);
  BOOL OnProtoSuspend(WmEvent*) { return TRUE; }
  BOOL OnProtoResume(WmEvent*) { return TRUE; }

 private:
  void OthersWorking();
  void reStartLingerTimer();
  void DropTimers();
  void SendFailed(HTTPReqMsg* msg, int reason, bool queued);
  static void lingerTimerCallback(int hTimer, ULONG param);
  static void ReqPendingCallback(int hTimer, ULONG param);

  std::list<HTTPReqMsg*> m_reqMsgs;
  NetSvcRespond* m_respond;
  int m_protoState;
  BOOL m_onGoing;
  char m_clientName[kClientNameMax + 1];
  HTTPSvc* m_httpSvc;

  static HProtocol m_protocol;
  static HTimer m_LingerTimer;
  static HTimer m_ReqPendingTimer;
  static ProtoNetInfo* m_pNetInfo;
};

// Makes the "BlogProto" handler of the network service.
class NetSvcEvtHandlerFactory : public CMEventHandlerFactory {
 public:
  explicit NetSvcEvtHandlerFactory(const char* szClientName);
  CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) override;
  TransferMgr* getNetEventHandler() { return m_last; }

 private:
  char m_clientName[TransferMgr::kClientNameMax + 1];
  TransferMgr* m_last;
};
