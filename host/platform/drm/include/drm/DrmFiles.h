// The demand-paged DRM service's file calls, as the baseband's file
// interface uses them: open any file (protected or not) with file-manager
// flags (0x10000 added by the caller marks a DRM open and is ignored
// here), read, seek, tell and close it, and tell protected files and their
// content's real extension.
//
// A protected file on this host is a ".dcf" file (any case) that begins
// with a 16-byte header: "DCF1" and the content's extension, NUL-padded to
// 12 bytes. Opening it serves the content behind the header, so positions
// count from the content's first byte. Handles are file-manager handles.
//
// Relies on the file manager.
#pragma once

#include "FileMgr.h"

constexpr UINT32 DRM_OPEN_FLAG = 0x10000;
constexpr UINT32 DRM_HEADER_SIZE = 16;

// The open file, or INVALID_HOBJ.
HFile DrmOpenFile(const char* szPathName, UINT32 flags);
BOOL DrmCloseFile(HFile hFile);
// Reads up to `length` bytes; the count read, or -1.
INT32 DrmReadFile(HFile hFile, void* pBuffer, UINT32 length);
// origin 0, 1, 2 as the file manager's positions (start, current, end).
// FALSE, the position kept, for a position before a protected file's
// content.
BOOL DrmSeekFile(HFile hFile, INT32 offset, int origin);
INT32 DrmTellFile(HFile hFile);  // -1 on failure
// TRUE for a path whose extension marks a protected file.
BOOL Drm2IsDrmFileByExt(const char* szPathName);
// The kind of protection of a file: DRM_FILE_KIND_DCF for a protected file
// whose header can be read, DRM_FILE_KIND_NONE for any other file.
constexpr INT32 DRM_FILE_KIND_NONE = 0;
constexpr INT32 DRM_FILE_KIND_DCF = 1;
INT32 Drm2GetDrmFileInfo(const char* szPathName);
// Copies the real extension (at most maxLen characters) of a protected
// file; FALSE when the file cannot be read or is not one.
BOOL Drm2GetRealExtFromDrmFile(const char* szPathName, char* szExt, int maxLen);
// The attributes of an open file; the size of a protected one is that of
// its content.
BOOL DrmGetFileAttributes(HFile hFile, FmFileAttribute* pAttr);
// TRUE for a protected file whose content is Windows Media audio or video
// (its licence is closed for good with DrmFinalClose).
BOOL DrmIsWMDrmFile(const char* szPathName);
BOOL DrmFinalClose(const char* szPathName);
// Writes a protected file of `content` with the real extension `ext`
// (tests and the board's sample content).
BOOL DrmWriteProtectedFile(const char* szPathName, const char* ext, const void* content,
                           UINT32 length);
