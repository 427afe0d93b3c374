// Memory files (buffer_mode.h).
#include "buffer_mode.h"

#include <cstring>

#include "OMX_OSAL.h"

// Treats a caller's memory block as a seekable file. Opening allocates a small record; reads,
// writes and seeks then move its position. Reads stop at size, the end of the data, while writes
// stop at capacity and raise size when they pass it. Closing frees the record and leaves the block
// alone.
BM_FILE* fopen_bm(const char*, OMX_U8* base, OMX_U32 capacity, const char* mode) {
  BM_FILE* f = static_cast<BM_FILE*>(OMX_OSAL_Malloc(sizeof(BM_FILE)));
  if (f == nullptr) return nullptr;
  f->base = base;
  f->capacity = capacity;
  f->position = 0;
  bool writing =
      mode != nullptr && (std::strncmp(mode, "rb+", 3) == 0 || std::strncmp(mode, "wb", 2) == 0);
  f->size = writing ? 0 : capacity;
  return f;
}

int fclose_bm(BM_FILE* f) {
  if (f != nullptr) OMX_OSAL_Free(f);
  return 0;
}

OMX_U32 fread_bm(void* dst, OMX_U32 size, OMX_U32 count, BM_FILE* f) {
  if (f == nullptr || dst == nullptr || f->position >= f->size) return 0;
  // The product of two 32-bit values can need 64 bits; it is narrowed only once known to be below
  // left.
  OMX_U64 want = (OMX_U64)size * count;
  OMX_U32 left = f->size - f->position;
  OMX_U32 n = want < left ? (OMX_U32)want : left;
  std::memcpy(dst, f->base + f->position, n);
  f->position += n;
  return n;
}

OMX_U32 fwrite_bm(const void* src, OMX_U32 size, OMX_U32 count, BM_FILE* f) {
  if (size == 0) return count;
  if (f == nullptr || src == nullptr || f->position >= f->capacity) return 0;
  // Dividing the room avoids an overflowing product: with 10 bytes left and size 4, two items fit
  // and 2 bytes stay unused.
  OMX_U32 fit = (f->capacity - f->position) / size;
  OMX_U32 items = count < fit ? count : fit;
  std::memcpy(f->base + f->position, src, (size_t)items * size);
  f->position += items * size;
  if (f->position > f->size) f->size = f->position;
  return items;
}

int fseek_bm(BM_FILE* f, OMX_S32 offset, int whence) {
  if (f == nullptr) return -1;
  OMX_S64 from;
  switch (whence) {
    case 0:
      from = 0;
      break;
    case 1:
      from = f->position;
      break;
    case 2:
      from = f->size;
      break;
    default:
      return -1;
  }
  OMX_S64 pos = from + offset;
  // A position past size is accepted: reads there return 0, and a write below capacity extends
  // size over the gap, whose bytes keep their old contents.
  if (pos < 0 || pos > 0xFFFFFFFFll) return -1;
  f->position = (OMX_U32)pos;
  return 0;
}

OMX_S32 ftell_bm(BM_FILE* f) { return f == nullptr ? -1 : (OMX_S32)f->position; }
OMX_S32 filesys_size_bm(BM_FILE* f) { return f == nullptr ? -1 : (OMX_S32)f->size; }
int ferror_bm(BM_FILE*) { return 0; }
int fflush_bm(BM_FILE*) { return 0; }
