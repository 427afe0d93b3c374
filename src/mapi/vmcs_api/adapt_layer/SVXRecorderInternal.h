// What the recorder's files share on its task (SVXRecorder.h): the graph
// (SVXRecorderGraph.cpp) that the request handlers (SVXRecorderTask.cpp)
// drive, and the payload records of the requests (SVXRecorder.cpp).
#pragma once

#include "SVXRecorder.h"

// Payload data of a start: the caller's path, when given the encoding, and
// whether a picture of 320 x 240 goes in a CIF frame.
struct SVXRecorderStartData_t {
  const char* path;
  OMX_U32 hasEncoding;
  SVXRecorderEncoding_t encoding;
  OMX_U32 qvgaInCif;
};

// A stop's payload: param1 the limit flag, param2 the cancel flag, the data
// pointer the error (as a number).

// Frees a request payload's data (the payload itself is the task loop's).
void SVXRecorderFreeRequestData(OMX_U8 type, void* data);
// Posts a stop {limit, cancel, error} to the recorder's own queue.
OMX_ERRORTYPE SVXRecorderPostStop(SVXRecorder_t* recorder, OMX_U32 limit, OMX_U32 cancel,
                                  OMX_ERRORTYPE error);
// Calls the recorder callback.
void SVXRecorderNotify(SVXRecorder_t* recorder, OMX_U32 event, OMX_U32 param1, OMX_U32 param2);
// Traces a failed component call ("%s line %d failed %x") and returns it.
OMX_ERRORTYPE SVXRecorderFailed(const char* file, int line, OMX_ERRORTYPE err);
#define SVX_RECORDER_CHECK(call)                                                             \
  do {                                                                                       \
    OMX_ERRORTYPE checkErr_ = (call);                                                        \
    if (checkErr_ != OMX_ErrorNone) return SVXRecorderFailed(__FILE__, __LINE__, checkErr_); \
  } while (0)

// ---- The graph ----------------------------------------------------------------------------------
typedef OMX_ERRORTYPE (*SVXRecorderSetupFn)(SVXRecorder_t* recorder);

OMX_ERRORTYPE SVXRecorderCreateComponent(SVXRecorder_t* recorder, OMX_U8 slot, const char* name);
void SVXRecorderDestroyComponent(SVXRecorderComp* slots, OMX_U8 slot);
// Binds a link that SVXPortConfig configured: each side that was
// configured (bSetFormat) gets a port record; with both, the link's buffers
// are made and shared by the two; with one, that side shares the buffers
// the other side's port has already. OMX_ErrorBadParameter when neither
// side was configured.
OMX_ERRORTYPE SVXRecorderAddPort(SVXRecorder_t* recorder, OMX_U8 consumer, OMX_U8 producer,
                                 const SVXPortConfigData_t* cfg);
OMX_ERRORTYPE SVXRecorderCreateDatapath(SVXRecorder_t* recorder, OMX_U8 path, const OMX_U8* slots,
                                        OMX_U32 count);
OMX_ERRORTYPE SVXRecorderStartDatapath(SVXRecorder_t* recorder, OMX_U8 path,
                                       SVXRecorderSetupFn setup);
OMX_ERRORTYPE SVXRecorderPauseDatapath(SVXRecorder_t* recorder, OMX_U8 path);
OMX_ERRORTYPE SVXRecorderStopDatapath(SVXRecorder_t* recorder, OMX_U8 path);
void SVXRecorderCleanupDatapath(SVXRecorder_t* recorder, OMX_U8 path);
// Empties every path, releases the physical buffers and frees all six
// components.
void SVXRecorderReleaseGraph(SVXRecorder_t* recorder);
// Whether every component of the path has reached its target with its
// ports settled (0 with *done), or the error that stopped the walk.
OMX_ERRORTYPE SVXRecorderTransCompStates(SVXRecorder_t* recorder, OMX_U8 path, OMX_U32* done);
// Marks a managed port enabled or disabled after the component's report.
// A camera port that a continuous capture took down is enabled again, and
// the viewfinder's buffers go to a running camera once its port is back.
OMX_ERRORTYPE SVXRecorderSetPortState(SVXRecorder_t* recorder, OMX_HANDLETYPE hComponent,
                                      OMX_U32 port, OMX_U8 state);
// The slot holding `hComponent`, or -1.
int SVXRecorderSlotOf(SVXRecorder_t* recorder, OMX_HANDLETYPE hComponent);
// Reads a component's OMX_IndexConfigCapturing and writes `on` when it differs.
OMX_ERRORTYPE SVXRecorderSetCapturing(SVXRecorder_t* recorder, OMX_U8 slot, OMX_BOOL on);
// Applies a volume to the capturer's channel-volume configuration.
OMX_ERRORTYPE SVXRecorderApplyVolume(SVXRecorder_t* recorder, OMX_U16 channel, OMX_U16 volume);

OMX_ERRORTYPE SVXRecorderHandleStartMsg(SVXRecorder_t* recorder, SVXRecorderStartData_t* start);
OMX_ERRORTYPE SVXRecorderHandleStartVFMsg(SVXRecorder_t* recorder, OMX_U8 request);
OMX_ERRORTYPE SVXRecorderHandleCaptureMsg(SVXRecorder_t* recorder,
                                          const SVXRecorderCaptureParams_t* params, bool multi);
OMX_ERRORTYPE SVXRecorderHandleFillMsg(SVXRecorder_t* recorder, OMX_HANDLETYPE hComponent,
                                       OMX_BUFFERHEADERTYPE* header);
OMX_ERRORTYPE SVXRecorderHandleEmptyMsg(SVXRecorder_t* recorder, OMX_HANDLETYPE hComponent,
                                        OMX_BUFFERHEADERTYPE* header);
// The camera's settings (sensor mode, rotation, mirror), when it exists.
OMX_ERRORTYPE SVXRecorderSetCamera(SVXRecorder_t* recorder);
// The display's region and screen manager, when it exists.
OMX_ERRORTYPE SVXRecorderSetDisplayRegion(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderSetScreenNamagerCallback(SVXRecorder_t* recorder);
// The stored video-processing registration handed to the camera, when it exists.
OMX_ERRORTYPE SVXRecorderSetVideoProcessing(SVXRecorder_t* recorder);
// Raises `level` to that of the first supported (profile, level) entry of
// the port with the profile and a level at least as high; the listing's
// error when there is none.
OMX_ERRORTYPE SVXRecorderGetSupportedProfile(OMX_HANDLETYPE component, OMX_U32 port,
                                             OMX_U32 profile, OMX_U32* level);

// ---- The request handlers
// ------------------------------------------------------------------------ The completion check:
// finishes the request of the state once every component of its paths has reached its target.
OMX_ERRORTYPE SVXRecorderCheckStates(SVXRecorder_t* recorder);
void SVXRecorderErrorHandling(SVXRecorder_t* recorder, OMX_ERRORTYPE error);
