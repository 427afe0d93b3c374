// The image windows as the image file system reads them: the three fixed
// ranges of the target address space where the read-only images appear,
// and the host memory that stands in for them.
//
// On the phone the demand-paging service fills a window page the first time
// it is read. Here every read of a window goes through LfsWindowMap, which
// fills the 4,096-byte pages a range touches before handing out host memory
// for it, by the same rule: the flash source of a page is its target address
// minus 0xF0000000; sources inside the data image (0x2F00000 up to its
// uncompressed length) come from the data decompressor, sources inside the
// resource image (0x300000 up to its length) from the resource decompressor
// reading at source + 0x5600000, all others straight from flash. Filling
// holds the flash mutex. A page that cannot be filled stays absent and the
// read fails.
//
// Addresses outside the windows are looked up in the memory map (an image
// copied into the platform heap). Host memory of a window is reserved on
// first use and never moves, so host pointers handed out stay valid.
//
// Relies on the image decompressors (DaderCodec.h), the raw NAND access,
// the memory map and the system base. Callers serialise (the image file
// system's mutex).
#pragma once

#include "SysBase.h"

constexpr UINT32 LFS_WINDOW_PAGE_SIZE = 4096;
constexpr UINT32 LFS_WINDOW_FLASH_OFFSET = 0xF0000000u;  // target address - flash source
constexpr UINT32 LFS_WINDOW_RSRC_SOURCE = 0x300000u;     // source of the resource image's window
constexpr UINT32 LFS_WINDOW_RSRC_FLASH_SHIFT = 0x5600000u;

// Bytes of the window that begins at uBase (one of the three image window
// bases); 0 for any other address.
UINT32 LfsWindowSize(UINT32 uBase);
// Host memory for target range [uAddr, uAddr + uLen) with every page
// present; NULL when the range is not inside one window or one memory-map
// region, or a page cannot be filled.
const UINT8* LfsWindowMap(UINT32 uAddr, UINT32 uLen);
// Forgets every page filled so far (the images' flash was rewritten or the
// decompressors opened again).
void LfsWindowDropPages();
// Pages filled since start (tests and diagnostics).
UINT32 LfsWindowFillCount();
