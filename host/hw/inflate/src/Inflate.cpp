// The kit's inflate component over zlib (Inflate.h). One z_stream per
// handle; the input callback is asked whenever zlib has consumed what it was
// given, so a stream split over several chunks inflates as one.
#include "inflate/Inflate.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

struct IFLT_OBJ {
  z_stream zs;
  IFLT_INPUT_CB cb = nullptr;
  void* parm = nullptr;
  uint8_t* out = nullptr;
  uint32_t outLength = 0;
  bool ended = false;
};

static uint64_t gTotalOutput = 0;

IFLT_HANDLE IFLT_New() {
  IFLT_OBJ* h = new (std::nothrow) IFLT_OBJ();
  if (h == nullptr) return nullptr;
  std::memset(&h->zs, 0, sizeof h->zs);
  if (inflateInit(&h->zs) != Z_OK) {
    delete h;
    return nullptr;
  }
  return h;
}

void IFLT_SetCB(IFLT_HANDLE h, IFLT_INPUT_CB cb, void* parm) {
  if (h == nullptr) return;
  h->cb = cb;
  h->parm = parm;
}

void IFLT_SetInput(IFLT_HANDLE h, const uint8_t* data, uint32_t length) {
  if (h == nullptr) return;
  h->zs.next_in = const_cast<Bytef*>(data);
  h->zs.avail_in = data != nullptr ? length : 0;
}

void IFLT_SetOutput(IFLT_HANDLE h, uint8_t* buffer, uint32_t length) {
  if (h == nullptr) return;
  h->out = buffer;
  h->outLength = buffer != nullptr ? length : 0;
  h->zs.next_out = buffer;
  h->zs.avail_out = h->outLength;
}

uint32_t IFLT_OutputCount(IFLT_HANDLE h) {
  if (h == nullptr || h->out == nullptr) return 0;
  return h->outLength - h->zs.avail_out;
}

int IFLT_Inflate(IFLT_HANDLE h) {
  if (h == nullptr || h->out == nullptr) return IFLT_ERR_PARAM;
  const uInt before = h->zs.avail_out;
  int result = IFLT_OK;
  while (h->zs.avail_out > 0) {
    if (h->ended) {
      result = IFLT_STREAM_END;
      break;
    }
    if (h->zs.avail_in == 0) {
      const uint8_t* data = nullptr;
      uint32_t length = 0;
      // Empty pieces are skipped; a callback that keeps handing empty
      // pieces ends when it answers 0.
      if (h->cb == nullptr || h->cb(h->parm, &data, &length) == 0) {
        result = IFLT_ERR_INPUT;
        break;
      }
      h->zs.next_in = const_cast<Bytef*>(data);
      h->zs.avail_in = data != nullptr ? length : 0;
      continue;
    }
    const int z = inflate(&h->zs, Z_NO_FLUSH);
    if (z == Z_STREAM_END) {
      h->ended = true;
    } else if (z == Z_MEM_ERROR) {
      result = IFLT_ERR_MEMORY;
      break;
    } else if (z != Z_OK && z != Z_BUF_ERROR) {
      result = IFLT_ERR_DATA;
      break;
    }
  }
  gTotalOutput += before - h->zs.avail_out;
  return result;
}

void IFLT_Delete(IFLT_HANDLE h) {
  if (h == nullptr) return;
  inflateEnd(&h->zs);
  delete h;
}

uint64_t IFLT_TotalOutputBytes() { return gTotalOutput; }
