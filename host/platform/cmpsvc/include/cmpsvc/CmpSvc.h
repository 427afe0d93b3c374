// The compression service's archive calls as the resident code uses them
// (a demand-paged service on the target): a folder of the handset's file
// system packed into one ZIP archive, and the reader that unpacks it again.
//
// The archive is a plain ZIP file (little-endian throughout): for each
// entry a local header, then the data, then one central directory of all
// entries and its end record; no data descriptors, no ZIP64, no comment.
// Files are deflated (method 8, raw deflate from zlib); folders are
// entries of their own whose names end in '/' (stored, size 0), so empty
// folders survive. Names are relative to the packed folder, '/'-separated.
// Times are the entries' modification times in MS-DOS form.
//
// Relies on the file manager and zlib.
#pragma once

#include <cstdint>

#include "SysTypes.h"

// Fixed sizes of the records (bytes, without the name that follows).
constexpr UINT32 CMP_ZIP_LOCAL_HEADER_SIZE = 30;
constexpr UINT32 CMP_ZIP_CENTRAL_HEADER_SIZE = 46;
constexpr UINT32 CMP_ZIP_END_RECORD_SIZE = 22;
constexpr UINT32 CMP_ZIP_LOCAL_SIGNATURE = 0x04034B50;
constexpr UINT32 CMP_ZIP_CENTRAL_SIGNATURE = 0x02014B50;
constexpr UINT32 CMP_ZIP_END_SIGNATURE = 0x06054B50;
constexpr UINT16 CMP_ZIP_VERSION = 20;  // 2.0: deflate and folders
constexpr UINT16 CMP_ZIP_METHOD_STORED = 0;
constexpr UINT16 CMP_ZIP_METHOD_DEFLATED = 8;
constexpr int CMP_ZIP_ENTRY_MAX = 0xFFFF;  // entries of one archive
constexpr UINT32 CMP_ZIP_CHUNK = 16384;    // bytes read or written at a time

// Packs every file and folder below srcFolder into a new archive at
// zipFile (replacing it). FALSE when a folder or file cannot be read, the
// archive cannot be written, a name does not fit, or the archive would
// hold more than CMP_ZIP_ENTRY_MAX entries or 4 GiB; a failed archive is
// removed. The archive may not lie inside srcFolder.
BOOL CmpZlibZip(const char* srcFolder, const char* zipFile);

// Unpacks an archive into dstFolder (created when missing), making its
// folders and files. Accepts stored and deflated entries; refuses (FALSE,
// nothing written for the refused entry) a name that is absolute, holds a
// ".." part, a backslash or an empty part, a record that runs past the
// archive, an entry whose data does not match its size or CRC, and an
// encrypted or otherwise unknown entry.
BOOL CmpZlibUnzip(const char* zipFile, const char* dstFolder);
