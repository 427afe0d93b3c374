// Tests of the blog client's transfer manager without a bearer: the HTTP
// indications passed to the network service (records and their blocks
// freed, also when nobody listens), requests queued while the bearer is
// down and dropped by a cancel, the bearer stop reports (fixed dialling,
// other errors, another application's connection), declining to
// disconnect another application, and the linger period.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "MyBlogDefs.h"
#include "MyBlogTestSupport.h"
#include "TransferMgr.h"

namespace {

using myblogtest::HeapText;
using myblogtest::RunBlog;

// Each callback becomes one line of text in the order it arrived, so a test checks order, handles
// and arguments with a single vector comparison.
struct Recorder : NetSvcRespond {
  std::vector<std::string> lines;
  void httpRespond(HHttpTr h, long id, UINT8 status, char* headers, char* body,
                   INT32 len) override {
    // The body is taken by its length, not up to a terminator, and a null body gets length 0 so
    // that nothing is read past the empty literal. Id 0x05000001 with status 0x20 gives "respond 1
    // 83886081 32 H: 1\r\n|ok", all numbers in decimal.
    lines.push_back("respond " + std::to_string(h) + " " + std::to_string(id) + " " +
                    std::to_string(status) + " " + (headers ? headers : "") + "|" +
                    std::string(body ? body : "", (size_t)(body ? len : 0)));
  }
  void httpChunkedInd(HHttpTr h, long id, char* data, INT32 len) override {
    lines.push_back("chunk " + std::to_string(h) + " " + std::to_string(id) + " " +
                    std::string(data ? data : "", (size_t)(data ? len : 0)));
  }
  void httpAbortInd(HHttpTr h, long id, INT32 reason) override {
    lines.push_back("abort " + std::to_string(h) + " " + std::to_string(id) + " " +
                    std::to_string(reason));
  }
  void setState(int kind, long value) override {
    lines.push_back("state " + std::to_string(kind) + " " + std::to_string(value));
  }
};

// The record and its texts come from the platform heap because the manager frees them after
// dispatch; the test must not touch or free them once they are sent.
HttpInd_t* Ind(HHttpTr h, long id, const char* headers, const char* body) {
  auto* ind = static_cast<HttpInd_t*>(MemAlloc(sizeof(HttpInd_t)));
  // Fields not set below stay zero, such as the reason, which the abort case fills in itself.
  std::memset(ind, 0, sizeof *ind);
  ind->hTr = h;
  ind->reqId = id;
  ind->status = 0x20;
  ind->szHeaders = headers ? HeapText(headers) : nullptr;
  ind->pBody = body ? HeapText(body) : nullptr;
  // The length leaves out the terminator: "ok" gives 2, "piece" gives 5.
  ind->bodyLen = body ? (INT32)std::strlen(body) : 0;
  return ind;
}

// Feeds the manager's event map directly, without a message queue: the event lives on the stack
// and is handled before DispatchMapped returns. Values travel in param1, heap records in pParam3.
void Send(TransferMgr* t, UINT32 action, ULONG param1, void* block) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = MY_BLOG_HTTP_EVENT;
  ev.control.action = action;
  ev.control.param1 = param1;
  ev.control.pParam3 = block;
  t->DispatchMapped(&ev);
}

void Stopped(TransferMgr* t, INT32 error) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  // A bearer event is written over the same storage as the window event, so the zeroing above must
  // come first and the manager must tell the two apart by their type.
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_BEARER_STOPPED;
  e->event = 1;
  e->errorCode = error;
  t->DispatchMapped(&ev);
}

TEST(MyBlogTransfer, IndicationsReachTheNetworkServiceAndTheirRecordsAreFreed) {
  RunBlog([] {
    TransferMgr t("BlogProto", "MyBlog");
    // Nobody listening yet: the record goes, nothing is reported.
    Send(&t, MY_BLOG_HTTP_IND_RESULT, 0, Ind(1, 9, "H: 1\r\n", "ok"));
    Recorder r;
    t.setRespondObj(&r);
    // Raised so that the abort further down has a flag to clear; without it the FALSE check would
    // pass on an idle manager.
    t.setUploadingState(TRUE);
    Send(&t, MY_BLOG_HTTP_IND_RESULT, 0, Ind(1, 0x05000001, "H: 1\r\n", "ok"));
    Send(&t, MY_BLOG_HTTP_IND_CHUNK, 0, Ind(2, 0, nullptr, "piece"));
    // This indication carries its number in param1 and has no record; 1234 comes out as "state 0
    // 1234".
    Send(&t, MY_BLOG_HTTP_IND_SENT, 1234, nullptr);
    Send(&t, 3, 77, nullptr);
    HttpInd_t* abort = Ind(3, 12, nullptr, nullptr);
    // The reason is set before sending, while the test still owns the record.
    abort->reason = 852015;
    Send(&t, MY_BLOG_HTTP_IND_ABORT, 0, abort);
    EXPECT_FALSE(t.isUploading());
    t.setUploadingState(TRUE);
    Send(&t, MY_BLOG_HTTP_IND_CANCEL, 0, nullptr);
    EXPECT_FALSE(t.isUploading());
    Send(&t, 6, 0, nullptr);
    Send(&t, 9, 0, nullptr);  // not defined: only logged
    // The record with id 9 is absent because it was sent before the recorder was set. The cancel
    // and action 6 add one line between them, and the undefined action 9 adds none.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"respond 1 83886081 32 H: 1\r\n|ok",
                                                 "chunk 2 0 piece", "state 0 1234", "state 4 77",
                                                 "abort 3 12 852015", "state 5 0"}));
    // A result without its record trips a require assertion; RunBlog's Return policy lets the call
    // come back, so the expected report can be checked and then cleared.
    capture::ExpectReports(ASSERTION_REQUIRE, "pEvent->control.pParam3");
    Send(&t, MY_BLOG_HTTP_IND_RESULT, 0, nullptr);
    capture::Reset();
  });
}

TEST(MyBlogTransfer, RequestsWaitForTheBearerAndACancelDropsThem) {
  RunBlog([] {
    TransferMgr t("BlogProto", "MyBlog");
    Recorder r;
    t.setRespondObj(&r);
    EXPECT_EQ(t.getProtoState(), PROTO_BEARER_STOPPED);
    EXPECT_FALSE(t.isUploadAvail());
    t.SaveNReq(new HTTPReqMsg());
    t.SaveNReq(new HTTPReqMsg());
    t.SaveNReq(nullptr);
    // Three calls, two entries: the null request is not queued.
    EXPECT_EQ(t.getQueuedCount(), 2);
    t.setUploadingState(TRUE);
    t.cancelAllReq();
    EXPECT_EQ(t.getQueuedCount(), 0);
    EXPECT_FALSE(t.isUploading());
    // The reached bearer state alone does not send while one is in flight.
    t.setProtoStat(PROTO_BEARER_STARTED);
    // Sending needs both a started bearer and no upload in flight. With the flag raised the next
    // request is queued instead of sent, so the count becomes 1.
    t.setUploadingState(TRUE);
    EXPECT_FALSE(t.isUploadAvail());
    t.SaveNReq(new HTTPReqMsg());
    EXPECT_EQ(t.getQueuedCount(), 1);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"state 1 1026"}));
    capture::Reset();
  });
}

TEST(MyBlogTransfer, BearerStopsAndTheOtherApplicationsConnection) {
  RunBlog([] {
    TransferMgr t("BlogProto", "MyBlog");
    Recorder r;
    t.setRespondObj(&r);
    Stopped(&t, PROTO_ERROR_FDN_NOT_ALLOWED);
    Stopped(&t, PROTO_ERROR_NETWORK_FAILURE);
    Stopped(&t, PROTO_ERROR_ACTIVE_CONNECTIONS);
    // This stop is not final like a plain failure: the manager waits in the closing state until
    // the user's answer, and FALSE takes it back to stopped.
    EXPECT_EQ(t.getProtoState(), MY_BLOG_PROTO_OTHERS_CLOSING);
    EXPECT_TRUE(t.disconnectOtherNetApp(FALSE));  // the user keeps the other one
    EXPECT_EQ(t.getProtoState(), PROTO_BEARER_STOPPED);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"state 6 17", "state 1 1028", "state 6 10", "state 1 1028",
                                        "state 3 -1", "state 1 1028", "state 6 10"}));

    // The linger time has a floor of 90 seconds: 0 and 60 both give 90000 ms, while 91 is already
    // passed through as 91000. The 90 and 91 rows pin the edge.
    for (const auto& [seconds, ms] : std::vector<std::pair<UINT32, UINT32>>{
             {0, 90000}, {60, 90000}, {90, 90000}, {91, 91000}, {300, 300000}})
      EXPECT_EQ(TransferMgr::LingerMs(seconds), ms) << seconds;
    capture::Reset();
  });
}

}  // namespace
