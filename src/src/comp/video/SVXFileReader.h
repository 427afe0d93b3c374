// The raw video file reader ("OMX.zoze.video_reader.yuv"): a stand-in for
// the camera that plays a raw YUV file frame by frame, paced at the sensor
// mode's frame rate, on a preview port (0) and, while capturing, on a
// capture port (1). A one-shot capture stops capturing after one frame
// and, with auto-pause set, puts the component into Pause.
//
// Relies on the root component, the OS layer, the board's file calls and
// the picture layout moves.
#pragma once

#include "OMX_Component.h"
#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXRootComp.h"
#include "file_stubs.h"

constexpr OMX_U32 SVX_FILE_READER_PORTS = 2;
constexpr OMX_U32 SVX_FILE_READER_FORMATS = 6;
constexpr OMX_U32 SVX_FILE_READER_FRAME_RATE = 0xF0000;    // 15 frames a second, Q16
constexpr OMX_U64 SVX_FILE_READER_FRAME_INTERVAL = 66666;  // microseconds
constexpr OMX_U32 SVX_FILE_READER_NO_PORT = 0xFFFFFFFFu;

// Files a colour format set through a port format is read from.
constexpr const char* SVX_FILE_READER_YUV420_FILE = "/flash/media/foreman.qcif.semi.yuv";
constexpr const char* SVX_FILE_READER_YUV422_FILE = "/flash/media/foreman.qcif.yuyv";

struct SVXFileReaderSize {
  OMX_U32 nWidth;
  OMX_U32 nHeight;
};

struct SVXFileReaderPrivate : SVXRootPrivate {
  OMX_VIDEO_PARAM_PORTFORMATTYPE sFormats[SVX_FILE_READER_FORMATS];
  OMX_PARAM_SENSORMODETYPE sSensorMode;
  FS_FILE pFile[SVX_FILE_READER_PORTS];  // FS_NULL when closed
  OMX_BOOL bCapturing;
  OMX_BOOL bAutoPause;
  OMX_U64 nNextTimeStamp;     // microseconds
  OMX_U64 nFrameInterval;     // microseconds
  OMX_HANDLETYPE hFileMutex;  // guards pFile
  OMX_PARAM_CONTENTURITYPE sContentURI;
  SVXFileReaderSize sOutSize[SVX_FILE_READER_PORTS];
  OMX_COMPONENTTYPE sRootTable;  // the component table as the root left it
  SVXStateProc pRootLoadedProc;
  SVXStateProc pRootIdleProc;
  SVXStateProc pRootExecutingProc;
  SVXStateProc pRootPausedProc;
};

OMX_ERRORTYPE SVXFileReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFileReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFileReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFileReaderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFileReaderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXFileReaderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXFileReaderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXFileReaderSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXFileUseBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBufferHdr,
                               OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes,
                               OMX_U8* pBuffer);
OMX_ERRORTYPE SVXFileAllocateBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE** ppBuffer,
                                    OMX_U32 nPortIndex, OMX_PTR pAppPrivate, OMX_U32 nSizeBytes);
// Paints a buffer black in the port's colour format over the frame size.
void SVXFileInitMemory(SVXFileReaderPrivate* p, OMX_U32 port, OMX_U8* data, OMX_U32 size);
// Fills one frame into `buffer` from the file of its nOutputPortIndex and
// paces the thread by one frame interval.
OMX_ERRORTYPE SVXFileReaderFillThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* buffer);
OMX_ERRORTYPE SVXFileReaderLoadedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXFileReaderIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXFileReaderExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXFileReaderPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
