// What the player and the recorder adaptation share: the message record of
// their tasks with its payloads, the task head every owner object begins
// with, the task procedure, the three OpenMAX callbacks that turn
// component callbacks into messages, and the recorder's tools to connect
// two component ports (format, buffer count and size), to keep lists of
// buffer headers and physical buffers, to chain a data path and to compute
// a display crop.
//
// Ownership: the sender allocates a message's payload from the framework
// heap; the task frees it after the handler returns. A handler that keeps
// part of a payload (a string, a record) takes it out and sets its pointer
// in the payload to null first.
//
// Threads: the callbacks run on the component threads and the requests on
// the application's threads; both only allocate a payload and post, so the
// owner's state is touched by its task alone. Posting waits for room
// without limit; messages from one sender arrive in the order sent.
//
// Relies on the OpenMAX core's types and the OS layer.
#pragma once

#include "OMX_Component.h"
#include "OMX_Core.h"
#include "OMX_OSAL.h"

// ---- Messages --------------------------------------------------------------------------------
// Ids 0 to 2 are the component callbacks; the owners number their own
// requests from 3 up.
constexpr OMX_U8 SVX_COMMON_MSG_EVENT = 0;
constexpr OMX_U8 SVX_COMMON_MSG_EMPTY_BUFFER_DONE = 1;
constexpr OMX_U8 SVX_COMMON_MSG_FILL_BUFFER_DONE = 2;

struct SVXCommonInternalMsg_t {
  OMX_U8 fMsgType;
  void* fMsgData;  // payload, freed by the task after the handler
};

struct SVXCommonInternalMsgBaseData_t {
  void* fAppData;  // the owner (player or recorder)
};

struct SVXCommonRequestData_t : SVXCommonInternalMsgBaseData_t {
  OMX_U32 fParam1;
  OMX_U32 fParam2;
  void* fData;  // owned by the payload until a handler takes it
};

struct SVXCommonEventData_t : SVXCommonInternalMsgBaseData_t {
  OMX_HANDLETYPE hComponent;
  OMX_EVENTTYPE eEvent;
  OMX_U32 nData1;
  OMX_U32 nData2;
  OMX_PTR pEventData;
};

struct SVXCommonBufferData_t : SVXCommonInternalMsgBaseData_t {
  OMX_HANDLETYPE hComponent;
  OMX_BUFFERHEADERTYPE* pBuffer;
};

// ---- The task ---------------------------------------------------------------------------------
typedef OMX_ERRORTYPE (*SVXCommonMsgHandler)(SVXCommonInternalMsg_t* msg);

// The first members of every owner object.
struct SVXCommonTaskData_t {
  OMX_HANDLETYPE fThread;
  OMX_HANDLETYPE fExitEvent;  // set by the task when it leaves its loop
  void* fOwnerWord;           // the owner's own
  OMX_U32 fStopTask;          // set by the owner: the loop ends after the current message
  OMX_HANDLETYPE fMsgQueue;   // SVXCommonInternalMsg_t entries
  SVXCommonMsgHandler fMsgHandler;
};

constexpr OMX_U32 SVX_COMMON_TASK_PRIORITY = 29;

// The owner's task: handles one message after the other until the owner
// sets fStopTask while handling one; then sets fExitEvent and returns 0.
// A receive that fails (the queue is gone) also ends the loop.
OMX_U32 SVXCommonTaskProc(OMX_PTR task);
// Posts request msgType with a payload {owner, param1, param2, data};
// OMX_ErrorInsufficientResources (nothing posted, data still the
// caller's) when the payload cannot be allocated.
OMX_ERRORTYPE SVXCommonSendCommandMsg(void* owner, OMX_U8 msgType, OMX_U32 param1, OMX_U32 param2,
                                      void* data);
// The callbacks the owners give to OMX_GetHandle, with themselves as
// pAppData: each posts message 0, 1 or 2 to the owner's queue.
OMX_ERRORTYPE SVXCompEventHandler(OMX_HANDLETYPE hComponent, OMX_PTR pAppData, OMX_EVENTTYPE eEvent,
                                  OMX_U32 nData1, OMX_U32 nData2, OMX_PTR pEventData);
OMX_ERRORTYPE SVXCompEmptyBufferDone(OMX_HANDLETYPE hComponent, OMX_PTR pAppData,
                                     OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXCompFillBufferDone(OMX_HANDLETYPE hComponent, OMX_PTR pAppData,
                                    OMX_BUFFERHEADERTYPE* pBuffer);
extern OMX_CALLBACKTYPE SVXCommonCallbacks;

// Copies nSize, nFilledLen, nOffset, nTimeStamp and nFlags between headers.
void SVXCommonCopyInfo(const OMX_BUFFERHEADERTYPE* from, OMX_BUFFERHEADERTYPE* to);

// ---- Port negotiation -------------------------------------------------------------------------
struct SVXPortEndpoint_t {
  OMX_HANDLETYPE hComponent;
  OMX_BOOL bFixedPort;       // use nPortIndex as given, else search
  OMX_BOOL bSetFormat;       // make the port match by setting its format; else only check it
  OMX_U32 nPortIndex;        // in or out
  OMX_BOOL bPortEnabled;     // out: the chosen port's bEnabled
  OMX_INDEXTYPE nInitIndex;  // lists the component's ports of the wanted domain
};

// endpoint[0] receives (an input port), endpoint[1] sends (an output port).
struct SVXPortConfigData_t {
  SVXPortEndpoint_t endpoint[2];
  OMX_PARAM_PORTDEFINITIONTYPE requirement;
};

// The first format two ports both support.
struct SVXPortFormat_t {
  OMX_U32 eDomain;
  OMX_U32 eFormat;       // audio encoding, colour format or other format
  OMX_U32 eCompression;  // video and image
};

OMX_ERRORTYPE SVXPortConfig(SVXPortConfigData_t* config);
OMX_ERRORTYPE SVXCheckPortMinReq(OMX_HANDLETYPE hComponent, OMX_PARAM_PORTDEFINITIONTYPE* required,
                                 OMX_PARAM_PORTDEFINITIONTYPE* portDef, OMX_BOOL bSetFormat);
OMX_ERRORTYPE SVXCheckPortFormats(OMX_HANDLETYPE hOut, OMX_HANDLETYPE hIn,
                                  const OMX_PARAM_PORTDEFINITIONTYPE* outPortDef,
                                  const OMX_PARAM_PORTDEFINITIONTYPE* inPortDef,
                                  SVXPortFormat_t* result);
// Bytes per line of a colour format; 0 for a format without a fixed one.
OMX_U32 SVXCommonGetStride(OMX_U32 colorFormat, OMX_U32 width);

// ---- Display crop -----------------------------------------------------------------------------
// The main LCD panel, the destination when a region names none.
constexpr OMX_U32 SVX_LCD_WIDTH = 240;
constexpr OMX_U32 SVX_LCD_HEIGHT = 320;

struct SVXCommonRect_t {
  OMX_U32 x;
  OMX_U32 y;
  OMX_U32 width;
  OMX_U32 height;
};

struct SVXCommonDisplayRegion_t {
  SVXCommonRect_t src;
  SVXCommonRect_t dst;
  OMX_U8 fitMode;    // 0: crop the source to fill the destination; else shrink the destination
  OMX_U8 transform;  // 4 to 7 swap width and height
};

// Computes out's source crop and destination; out's source size is read
// as the image size when the region gives none.
void SVXCommonGetCropRegion(const SVXCommonDisplayRegion_t* region, SVXCommonDisplayRegion_t* out);

// ---- Buffer bookkeeping of the recorder ---------------------------------------------------------
struct SVXCommonHdrItem;

// A link of a physical buffer's list of header items for one direction.
struct SVXCommonHdrLink {
  SVXCommonHdrItem* item;
  SVXCommonHdrLink* next;
};

constexpr OMX_U8 SVX_PHYBUF_KIND_STATIC = 3;  // the caller's memory, never freed here
constexpr OMX_U8 SVX_PHYBUF_IDLE = 0;
constexpr OMX_U8 SVX_PHYBUF_PASSING = 1;         // filled, handed on to its consumers
constexpr OMX_U8 SVX_PHYBUF_WITH_COMPONENT = 2;  // handed to a component to be filled

// One physical buffer: the output buffer of one component may be the
// input buffer of the next.
struct SVXCommonPhyBufItem {
  OMX_U32 id;        // the port it was made for
  OMX_U32 refCount;  // header items referring to it
  OMX_U8* pData;
  OMX_U32 nSize;
  OMX_U8 kind;      // 0 to 2 allocated here, 3 static
  OMX_U8 state;     // SVX_PHYBUF_IDLE, SVX_PHYBUF_PASSING or SVX_PHYBUF_WITH_COMPONENT
  OMX_U32 holders;  // consumers that hold the filled buffer (the recorder's count)
  SVXCommonHdrLink* outLinks;
  SVXCommonHdrLink* inLinks;
  SVXCommonPhyBufItem* next;
};

// A port record of a component record (the first member is the index).
struct SVXCommonPortInfo {
  OMX_U32 nPortIndex;
  OMX_U8 state;      // 0 disabled, 2 being enabled, 3 enabled, 4 being flushed
  OMX_U8 direction;  // 0 input, 1 output
  SVXCommonPortInfo* next;
};

struct SVXCommonHdrNode {
  SVXCommonHdrItem* item;
  SVXCommonHdrNode* next;
};

// A component as its owner keeps it.
struct SVXCommonCompRecord {
  OMX_U32 fId;
  OMX_HANDLETYPE fHandle;
  OMX_STATETYPE fCompState;
  OMX_STATETYPE fCompDestState;
  SVXCommonHdrNode* fHdrList;
  SVXCommonPortInfo* fPortList;
};

constexpr OMX_U8 SVX_HDR_INPUT = 0;
constexpr OMX_U8 SVX_HDR_OUTPUT = 1;

// One buffer header of a component over one physical buffer.
struct SVXCommonHdrItem {
  SVXCommonPhyBufItem* physBuf;
  SVXCommonPortInfo* port;
  OMX_U8 direction;  // SVX_HDR_OUTPUT or SVX_HDR_INPUT
  OMX_BUFFERHEADERTYPE* pHeader;
  SVXCommonCompRecord* component;
};

// An entry of a data path (the newest first).
struct SVXCommonDatapathEntry {
  SVXCommonCompRecord* component;
  OMX_U32 nOutputPort;
  OMX_U32 nInputPort;  // the recorder's: the port its predecessor feeds
  SVXCommonDatapathEntry* prev;
  SVXCommonDatapathEntry* next;
};

SVXCommonHdrNode* SVXCommonHdrQueueAppend(SVXCommonCompRecord* component,
                                          SVXCommonPhyBufItem* physBuf, SVXCommonPortInfo* port,
                                          OMX_U8 direction);
void SVXCommonHdrQueueClean(SVXCommonCompRecord* component);
SVXCommonHdrNode* SVXCommonHdrQueueSearchByPort(SVXCommonHdrNode* first, OMX_U32 portIndex);
SVXCommonHdrNode* SVXCommonHdrQueueSearch(SVXCommonHdrNode* first, OMX_U8 direction, OMX_U32 id);
// As SVXCommonHdrQueueSearch; the node must exist (an assertion).
OMX_U32 SVXCommonHdrQueueSearchPortIndex(SVXCommonHdrNode* first, OMX_U8 direction, OMX_U32 id);
OMX_BUFFERHEADERTYPE* SVXCommonHdrQueueSearchBufHdr(SVXCommonHdrNode* first, OMX_U8 direction,
                                                    OMX_U32 id);

SVXCommonPhyBufItem* SVXCommonAppendPhyBufItem(SVXCommonPhyBufItem** list, OMX_U32 id, OMX_U32 size,
                                               OMX_U8 kind);
SVXCommonPhyBufItem* SVXCommonAppendStaticPhyBufItem(SVXCommonPhyBufItem** list, OMX_U32 id,
                                                     OMX_U8* data, OMX_U32 size);
// Frees the items no header refers to any more; keeps the others in order.
void SVXCommonPhyBufQueueClean(SVXCommonPhyBufItem** list);

void SVXCommonAddToDatapath(SVXCommonDatapathEntry** head, SVXCommonDatapathEntry* entry);
void SVXCommonClearDatapath(SVXCommonDatapathEntry** head);
// From `first` on: every idle physical buffer behind an output header of
// the entry's port goes to its component's FillThisBuffer.
OMX_ERRORTYPE SVXCommonFillDatapathBuffers(SVXCommonDatapathEntry* first);
