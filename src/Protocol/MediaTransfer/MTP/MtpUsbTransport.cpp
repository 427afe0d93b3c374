// The USB transport adaptor (usb_ functions, Mtp.h): the send, receive and
// event calls of the container layer over the platform USB client of the
// MTP bulk channel, the zero-length packet that ends a data phase of whole
// packets, the hand-over of a received data phase from the receive buffer
// or the temporary file, and the reset of the large-transfer state.
//
// Relies on the USB device, the OEM MTP port and the file manager.
#include <cstdio>
#include <cstring>

#include "DevUsb.h"
#include "FileMgr.h"
#include "Mtp.h"
#include "OemMtp.h"

int ghMtpUsbClient = -1;

namespace {

void IgnoreBulk(char*, UINT16) {}

// A write of the USB device on one channel; the count written, -1 on failure.
int Write(UsbPacketType type, const UINT8* buffer, UINT32 size) {
  return UsbWrite(type, reinterpret_cast<char*>(const_cast<UINT8*>(buffer)), (int)size);
}

// The zero-packet channel's placeholder byte: the port writes no data.
UINT8 gZeroPlaceholder = 0;

int SendZeroPacket() { return Write(USB_PACKET_MTPZERO, &gZeroPlaceholder, 1); }

}  // namespace

UINT32 MtpUsbPacketSize() { return pMtpMgr->bHsUsb ? 512u : 64u; }

BOOL usb_initialize() {
  if (!OemMtpUsbInitialize()) {
    SysDebugPrintf(MTP_CODE, "usb_initialize : MTP USB initialization FAIL!!\n");
    return FALSE;
  }
  ghMtpUsbClient = UsbOpen(USB_PACKET_MTPBULK, IgnoreBulk);
  if (ghMtpUsbClient == -1) {
    SysDebugPrintf(MTP_CODE, "usb_initialize : USB OPEN FAIL!!\n");
    return FALSE;
  }
  return TRUE;
}

BOOL usb_revert_default() {
  if (ghMtpUsbClient != -1) {
    UsbClose(ghMtpUsbClient);
    ghMtpUsbClient = -1;
  }
  if (OemMtpUsbDeactive() != 0) return TRUE;
  SysDebugPrintf(MTP_CODE, "usb_revert_default : MTP USB initialization FAIL!!\n");
  return FALSE;
}

int usb_senddata(void*, const UINT8* buffer, UINT32 size, UINT32* pCount, UINT32 flags) {
  int sent = Write(USB_PACKET_MTPBULK, buffer, size);
  if ((flags & XFER_END) != 0 && sent > 0 && size % MtpUsbPacketSize() == 0) SendZeroPacket();
  *pCount = sent > 0 ? (UINT32)sent : 0;
  return sent > 0 ? 0 : 1;
}

int usb_senddata_ex(void*, const UINT8* buffer, UINT32 size, UINT32* pCount) {
  if (buffer == nullptr || size == 0) {
    int sent = SendZeroPacket();
    *pCount = 0;
    return sent > 0 ? 0 : 1;
  }
  int sent = Write(USB_PACKET_MTPBULK, buffer, size);
  *pCount = sent > 0 ? (UINT32)sent : 0;
  return sent > 0 ? 0 : 1;
}

int usb_sendevent(void*, const UINT8* buffer, UINT32 size, UINT32*) {
  return Write(USB_PACKET_MTPINT, buffer, size) > 0 ? 0 : 1;
}

int usb_receivedata(void*, UINT8* buffer, UINT32 size, UINT32* pCount) {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  std::memcpy(buffer, b.mtpDataHeaderBuffer, MTP_CONTAINER_HEADER_SIZE);
  UINT32 room = size > MTP_CONTAINER_HEADER_SIZE ? size - MTP_CONTAINER_HEADER_SIZE : 0;
  if (b.bUseFile) {
    HFile h = FmOpenFile(b.mtpTempFile, FM_READ);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(MTP_CODE, "usb_receivedata : open temp file failed\n");
      *pCount = 0;
      b.dataSize = b.dataCnt = 0;
      return 0;
    }
    UINT32 got = 0;
    if (!FmReadFile(h, buffer + MTP_CONTAINER_HEADER_SIZE, room, &got)) got = 0;
    FmCloseFile(h);
    FmRemoveFile(b.mtpTempFile);
    b.bUseFile = FALSE;
    *pCount = got + MTP_CONTAINER_HEADER_SIZE;
  } else {
    UINT32 payload = b.mtpWillReceiveSize > MTP_CONTAINER_HEADER_SIZE
                         ? b.mtpWillReceiveSize - MTP_CONTAINER_HEADER_SIZE
                         : 0;
    // Never more than the caller's buffer or than the receive buffer holds.
    if (payload > room) payload = room;
    if (payload > b.dataSize) payload = b.dataSize;
    if (payload > 0 && b.pFileBuffer != nullptr)
      std::memcpy(buffer + MTP_CONTAINER_HEADER_SIZE, b.pFileBuffer, payload);
    *pCount = b.mtpWillReceiveSize;
  }
  b.dataSize = 0;
  b.dataCnt = 0;
  return 0;
}

int usb_receivefile(void*, UINT8* buffer, char* filePath, UINT32* pCount) {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  std::memcpy(buffer, b.mtpDataHeaderBuffer, MTP_CONTAINER_HEADER_SIZE);
  if (b.bUseFile) {
    FmFileAttribute attr{};
    HFile h = FmOpenFile(b.mtpTempFile, FM_READ);
    if (h == INVALID_HOBJ || !FmGetFileAttributes(b.mtpTempFile, &attr)) {
      SysDebugPrintf(MTP_CODE, "usb_receivefile : open temp file failed\n");
      attr.fileSize = 0;
    }
    if (h != INVALID_HOBJ) FmCloseFile(h);
    *pCount = attr.fileSize + MTP_CONTAINER_HEADER_SIZE;
  } else {
    // A payload that stayed in the receive buffer becomes the temporary
    // file too: the caller takes the object's data from the file.
    UINT32 payload = b.mtpWillReceiveSize > MTP_CONTAINER_HEADER_SIZE
                         ? b.mtpWillReceiveSize - MTP_CONTAINER_HEADER_SIZE
                         : 0;
    if (payload > b.dataSize) payload = b.dataSize;
    FmRemoveFile(b.mtpTempFile);
    HFile h = FmCreateFile(b.mtpTempFile, FM_WRITE);
    BOOL ok = h != INVALID_HOBJ && (payload == 0 || FmWriteFile(h, b.pFileBuffer, payload));
    if (h != INVALID_HOBJ) FmCloseFile(h);
    if (!ok) SysDebugPrintf(MTP_CODE, "usb_receivefile : open temp file failed\n");
    *pCount = ok ? payload + MTP_CONTAINER_HEADER_SIZE : 0;
  }
  std::snprintf(filePath, 256, "%s", b.mtpTempFile);
  b.dataSize = 0;
  b.dataCnt = 0;
  return 0;
}

BOOL usb_checkcommand() { return TRUE; }
// The link knows no stall, disconnect or reset requests of the responder.
void usb_stall(void*) {}
void usb_unstall(void*) {}
void usb_disconnect(void*) {}
void usb_connect(void*) {}
BOOL usb_isconnected(void*) { return TRUE; }
void usb_registerservice(void*) {}
void usb_reset(void*) { OemMtpUsbReset(); }
BOOL MtpUsbActive() { return OemMtpUsbActive(); }

void MtpUsbBufferInit() {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  std::memset(b.mtpCmdBuffer, 0, sizeof b.mtpCmdBuffer);
  std::memset(b.mtpDataHeaderBuffer, 0, sizeof b.mtpDataHeaderBuffer);
  std::memset(b.mtpTempFile, 0, sizeof b.mtpTempFile);
  std::snprintf(b.mtpTempFile, sizeof b.mtpTempFile, "%s", MTP_TEMP_FILE);
  b.cmdSize = b.dataSize = b.dataCnt = 0;
  b.mtpHFile = INVALID_HOBJ;
  b.mtpTempFileSize = b.mtpWillReceiveSize = 0;
  b.bUseFile = FALSE;
  b.pFileBuffer = nullptr;
  b.pSendBuffer = nullptr;
}

void MtpPutCommandBuffer(const UINT8* buffer, UINT32 size) {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  if (size > sizeof b.mtpCmdBuffer) size = sizeof b.mtpCmdBuffer;
  std::memcpy(b.mtpCmdBuffer, buffer, size);
  b.cmdSize = size;
  b.dataCnt = 0;
}
