// The root component that every OpenMAX component of the framework is
// built on: it fills the standard function table, owns the component's
// private record, ports, command queue and thread, runs the IL state
// machine (Loaded, Idle, Executing, Pause, WaitForResources, Invalid),
// makes and frees buffer headers, populates and unpopulates ports, and
// reports through the client's three callbacks.
//
// Layers: a component kind allocates its own private record, which begins
// with SVXRootPrivate (and, for the bases, with theirs), sets the port
// record size and calls SVXRootSetInfo with the core's slot, then the
// create function of the layer below; afterwards it replaces function-table
// entries and state procedures, keeping the ones it replaces and handing
// every index it does not handle to them.
//
// Threads: the public calls only check their arguments, change the next
// state, the ports' enable and transit fields and the buffer counts, and
// post a message; everything else, every callback included, runs on the
// component's own thread in message order. The mutex guards only the exit
// flag; the component is torn down while its thread waits on the queue.
//
// Relies on the OS layer and the core (the component's name).
#pragma once

#include "OMX_Component.h"
#include "OMX_Core.h"
#include "OMX_OSAL.h"
#include "SVXCore.h"

// ---- Component messages --------------------------------------------------------------------
typedef enum SVX_MSG_TYPE {
  SVX_MSG_SetState = 0,  // types 0 to 4 equal the OMX_COMMANDTYPE values
  SVX_MSG_FlushPort = 1,
  SVX_MSG_PortDisable = 2,
  SVX_MSG_PortEnable = 3,
  SVX_MSG_MarkBuf = 4,
  SVX_MSG_EmptyBuf = 5,
  SVX_MSG_FillBuf = 6,
  SVX_MSG_PortPopulated = 7,
  SVX_MSG_PortUnpopulated = 8,
} SVX_MSG_TYPE;

constexpr OMX_U32 SVX_MSG_DATA_SIZE = 128;
constexpr OMX_U32 SVX_CMD_QUEUE_ENTRIES = 128;

struct SVXCompMsg {
  OMX_U32 type;                    // only the low byte is read
  OMX_U32 param;                   // the target state, or a port index (OMX_ALL: every port)
  OMX_U8 data[SVX_MSG_DATA_SIZE];  // a mark: hMarkTargetComponent, then pMarkData
  OMX_BUFFERHEADERTYPE* pBuffer;   // SVX_MSG_EmptyBuf, SVX_MSG_FillBuf
};

// ---- Records ------------------------------------------------------------------------------------
typedef OMX_ERRORTYPE (*SVXStateProc)(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);

// Port transit values.
constexpr OMX_U8 SVX_PORT_TRANSIT_NONE = 0;
constexpr OMX_U8 SVX_PORT_TRANSIT_ENABLING = 1;
constexpr OMX_U8 SVX_PORT_TRANSIT_DISABLING = 2;

// Kept only to be cleared: no tunnel is ever set up.
struct SVXTunnelState {
  OMX_HANDLETYPE hTunneledComp;
  OMX_U32 nTunneledPort;
  OMX_U32 nTunnelFlags;
  OMX_U32 eSupplier;
  OMX_U32 bTunneled;
};

// The root port record; a component's port records begin with it.
struct SVXRootPort {
  OMX_PARAM_PORTDEFINITIONTYPE sPortDef;
  OMX_U32 nBufferCount;         // headers created on the port
  OMX_HANDLETYPE hBufferQueue;  // header pointers; exists while the port holds buffers
  SVXTunnelState sTunnel;
  OMX_U8 sTransit_;
  OMX_HANDLETYPE hMarkTargetComponent;  // pending mark, not yet on a buffer
  OMX_PTR pMarkData;
};

// The root private record; a component's private record begins with it.
struct SVXRootPrivate {
  char compName[OMX_MAX_STRINGNAME_SIZE];
  OMX_U32 nRoles;
  OMX_PARAM_COMPONENTROLETYPE** pRoles;
  OMX_PARAM_COMPONENTROLETYPE sCurrentRole;
  OMX_STATETYPE state_;
  OMX_STATETYPE nextState_;
  OMX_CALLBACKTYPE* pCallbacks;
  OMX_PTR pAppData;
  OMX_HANDLETYPE hCmdQueue;
  OMX_HANDLETYPE hThread;
  OMX_U32 nPriority;
  OMX_U32 nStackSize;
  OMX_HANDLETYPE hExitMutex;
  OMX_U32 bExit;
  OMX_PRIORITYMGMTTYPE sPriorityMgmt;
  OMX_PORT_PARAM_TYPE sPortParam;
  SVXRootPort** pPorts;
  OMX_U32 nPortRecordSize;  // set by the component before creation
  OMX_U32 nSuppliers;
  OMX_PARAM_BUFFERSUPPLIERTYPE** pSuppliers;  // only eBufferSupplier is used
  OMX_OSAL_THREADFUNC pThreadMain;
  SVXStateProc pLoadedProc;
  SVXStateProc pIdleProc;
  SVXStateProc pExecutingProc;
  SVXStateProc pPausedProc;
  SVXStateProc pWaitForRsrcProc;
};

inline SVXRootPrivate* SVXRootPriv(OMX_HANDLETYPE hComponent) {
  return static_cast<SVXRootPrivate*>(
      static_cast<OMX_COMPONENTTYPE*>(hComponent)->pComponentPrivate);
}

// ---- Creation and teardown
// ------------------------------------------------------------------------ Copies name, priority,
// stack size and roles from the core's slot and makes the role records; the current role is the
// first. A null slot does nothing.
OMX_ERRORTYPE SVXRootSetInfo(SVXCompSlot* slot, SVXRootPrivate* priv);
OMX_ERRORTYPE SVXRootCompCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRootCompPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRootCompPrivateDeInit(OMX_HANDLETYPE hComponent);
// Stops the thread (exit flag under the mutex, then destroyed) and destroys
// the queue and the mutex.
OMX_ERRORTYPE SVXRootComponentDeInit(OMX_HANDLETYPE hComponent);
// The installed ComponentDeInit: private de-init, then SVXRootComponentDeInit.
OMX_ERRORTYPE SVXRootCompDestroy(OMX_HANDLETYPE hComponent);
// Frees the role records (each pointer set to null); for the layers above.
void SVXRootFreeRoles(SVXRootPrivate* priv);

// ---- The function table
// ------------------------------------------------------------------------------
OMX_ERRORTYPE SVXRootGetComponentVersion(OMX_HANDLETYPE hComponent, OMX_STRING pComponentName,
                                         OMX_VERSIONTYPE* pComponentVersion,
                                         OMX_VERSIONTYPE* pSpecVersion,
                                         OMX_UUIDTYPE* pComponentUUID);
OMX_ERRORTYPE SVXRootSendCommand(OMX_HANDLETYPE hComponent, OMX_COMMANDTYPE Cmd, OMX_U32 nParam,
                                 OMX_PTR pCmdData);
OMX_ERRORTYPE SVXRootGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXRootSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXRootGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXRootSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXRootGetExtensionIndex(OMX_HANDLETYPE hComponent, OMX_STRING cParameterName,
                                       OMX_INDEXTYPE* pIndexType);
OMX_ERRORTYPE SVXRootGetState(OMX_HANDLETYPE hComponent, OMX_STATETYPE* pState);
OMX_ERRORTYPE SVXRootComponentTunnelRequest(OMX_HANDLETYPE hComponent, OMX_U32 nPort,
                                            OMX_HANDLETYPE hTunneledComp, OMX_U32 nTunneledPort,
                                            OMX_TUNNELSETUPTYPE* pTunnelSetup);
OMX_ERRORTYPE SVXRootUseBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr,
                               OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes,
                               OMX_U8* pBuffer);
OMX_ERRORTYPE SVXRootAllocateBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBuffer,
                                    OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes);
OMX_ERRORTYPE SVXRootFreeBuffer(OMX_HANDLETYPE hComponent, OMX_U32 nPortIndex,
                                OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXRootEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXRootFillThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXRootSetCallbacks(OMX_HANDLETYPE hComponent, OMX_CALLBACKTYPE* pCallbacks,
                                  OMX_PTR pAppData);
// For components that install them.
OMX_ERRORTYPE SVXRootComponentRoleEnum(OMX_HANDLETYPE hComponent, OMX_U8* cRole, OMX_U32 nIndex);
OMX_ERRORTYPE SVXRootUseEGLImage(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr,
                                 OMX_U32 nPortIndex, OMX_PTR pAppPrivate, void* eglImage);

// ---- The thread and its procedures
// -------------------------------------------------------------------
OMX_U32 SVXRootCompThreadMain(OMX_PTR hComponent);
OMX_ERRORTYPE SVXRootLoadedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXRootIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXRootExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXRootPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXRootWaitForRsrcProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// Completion steps of the two populating transitions.
OMX_ERRORTYPE SVXRootLoaded2Idle(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRootIdle2Loaded(OMX_HANDLETYPE hComponent);

// ---- Helpers for the layers above
// ------------------------------------------------------------------------ Returns every header
// queued on `port` to the client (EmptyBufferDone for an input port, FillBufferDone for an output
// port); the number returned.
OMX_U32 SVXCompFlushPort(OMX_HANDLETYPE hComponent, SVXRootPrivate* priv, OMX_U32 port);
// Posts a message to the component's own queue (data: 128 bytes, or zero).
OMX_ERRORTYPE SVXRootPostMsg(OMX_HANDLETYPE hComponent, OMX_U32 type, OMX_U32 param,
                             const void* data, OMX_BUFFERHEADERTYPE* pBuffer);
// Sends an event to the client when it gave callbacks.
void SVXRootSendEvent(OMX_HANDLETYPE hComponent, OMX_EVENTTYPE eEvent, OMX_U32 nData1,
                      OMX_U32 nData2, OMX_PTR pEventData);
// Returns a buffer to the client through its callbacks when it gave them.
void SVXRootEmptyBufferDone(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
void SVXRootFillBufferDone(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
// Debugging aid: traces the component name and the message type (level 0).
void DebugCheckInternalMsgType(const char* name, OMX_U32 type);
const char* SVXRootStateName(OMX_STATETYPE state);
const char* SVXRootMsgName(OMX_U32 type);
