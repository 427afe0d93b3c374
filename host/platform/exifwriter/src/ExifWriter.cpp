// The EXIF writer's host layer (ExifWriter.h).
#include "exifwriter/ExifWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

// Collects EXIF tags in a session and turns them into one block of bytes. The setters convert
// their values to little-endian bytes and store them through ExifSession::Set, which keeps one map
// of entries per directory. Render first works out where each directory goes, then fills in the
// links and writes the bytes. Both exif_get_size and exif_render run it afresh, so tags may be set
// in any order before them. exif_find works on a finished block alone and needs no session.
enum : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSRational = 10
};
// Render sets these itself when the directory or thumbnail they point to exists, replacing a value
// the caller stored under the same tag.
constexpr uint16_t kExifPointer = 34665, kGpsPointer = 34853;
constexpr uint16_t kThumbOffset = 513, kThumbLength = 514;
// The least exif_find accepts: with 14 bytes, the offset of IFD0 in the last four can be read.
constexpr uint32_t kHeader = 6 + 8;  // "Exif\0\0" and the TIFF header

// The data holds count times TypeSize(type) bytes; Render relies on this when it decides where the
// value goes.
struct Entry {
  uint16_t type = 0;
  uint32_t count = 0;
  std::vector<uint8_t> data;  // little-endian values
};

uint32_t TypeSize(uint16_t type) {
  switch (type) {
    case kShort:
      return 2;
    case kLong:
      return 4;
    case kRational:
    case kSRational:
      return 8;
    default:
      return 1;
  }
}

// Writes over bytes the vector must already have; 0x1234 becomes 0x34, 0x12 on any host.
void Put16(std::vector<uint8_t>& v, uint32_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, uint32_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

}  // namespace

// The array index is the ExifIfd value. The map's key order gives the ascending tags that TIFF
// asks for, so Render needs no sort.
struct ExifSession {
  std::map<uint16_t, Entry> ifd[4];
  std::vector<uint8_t> thumbnail;

  // Copies the data, which must already be little-endian: three rationals take 24 bytes. A
  // rejected call leaves the session as it was.
  int Set(ExifIfd which, uint16_t tag, uint16_t type, uint32_t count, const void* data) {
    if (which < EXIF_IFD_0 || which > EXIF_IFD_1 || count == 0 || data == nullptr) return -1;
    Entry e;
    e.type = type;
    e.count = count;
    const auto* b = static_cast<const uint8_t*>(data);
    e.data.assign(b, b + size_t(count) * TypeSize(type));
    ifd[which][tag] = std::move(e);
    return 0;
  }

  // Lays out the block: the directories in the order IFD0, EXIF, GPS,
  // IFD1, each followed by its values; then the thumbnail.
  std::vector<uint8_t> Render() const {
    // Copies keep the session free of the link tags added below.
    std::map<uint16_t, Entry> dirs[4] = {ifd[0], ifd[1], ifd[2], ifd[3]};
    const bool hasExif = !dirs[1].empty(), hasGps = !dirs[2].empty();
    const bool hasThumb = !thumbnail.empty();
    // The link tags go in with zero values first, because they enlarge their directories and so
    // move the offsets they will hold.
    Entry pointer;
    pointer.type = kLong;
    pointer.count = 1;
    pointer.data.assign(4, 0);
    if (hasExif) dirs[0][kExifPointer] = pointer;
    if (hasGps) dirs[0][kGpsPointer] = pointer;
    if (hasThumb) {
      dirs[3][kThumbOffset] = pointer;
      dirs[3][kThumbLength] = pointer;
    }
    // Two bytes of entry count, 12 per entry and 4 for the next link, plus values over 4 bytes
    // padded to even length. A short and an 11-byte text give 2 + 24 + 4 + 12 = 42.
    auto dirSize = [&](const std::map<uint16_t, Entry>& d) {
      uint32_t n = 2 + 12 * uint32_t(d.size()) + 4;
      for (const auto& [tag, e] : d)
        if (e.data.size() > 4) n += uint32_t(e.data.size() + (e.data.size() & 1));
      return n;
    };
    uint32_t start[4] = {};
    uint32_t at = 8;  // TIFF offsets count from the TIFF header
    for (int i = 0; i < 4; ++i) {
      // IFD0 is laid out even when empty, since the TIFF header always points to it; an empty
      // session renders 6 + 8 + 6 = 20 bytes. The writing loop must skip the same directories.
      if (dirs[i].empty() && i != 0) continue;
      start[i] = at;
      at += dirSize(dirs[i]);
    }
    const uint32_t thumbAt = at;
    if (hasExif) Put32(dirs[0][kExifPointer].data, 0, start[1]);
    if (hasGps) Put32(dirs[0][kGpsPointer].data, 0, start[2]);
    if (hasThumb) {
      Put32(dirs[3][kThumbOffset].data, 0, thumbAt);
      Put32(dirs[3][kThumbLength].data, 0, uint32_t(thumbnail.size()));
    }
    std::vector<uint8_t> out(6 + at + thumbnail.size(), 0);
    std::memcpy(out.data(), "Exif\0\0", 6);
    std::vector<uint8_t> tiff(at, 0);
    tiff[0] = 'I';
    tiff[1] = 'I';
    Put16(tiff, 2, 42);
    Put32(tiff, 4, 8);
    for (int i = 0; i < 4; ++i) {
      if (dirs[i].empty() && i != 0) continue;
      uint32_t p = start[i];
      Put16(tiff, p, uint32_t(dirs[i].size()));
      // Long values start behind the next link: with two entries at offset 8, the link is at 34
      // and the values at 38.
      uint32_t values = p + 2 + 12 * uint32_t(dirs[i].size()) + 4;
      p += 2;
      for (const auto& [tag, e] : dirs[i]) {
        Put16(tiff, p, tag);
        Put16(tiff, p + 2, e.type);
        Put32(tiff, p + 4, e.count);
        // Short values sit in the entry itself, at its low end, with the rest left zero.
        if (e.data.size() <= 4) {
          std::copy(e.data.begin(), e.data.end(), tiff.begin() + p + 8);
        } else {
          Put32(tiff, p + 8, values);
          std::copy(e.data.begin(), e.data.end(), tiff.begin() + values);
          // Must advance exactly as dirSize counted, or values would run into the next directory.
          values += uint32_t(e.data.size() + (e.data.size() & 1));
        }
        p += 12;
      }
      // IFD0 links to IFD1 when there is one.
      Put32(tiff, p, i == 0 && !dirs[3].empty() ? start[3] : 0);
    }
    std::copy(tiff.begin(), tiff.end(), out.begin() + 6);
    std::copy(thumbnail.begin(), thumbnail.end(), out.begin() + 6 + at);
    return out;
  }
};

ExifSession* exif_open() { return new (std::nothrow) ExifSession(); }
void exif_close(ExifSession* s) { delete s; }

int exif_set_short(ExifSession* s, ExifIfd ifd, uint16_t tag, uint16_t value) {
  const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  return s == nullptr ? -1 : s->Set(ifd, tag, kShort, 1, b);
}
int exif_set_long(ExifSession* s, ExifIfd ifd, uint16_t tag, uint32_t value) {
  const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
  return s == nullptr ? -1 : s->Set(ifd, tag, kLong, 1, b);
}
int exif_set_ascii(ExifSession* s, ExifIfd ifd, uint16_t tag, const char* text, uint32_t count) {
  if (s == nullptr || text == nullptr || count == 0) return -1;
  std::vector<uint8_t> b(count, 0);
  // Copying at most count - 1 bytes keeps the last one zero: "ABCDEF" with count 4 is stored as
  // "ABC" and a NUL.
  std::memcpy(b.data(), text, std::min<size_t>(std::strlen(text), count - 1));
  return s->Set(ifd, tag, kAscii, count, b.data());
}
int exif_set_rationals(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint32_t* pairs,
                       uint32_t count) {
  if (s == nullptr || pairs == nullptr || count == 0) return -1;
  std::vector<uint8_t> b(size_t(count) * 8);
  for (uint32_t i = 0; i < count * 2; ++i)
    for (int k = 0; k < 4; ++k) b[i * 4 + k] = uint8_t(pairs[i] >> (8 * k));
  return s->Set(ifd, tag, kRational, count, b.data());
}
int exif_set_rational(ExifSession* s, ExifIfd ifd, uint16_t tag, uint32_t numerator,
                      uint32_t denominator) {
  const uint32_t pair[2] = {numerator, denominator};
  return exif_set_rationals(s, ifd, tag, pair, 1);
}
int exif_set_srational(ExifSession* s, ExifIfd ifd, uint16_t tag, int32_t numerator,
                       int32_t denominator) {
  if (exif_set_rational(s, ifd, tag, uint32_t(numerator), uint32_t(denominator)) != 0) return -1;
  // Signed and unsigned rationals have the same size and bit pattern, so only the type changes; -1
  // stays FF FF FF FF.
  s->ifd[ifd][tag].type = kSRational;
  return 0;
}
int exif_set_undefined(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint8_t* bytes,
                       uint32_t count) {
  return s == nullptr ? -1 : s->Set(ifd, tag, kUndefined, count, bytes);
}
int exif_set_bytes(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint8_t* bytes,
                   uint32_t count) {
  return s == nullptr ? -1 : s->Set(ifd, tag, kByte, count, bytes);
}
int exif_set_thumbnail(ExifSession* s, const uint8_t* jpeg, uint32_t size) {
  if (s == nullptr || jpeg == nullptr || size == 0) return -1;
  s->thumbnail.assign(jpeg, jpeg + size);
  return 0;
}
uint32_t exif_get_size(const ExifSession* s) {
  return s == nullptr ? 0 : uint32_t(s->Render().size());
}
int exif_render(const ExifSession* s, uint8_t* out, uint32_t room) {
  if (s == nullptr || out == nullptr) return -1;
  const std::vector<uint8_t> b = s->Render();
  // Nothing is written to out when the block does not fit.
  if (b.size() > room) return -1;
  std::memcpy(out, b.data(), b.size());
  return 0;
}

bool exif_find(const uint8_t* block, uint32_t size, ExifIfd ifd, uint16_t tag, uint32_t* value,
               char* text, uint32_t textRoom) {
  if (block == nullptr || size < kHeader || std::memcmp(block, "Exif\0\0", 6) != 0) return false;
  const uint8_t* t = block + 6;
  const uint32_t tsize = size - 6;
  auto dirAt = [&](uint32_t off) -> const uint8_t* { return off + 2 <= tsize ? t + off : nullptr; };
  auto lookup = [&](const uint8_t* dir, uint16_t want, uint32_t* count, const uint8_t** entry) {
    if (dir == nullptr) return false;
    const uint32_t n = Get16(dir);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* e = dir + 2 + 12 * i;
      if (uint32_t(e - t) + 12 > tsize) return false;
      if (Get16(e) == want) {
        *count = Get32(e + 4);
        *entry = e;
        return true;
      }
    }
    return false;
  };
  const uint8_t* ifd0 = dirAt(Get32(t + 4));
  const uint8_t* dir = ifd0;
  uint32_t count = 0;
  const uint8_t* e = nullptr;
  if (ifd == EXIF_IFD_EXIF || ifd == EXIF_IFD_GPS) {
    if (!lookup(ifd0, ifd == EXIF_IFD_EXIF ? kExifPointer : kGpsPointer, &count, &e)) return false;
    dir = dirAt(Get32(e + 8));
  } else if (ifd == EXIF_IFD_1) {
    if (ifd0 == nullptr) return false;
    // The link to IFD1 follows the last 12-byte entry of IFD0.
    dir = dirAt(Get32(ifd0 + 2 + 12 * Get16(ifd0)));
  }
  if (!lookup(dir, tag, &count, &e)) return false;
  const uint16_t type = uint16_t(Get16(e + 2));
  const uint32_t bytes = count * TypeSize(type);
  // Same rule as in Render: two shorts lie in the entry, while a rational's 8 bytes are reached
  // through an offset from the TIFF header.
  const uint8_t* v = bytes <= 4 ? e + 8 : t + Get32(e + 8);
  if (uint32_t(v - t) + bytes > tsize) return false;
  if (value != nullptr)
    *value = type == kShort ? Get16(v) : type <= kAscii || type == kUndefined ? v[0] : Get32(v);
  if (text != nullptr && textRoom > 0) {
    // Cuts the text to leave room for the terminator; the bytes are copied whatever the tag's
    // type.
    const uint32_t n = std::min(bytes, textRoom - 1);
    std::memcpy(text, v, n);
    text[n] = 0;
  }
  return true;
}
