// The OEM MTP port (OemMtp): the narrow interface the media-transfer
// responder is written against, over the USB glue (zoze_mtp_if.h). Most
// entries have no work on this board and give fixed results; the receive
// path, the USB start and stop and the high-speed and disk checks are the
// ones that act. The media-library entries (playlists, album art, metadata)
// have no media library under them on this board: they touch none of their
// arguments and report success (TRUE) or nothing done (0).
//
// Relies on the USB glue.
#pragma once

#include "zoze_mtp_if.h"

BOOL OemMtpUsbInitialize();
int OemMtpUsbDeactive();
BOOL OemMtpUsbActive();
BOOL OemMtpUsbReset();
int OemMtpGetPacketData(void (*callback)(UINT8* data, UINT32 length));
void OemMtpFlushPacketData();
int OemMtpTransPathBackendToBB(const char* in, char* out);
int OemMtpTransPathBBToBackend(const char* in, char* out);
BOOL OemMtpCheckHsDevice();
BOOL OemMtpGetDiskState();
BOOL OemMtpInitializeDevice();
BOOL OemMtpSetSystemFile();
BOOL OemMtpMgrSetBatteryInformation();
void OemMtpAllowDeviceSleep();
void* OemMtpMemAlloc(UINT32 size);
void* OemMtpMemRealloc(void* p, UINT32 size);
void OemMtpMemFree(void* p);

// ---- Media library: TRUE, no effect ----
BOOL OemMtpMediaGetAlbumArtByPath(const char* szPath, UINT8* pBuffer, UINT32* pSize);
BOOL OemMtpMediaGetAlbumArtByName(const char* szName, UINT8* pBuffer, UINT32* pSize);
BOOL OemMtpMediaGetPlaylist(UINT32 index, char* szPath, UINT32 pathSize);
BOOL OemMtpMediaGetBasebandPlaylist(UINT32 index, char* szPath, UINT32 pathSize);
BOOL OemMtpMediaBBComparePlaylist(const char* szPath);
BOOL OemMtpMediaComparePlaylist(const char* szPath);
BOOL OemMtpMediaGetandInsertPlaylistMember(const char* szPlaylist, UINT32 hObject);
BOOL OemMtpMediaGetPlaylistMember_Path(const char* szPlaylist, UINT32 index, char* szPath,
                                       UINT32 pathSize);
BOOL OemMtpMediaGetPlaylistMember_Title(const char* szPlaylist, UINT32 index, char* szTitle,
                                        UINT32 titleSize);
BOOL OemMtpMediaModPlaylistMember(const char* szPlaylist, UINT32 index, const char* szPath);
BOOL OemMtpMediaDelPlaylist(const char* szPlaylist);
// ---- Media library: 0, no effect ----
int OemMtpMediaConvertFullPathForChips(const char* in, char* out);
int OemMtpMediaUpdatePlaylist(const char* szPlaylist);
int OemMtpMediaUpdatePlaylistPostJob();
int OemMtpMediaUpdatePlaylistClose();
int OemMtpMediaGetMetadata(const char* szPath, void* pMetadata);
int OemMtpMediaSetMetadata(const char* szPath, const void* pMetadata);
