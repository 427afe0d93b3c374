// The OpenMAX IL 1.1 core interface as the media framework uses it: error
// codes (with the framework's vendor errors, OMX_ERRORTYPEZV), commands,
// states, events, buffer flags, the buffer header, the client callbacks, the
// core's functions and the macros through which clients drive a component.
//
// The macros call through the component's function table
// (OMX_COMPONENTTYPE, OMX_Component.h). Indexes are passed as OMX_INDEXTYPE;
// the macros accept the vendor indexes (OMX_INDEXTYPEZV) as well.
#pragma once

#include "OMX_Index.h"
#include "OMX_Types.h"

// Fixes the numeric codes and call signatures that clients, the core and components exchange. A
// client initialises the core, obtains a handle while registering its callbacks, then drives the
// component through the macros; results come back both as return codes and as later callbacks.
// Buffer headers travel in both directions and carry data bounds, flags and timestamps with them.
// The macros expand to member accesses on OMX_COMPONENTTYPE, so code that uses them also needs
// OMX_Component.h. The error type has a fixed unsigned base because its codes start at 0x80001000,
// above the range of a signed 32-bit integer.
typedef enum OMX_ERRORTYPE : OMX_U32 {
  OMX_ErrorNone = 0,
  OMX_ErrorInsufficientResources = 0x80001000,
  OMX_ErrorUndefined = 0x80001001,
  OMX_ErrorInvalidComponentName = 0x80001002,
  OMX_ErrorComponentNotFound = 0x80001003,
  OMX_ErrorInvalidComponent = 0x80001004,
  OMX_ErrorBadParameter = 0x80001005,
  OMX_ErrorNotImplemented = 0x80001006,
  OMX_ErrorUnderflow = 0x80001007,
  OMX_ErrorOverflow = 0x80001008,
  OMX_ErrorHardware = 0x80001009,
  OMX_ErrorInvalidState = 0x8000100A,
  OMX_ErrorStreamCorrupt = 0x8000100B,
  OMX_ErrorPortsNotCompatible = 0x8000100C,
  OMX_ErrorResourcesLost = 0x8000100D,
  OMX_ErrorNoMore = 0x8000100E,
  OMX_ErrorVersionMismatch = 0x8000100F,
  OMX_ErrorNotReady = 0x80001010,
  OMX_ErrorTimeout = 0x80001011,
  OMX_ErrorSameState = 0x80001012,
  OMX_ErrorResourcesPreempted = 0x80001013,
  OMX_ErrorPortUnresponsiveDuringAllocation = 0x80001014,
  OMX_ErrorPortUnresponsiveDuringDeallocation = 0x80001015,
  OMX_ErrorPortUnresponsiveDuringStop = 0x80001016,
  OMX_ErrorIncorrectStateTransition = 0x80001017,
  OMX_ErrorIncorrectStateOperation = 0x80001018,
  OMX_ErrorUnsupportedSetting = 0x80001019,
  OMX_ErrorUnsupportedIndex = 0x8000101A,
  OMX_ErrorBadPortIndex = 0x8000101B,
  OMX_ErrorPortUnpopulated = 0x8000101C,
  OMX_ErrorComponentSuspended = 0x8000101D,
  OMX_ErrorDynamicResourcesUnavailable = 0x8000101E,
  OMX_ErrorMbErrorsInFrame = 0x8000101F,
  OMX_ErrorFormatNotDetected = 0x80001020,
  OMX_ErrorContentPipeOpenFailed = 0x80001021,
  OMX_ErrorContentPipeCreationFailed = 0x80001022,
  OMX_ErrorSeperateTablesUsed = 0x80001023,
  OMX_ErrorTunnelingUnsupported = 0x80001024,
  OMX_ErrorVendorStartUnused = 0x90000000,
  OMX_ErrorMax = 0x7FFFFFFF
} OMX_ERRORTYPE;

// The framework's own errors.
typedef enum OMX_ERRORTYPEZV : OMX_U32 {
  // Numbering starts one above OMX_ErrorVendorStartUnused, which keeps these clear of the standard
  // codes. This is a distinct enum type, so returning one as OMX_ERRORTYPE takes an explicit cast.
  OMX_ErrorFileWriteFailed = 0x90000001,
  OMX_ErrorInvalidVideoBitstream = 0x90000002,
  OMX_ErrorNoFrameAvailable = 0x90000003,
} OMX_ERRORTYPEZV;

typedef enum OMX_COMMANDTYPE {
  OMX_CommandStateSet = 0,
  OMX_CommandFlush = 1,
  OMX_CommandPortDisable = 2,
  OMX_CommandPortEnable = 3,
  // Unlike the other commands, this one needs pCmdData, which points to an OMX_MARKTYPE.
  OMX_CommandMarkBuffer = 4,
  // Never sent as a command; the large value forces the enum to at least 32 bits, so records and
  // calls that hold it keep their size.
  OMX_CommandMax = 0x7FFFFFFF
} OMX_COMMANDTYPE;

typedef enum OMX_STATETYPE {
  OMX_StateInvalid = 0,
  OMX_StateLoaded = 1,
  // Moving here from Loaded completes only when the enabled ports have their buffers, so a client
  // requests the state first, supplies the buffers, and then waits for the completion event.
  OMX_StateIdle = 2,
  OMX_StateExecuting = 3,
  OMX_StatePause = 4,
  OMX_StateWaitForResources = 5,
  OMX_StateMax = 0x7FFFFFFF
} OMX_STATETYPE;

typedef enum OMX_EVENTTYPE {
  // nData1 holds the command that finished and nData2 its argument, such as the state reached or
  // the port index.
  OMX_EventCmdComplete = 0,
  // nData1 carries the OMX_ERRORTYPE value, which is how failures after a call has returned reach
  // the client.
  OMX_EventError = 1,
  OMX_EventMark = 2,
  OMX_EventPortSettingsChanged = 3,
  OMX_EventBufferFlag = 4,
  OMX_EventResourcesAcquired = 5,
  OMX_EventComponentResumed = 6,
  OMX_EventDynamicResourcesAvailable = 7,
  OMX_EventPortFormatDetected = 8,
  OMX_EventMax = 0x7FFFFFFF
} OMX_EVENTTYPE;

typedef enum OMX_PORTDOMAINTYPE {
  OMX_PortDomainAudio = 0,
  OMX_PortDomainVideo = 1,
  OMX_PortDomainImage = 2,
  OMX_PortDomainOther = 3,
  OMX_PortDomainMax = 0x7FFFFFFF
} OMX_PORTDOMAINTYPE;

typedef enum OMX_BUFFERSUPPLIERTYPE {
  OMX_BufferSupplyUnspecified = 0,
  OMX_BufferSupplyInput = 1,
  OMX_BufferSupplyOutput = 2,
  OMX_BufferSupplyMax = 0x7FFFFFFF
} OMX_BUFFERSUPPLIERTYPE;

// Buffer flags (nFlags of the buffer header).
constexpr OMX_U32 OMX_BUFFERFLAG_EOS = 0x00000001;
// Each flag owns one bit, so they combine by OR and must be tested with a mask: end of stream plus
// end of frame gives 0x11, which equals neither flag.
constexpr OMX_U32 OMX_BUFFERFLAG_STARTTIME = 0x00000002;
constexpr OMX_U32 OMX_BUFFERFLAG_DECODEONLY = 0x00000004;
constexpr OMX_U32 OMX_BUFFERFLAG_DATACORRUPT = 0x00000008;
constexpr OMX_U32 OMX_BUFFERFLAG_ENDOFFRAME = 0x00000010;
constexpr OMX_U32 OMX_BUFFERFLAG_SYNCFRAME = 0x00000020;
constexpr OMX_U32 OMX_BUFFERFLAG_EXTRADATA = 0x00000040;
constexpr OMX_U32 OMX_BUFFERFLAG_CODECCONFIG = 0x00000080;

typedef struct OMX_BUFFERHEADERTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U8* pBuffer;
  OMX_U32 nAllocLen;
  OMX_U32 nFilledLen;
  // Valid data starts at pBuffer + nOffset and runs for nFilledLen bytes, so the two together must
  // not exceed nAllocLen. With 4096 bytes allocated and an offset of 128, at most 3968 can be
  // filled.
  OMX_U32 nOffset;
  OMX_PTR pAppPrivate;
  OMX_PTR pPlatformPrivate;
  OMX_PTR pInputPortPrivate;
  OMX_PTR pOutputPortPrivate;
  OMX_HANDLETYPE hMarkTargetComponent;
  OMX_PTR pMarkData;
  OMX_U32 nTickCount;
  // Counted in microseconds, so 1.5 seconds is 1500000.
  OMX_TICKS nTimeStamp;
  OMX_U32 nFlags;
  OMX_U32 nOutputPortIndex;
  OMX_U32 nInputPortIndex;
} OMX_BUFFERHEADERTYPE;

typedef struct OMX_CALLBACKTYPE {
  // The component calls this, possibly on its own thread, so state shared with the client's code
  // needs synchronising. pAppData is the pointer given to OMX_GetHandle.
  OMX_ERRORTYPE(*EventHandler)
  (OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_EVENTTYPE eEvent, OMX_U32 nData1,
   OMX_U32 nData2, OMX_PTR pEventData);
  OMX_ERRORTYPE(*EmptyBufferDone)
  (OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_BUFFERHEADERTYPE* pBuffer);
  OMX_ERRORTYPE(*FillBufferDone)
  (OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_BUFFERHEADERTYPE* pBuffer);
} OMX_CALLBACKTYPE;

typedef struct OMX_TUNNELSETUPTYPE {
  OMX_U32 nTunnelFlags;
  OMX_BUFFERSUPPLIERTYPE eSupplier;
} OMX_TUNNELSETUPTYPE;

// ---- The core (OMXCore.cpp) ----------------------------------------------------------
OMX_ERRORTYPE OMX_Init();
OMX_ERRORTYPE OMX_Deinit();
OMX_ERRORTYPE OMX_ComponentNameEnum(OMX_STRING cComponentName, OMX_U32 nNameLength, OMX_U32 nIndex);
// pAppData comes back as an argument of each callback, so what it points to has to outlive the
// handle.
OMX_ERRORTYPE OMX_GetHandle(OMX_HANDLETYPE* pHandle, OMX_STRING cComponentName, OMX_PTR pAppData,
                            OMX_CALLBACKTYPE* pCallBacks);
// Releases what OMX_GetHandle obtained, so it belongs before OMX_Deinit, and hComponent must not
// be used afterwards.
OMX_ERRORTYPE OMX_FreeHandle(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE OMX_SetupTunnel(OMX_HANDLETYPE hOutput, OMX_U32 nPortOutput, OMX_HANDLETYPE hInput,
                              OMX_U32 nPortInput);
OMX_ERRORTYPE OMX_GetComponentsOfRole(OMX_STRING role, OMX_U32* pNumComps, OMX_U8** compNames);
OMX_ERRORTYPE OMX_GetRolesOfComponent(OMX_STRING compName, OMX_U32* pNumRoles, OMX_U8** roles);

// ---- Driving a component ----------------------------------------------------------------
#define OMX_COMP_(h) (reinterpret_cast<OMX_COMPONENTTYPE*>(h))
// These macros evaluate h twice, once to find the table and once as an argument, so pass a plain
// variable rather than an expression with side effects. They don't test the entry either: calling
// one that a component left null jumps through a null pointer.
#define OMX_GetComponentVersion(h, name, compVersion, specVersion, uuid) \
  OMX_COMP_(h)->GetComponentVersion((h), (name), (compVersion), (specVersion), (uuid))
#define OMX_SendCommand(h, cmd, nParam, pCmdData) \
  OMX_COMP_(h)->SendCommand((h), (cmd), (nParam), (pCmdData))
// The cast is what lets vendor indexes through, since C++ doesn't convert one enum type to another
// implicitly. It also switches off type checking, so a wrong enum compiles silently.
#define OMX_GetParameter(h, nIndex, p) \
  OMX_COMP_(h)->GetParameter((h), static_cast<OMX_INDEXTYPE>(nIndex), (p))
#define OMX_SetParameter(h, nIndex, p) \
  OMX_COMP_(h)->SetParameter((h), static_cast<OMX_INDEXTYPE>(nIndex), (p))
#define OMX_GetConfig(h, nIndex, p) \
  OMX_COMP_(h)->GetConfig((h), static_cast<OMX_INDEXTYPE>(nIndex), (p))
#define OMX_SetConfig(h, nIndex, p) \
  OMX_COMP_(h)->SetConfig((h), static_cast<OMX_INDEXTYPE>(nIndex), (p))
#define OMX_GetExtensionIndex(h, name, pIndex) \
  OMX_COMP_(h)->GetExtensionIndex((h), (name), (pIndex))
#define OMX_GetState(h, pState) OMX_COMP_(h)->GetState((h), (pState))
#define OMX_UseBuffer(h, ppHdr, nPortIndex, pAppPrivate, nSizeBytes, pBuffer) \
  OMX_COMP_(h)->UseBuffer((h), (ppHdr), (nPortIndex), (pAppPrivate), (nSizeBytes), (pBuffer))
#define OMX_AllocateBuffer(h, ppHdr, nPortIndex, pAppPrivate, nSizeBytes) \
  OMX_COMP_(h)->AllocateBuffer((h), (ppHdr), (nPortIndex), (pAppPrivate), (nSizeBytes))
#define OMX_FreeBuffer(h, nPortIndex, pHdr) OMX_COMP_(h)->FreeBuffer((h), (nPortIndex), (pHdr))
#define OMX_EmptyThisBuffer(h, pHdr) OMX_COMP_(h)->EmptyThisBuffer((h), (pHdr))
#define OMX_FillThisBuffer(h, pHdr) OMX_COMP_(h)->FillThisBuffer((h), (pHdr))
