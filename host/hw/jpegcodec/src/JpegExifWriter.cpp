// The JPEG kit's EXIF header writer (JpegCodec.h) over libexif: entries of
// the form group.tag=value (group IFD0 or EXIF, the tag by its EXIF name)
// become an APP1 segment ready to follow a picture's start marker.
//
// The value is read by the tag's format: texts as they stand, numbers in
// decimal, rationals as "n/d" or a whole number, undefined bytes (versions,
// the components configuration) as their characters. The EXIF IFD pointer
// is libexif's to place, so an ExifOffset entry is skipped.
#include <libexif/exif-data.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-tag.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "jpegcodec/JpegCodec.h"

namespace {

bool SetValue(ExifEntry* e, ExifByteOrder order, const std::string& value) {
  switch (e->format) {
    case EXIF_FORMAT_ASCII:
    case EXIF_FORMAT_UNDEFINED: {
      const bool text = e->format == EXIF_FORMAT_ASCII;
      const size_t n = value.size() + (text ? 1 : 0);
      void* data = std::calloc(1, n);
      if (data == nullptr) return false;
      std::memcpy(data, value.data(), value.size());
      std::free(e->data);
      e->data = static_cast<unsigned char*>(data);
      e->size = (unsigned)n;
      e->components = (unsigned long)n;
      return true;
    }
    case EXIF_FORMAT_SHORT:
      if (e->size < 2) return false;
      exif_set_short(e->data, order, (ExifShort)std::strtoul(value.c_str(), nullptr, 10));
      return true;
    case EXIF_FORMAT_LONG:
      if (e->size < 4) return false;
      exif_set_long(e->data, order, (ExifLong)std::strtoul(value.c_str(), nullptr, 10));
      return true;
    case EXIF_FORMAT_RATIONAL: {
      if (e->size < 8) return false;
      char* end = nullptr;
      ExifRational r{(ExifLong)std::strtoul(value.c_str(), &end, 10), 1};
      if (end != nullptr && *end == '/')
        r.denominator = (ExifLong)std::strtoul(end + 1, nullptr, 10);
      exif_set_rational(e->data, order, r);
      return true;
    }
    default:
      return false;
  }
}

// Adds one entry; false for a group, tag or value it cannot write.
bool AddEntry(ExifData* ed, const std::string& entry) {
  const size_t dot = entry.find('.'), eq = entry.find('=');
  if (dot == std::string::npos || eq == std::string::npos || eq < dot) return false;
  const std::string group = entry.substr(0, dot), name = entry.substr(dot + 1, eq - dot - 1);
  const std::string value = entry.substr(eq + 1);
  ExifIfd ifd;
  if (group == "IFD0")
    ifd = EXIF_IFD_0;
  else if (group == "EXIF")
    ifd = EXIF_IFD_EXIF;
  else
    return false;
  const ExifTag tag = exif_tag_from_name(name.c_str());
  if (tag == 0) return false;
  if (tag == EXIF_TAG_EXIF_IFD_POINTER) return true;
  ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
  if (e == nullptr) {
    e = exif_entry_new();
    if (e == nullptr) return false;
    exif_content_add_entry(ed->ifd[ifd], e);
    exif_entry_initialize(e, tag);
    exif_entry_unref(e);
  }
  if (e->format == 0) e->format = EXIF_FORMAT_ASCII;  // no default known: written as text
  return SetValue(e, exif_data_get_byte_order(ed), value);
}

}  // namespace

int EncJpegEXIFHeader(const char* entries, uint8_t* out, uint32_t capacity, uint32_t* length) {
  if (length != nullptr) *length = 0;
  if (entries == nullptr || out == nullptr) return JPEG_ERR_PARAM;
  ExifData* ed = exif_data_new();
  if (ed == nullptr) return JPEG_ERR_MEMORY;
  // Only the entries given: none of the mandatory tags libexif would add.
  exif_data_unset_option(ed, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
  exif_data_set_data_type(ed, EXIF_DATA_TYPE_COMPRESSED);
  const std::string text(entries);
  size_t pos = 0;
  int written = 0;
  while (pos < text.size()) {
    const size_t end = text.find(' ', pos);
    const std::string entry =
        text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // An entry that cannot be written is left out; the others still go in.
    if (!entry.empty() && AddEntry(ed, entry)) ++written;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  unsigned char* data = nullptr;
  unsigned int size = 0;
  if (written > 0) exif_data_save_data(ed, &data, &size);
  exif_data_unref(ed);
  if (written == 0) return JPEG_ERR_PARAM;
  if (data == nullptr || size == 0 || size + 2 > 0xFFFF) {
    std::free(data);
    return JPEG_ERR_UNKNOWN;
  }
  const uint32_t segment = size + 4;  // marker, length, then libexif's "Exif" header and TIFF
  if (segment > capacity) {
    std::free(data);
    return JPEG_ERR_MEMORY;
  }
  out[0] = 0xFF;
  out[1] = 0xE1;
  out[2] = (uint8_t)((size + 2) >> 8);
  out[3] = (uint8_t)(size + 2);
  std::memcpy(out + 4, data, size);
  std::free(data);
  if (length != nullptr) *length = segment;
  return JPEG_OK;
}
