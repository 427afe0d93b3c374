// The JPEG kit's EXIF reader (JpegCodec.h) over libexif: the texts and
// numbers of the record taken from IFD 0 and the EXIF IFD.
#include <libexif/exif-data.h>

#include <cstring>

#include "jpegcodec/JpegCodec.h"

namespace {

// Copies an ASCII entry, at most size - 1 characters, zero-terminated.
bool CopyText(ExifData* ed, ExifIfd ifd, ExifTag tag, char* out, size_t size) {
  ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
  if (e == nullptr || e->format != EXIF_FORMAT_ASCII || e->data == nullptr) return false;
  size_t n = e->size < size - 1 ? e->size : size - 1;
  std::memcpy(out, e->data, n);
  out[n] = 0;
  return true;
}

uint32_t Number(ExifData* ed, ExifIfd ifd, ExifTag tag) {
  ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
  if (e == nullptr || e->data == nullptr || e->components != 1) return 0;
  const ExifByteOrder order = exif_data_get_byte_order(ed);
  if (e->format == EXIF_FORMAT_SHORT && e->size >= 2) return exif_get_short(e->data, order);
  if (e->format == EXIF_FORMAT_LONG && e->size >= 4) return exif_get_long(e->data, order);
  return 0;
}

}  // namespace

int JpegDecoderGetExifInfo(const uint8_t* pData, uint32_t length, JPEG_EXIF_RECORD_T* pRecord) {
  if (pRecord == nullptr) return JPEG_ERR_PARAM;
  std::memset(pRecord, 0, sizeof *pRecord);
  if (pData == nullptr || length < 4 || pData[0] != 0xFF || pData[1] != 0xD8)
    return JPEG_ERR_CORRUPTED;
  ExifData* ed = exif_data_new_from_data(pData, length);
  if (ed == nullptr) return JPEG_ERR_MEMORY;
  bool any = false;
  for (int i = 0; i < EXIF_IFD_COUNT; ++i)
    any = any || (ed->ifd[i] != nullptr && ed->ifd[i]->count > 0);
  if (any) {
    CopyText(ed, EXIF_IFD_0, EXIF_TAG_MAKE, pRecord->make, sizeof pRecord->make);
    CopyText(ed, EXIF_IFD_0, EXIF_TAG_MODEL, pRecord->model, sizeof pRecord->model);
    CopyText(ed, EXIF_IFD_0, EXIF_TAG_DATE_TIME, pRecord->dateTime, sizeof pRecord->dateTime);
    CopyText(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, pRecord->dateTimeOriginal,
             sizeof pRecord->dateTimeOriginal);
    pRecord->orientation = (uint16_t)Number(ed, EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    pRecord->width = Number(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION);
    pRecord->height = Number(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION);
    // A picture whose only date is the original one still has a date.
    if (pRecord->dateTime[0] == 0) std::memcpy(pRecord->dateTime, pRecord->dateTimeOriginal, 21);
  }
  exif_data_unref(ed);
  return any ? JPEG_OK : JPEG_ERR_CORRUPTED;
}
