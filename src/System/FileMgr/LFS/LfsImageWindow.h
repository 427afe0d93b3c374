// The image windows as the image file system reads them: the three fixed
// ranges of the paged data window where the read-only images appear.
//
// Every read goes through the CPU (the host CPU model's loads), so a page
// that is not present faults and the demand pager fills it: the flash
// source of a page is its address minus 0xF0000000; sources inside the data
// image (0x2F00000 up to its uncompressed length) come from the data
// decompressor, sources inside the resource image (0x300000 up to its
// length) from the resource decompressor reading at source + 0x5600000, all
// others straight from flash. A page that cannot be filled fails the read.
// Addresses outside the windows (an image copied into the platform heap)
// are read the same way through the heap's sections.
//
// In-place access (LfsWindowMap) hands out host memory of the memory map's
// window, which shows the pages the pager has mapped: the range is faulted
// in first and must then be present as a whole. Such a pointer stays valid
// while the pages stay in their slots; a later page fault may evict them
// (the paging buffer holds 4 MB), so readers that do not use the bytes at
// once read them with LfsWindowRead instead.
//
// Relies on the CPU port, the memory map, the demand pager's statistics
// and the system base. Callers serialise (the image file system's mutex).
#pragma once

#include "SysBase.h"

constexpr UINT32 LFS_WINDOW_PAGE_SIZE = 4096;
constexpr UINT32 LFS_WINDOW_FLASH_OFFSET = 0xF0000000u;  // target address - flash source
constexpr UINT32 LFS_WINDOW_RSRC_SOURCE = 0x300000u;     // source of the resource image's window
constexpr UINT32 LFS_WINDOW_RSRC_FLASH_SHIFT = 0x5600000u;

// Bytes of the window that begins at uBase (one of the three image window
// bases); 0 for any other address.
UINT32 LfsWindowSize(UINT32 uBase);
// Copies [uAddr, uAddr + uLen) into pDst through the CPU. FALSE when a page
// cannot be read (the range is not memory, or a page cannot be filled).
BOOL LfsWindowRead(UINT32 uAddr, void* pDst, UINT32 uLen);
// Host memory for target range [uAddr, uAddr + uLen) with every page
// present now; NULL when a page cannot be read, or the range cannot be held
// present at once (see above), or it is not inside one window or one
// memory-map region. *pbReadable (may be NULL) is TRUE when every page of
// the range could be read.
const UINT8* LfsWindowMap(UINT32 uAddr, UINT32 uLen, BOOL* pbReadable = nullptr);
// Pages the demand pager brought into the data window since start (tests
// and diagnostics).
UINT32 LfsWindowFillCount();
