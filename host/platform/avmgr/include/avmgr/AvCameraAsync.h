// Host layer of the platform's demand-paged camera manager as far as the
// camera device's worker task "CameraAsynch" calls it: writing a captured
// picture to its file (AvCameraAsyncSaveImage) and starting the camera
// (AvStartCamera).
//
// A save writes one JPEG file through the file manager: the main image's
// start-of-image marker, then the EXIF block (an APP1 segment, which holds
// the EXIF thumbnail) when one is given, then the rest of the main image.
// The thumbnail buffer is the same picture the EXIF block embeds; the
// manager takes its size for the record of the save but writes it only
// through the EXIF block. A save fails without leaving a file when the main
// image is missing or no JPEG, the EXIF block is no APP1 segment, or the
// file cannot be written completely.
//
// The camera is started by the camera port; the manager reaches it through
// a start handler that the port (or a test) installs. Without one the start
// fails. Every call is recorded, in order, for the tests and the host
// program.
//
// Calls run on the caller's task and may block in the file manager.
//
// Relies on the file manager and the system base.
#pragma once

#include <string>
#include <vector>

#include "SysTypes.h"

// One buffer of a picture to save: the bytes and their count.
#pragma pack(push, 4)
struct AvCameraBuffer {
  void* pBuffer;
  int bufSize;
};

// What to save: the full path of the picture file (with its volume prefix,
// such as "/extfs"), the JPEG picture, its thumbnail and its EXIF block.
// Packed to 4 bytes so that the camera device's 64-byte task message holds
// it with the command and the requester.
struct AvCameraSaveInfo {
  char* fileName;
  AvCameraBuffer mainImg;
  AvCameraBuffer thumbImg;
  AvCameraBuffer exifData;
};
#pragma pack(pop)

// Writes the picture file; TRUE when the whole file was written.
BOOL AvCameraAsyncSaveImage(const AvCameraSaveInfo* pSaveInfo);

// Starts the camera with the given start record (null: the manager's last
// settings) through the installed start handler; FALSE without one.
BOOL AvStartCamera(void* pStartParam, UINT32 param1, UINT32 param2);

// ---- Host controls ------------------------------------------------------------------------
// The camera port's start entry as the manager calls it; null removes it.
typedef BOOL (*AvCamMgrStartHandler)(void* pStartParam, UINT32 param1, UINT32 param2);
void AvCamMgrSetStartHandler(AvCamMgrStartHandler handler);

// One recorded call of the manager.
struct AvCamMgrCall {
  enum Kind { kSave, kStart } kind;
  std::string fileName;  // kSave: the path given
  int mainSize = 0;      // kSave: bytes of the three buffers
  int thumbSize = 0;
  int exifSize = 0;
  bool startParamNull = true;  // kStart: no start record given
  BOOL result = FALSE;
};
const std::vector<AvCamMgrCall>& AvCamMgrCalls();
// Forgets the calls and the start handler.
void AvCamMgrReset();
