// What the MP4 library's reading and writing halves share: the file
// streams and big-endian helpers.
#pragma once

#include <cstdint>
#include <cstring>

#include "mediafile/Mp4Kit.h"

struct MP4_STREAM {
  void* f;
  int write;
};

namespace mp4kit {

const mp4_file_io_t* Io();

inline int32_t Read(MP4_STREAM* s, void* dst, uint32_t n) { return Io()->read(s->f, dst, n); }
inline int32_t Write(MP4_STREAM* s, const void* src, uint32_t n) {
  return Io()->write(s->f, src, n);
}
inline int Seek(MP4_STREAM* s, int32_t off, int whence) { return Io()->seek(s->f, off, whence); }
inline int32_t Tell(MP4_STREAM* s) { return Io()->tell(s->f); }
// The stream's length in bytes, its position kept; 0 when it cannot seek.
inline int32_t Length(MP4_STREAM* s) {
  const int32_t here = Tell(s);
  const int32_t length = Seek(s, 0, 2) == 0 ? Tell(s) : 0;
  Seek(s, here, 0);
  return length;
}

inline uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}
inline uint64_t Be64(const uint8_t* p) { return (uint64_t)Be32(p) << 32 | Be32(p + 4); }

}  // namespace mp4kit
