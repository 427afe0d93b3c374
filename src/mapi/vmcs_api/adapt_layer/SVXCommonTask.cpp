// The task loop of the player and recorder adaptation, their request
// messages and the three OpenMAX callbacks that become messages
// (SVXCommon.h).
//
// Relies on the OS layer.
#include <cstdint>

#include "SVXCommon.h"

OMX_CALLBACKTYPE SVXCommonCallbacks = {SVXCompEventHandler, SVXCompEmptyBufferDone,
                                       SVXCompFillBufferDone};

namespace {

OMX_ERRORTYPE Post(void* owner, OMX_U8 type, void* payload) {
  SVXCommonTaskData_t* task = static_cast<SVXCommonTaskData_t*>(owner);
  SVXCommonInternalMsg_t msg = {type, payload};
  return SVX_OSAL_QueueInsert(task->fMsgQueue, &msg);
}

}  // namespace

OMX_U32 SVXCommonTaskProc(OMX_PTR arg) {
  SVXCommonTaskData_t* task = static_cast<SVXCommonTaskData_t*>(arg);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n  SVX Msg Handler Thread id=%x \r\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(task->fThread)));
  task->fStopTask = 0;
  do {
    SVXCommonInternalMsg_t msg = {0, nullptr};
    if (SVX_OSAL_QueueRemove(task->fMsgQueue, &msg) != OMX_ErrorNone) break;
    task->fMsgHandler(&msg);
    OMX_OSAL_Free(msg.fMsgData);
  } while (task->fStopTask == 0);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n Exit main processing thread - SVXCommonTaskProc \r\n");
  OMX_OSAL_EventSet(task->fExitEvent);
  return 0;
}

OMX_ERRORTYPE SVXCommonSendCommandMsg(void* owner, OMX_U8 msgType, OMX_U32 param1, OMX_U32 param2,
                                      void* data) {
  SVXCommonRequestData_t* payload =
      static_cast<SVXCommonRequestData_t*>(OMX_OSAL_Malloc(sizeof(SVXCommonRequestData_t)));
  if (payload == nullptr) return OMX_ErrorInsufficientResources;
  payload->fAppData = owner;
  payload->fParam1 = param1;
  payload->fParam2 = param2;
  payload->fData = data;
  Post(owner, msgType, payload);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCompEventHandler(OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_EVENTTYPE eEvent,
                                  OMX_U32 nData1, OMX_U32 nData2, OMX_PTR pEventData) {
  OMX_ASSERT(pAppData != nullptr);
  SVXCommonEventData_t* payload =
      static_cast<SVXCommonEventData_t*>(OMX_OSAL_Malloc(sizeof(SVXCommonEventData_t)));
  if (payload == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXCompEventHandler() - unable to allocte msg\r\n");
    return OMX_ErrorInsufficientResources;
  }
  payload->fAppData = pAppData;
  payload->hComponent = hComponent;
  payload->eEvent = eEvent;
  payload->nData1 = nData1;
  payload->nData2 = nData2;
  payload->pEventData = pEventData;
  Post(pAppData, SVX_COMMON_MSG_EVENT, payload);
  return OMX_ErrorNone;
}

namespace {

OMX_ERRORTYPE PostBuffer(OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_BUFFERHEADERTYPE* pBuffer,
                         OMX_U8 type, const char* failText) {
  OMX_ASSERT(pAppData != nullptr);
  SVXCommonBufferData_t* payload =
      static_cast<SVXCommonBufferData_t*>(OMX_OSAL_Malloc(sizeof(SVXCommonBufferData_t)));
  if (payload == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s", failText);
    return OMX_ErrorInsufficientResources;
  }
  payload->fAppData = pAppData;
  payload->hComponent = hComponent;
  payload->pBuffer = pBuffer;
  Post(pAppData, type, payload);
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXCompEmptyBufferDone(OMX_HANDLETYPE hComponent, OMX_PTR pAppData,
                                     OMX_BUFFERHEADERTYPE* pBuffer) {
  return PostBuffer(hComponent, pAppData, pBuffer, SVX_COMMON_MSG_EMPTY_BUFFER_DONE,
                    "SVXCompEmptyBufferDone() - unable to allocte msg\r\n");
}

OMX_ERRORTYPE SVXCompFillBufferDone(OMX_HANDLETYPE hComponent, OMX_PTR pAppData,
                                    OMX_BUFFERHEADERTYPE* pBuffer) {
  return PostBuffer(hComponent, pAppData, pBuffer, SVX_COMMON_MSG_FILL_BUFFER_DONE,
                    "SVXCompFillBufferDone() - unable to allocte msg\r\n");
}

void SVXCommonCopyInfo(const OMX_BUFFERHEADERTYPE* from, OMX_BUFFERHEADERTYPE* to) {
  to->nSize = from->nSize;
  to->nFilledLen = from->nFilledLen;
  to->nOffset = from->nOffset;
  to->nTimeStamp = from->nTimeStamp;
  to->nFlags = from->nFlags;
}
