// Memory files: the object behind a "buffer://%s %u %u" locator, through
// which every format handler reads from or writes into a caller's block
// with the semantics of the C stream functions of the same names without
// the _bm suffix. The record is the handler's; the block is the caller's.
//
// Relies on the OS layer's allocation.
#pragma once

#include "OMX_Types.h"

struct BM_FILE {
  OMX_U32 reserved0;
  OMX_U8* base;      // first byte of the block
  OMX_U32 capacity;  // bytes of the block
  OMX_U32 position;
  OMX_U32 reserved1;
  OMX_U32 size;  // bytes of data in the block
};

// Size is the capacity for reading, 0 when the mode begins with "rb+" or
// "wb". NULL when the record cannot be allocated.
BM_FILE* fopen_bm(const char* name, OMX_U8* base, OMX_U32 capacity, const char* mode);
int fclose_bm(BM_FILE* f);
// Copies min(size x count, data left) bytes; returns the BYTES copied.
OMX_U32 fread_bm(void* dst, OMX_U32 size, OMX_U32 count, BM_FILE* f);
// Writes the whole items that fit before the capacity; returns the ITEMS
// written (count itself when size is 0).
OMX_U32 fwrite_bm(const void* src, OMX_U32 size, OMX_U32 count, BM_FILE* f);
// whence 0 start, 1 position, 2 end of the data; 0, or -1 for another
// whence or a position before the start.
int fseek_bm(BM_FILE* f, OMX_S32 offset, int whence);
OMX_S32 ftell_bm(BM_FILE* f);
OMX_S32 filesys_size_bm(BM_FILE* f);
int ferror_bm(BM_FILE* f);
int fflush_bm(BM_FILE* f);
