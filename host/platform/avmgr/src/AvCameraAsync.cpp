// The camera manager's save and start entries (AvCameraAsync.h).
//
// Relies on the file manager.
#include "avmgr/AvCameraAsync.h"

#include <cstring>

#include "FileMgr.h"

namespace {

// Saves a picture or forwards a camera start, and appends one entry to gCalls for each call,
// failed ones included. A save goes through Save, which checks the buffers before it touches the
// file; a start goes to the handler held here. Both globals last until AvCamMgrReset.
AvCamMgrStartHandler gStartHandler = nullptr;
std::vector<AvCamMgrCall> gCalls;

constexpr BYTE kMarker = 0xFF;
constexpr BYTE kSoi = 0xD8;
constexpr BYTE kApp1 = 0xE1;

const BYTE* Bytes(const AvCameraBuffer& b) { return static_cast<const BYTE*>(b.pBuffer); }

bool IsJpeg(const AvCameraBuffer& b) {
  return b.pBuffer != nullptr && b.bufSize >= 4 && Bytes(b)[0] == kMarker && Bytes(b)[1] == kSoi;
}

// An APP1 segment whose length field covers exactly the bytes given.
bool IsApp1(const AvCameraBuffer& b) {
  if (b.pBuffer == nullptr || b.bufSize < 4) return false;
  const BYTE* p = Bytes(b);
  // The length is big-endian and counts its own two bytes but not the marker's two: FF E1 00 10
  // gives 16, so bufSize must be 18.
  const int length = (p[2] << 8) | p[3];
  return p[0] == kMarker && p[1] == kApp1 && length + 2 == b.bufSize;
}

bool Write(HFile h, const void* data, int size) {
  return size <= 0 || FmWriteFile(h, data, (UINT32)size) != FALSE;
}

BOOL Save(const AvCameraSaveInfo& s) {
  if (s.fileName == nullptr || !IsJpeg(s.mainImg)) return FALSE;
  const bool exif = s.exifData.bufSize > 0;
  // Rejecting bad input before FmCreateFile means no file is created or removed for it.
  if (exif && !IsApp1(s.exifData)) return FALSE;
  HFile h = FmCreateFile(s.fileName, FM_WRITE);
  if (h == INVALID_HOBJ) return FALSE;
  bool ok = Write(h, Bytes(s.mainImg), 2);
  if (exif) ok = ok && Write(h, s.exifData.pBuffer, s.exifData.bufSize);
  // Skips the two marker bytes already written: a 1000-byte image with an 18-byte EXIF block gives
  // 2 + 18 + 998 = 1018 bytes.
  ok = ok && Write(h, Bytes(s.mainImg) + 2, s.mainImg.bufSize - 2);
  // FmCloseFile stands first so that the handle is closed even after a failed write; with ok on
  // the left, && would skip it.
  ok = FmCloseFile(h) != FALSE && ok;
  if (!ok) FmRemoveFile(s.fileName);  // no half-written picture stays behind
  return ok ? TRUE : FALSE;
}

}  // namespace

BOOL AvCameraAsyncSaveImage(const AvCameraSaveInfo* pSaveInfo) {
  AvCamMgrCall call{AvCamMgrCall::kSave, {}, 0, 0, 0, true, FALSE};
  if (pSaveInfo != nullptr) {
    // A null path stays an empty string in the entry, as std::string cannot be assigned from null.
    if (pSaveInfo->fileName != nullptr) call.fileName = pSaveInfo->fileName;
    call.mainSize = pSaveInfo->mainImg.bufSize;
    call.thumbSize = pSaveInfo->thumbImg.bufSize;
    call.exifSize = pSaveInfo->exifData.bufSize;
    call.result = Save(*pSaveInfo);
  }
  gCalls.push_back(call);
  return call.result;
}

BOOL AvStartCamera(void* pStartParam, UINT32 param1, UINT32 param2) {
  AvCamMgrCall call{AvCamMgrCall::kStart, {}, 0, 0, 0, pStartParam == nullptr, FALSE};
  // The handler runs before the entry is appended, so a manager call made inside it is listed
  // first.
  if (gStartHandler != nullptr) call.result = gStartHandler(pStartParam, param1, param2);
  gCalls.push_back(call);
  return call.result;
}

void AvCamMgrSetStartHandler(AvCamMgrStartHandler handler) { gStartHandler = handler; }

// The reference is to the live list: later calls extend it and AvCamMgrReset empties it.
const std::vector<AvCamMgrCall>& AvCamMgrCalls() { return gCalls; }

void AvCamMgrReset() {
  gCalls.clear();
  gStartHandler = nullptr;
}
