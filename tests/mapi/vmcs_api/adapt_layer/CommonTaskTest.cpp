// Tests of the adaptation task loop and its messages: requests and
// component callbacks handled one at a time in the order posted, payloads
// freed by the task (also when a handler kept their data), the stop after
// the current message with the exit event, and allocation failures that
// post nothing.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXCommon.h"
#include "chipkit/KitHeapDbg.h"

namespace {

struct Owner {
  SVXCommonTaskData_t task;
  std::vector<std::string> seen;
  void* kept = nullptr;
};
Owner* gOwner = nullptr;

constexpr OMX_U8 kKeep = 9;
constexpr OMX_U8 kStop = 10;

OMX_ERRORTYPE Handle(SVXCommonInternalMsg_t* msg) {
  Owner* o = gOwner;
  switch (msg->fMsgType) {
    case SVX_COMMON_MSG_EVENT: {
      auto* e = static_cast<SVXCommonEventData_t*>(msg->fMsgData);
      o->seen.push_back("event " + std::to_string(e->eEvent) + " " + std::to_string(e->nData1) +
                        " " + std::to_string(e->nData2));
      break;
    }
    case SVX_COMMON_MSG_EMPTY_BUFFER_DONE:
    case SVX_COMMON_MSG_FILL_BUFFER_DONE: {
      auto* b = static_cast<SVXCommonBufferData_t*>(msg->fMsgData);
      o->seen.push_back(std::string(msg->fMsgType == 1 ? "emptied " : "filled ") +
                        std::to_string(b->pBuffer->nFilledLen));
      break;
    }
    default: {
      auto* r = static_cast<SVXCommonRequestData_t*>(msg->fMsgData);
      EXPECT_EQ(o, r->fAppData);
      o->seen.push_back("request " + std::to_string(msg->fMsgType) + " " +
                        std::to_string(r->fParam1) + " " + std::to_string(r->fParam2));
      if (msg->fMsgType == kKeep) {
        o->kept = r->fData;  // taken out: the task frees only the payload
        r->fData = nullptr;
      }
      if (msg->fMsgType == kStop) o->task.fStopTask = 1;
      break;
    }
  }
  return OMX_ErrorNone;
}

void StartTask(Owner* o) {
  gOwner = o;
  o->task.fMsgHandler = Handle;
  EXPECT_EQ(OMX_ErrorNone,
            SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), 30, &o->task.fMsgQueue));
  EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventCreate(&o->task.fExitEvent));
  EXPECT_EQ(OMX_ErrorNone,
            OMX_OSAL_ThreadCreateWithName(SVXCommonTaskProc, o, 29, &o->task.fThread, "SVXTest"));
}

void EndTask(Owner* o) {
  SVXCommonSendCommandMsg(o, kStop, 0, 0, nullptr);
  EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventWait(o->task.fExitEvent, 5000, nullptr));
  SVX_OSAL_QueueDestroy(o->task.fMsgQueue);
  OMX_OSAL_ThreadDestroy(o->task.fThread);
  OMX_OSAL_EventDestroy(o->task.fExitEvent);
}

TEST(CommonTask, MessagesAreHandledInOrderAndTheirPayloadsFreed) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Owner o;
    StartTask(&o);
    OMX_BUFFERHEADERTYPE hdr{};
    hdr.nFilledLen = 77;
    int component = 0;
    EXPECT_EQ(OMX_ErrorNone, SVXCommonSendCommandMsg(&o, 3, 11, 12, nullptr));
    EXPECT_EQ(OMX_ErrorNone,
              SVXCompEventHandler(&component, &o, OMX_EventCmdComplete, 0, 2, nullptr));
    EXPECT_EQ(OMX_ErrorNone, SVXCompEmptyBufferDone(&component, &o, &hdr));
    EXPECT_EQ(OMX_ErrorNone, SVXCompFillBufferDone(&component, &o, &hdr));
    char* path = static_cast<char*>(OMX_OSAL_Malloc(32));
    std::strcpy(path, "file:///a.mp3");
    EXPECT_EQ(OMX_ErrorNone, SVXCommonSendCommandMsg(&o, kKeep, 0, 0, path));
    EndTask(&o);
    EXPECT_EQ((Lines{"request 3 11 12", "event 0 0 2", "emptied 77", "filled 77", "request 9 0 0",
                     "request 10 0 0"}),
              o.seen);
    EXPECT_EQ(path, o.kept);
    EXPECT_STREQ("file:///a.mp3", static_cast<char*>(o.kept));
    OMX_OSAL_Free(o.kept);
    ExpectNoLeaks(before);
  });
}

// The loop ends after the message that set the stop flag: what comes
// behind it stays in the queue, and goes with the queue.
TEST(CommonTask, StopEndsTheLoopAfterTheCurrentMessage) {
  RunInKernel([] {
    Owner o;
    gOwner = &o;
    o.task.fMsgHandler = Handle;
    SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), 30, &o.task.fMsgQueue);
    OMX_OSAL_EventCreate(&o.task.fExitEvent);
    // Queued before the task runs: the stop, then one more request.
    SVXCommonSendCommandMsg(&o, kStop, 0, 0, nullptr);
    SVXCommonSendCommandMsg(&o, 4, 0, 0, nullptr);
    OMX_OSAL_ThreadCreateWithName(SVXCommonTaskProc, &o, 29, &o.task.fThread, "SVXTest");
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventWait(o.task.fExitEvent, 0, nullptr));
    EXPECT_EQ(Lines{"request 10 0 0"}, o.seen);
    EXPECT_EQ(1u, SVX_OSAL_QueueSize(o.task.fMsgQueue));
    SVXCommonInternalMsg_t left;
    SVX_OSAL_QueueRemove(o.task.fMsgQueue, &left);
    OMX_OSAL_Free(left.fMsgData);
    SVX_OSAL_QueueDestroy(o.task.fMsgQueue);
    OMX_OSAL_ThreadDestroy(o.task.fThread);
    OMX_OSAL_EventDestroy(o.task.fExitEvent);
  });
}

// No payload, no message: the callers keep their data and buffers.
TEST(CommonTask, RefusedPayloadPostsNothing) {
  RunInKernel([] {
    Owner o;
    gOwner = &o;
    SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), 30, &o.task.fMsgQueue);
    OMX_BUFFERHEADERTYPE hdr{};
    int c = 0;
    KitHeapFailAllocation(1);
    EXPECT_EQ(OMX_ErrorInsufficientResources, SVXCommonSendCommandMsg(&o, 3, 0, 0, nullptr));
    KitHeapFailAllocation(1);
    EXPECT_EQ(OMX_ErrorInsufficientResources,
              SVXCompEventHandler(&c, &o, OMX_EventError, 0, 0, nullptr));
    KitHeapFailAllocation(1);
    EXPECT_EQ(OMX_ErrorInsufficientResources, SVXCompEmptyBufferDone(&c, &o, &hdr));
    KitHeapFailAllocation(1);
    EXPECT_EQ(OMX_ErrorInsufficientResources, SVXCompFillBufferDone(&c, &o, &hdr));
    EXPECT_EQ(0u, SVX_OSAL_QueueSize(o.task.fMsgQueue));
    SVX_OSAL_QueueDestroy(o.task.fMsgQueue);
  });
}

TEST(CommonTask, CallbackWithoutOwnerIsAnAssertion) {
  RunInKernel(KN_STOP_FAULT, [] {
    int c = 0;
    SVXCompEventHandler(&c, nullptr, OMX_EventError, 0, 0, nullptr);
    ADD_FAILURE() << "returned";
  });
}

TEST(CommonTask, CopyInfoCopiesTheFiveFields) {
  OMX_BUFFERHEADERTYPE from{}, to{};
  from.nSize = sizeof from;
  from.nFilledLen = 10;
  from.nOffset = 2;
  from.nTimeStamp = 33000;
  from.nFlags = OMX_BUFFERFLAG_EOS;
  from.nAllocLen = 99;
  int data = 0;
  from.pBuffer = reinterpret_cast<OMX_U8*>(&data);
  SVXCommonCopyInfo(&from, &to);
  EXPECT_EQ(from.nSize, to.nSize);
  EXPECT_EQ(10u, to.nFilledLen);
  EXPECT_EQ(2u, to.nOffset);
  EXPECT_EQ(33000, to.nTimeStamp);
  EXPECT_EQ(OMX_BUFFERFLAG_EOS, to.nFlags);
  EXPECT_EQ(0u, to.nAllocLen);
  EXPECT_EQ(nullptr, to.pBuffer);
}

}  // namespace
