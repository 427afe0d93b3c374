// The OpenMAX IL component record and the parameter records every
// component shares: the port definition (with its per-domain formats), the
// component role, priority management, port ranges, buffer suppliers, the
// content URI and buffer marks.
#pragma once

#include "OMX_Audio.h"
#include "OMX_Core.h"
#include "OMX_Image.h"
#include "OMX_Other.h"
#include "OMX_Types.h"
#include "OMX_Video.h"

// Gives clients and components a shared memory layout for data that crosses the function table as
// an untyped OMX_PTR. The index passed with the pointer is the only thing that tells which record
// it addresses, so index and record have to match. The parameter records open with nSize and
// nVersion, which lets a receiver check the layout before it reads further. In a port definition,
// eDomain selects the member of the format union that is valid; the other members overlay the same
// bytes.
typedef struct OMX_PARAM_PORTDEFINITIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_DIRTYPE eDir;
  // Under OpenMAX IL a client may change this count but not take it below nBufferCountMin: with a
  // minimum of 2, asking for 4 is valid and asking for 1 is not.
  OMX_U32 nBufferCountActual;
  OMX_U32 nBufferCountMin;
  OMX_U32 nBufferSize;
  OMX_BOOL bEnabled;
  // Separate from bEnabled: an enabled port stays unpopulated until all nBufferCountActual buffers
  // have been supplied.
  OMX_BOOL bPopulated;
  OMX_PORTDOMAINTYPE eDomain;
  union {
    OMX_AUDIO_PORTDEFINITIONTYPE audio;
    OMX_VIDEO_PORTDEFINITIONTYPE video;
    OMX_IMAGE_PORTDEFINITIONTYPE image;
    OMX_OTHER_PORTDEFINITIONTYPE other;
  } format;
  OMX_BOOL bBuffersContiguous;
  OMX_U32 nBufferAlignment;
} OMX_PARAM_PORTDEFINITIONTYPE;

typedef struct OMX_PARAM_COMPONENTROLETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U8 cRole[OMX_MAX_STRINGNAME_SIZE];
} OMX_PARAM_COMPONENTROLETYPE;

typedef struct OMX_PRIORITYMGMTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nGroupPriority;
  OMX_U32 nGroupID;
} OMX_PRIORITYMGMTTYPE;

typedef struct OMX_PORT_PARAM_TYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPorts;
  // The ports form one consecutive range from here: a start of 2 with nPorts 2 means ports 2 and
  // 3.
  OMX_U32 nStartPortNumber;
} OMX_PORT_PARAM_TYPE;

typedef struct OMX_PARAM_BUFFERSUPPLIERTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BUFFERSUPPLIERTYPE eBufferSupplier;
} OMX_PARAM_BUFFERSUPPLIERTYPE;

// The content locator of a source; the framework keeps 256 bytes of it.
constexpr OMX_U32 OMX_CONTENTURI_SIZE = 256;
typedef struct OMX_PARAM_CONTENTURITYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  // The text is stored inside the record, so a terminated locator has room for 255 bytes plus its
  // null.
  OMX_U8 contentURI[OMX_CONTENTURI_SIZE];
} OMX_PARAM_CONTENTURITYPE;

typedef struct OMX_MARKTYPE {
  OMX_HANDLETYPE hMarkTargetComponent;
  OMX_PTR pMarkData;
} OMX_MARKTYPE;

typedef struct OMX_PARAM_U32TYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nU32;
} OMX_PARAM_U32TYPE;

// The component record handed to clients: the component's private record
// and its function table. Entries a component does not offer stay null.
typedef struct OMX_COMPONENTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_PTR pComponentPrivate;
  OMX_PTR pApplicationPrivate;
  OMX_ERRORTYPE(*GetComponentVersion)
  (OMX_HANDLETYPE hComponent, OMX_STRING pComponentName, OMX_VERSIONTYPE* pComponentVersion,
   OMX_VERSIONTYPE* pSpecVersion, OMX_UUIDTYPE* pComponentUUID);
  // Completion is reported later through EventHandler, so a return of OMX_ErrorNone doesn't mean
  // the command has finished. The meaning of nParam1 depends on Cmd: a state for
  // OMX_CommandStateSet, a port index for the others.
  OMX_ERRORTYPE(*SendCommand)
  (OMX_HANDLETYPE hComponent, OMX_COMMANDTYPE Cmd, OMX_U32 nParam1, OMX_PTR pCmdData);
  OMX_ERRORTYPE(*GetParameter)
  (OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nParamIndex, OMX_PTR pComponentParameterStructure);
  OMX_ERRORTYPE(*SetParameter)
  (OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR pComponentParameterStructure);
  OMX_ERRORTYPE(*GetConfig)
  (OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR pComponentConfigStructure);
  OMX_ERRORTYPE(*SetConfig)
  (OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR pComponentConfigStructure);
  OMX_ERRORTYPE(*GetExtensionIndex)
  (OMX_HANDLETYPE hComponent, OMX_STRING cParameterName, OMX_INDEXTYPE* pIndexType);
  OMX_ERRORTYPE (*GetState)(OMX_HANDLETYPE hComponent, OMX_STATETYPE* pState);
  OMX_ERRORTYPE(*ComponentTunnelRequest)
  (OMX_HANDLETYPE hComp, OMX_U32 nPort, OMX_HANDLETYPE hTunneledComp, OMX_U32 nTunneledPort,
   OMX_TUNNELSETUPTYPE* pTunnelSetup);
  // The caller supplies the memory and the component supplies the header, whereas AllocateBuffer
  // has the component supply both.
  OMX_ERRORTYPE(*UseBuffer)
  (OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr, OMX_U32 nPortIndex,
   OMX_PTR pAppPrivate, OMX_U32 nSizeBytes, OMX_U8* pBuffer);
  OMX_ERRORTYPE(*AllocateBuffer)
  (OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBuffer, OMX_U32 nPortIndex,
   OMX_PTR pAppPrivate, OMX_U32 nSizeBytes);
  OMX_ERRORTYPE(*FreeBuffer)
  (OMX_HANDLETYPE hComponent, OMX_U32 nPortIndex, OMX_BUFFERHEADERTYPE* pBuffer);
  // The buffer belongs to the component from this call until EmptyBufferDone returns it;
  // FillThisBuffer pairs with FillBufferDone in the same way.
  OMX_ERRORTYPE (*EmptyThisBuffer)(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
  OMX_ERRORTYPE (*FillThisBuffer)(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
  OMX_ERRORTYPE(*SetCallbacks)
  (OMX_HANDLETYPE hComponent, OMX_CALLBACKTYPE* pCallbacks, OMX_PTR pAppData);
  OMX_ERRORTYPE (*ComponentDeInit)(OMX_HANDLETYPE hComponent);
  OMX_ERRORTYPE(*UseEGLImage)
  (OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr, OMX_U32 nPortIndex,
   OMX_PTR pAppPrivate, void* eglImage);
  OMX_ERRORTYPE (*ComponentRoleEnum)(OMX_HANDLETYPE hComponent, OMX_U8* cRole, OMX_U32 nIndex);
} OMX_COMPONENTTYPE;
