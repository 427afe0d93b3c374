// The root component (SVXRootComp.h): creation and teardown, the function
// table's calls made in the client's thread, and the buffer headers.
// The component thread and its state procedures are in SVXRootState.cpp.
//
// Relies on the OS layer and the core.

#include "SVXRootComp.h"

#include <cstdint>
#include <cstring>

namespace {

// Implements the part of an OpenMAX component that runs in the client's thread: creation fills the
// function table and starts the command queue and thread, and most commands and buffer calls check
// their arguments and post an SVXCompMsg for that thread. Shared state sits in SVXRootPrivate;
// nextState_, the port enable flags, sTransit_ and the buffer counts change at once, before the
// thread sees the message, because the buffer calls use them to tell which transition is under
// way. SVXRootSetInfo has to come before SVXRootCompCreate, which reads the name, priority and
// stack size it stores.
constexpr OMX_U32 kNameSkip = 9;  // "OMX.zoze." is left out of thread names

bool IsState(OMX_STATETYPE s, OMX_STATETYPE a, OMX_STATETYPE b, OMX_STATETYPE c) {
  return s == a || s == b || s == c;
}

// The ownership word of a header: 1 when the component allocated the data.
OMX_U32* OwnerWord(const SVXRootPort* port, OMX_BUFFERHEADERTYPE* hdr) {
  // The port's direction picks the private field, and NewHeader stores the word by the same test.
  // The two must stay in step, or SVXRootFreeBuffer would look for the word in a field that was
  // never set.
  return static_cast<OMX_U32*>(port->sPortDef.eDir == OMX_DirInput ? hdr->pInputPortPrivate
                                                                   : hdr->pOutputPortPrivate);
}

// The checks UseBuffer and AllocateBuffer share; `who` names the call in
// the trace.
OMX_ERRORTYPE CheckBufferCall(SVXRootPrivate* p, OMX_U32 nPortIndex, OMX_U32 nSizeBytes,
                              const char* who) {
  // The range test comes first because the index is used on pPorts in the next step.
  if (nPortIndex >= p->sPortParam.nPorts) return OMX_ErrorBadPortIndex;
  SVXRootPort* port = p->pPorts[nPortIndex];
  // SVXRootSendCommand sets nextState_ before it returns, so a client may supply buffers right
  // after asking for Idle, while state_ still reads Loaded.
  bool populating = (p->state_ == OMX_StateLoaded || p->state_ == OMX_StateWaitForResources) &&
                    p->nextState_ == OMX_StateIdle;
  // The second way in: a port enabled while the component is already Idle, Executing or Pause
  // needs its buffers then, with no state change going on.
  bool enabling = port->sTransit_ == SVX_PORT_TRANSIT_ENABLING &&
                  IsState(p->state_, OMX_StateIdle, OMX_StateExecuting, OMX_StatePause);
  // Both ways need bEnabled. SVXRootSendCommand sets it together with the ENABLING transit, so a
  // port being enabled passes this test before the thread has handled the command.
  if (!port->sPortDef.bEnabled || (!populating && !enabling)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [%s] state_ %d nextState_ %d bEnable %d sTransit_ %d\r\n",
                   who, p->state_, p->nextState_, port->sPortDef.bEnabled, port->sTransit_);
    return OMX_ErrorIncorrectStateOperation;
  }
  // Caps the number of headers: with nBufferCountActual at 4, the fourth buffer sets bPopulated
  // and a fifth call is turned away here.
  if (port->sPortDef.bPopulated) return OMX_ErrorIncorrectStateOperation;
  // nBufferSize is a minimum. A larger buffer is accepted, and its real size goes into nAllocLen.
  if (nSizeBytes < port->sPortDef.nBufferSize) return OMX_ErrorBadParameter;
  return OMX_ErrorNone;
}

// Makes a header for `port` (data given, or allocated when null) and counts
// it; the port is populated with its last buffer.
OMX_ERRORTYPE NewHeader(OMX_HANDLETYPE hComponent, SVXRootPrivate* p, OMX_U32 nPortIndex,
                        OMX_PTR pAppPrivate, OMX_U32 nSizeBytes, OMX_U8* pBuffer,
                        OMX_BUFFERHEADERTYPE** out) {
  SVXRootPort* port = p->pPorts[nPortIndex];
  OMX_BUFFERHEADERTYPE* hdr =
      static_cast<OMX_BUFFERHEADERTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_BUFFERHEADERTYPE)));
  OMX_U32* owner = static_cast<OMX_U32*>(OMX_OSAL_Malloc(sizeof(OMX_U32)));
  OMX_U8* data = pBuffer;
  // The data is allocated last, and only when the header and the owner word both exist, so the
  // failure branch below never has a data block to release.
  if (data == nullptr && hdr != nullptr && owner != nullptr)
    data = static_cast<OMX_U8*>(OMX_OSAL_Malloc(nSizeBytes));
  // A non-null data pointer here can only be the client's own buffer, which must not be freed;
  // just the header and the owner word are given back.
  if (hdr == nullptr || owner == nullptr || data == nullptr) {
    OMX_OSAL_Free(hdr);
    OMX_OSAL_Free(owner);
    return OMX_ErrorInsufficientResources;
  }
  *owner = pBuffer == nullptr ? 1 : 0;
  hdr->nSize = sizeof(OMX_BUFFERHEADERTYPE);
  hdr->nVersion.nVersion = 0;
  hdr->pBuffer = data;
  hdr->nAllocLen = nSizeBytes;
  hdr->pAppPrivate = pAppPrivate;
  // Only the fields for the port's own direction are filled. SVXRootEmptyThisBuffer later takes
  // the port from nInputPortIndex and SVXRootFillThisBuffer from nOutputPortIndex.
  if (port->sPortDef.eDir == OMX_DirInput) {
    hdr->pInputPortPrivate = owner;
    hdr->nInputPortIndex = nPortIndex;
  } else {
    hdr->pOutputPortPrivate = owner;
    hdr->nOutputPortIndex = nPortIndex;
  }
  ++port->nBufferCount;
  // Equality is enough, since CheckBufferCall refuses further buffers once the port is populated.
  // The queue gets room for nBufferCountActual pointers, one for each header of the port.
  if (port->nBufferCount == port->sPortDef.nBufferCountActual) {
    port->sPortDef.bPopulated = OMX_TRUE;
    if (port->hBufferQueue == nullptr)
      SVX_OSAL_QueueCreate(sizeof(OMX_BUFFERHEADERTYPE*), port->sPortDef.nBufferCountActual,
                           &port->hBufferQueue);
    // Tells the component thread that the port is complete. It is posted once per filling, with
    // the last buffer, not for each header.
    SVXRootPostMsg(hComponent, SVX_MSG_PortPopulated, nPortIndex, nullptr, nullptr);
  }
  *out = hdr;
  return OMX_ErrorNone;
}

}  // namespace

// ---- Creation and teardown ----------------------------------------------------------------------

OMX_ERRORTYPE SVXRootSetInfo(SVXCompSlot* slot, SVXRootPrivate* priv) {
  // A null record is accepted as quietly as a null slot: nothing is copied and the result is
  // success.
  if (slot == nullptr || priv == nullptr) return OMX_ErrorNone;
  // Copies the full fixed size, not just up to the terminator, so both name arrays must be at
  // least OMX_MAX_STRINGNAME_SIZE bytes long.
  std::memcpy(priv->compName, slot->info->name, OMX_MAX_STRINGNAME_SIZE);
  priv->nPriority = slot->priority;
  priv->nStackSize = slot->stackSize;
  priv->nRoles = slot->roleCount;
  // With no roles there is no table to build, and sCurrentRole is left as it was.
  if (priv->nRoles == 0) return OMX_ErrorNone;
  priv->pRoles = static_cast<OMX_PARAM_COMPONENTROLETYPE**>(
      OMX_OSAL_Malloc(static_cast<OMX_U32>(priv->nRoles * sizeof(OMX_PARAM_COMPONENTROLETYPE*))));
  if (priv->pRoles == nullptr) return OMX_ErrorInsufficientResources;
  for (OMX_U32 j = 0; j < priv->nRoles; ++j) {
    OMX_PARAM_COMPONENTROLETYPE* role = static_cast<OMX_PARAM_COMPONENTROLETYPE*>(
        OMX_OSAL_Malloc(sizeof(OMX_PARAM_COMPONENTROLETYPE)));
    if (role == nullptr) return OMX_ErrorInsufficientResources;
    role->nSize = sizeof(OMX_PARAM_COMPONENTROLETYPE);
    std::strncpy(reinterpret_cast<char*>(role->cRole), slot->roles[j], OMX_MAX_STRINGNAME_SIZE - 1);
    priv->pRoles[j] = role;
  }
  // A copy by value: a later SVXRootSetParameter changes sCurrentRole and leaves the list that
  // SVXRootComponentRoleEnum reads as it is.
  priv->sCurrentRole = *priv->pRoles[0];
  return OMX_ErrorNone;
}

void SVXRootFreeRoles(SVXRootPrivate* priv) {
  // The table pointer is set to null at the end, so a second call finds nothing to do.
  if (priv->pRoles != nullptr) {
    for (OMX_U32 j = 0; j < priv->nRoles; ++j) {
      OMX_OSAL_Free(priv->pRoles[j]);
      priv->pRoles[j] = nullptr;
    }
    OMX_OSAL_Free(priv->pRoles);
    priv->pRoles = nullptr;
  }
}

// Puts the record into its starting state. SVXRootCompCreate calls it before the queue and thread
// exist, so nothing else is reading these fields yet.
OMX_ERRORTYPE SVXRootCompPrivateInit(OMX_HANDLETYPE hComponent) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  // Equal values mean that no transition is pending; the buffer calls compare the two to recognise
  // one.
  p->state_ = OMX_StateLoaded;
  p->nextState_ = OMX_StateLoaded;
  p->pCallbacks = nullptr;
  p->pAppData = nullptr;
  p->sPortParam.nSize = sizeof(OMX_PORT_PARAM_TYPE);
  // With zero ports the port index checks in this code refuse every index. A layer with ports has
  // to set nPorts and pPorts after SVXRootCompCreate, because this call clears them.
  p->sPortParam.nPorts = 0;
  p->sPortParam.nStartPortNumber = 0;
  p->pPorts = nullptr;
  p->nSuppliers = 0;
  p->pSuppliers = nullptr;
  p->sPriorityMgmt.nSize = sizeof(OMX_PRIORITYMGMTTYPE);
  p->sPriorityMgmt.nGroupPriority = 0;
  p->sPriorityMgmt.nGroupID = 0;
  // Fields that are already set are kept, so a layer above can put its own procedures in first.
  // The thread entry has to be chosen this way, since SVXRootCompCreate starts the thread with it.
  if (p->pThreadMain == nullptr) p->pThreadMain = SVXRootCompThreadMain;
  if (p->pLoadedProc == nullptr) p->pLoadedProc = SVXRootLoadedProc;
  if (p->pIdleProc == nullptr) p->pIdleProc = SVXRootIdleProc;
  if (p->pExecutingProc == nullptr) p->pExecutingProc = SVXRootExecutingProc;
  if (p->pPausedProc == nullptr) p->pPausedProc = SVXRootPausedProc;
  if (p->pWaitForRsrcProc == nullptr) p->pWaitForRsrcProc = SVXRootWaitForRsrcProc;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootCompPrivateDeInit(OMX_HANDLETYPE /*hComponent*/) { return OMX_ErrorNone; }

OMX_ERRORTYPE SVXRootCompCreate(OMX_HANDLETYPE hComponent) {
  // Builds the component from the inside out: function table, private record, mutex, queue and,
  // last, the thread. A failing step returns at once, and whatever was made by then stays in the
  // record under its handle, where SVXRootComponentDeInit looks for it.
  if (hComponent == nullptr) return OMX_ErrorBadParameter;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(hComponent);
  comp->nSize = sizeof(OMX_COMPONENTTYPE);
  comp->nVersion.nVersion = 0;
  comp->pApplicationPrivate = nullptr;
  comp->GetComponentVersion = SVXRootGetComponentVersion;
  comp->SendCommand = SVXRootSendCommand;
  comp->GetParameter = SVXRootGetParameter;
  comp->SetParameter = SVXRootSetParameter;
  comp->GetConfig = SVXRootGetConfig;
  comp->SetConfig = SVXRootSetConfig;
  comp->GetExtensionIndex = SVXRootGetExtensionIndex;
  comp->GetState = SVXRootGetState;
  comp->ComponentTunnelRequest = SVXRootComponentTunnelRequest;
  comp->UseBuffer = SVXRootUseBuffer;
  comp->AllocateBuffer = SVXRootAllocateBuffer;
  comp->FreeBuffer = SVXRootFreeBuffer;
  comp->EmptyThisBuffer = SVXRootEmptyThisBuffer;
  comp->FillThisBuffer = SVXRootFillThisBuffer;
  comp->SetCallbacks = SVXRootSetCallbacks;
  comp->ComponentDeInit = SVXRootCompDestroy;
  // These two entries stay null unless a component installs its own or the root versions,
  // SVXRootUseEGLImage and SVXRootComponentRoleEnum.
  comp->UseEGLImage = nullptr;
  comp->ComponentRoleEnum = nullptr;
  // A layer above normally brings its own larger record that begins with SVXRootPrivate, and that
  // one must be kept. Only a bare root component gets a record allocated here.
  if (comp->pComponentPrivate == nullptr) {
    comp->pComponentPrivate = OMX_OSAL_Malloc(sizeof(SVXRootPrivate));
    if (comp->pComponentPrivate == nullptr) return OMX_ErrorInsufficientResources;
  }
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  OMX_ERRORTYPE err = SVXRootCompPrivateInit(hComponent);
  if (err != OMX_ErrorNone) return err;
  err = OMX_OSAL_MutexCreate(&p->hExitMutex);
  if (err != OMX_ErrorNone) return err;
  p->bExit = 0;
  // The queue must exist before the thread, which takes its messages from it.
  if (p->hCmdQueue == nullptr) {
    err = SVX_OSAL_QueueCreate(sizeof(SVXCompMsg), SVX_CMD_QUEUE_ENTRIES, &p->hCmdQueue);
    if (err != OMX_ErrorNone) return err;
  }
  if (p->hThread == nullptr) {
    // Goes by length alone: "OMX.zoze.abc" has 12 characters and gives "abc", while a name of 9
    // characters or fewer is used whole, so skipping never leaves an empty name.
    const char* name = std::strlen(p->compName) > kNameSkip ? p->compName + kNameSkip : p->compName;
    err = OMX_OSAL_ThreadCreateWithNameStackSize(p->pThreadMain, hComponent, p->nPriority,
                                                 p->nStackSize, &p->hThread, name);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

// The order matters: the exit flag is raised first, then the thread goes, and only then the queue
// it waits on and the mutex that guards its flag. Handles are set to null as they are destroyed,
// so a repeated call skips them.
OMX_ERRORTYPE SVXRootComponentDeInit(OMX_HANDLETYPE hComponent) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (p == nullptr) return OMX_ErrorNone;
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (p->hExitMutex != nullptr) {
    // A lock that times out is ignored: the thread is destroyed anyway.
    OMX_OSAL_MutexLock(p->hExitMutex);
    p->bExit = 1;
    OMX_OSAL_MutexUnlock(p->hExitMutex);
  }
  if (p->hThread != nullptr) {
    err = OMX_OSAL_ThreadDestroy(p->hThread);
    p->hThread = nullptr;
  }
  if (p->hCmdQueue != nullptr) {
    err = SVX_OSAL_QueueDestroy(p->hCmdQueue);
    p->hCmdQueue = nullptr;
  }
  if (p->hExitMutex != nullptr) {
    err = OMX_OSAL_MutexDestroy(p->hExitMutex);
    p->hExitMutex = nullptr;
  }
  return err;
}

OMX_ERRORTYPE SVXRootCompDestroy(OMX_HANDLETYPE hComponent) {
  // The hook for the private part runs first, while the thread, queue and mutex still exist.
  SVXRootCompPrivateDeInit(hComponent);
  SVXRootComponentDeInit(hComponent);
  return OMX_ErrorNone;
}

// ---- Queries
// ---------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXRootSetCallbacks(OMX_HANDLETYPE hComponent, OMX_CALLBACKTYPE* pCallbacks,
                                  OMX_PTR pAppData) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  // Only the pointer is stored, so the client's callback table must stay valid for as long as the
  // component may call back. A null table turns the callbacks off.
  p->pCallbacks = pCallbacks;
  p->pAppData = pAppData;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootGetState(OMX_HANDLETYPE hComponent, OMX_STATETYPE* pState) {
  // Reports state_, not nextState_: after a state command the client goes on seeing the old state
  // until the component thread has made the change.
  if (pState == nullptr) return OMX_ErrorBadParameter;
  *pState = SVXRootPriv(hComponent)->state_;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootGetComponentVersion(OMX_HANDLETYPE hComponent, OMX_STRING pComponentName,
                                         OMX_VERSIONTYPE* pComponentVersion,
                                         OMX_VERSIONTYPE* pSpecVersion,
                                         OMX_UUIDTYPE* pComponentUUID) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(hComponent);
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  // The client's name buffer must hold OMX_MAX_STRINGNAME_SIZE bytes, however short the name is.
  // Each output is optional, and a null one is skipped.
  if (pComponentName != nullptr) std::memcpy(pComponentName, p->compName, OMX_MAX_STRINGNAME_SIZE);
  if (pComponentVersion != nullptr) *pComponentVersion = comp->nVersion;
  if (pSpecVersion != nullptr) *pSpecVersion = comp->nVersion;
  // With 8-byte handles 16 bytes are cleared and the first 8 then take the handle, so two
  // components alive at the same time get different values.
  if (pComponentUUID != nullptr) {
    // The handle, then two zero words.
    std::memset(*pComponentUUID, 0, sizeof(hComponent) + 2 * sizeof(OMX_U32));
    std::memcpy(*pComponentUUID, &hComponent, sizeof(hComponent));
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootGetExtensionIndex(OMX_HANDLETYPE, OMX_STRING, OMX_INDEXTYPE*) {
  return OMX_ErrorNone;
}
OMX_ERRORTYPE SVXRootGetConfig(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR) { return OMX_ErrorNone; }
OMX_ERRORTYPE SVXRootSetConfig(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR) { return OMX_ErrorNone; }

OMX_ERRORTYPE SVXRootGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p) {
  SVXRootPrivate* priv = SVXRootPriv(hComponent);
  // Parameters can be read in every state but Invalid, whereas SVXRootSetParameter needs Loaded.
  if (priv->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (p == nullptr) return OMX_ErrorBadParameter;
  switch (nIndex) {
    case OMX_IndexParamPriorityMgmt:
      std::memcpy(p, &priv->sPriorityMgmt, sizeof(OMX_PRIORITYMGMTTYPE));
      return OMX_ErrorNone;
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamImageInit:
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamOtherInit: {
      OMX_PORT_PARAM_TYPE* ports = static_cast<OMX_PORT_PARAM_TYPE*>(p);
      // The root has no ports of its own, so each domain reports none; a component with ports
      // answers these indexes in its own entry. Only the two counts are written, and the client's
      // size and version fields stay as they were.
      ports->nPorts = 0;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamStandardComponentRole:
      std::memcpy(p, &priv->sCurrentRole, sizeof(OMX_PARAM_COMPONENTROLETYPE));
      return OMX_ErrorNone;
    // The end of the chain: layers above hand down the indexes they do not handle, so one that
    // nobody knows is refused here.
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

OMX_ERRORTYPE SVXRootSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p) {
  SVXRootPrivate* priv = SVXRootPriv(hComponent);
  if (priv->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (p == nullptr) return OMX_ErrorBadParameter;
  switch (nIndex) {
    case OMX_IndexParamPriorityMgmt:
      std::memcpy(&priv->sPriorityMgmt, p, sizeof(OMX_PRIORITYMGMTTYPE));
      return OMX_ErrorNone;
    // Accepted without effect: the client cannot change the number of ports this way.
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamImageInit:
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamOtherInit:
      return OMX_ErrorNone;
    case OMX_IndexParamStandardComponentRole:
      std::memcpy(&priv->sCurrentRole, p, sizeof(OMX_PARAM_COMPONENTROLETYPE));
      return OMX_ErrorNone;
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

OMX_ERRORTYPE SVXRootComponentRoleEnum(OMX_HANDLETYPE hComponent, OMX_U8* cRole, OMX_U32 nIndex) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  // An index from 0x80000000 up is negative as a signed value and counts as a bad argument, not as
  // the end of the list.
  if (cRole == nullptr || static_cast<OMX_S32>(nIndex) < 0) return OMX_ErrorBadParameter;
  // Lets a client count upwards until it is told to stop: with two roles, indexes 0 and 1 succeed
  // and 2 gives OMX_ErrorNoMore.
  if (nIndex >= p->nRoles) return OMX_ErrorNoMore;
  const OMX_U8* role = p->pRoles[nIndex]->cRole;
  std::memcpy(cRole, role, std::strlen(reinterpret_cast<const char*>(role)));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootUseEGLImage(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE**, OMX_U32, OMX_PTR, void*) {
  return OMX_ErrorNone;
}

// ---- Commands
// ------------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXRootSendCommand(OMX_HANDLETYPE hComponent, OMX_COMMANDTYPE Cmd, OMX_U32 nParam,
                                 OMX_PTR pCmdData) {
  // Checks the command, makes the changes that must show at once, then queues it. Success means
  // only that the command was accepted; the component thread carries it out later.
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorInvalidState;
  OMX_U32 nPorts = p->sPortParam.nPorts;
  switch (Cmd) {
    case OMX_CommandStateSet:
      break;
    case OMX_CommandFlush:
    case OMX_CommandPortDisable:
    case OMX_CommandPortEnable:
      // Flush, disable and enable may address all ports with OMX_ALL, which therefore has to pass
      // the range test.
      if (nParam != OMX_ALL && nParam >= nPorts) return OMX_ErrorBadPortIndex;
      break;
    // A mark goes to a single port. OMX_ALL is larger than any port count and fails the test here.
    case OMX_CommandMarkBuffer:
      if (nParam >= nPorts) return OMX_ErrorBadPortIndex;
      break;
    default:
      // Anything beyond the IL commands would be read as a buffer message.
      return OMX_ErrorBadParameter;
  }
  // Starts zeroed, so a mark sent without data reaches the thread as a null target and null mark
  // data.
  SVXCompMsg msg{};
  // The cast works because the first five message types share the command values:
  // OMX_CommandPortEnable is 3, as is SVX_MSG_PortEnable. Changing either numbering breaks this.
  msg.type = static_cast<OMX_U32>(Cmd);
  msg.param = nParam;
  // Only a mark carries data; it is copied by its own size, never past it.
  if (Cmd == OMX_CommandMarkBuffer && pCmdData != nullptr)
    std::memcpy(msg.data, pCmdData, sizeof(OMX_MARKTYPE));
  // Set before the message is queued, so that the thread never handles the command with an old
  // target and the client can supply or free buffers as soon as this call returns.
  if (Cmd == OMX_CommandStateSet) p->nextState_ = static_cast<OMX_STATETYPE>(nParam);
  if (Cmd == OMX_CommandPortDisable || Cmd == OMX_CommandPortEnable) {
    for (OMX_U32 i = 0; i < nPorts; ++i) {
      // Only ports whose enable flag really changes get a transit value. Disabling OMX_ALL with
      // port 0 enabled and port 1 already disabled marks port 0 alone; the message is posted
      // either way.
      if (nParam != OMX_ALL && nParam != i) continue;
      OMX_PARAM_PORTDEFINITIONTYPE& def = p->pPorts[i]->sPortDef;
      if (Cmd == OMX_CommandPortDisable && def.bEnabled) {
        // Takes effect at once: from here on the port accepts no more buffers from
        // SVXRootEmptyThisBuffer or SVXRootFillThisBuffer, even though the thread has yet to
        // handle the command.
        def.bEnabled = OMX_FALSE;
        p->pPorts[i]->sTransit_ = SVX_PORT_TRANSIT_DISABLING;
      } else if (Cmd == OMX_CommandPortEnable && !def.bEnabled) {
        def.bEnabled = OMX_TRUE;
        p->pPorts[i]->sTransit_ = SVX_PORT_TRANSIT_ENABLING;
      }
    }
  }
  SVX_OSAL_QueueInsert(p->hCmdQueue, &msg);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootPostMsg(OMX_HANDLETYPE hComponent, OMX_U32 type, OMX_U32 param,
                             const void* data, OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  SVXCompMsg msg{};
  msg.type = type;
  msg.param = param;
  // Reads the full SVX_MSG_DATA_SIZE bytes, so a shorter payload has to be padded by the caller.
  // SVXRootSendCommand fills its own message for this reason, as a mark is smaller.
  if (data != nullptr) std::memcpy(msg.data, data, SVX_MSG_DATA_SIZE);
  msg.pBuffer = pBuffer;
  SVX_OSAL_QueueInsert(p->hCmdQueue, &msg);
  return OMX_ErrorNone;
}

// ---- Buffers
// --------------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXRootUseBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr,
                               OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes,
                               OMX_U8* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  // A null data pointer has to be refused here, because NewHeader would take it as a request to
  // allocate.
  if (ppBufferHdr == nullptr || pBuffer == nullptr) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = CheckBufferCall(p, nPortIndex, nSizeBytes, "SVXRootUseBuffer");
  if (err != OMX_ErrorNone) return err;
  return NewHeader(hComponent, p, nPortIndex, pAppPrivate, nSizeBytes, pBuffer, ppBufferHdr);
}

OMX_ERRORTYPE SVXRootAllocateBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBuffer,
                                    OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (ppBuffer == nullptr) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = CheckBufferCall(p, nPortIndex, nSizeBytes, "SVXRootAllocateBuffer");
  if (err != OMX_ErrorNone) return err;
  // The null data pointer makes NewHeader allocate nSizeBytes and set the owner word to 1, so that
  // SVXRootFreeBuffer releases the data along with the header.
  return NewHeader(hComponent, p, nPortIndex, pAppPrivate, nSizeBytes, nullptr, ppBuffer);
}

OMX_ERRORTYPE SVXRootFreeBuffer(OMX_HANDLETYPE hComponent, OMX_U32 nPortIndex,
                                OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (nPortIndex >= p->sPortParam.nPorts) return OMX_ErrorBadPortIndex;
  SVXRootPort* port = p->pPorts[nPortIndex];
  // A port with buffers frees them, populated or still populating: a client
  // that gives up half way through must be able to take its buffers back.
  if (port->nBufferCount == 0) return OMX_ErrorIncorrectStateOperation;
  if (pBuffer == nullptr) return OMX_ErrorBadParameter;
  // The owner word is fetched and used before anything is released, and the header goes last,
  // because both the word and the data are reached through it.
  OMX_U32* owner = OwnerWord(port, pBuffer);
  // Data passed in through SVXRootUseBuffer has the owner word 0 and stays with the client.
  if (owner != nullptr && *owner == 1) OMX_OSAL_Free(pBuffer->pBuffer);
  OMX_OSAL_Free(owner);
  OMX_OSAL_Free(pBuffer);
  // The two expected occasions for freeing: the way from Idle back to Loaded, and a port being
  // disabled while the component stays in Idle, Executing or Pause.
  bool unloading = p->state_ == OMX_StateIdle && p->nextState_ == OMX_StateLoaded;
  bool disabling = !port->sPortDef.bEnabled && port->sTransit_ == SVX_PORT_TRANSIT_DISABLING &&
                   IsState(p->state_, OMX_StateIdle, OMX_StateExecuting, OMX_StatePause);
  // Freeing at any other time still goes through, but the client is told that the port lost a
  // buffer. This event is raised directly, in the thread that called, not through the queue.
  if (!unloading && !disabling) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [SVXRootFreeBuffer] state_ %d nextState_ %d bEnable %d sTransit_ %d\r\n",
                   p->state_, p->nextState_, port->sPortDef.bEnabled, port->sTransit_);
    SVXRootSendEvent(hComponent, OMX_EventError, OMX_ErrorPortUnpopulated, nPortIndex, nullptr);
  }
  // The count was checked to be above zero, so it cannot wrap. With three headers the first two
  // calls only lower it; the third clears bPopulated, drops the queue and tells the component
  // thread.
  if (--port->nBufferCount == 0) {
    port->sPortDef.bPopulated = OMX_FALSE;
    if (port->hBufferQueue != nullptr) {
      SVX_OSAL_QueueDestroy(port->hBufferQueue);
      port->hBufferQueue = nullptr;
    }
    SVXRootPostMsg(hComponent, SVX_MSG_PortUnpopulated, nPortIndex, nullptr, nullptr);
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (pBuffer == nullptr) return OMX_ErrorBadParameter;
  // Buffers are taken in Pause as well as in Executing; what becomes of them then is up to the
  // state procedure that gets the message.
  if (p->state_ != OMX_StateExecuting && p->state_ != OMX_StatePause)
    return OMX_ErrorIncorrectStateOperation;
  // The port comes from the header, as NewHeader stored it. The direction test catches a header
  // handed to the wrong one of the two calls.
  OMX_U32 port = pBuffer->nInputPortIndex;
  if (port >= p->sPortParam.nPorts || p->pPorts[port]->sPortDef.eDir != OMX_DirInput)
    return OMX_ErrorBadPortIndex;
  if (!p->pPorts[port]->sPortDef.bEnabled) return OMX_ErrorIncorrectStateOperation;
  // Success only means the buffer was queued; it comes back to the client later through
  // EmptyBufferDone.
  return SVXRootPostMsg(hComponent, SVX_MSG_EmptyBuf, port, nullptr, pBuffer);
}

OMX_ERRORTYPE SVXRootFillThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (pBuffer == nullptr) return OMX_ErrorBadParameter;
  if (p->state_ != OMX_StateExecuting && p->state_ != OMX_StatePause)
    return OMX_ErrorIncorrectStateOperation;
  // Mirrors SVXRootEmptyThisBuffer for output ports: the other index field, the opposite
  // direction, and a return through FillBufferDone.
  OMX_U32 port = pBuffer->nOutputPortIndex;
  if (port >= p->sPortParam.nPorts || p->pPorts[port]->sPortDef.eDir != OMX_DirOutput)
    return OMX_ErrorBadPortIndex;
  if (!p->pPorts[port]->sPortDef.bEnabled) return OMX_ErrorIncorrectStateOperation;
  return SVXRootPostMsg(hComponent, SVX_MSG_FillBuf, port, nullptr, pBuffer);
}

OMX_ERRORTYPE SVXRootComponentTunnelRequest(OMX_HANDLETYPE hComponent, OMX_U32 nPort,
                                            OMX_HANDLETYPE hTunneledComp, OMX_U32 nTunneledPort,
                                            OMX_TUNNELSETUPTYPE* pTunnelSetup) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (nPort >= p->sPortParam.nPorts) return OMX_ErrorBadPortIndex;
  SVXRootPort* port = p->pPorts[nPort];
  // An enabled port can be asked only in Loaded, a disabled one in any state.
  if (port->sPortDef.bEnabled && p->state_ != OMX_StateLoaded)
    return OMX_ErrorIncorrectStateOperation;
  // A null peer or setup asks for the tunnel to be dropped, which is done by zeroing the port's
  // tunnel record.
  if (hTunneledComp == nullptr || pTunnelSetup == nullptr) {
    std::memset(&port->sTunnel, 0, sizeof port->sTunnel);
    return OMX_ErrorNone;
  }
  // The peer is asked for its own port definition. The ports fit when their domains are equal and
  // their directions differ, so output to output is refused; so is a peer that fails the query.
  OMX_PARAM_PORTDEFINITIONTYPE peer{};
  peer.nSize = sizeof peer;
  peer.nPortIndex = nTunneledPort;
  if (OMX_GetParameter(hTunneledComp, OMX_IndexParamPortDefinition, &peer) != OMX_ErrorNone ||
      peer.eDomain != port->sPortDef.eDomain || peer.eDir == port->sPortDef.eDir)
    return OMX_ErrorPortsNotCompatible;
  return OMX_ErrorNone;
}

// ---- Helpers
// ------------------------------------------------------------------------------------------------

void SVXRootSendEvent(OMX_HANDLETYPE hComponent, OMX_EVENTTYPE eEvent, OMX_U32 nData1,
                      OMX_U32 nData2, OMX_PTR pEventData) {
  // Calls the client straight away in the current thread, so callers must be ready for the client
  // to call back into the component before this returns.
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (p->pCallbacks != nullptr && p->pCallbacks->EventHandler != nullptr)
    p->pCallbacks->EventHandler(hComponent, p->pAppData, eEvent, nData1, nData2, pEventData);
}

void SVXRootEmptyBufferDone(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (p->pCallbacks != nullptr && p->pCallbacks->EmptyBufferDone != nullptr)
    p->pCallbacks->EmptyBufferDone(hComponent, p->pAppData, pBuffer);
}

void SVXRootFillBufferDone(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  if (p->pCallbacks != nullptr && p->pCallbacks->FillBufferDone != nullptr)
    p->pCallbacks->FillBufferDone(hComponent, p->pAppData, pBuffer);
}

OMX_U32 SVXCompFlushPort(OMX_HANDLETYPE hComponent, SVXRootPrivate* priv, OMX_U32 port) {
  // An index out of range returns nothing and gives 0. OMX_ALL is not expanded here, so a caller
  // flushing all ports has to loop over them.
  if (port >= priv->sPortParam.nPorts) return 0;
  SVXRootPort* rec = priv->pPorts[port];
  OMX_U32 returned = 0;
  // The handle is read again on each pass because the client may free buffers inside the callback,
  // and SVXRootFreeBuffer destroys the queue and clears the handle with the last one.
  while (rec->hBufferQueue != nullptr && SVX_OSAL_QueueSize(rec->hBufferQueue) > 0) {
    OMX_BUFFERHEADERTYPE* hdr = nullptr;
    // Without this exit a queue that reports entries but fails to give one up would keep the loop
    // running forever.
    if (SVX_OSAL_QueueRemove(rec->hBufferQueue, &hdr) != OMX_ErrorNone) break;
    if (rec->sPortDef.eDir == OMX_DirInput) {
      SVXRootEmptyBufferDone(hComponent, hdr);
    } else {
      SVXRootFillBufferDone(hComponent, hdr);
    }
    ++returned;
  }
  return returned;
}
