// The OEM MTP port (OemMtp.h): the USB start and stop and the receive path
// go to the USB glue; the rest, the media-library entries among them, has
// no work on this board.
//
// Relies on the USB glue.
#include "OemMtp.h"

BOOL OemMtpUsbInitialize() { return OemMtpIfInitializeUsb(); }
int OemMtpUsbDeactive() { return OemMtpIfDeinitializeUsb(); }
BOOL OemMtpUsbActive() { return TRUE; }
BOOL OemMtpUsbReset() { return TRUE; }
int OemMtpGetPacketData(void (*callback)(UINT8* data, UINT32 length)) {
  return OemMtpIfGetMtpData(callback);
}
void OemMtpFlushPacketData() {}
// Paths are the same on both sides of this board: the output stays as it is.
int OemMtpTransPathBackendToBB(const char*, char*) { return 0; }
int OemMtpTransPathBBToBackend(const char*, char*) { return 0; }
BOOL OemMtpCheckHsDevice() { return TRUE; }
BOOL OemMtpGetDiskState() { return TRUE; }
BOOL OemMtpInitializeDevice() { return TRUE; }
BOOL OemMtpSetSystemFile() { return TRUE; }
BOOL OemMtpMgrSetBatteryInformation() { return TRUE; }
void OemMtpAllowDeviceSleep() {}
// The port hands out no memory of its own; the responder uses the platform heap.
void* OemMtpMemAlloc(UINT32) { return nullptr; }
void* OemMtpMemRealloc(void*, UINT32) { return nullptr; }
void OemMtpMemFree(void*) {}

// No media library lies under the port: the responder's own tables carry
// the playlists and metadata it exchanges with the computer.
BOOL OemMtpMediaGetAlbumArtByPath(const char*, UINT8*, UINT32*) { return TRUE; }
BOOL OemMtpMediaGetAlbumArtByName(const char*, UINT8*, UINT32*) { return TRUE; }
BOOL OemMtpMediaGetPlaylist(UINT32, char*, UINT32) { return TRUE; }
BOOL OemMtpMediaGetBasebandPlaylist(UINT32, char*, UINT32) { return TRUE; }
BOOL OemMtpMediaBBComparePlaylist(const char*) { return TRUE; }
BOOL OemMtpMediaComparePlaylist(const char*) { return TRUE; }
BOOL OemMtpMediaGetandInsertPlaylistMember(const char*, UINT32) { return TRUE; }
BOOL OemMtpMediaGetPlaylistMember_Path(const char*, UINT32, char*, UINT32) { return TRUE; }
BOOL OemMtpMediaGetPlaylistMember_Title(const char*, UINT32, char*, UINT32) { return TRUE; }
BOOL OemMtpMediaModPlaylistMember(const char*, UINT32, const char*) { return TRUE; }
BOOL OemMtpMediaDelPlaylist(const char*) { return TRUE; }
int OemMtpMediaConvertFullPathForChips(const char*, char*) { return 0; }
int OemMtpMediaUpdatePlaylist(const char*) { return 0; }
int OemMtpMediaUpdatePlaylistPostJob() { return 0; }
int OemMtpMediaUpdatePlaylistClose() { return 0; }
int OemMtpMediaGetMetadata(const char*, void*) { return 0; }
int OemMtpMediaSetMetadata(const char*, const void*) { return 0; }
