// The PTP datasets of the device model (MtpDevice.h): strings, arrays, the
// little-endian writer and reader, property descriptions and values,
// DeviceInfo and ObjectInfo, and the text conversions between UTF-8 and
// UCS-2 that the datasets need.
//
// Relies on the memory manager.
#include <cstring>

#include "MemMgr.h"
#include "MtpDevice.h"

// ---- Text -------------------------------------------------------------------------------
int MtpUtf8ToUcs2(const char* src, UINT16* dst, int max) {
  int n = 0;
  if (dst == nullptr || max <= 0) return 0;
  const auto* s = reinterpret_cast<const UINT8*>(src != nullptr ? src : "");
  while (*s != 0 && n < max - 1) {
    UINT32 c = *s++;
    if (c >= 0xE0 && (s[0] & 0xC0) == 0x80 && (s[1] & 0xC0) == 0x80) {
      c = ((c & 0x0F) << 12) | ((s[0] & 0x3Fu) << 6) | (s[1] & 0x3Fu);
      s += 2;
    } else if (c >= 0xC0 && (s[0] & 0xC0) == 0x80) {
      c = ((c & 0x1F) << 6) | (s[0] & 0x3Fu);
      s += 1;
    } else if (c >= 0x80) {
      c = '?';  // a byte that begins no sequence the phone keeps
    }
    dst[n++] = (UINT16)c;
  }
  dst[n] = 0;
  return n;
}

int MtpUcs2ToUtf8(const UINT16* src, char* dst, int outSize) {
  int n = 0;
  if (dst == nullptr || outSize <= 0) return 0;
  for (; src != nullptr && *src != 0; ++src) {
    UINT32 c = *src;
    int need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (n + need > outSize - 1) break;
    if (need == 1) {
      dst[n++] = (char)c;
    } else if (need == 2) {
      dst[n++] = (char)(0xC0 | (c >> 6));
      dst[n++] = (char)(0x80 | (c & 0x3F));
    } else {
      dst[n++] = (char)(0xE0 | (c >> 12));
      dst[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
      dst[n++] = (char)(0x80 | (c & 0x3F));
    }
  }
  dst[n] = 0;
  return n;
}

// ---- Strings ----------------------------------------------------------------------------
void initChar2PtpString(SPtpString* s, const char* text) {
  std::memset(s, 0, sizeof *s);
  copyChar2PtpString(s, text);
}

void copyChar2PtpString(SPtpString* s, const char* text) {
  int n = MtpUtf8ToUcs2(text, s->StringChars, PTP_STRING_MAX_CHARS);
  s->NumChars = n == 0 ? 0 : (UINT8)(n + 1);
}

void initWide2PtpString(SPtpString* s, const UINT16* text) {
  std::memset(s, 0, sizeof *s);
  int n = 0;
  while (text != nullptr && text[n] != 0 && n < PTP_STRING_MAX_CHARS - 1) {
    s->StringChars[n] = text[n];
    ++n;
  }
  s->NumChars = n == 0 ? 0 : (UINT8)(n + 1);
}

void ptpString2Char(const SPtpString* s, char* out, int outSize) {
  UINT16 wide[PTP_STRING_MAX_CHARS + 1];
  int n = s->NumChars == 0 ? 0 : s->NumChars - 1;
  std::memcpy(wide, s->StringChars, (size_t)n * 2);
  wide[n] = 0;
  MtpUcs2ToUtf8(wide, out, outSize);
}

UINT32 sizeInBytesPtpString(const SPtpString* s) { return 1u + 2u * s->NumChars; }

UINT32 packPtpString(const SPtpString* s, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  w.Str(*s);
  return w.overflow ? 0 : w.pos;
}

UINT32 unpackPtpString(SPtpString* s, const UINT8* buf, UINT32 size) {
  PtpReader r{buf, size, 0, FALSE};
  r.Str(s);
  return r.underflow ? 0 : r.pos;
}

// ---- Writer and reader ------------------------------------------------------------------
void PtpWriter::Bytes(const void* p, UINT32 n) {
  if (overflow || buf == nullptr || pos + n > size || pos + n < pos) {
    overflow = TRUE;
    return;
  }
  std::memcpy(buf + pos, p, n);
  pos += n;
}
void PtpWriter::U8(UINT32 v) {
  UINT8 b = (UINT8)v;
  Bytes(&b, 1);
}
void PtpWriter::U16(UINT32 v) {
  UINT8 b[2] = {(UINT8)v, (UINT8)(v >> 8)};
  Bytes(b, 2);
}
void PtpWriter::U32(UINT32 v) {
  UINT8 b[4] = {(UINT8)v, (UINT8)(v >> 8), (UINT8)(v >> 16), (UINT8)(v >> 24)};
  Bytes(b, 4);
}
void PtpWriter::U64(UINT64 v) {
  U32((UINT32)v);
  U32((UINT32)(v >> 32));
}
void PtpWriter::Str(const SPtpString& s) {
  U8(s.NumChars);
  if (s.NumChars == 0) return;
  for (int i = 0; i < s.NumChars - 1; ++i) U16(s.StringChars[i]);
  U16(0);
}

UINT32 PtpReader::U8() {
  if (underflow || pos + 1 > size) {
    underflow = TRUE;
    return 0;
  }
  return buf[pos++];
}
UINT32 PtpReader::U16() {
  UINT32 lo = U8();
  return lo | (U8() << 8);
}
UINT32 PtpReader::U32() {
  UINT32 lo = U16();
  return lo | (U16() << 16);
}
UINT64 PtpReader::U64() {
  UINT64 lo = U32();
  return lo | ((UINT64)U32() << 32);
}
void PtpReader::Str(SPtpString* s) {
  std::memset(s, 0, sizeof *s);
  UINT32 n = U8();
  for (UINT32 i = 0; i < n && !underflow; ++i) {
    UINT32 c = U16();
    if (i < (UINT32)PTP_STRING_MAX_CHARS) s->StringChars[i] = (UINT16)c;
  }
  if (underflow) return;
  // The count includes the terminator; a string without one keeps what fits.
  if (n > (UINT32)PTP_STRING_MAX_CHARS) n = PTP_STRING_MAX_CHARS;
  s->NumChars = (UINT8)n;
  if (n > 0) s->StringChars[n - 1] = 0;
}

// ---- Arrays -----------------------------------------------------------------------------
void initPtpArray(SPtpArray* a, UINT32 type) { *a = {type, 0, 0, nullptr}; }

BOOL appendElementPtpArray(SPtpArray* a, UINT32 value) {
  if (a->NumElements == a->capacity) {
    UINT32 cap = a->capacity == 0 ? 16 : a->capacity * 2;
    auto* p = static_cast<UINT32*>(MemAlloc(cap * sizeof(UINT32)));
    if (p == nullptr) return FALSE;
    if (a->pElements != nullptr) {
      std::memcpy(p, a->pElements, a->NumElements * sizeof(UINT32));
      MemFree(a->pElements);
    }
    a->pElements = p;
    a->capacity = cap;
  }
  a->pElements[a->NumElements++] = value;
  return TRUE;
}

BOOL getElementPtpArray(const SPtpArray* a, UINT32 index, UINT32* value) {
  if (index >= a->NumElements) return FALSE;
  *value = a->pElements[index];
  return TRUE;
}

int findElementPtpArray(const SPtpArray* a, UINT32 value) {
  for (UINT32 i = 0; i < a->NumElements; ++i)
    if (a->pElements[i] == value) return (int)i;
  return -1;
}

void deinitPtpArray(SPtpArray* a) {
  if (a->pElements != nullptr) MemFree(a->pElements);
  *a = {a->type, 0, 0, nullptr};
}

SPtpArray* allocPtpArray(UINT32 type) {
  auto* a = static_cast<SPtpArray*>(MemAlloc(sizeof(SPtpArray)));
  if (a != nullptr) initPtpArray(a, type);
  return a;
}

void destroyPtpArray(SPtpArray* a) {
  if (a == nullptr) return;
  deinitPtpArray(a);
  MemFree(a);
}

UINT32 sizeInBytesPtpArray(const SPtpArray* a) {
  return 4 + a->NumElements * (a->type == PTP_ARRAY_UINT16 ? 2 : 4);
}

static void PutArray(PtpWriter& w, const SPtpArray& a) {
  w.U32(a.NumElements);
  for (UINT32 i = 0; i < a.NumElements; ++i) {
    if (a.type == PTP_ARRAY_UINT16)
      w.U16(a.pElements[i]);
    else
      w.U32(a.pElements[i]);
  }
}

UINT32 packPtpArray(const SPtpArray* a, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  PutArray(w, *a);
  return w.overflow ? 0 : w.pos;
}

// ---- Property values and descriptions ------------------------------------------------------
static UINT32 IntegerSize(UINT16 type) {
  switch (type) {
    case PTP_DATATYPE_INT8:
    case PTP_DATATYPE_UINT8:
      return 1;
    case PTP_DATATYPE_INT16:
    case PTP_DATATYPE_UINT16:
      return 2;
    case PTP_DATATYPE_INT32:
    case PTP_DATATYPE_UINT32:
      return 4;
    case PTP_DATATYPE_INT64:
    case PTP_DATATYPE_UINT64:
      return 8;
    case PTP_DATATYPE_UINT128:
      return 16;
    default:
      return 0;
  }
}

static void PutInteger(PtpWriter& w, UINT16 type, UINT64 v) {
  switch (IntegerSize(type)) {
    case 1:
      w.U8((UINT32)v);
      break;
    case 2:
      w.U16((UINT32)v);
      break;
    case 4:
      w.U32((UINT32)v);
      break;
    case 8:
      w.U64(v);
      break;
    case 16:  // 128-bit ids: the 64-bit value zero-extended
      w.U64(v);
      w.U64(0);
      break;
    default:
      break;
  }
}

static void PutValue(PtpWriter& w, UINT16 type, UINT64 integer, const SPtpString& text,
                     const SPtpArray* array) {
  if (type == PTP_DATATYPE_STRING) {
    w.Str(text);
  } else if (type == PTP_DATATYPE_AUINT16) {
    SPtpArray empty{PTP_ARRAY_UINT16, 0, 0, nullptr};
    PutArray(w, array != nullptr ? *array : empty);
  } else {
    PutInteger(w, type, integer);
  }
}

static void PutDesc(PtpWriter& w, const MtpDevicePropDesc& d, BOOL bObjectProperty) {
  w.U16(d.PropertyCode);
  w.U16(d.DataType);
  w.U8(d.GetSet);
  PutValue(w, d.DataType, d.DefaultInteger, d.DefaultString, nullptr);
  if (!bObjectProperty) PutValue(w, d.DataType, d.CurrentInteger, d.CurrentString, nullptr);
  if (bObjectProperty) w.U32(d.GroupCode);
  w.U8(d.FormFlag);
  if (d.FormFlag == PTP_FORM_RANGE) {
    PutInteger(w, d.DataType, d.RangeMin);
    PutInteger(w, d.DataType, d.RangeMax);
    PutInteger(w, d.DataType, d.RangeStep);
  }
}

static UINT32 Measure(const MtpDevicePropDesc& d, BOOL bObjectProperty) {
  static UINT8 scratch[2048];
  PtpWriter w{scratch, sizeof scratch, 0, FALSE};
  PutDesc(w, d, bObjectProperty);
  return w.pos;
}

UINT32 sizeInBytesMtpDeviceProperty(const MtpDevicePropDesc* d, BOOL bObjectProperty) {
  return Measure(*d, bObjectProperty);
}

UINT32 packMtpDeviceProperty(const MtpDevicePropDesc* d, BOOL bObjectProperty, UINT8* buf,
                             UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  PutDesc(w, *d, bObjectProperty);
  return w.overflow ? 0 : w.pos;
}

UINT32 valueSizeInBytesMtpDeviceProperty(const MtpDevicePropDesc* d) {
  return d->DataType == PTP_DATATYPE_STRING ? sizeInBytesPtpString(&d->CurrentString)
                                            : IntegerSize(d->DataType);
}

UINT32 packValueMtpDeviceProperty(const MtpDevicePropDesc* d, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  PutValue(w, d->DataType, d->CurrentInteger, d->CurrentString, nullptr);
  return w.overflow ? 0 : w.pos;
}

UINT32 sizeInBytesMtpPropValue(const MtpPropValue* v) {
  if (v->DataType == PTP_DATATYPE_STRING) return sizeInBytesPtpString(&v->String);
  if (v->DataType == PTP_DATATYPE_AUINT16)
    return 4 + 2 * (v->pArray != nullptr ? v->pArray->NumElements : 0);
  return IntegerSize(v->DataType);
}

UINT32 packMtpPropValue(const MtpPropValue* v, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  PutValue(w, v->DataType, v->Integer, v->String, v->pArray);
  return w.overflow ? 0 : w.pos;
}

UINT32 unpackMtpPropValue(MtpPropValue* v, UINT16 type, const UINT8* buf, UINT32 size) {
  clearMtpPropValue(v);
  v->DataType = type;
  PtpReader r{buf, size, 0, FALSE};
  if (type == PTP_DATATYPE_STRING) {
    r.Str(&v->String);
  } else if (type == PTP_DATATYPE_AUINT16) {
    UINT32 n = r.U32();
    if (!r.underflow && (UINT64)n * 2 > size - r.pos) return 0;
    v->pArray = allocPtpArray(PTP_ARRAY_UINT16);
    if (v->pArray == nullptr) return 0;
    for (UINT32 i = 0; i < n && !r.underflow; ++i) appendElementPtpArray(v->pArray, r.U16());
  } else {
    UINT32 n = IntegerSize(type);
    if (n == 0) return 0;
    if (n == 1) v->Integer = r.U8();
    if (n == 2) v->Integer = r.U16();
    if (n == 4) v->Integer = r.U32();
    if (n >= 8) v->Integer = r.U64();
    if (n == 16) r.U64();
  }
  return r.underflow ? 0 : r.pos;
}

void clearMtpPropValue(MtpPropValue* v) {
  destroyPtpArray(v->pArray);
  std::memset(v, 0, sizeof *v);
}

void setCurrentInteger(MtpDevicePropDesc* d, UINT64 value) { d->CurrentInteger = value; }
void setCurrentString(MtpDevicePropDesc* d, const SPtpString* s) { d->CurrentString = *s; }

// ---- DeviceInfo -------------------------------------------------------------------------
static void PutDeviceInfo(PtpWriter& w, const MtpDeviceInfo& i) {
  w.U16(i.StandardVersion);
  w.U32(i.VendorExtensionID);
  w.U16(i.VendorExtensionVersion);
  w.Str(i.VendorExtensionDesc);
  w.U16(i.FunctionalMode);
  PutArray(w, i.OperationsSupported);
  PutArray(w, i.EventsSupported);
  PutArray(w, i.DevicePropertiesSupported);
  PutArray(w, i.CaptureFormats);
  PutArray(w, i.ImageFormats);
  w.Str(i.Manufacturer);
  w.Str(i.Model);
  w.Str(i.DeviceVersion);
  w.Str(i.SerialNumber);
}

UINT32 SizeInBytesMtpDeviceInfo(const MtpDeviceInfo* info) {
  UINT32 n = 2 + 4 + 2 + sizeInBytesPtpString(&info->VendorExtensionDesc) + 2;
  n +=
      sizeInBytesPtpArray(&info->OperationsSupported) + sizeInBytesPtpArray(&info->EventsSupported);
  n += sizeInBytesPtpArray(&info->DevicePropertiesSupported);
  n += sizeInBytesPtpArray(&info->CaptureFormats) + sizeInBytesPtpArray(&info->ImageFormats);
  n += sizeInBytesPtpString(&info->Manufacturer) + sizeInBytesPtpString(&info->Model);
  n += sizeInBytesPtpString(&info->DeviceVersion) + sizeInBytesPtpString(&info->SerialNumber);
  return n;
}

UINT32 PackMtpDeviceInfo(const MtpDeviceInfo* info, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  PutDeviceInfo(w, *info);
  return w.overflow ? 0 : w.pos;
}

// ---- ObjectInfo -------------------------------------------------------------------------
UINT32 sizeInBytesObjectInfo(const MtpObjectInfo* i) {
  return 52 + sizeInBytesPtpString(&i->Filename) + sizeInBytesPtpString(&i->CaptureDate) +
         sizeInBytesPtpString(&i->ModificationDate) + sizeInBytesPtpString(&i->Keywords);
}

UINT32 packObjectInfo(const MtpObjectInfo* i, UINT8* buf, UINT32 size) {
  PtpWriter w{buf, size, 0, FALSE};
  w.U32(i->StorageID);
  w.U16(i->ObjectFormat);
  w.U16(i->ProtectionStatus);
  w.U32(i->ObjectCompressedSize);
  w.U16(i->ThumbFormat);
  w.U32(i->ThumbCompressedSize);
  w.U32(i->ThumbPixWidth);
  w.U32(i->ThumbPixHeight);
  w.U32(i->ImagePixWidth);
  w.U32(i->ImagePixHeight);
  w.U32(i->ImageBitDepth);
  w.U32(i->ParentObject);
  w.U16(i->AssociationType);
  w.U32(i->AssociationDesc);
  w.U32(i->SequenceNumber);
  w.Str(i->Filename);
  w.Str(i->CaptureDate);
  w.Str(i->ModificationDate);
  w.Str(i->Keywords);
  return w.overflow ? 0 : w.pos;
}

BOOL unpackObjectInfo(MtpObjectInfo* i, const UINT8* buf, UINT32 size) {
  std::memset(i, 0, sizeof *i);
  PtpReader r{buf, size, 0, FALSE};
  i->StorageID = r.U32();
  i->ObjectFormat = (UINT16)r.U16();
  i->ProtectionStatus = (UINT16)r.U16();
  i->ObjectCompressedSize = r.U32();
  i->ThumbFormat = (UINT16)r.U16();
  i->ThumbCompressedSize = r.U32();
  i->ThumbPixWidth = r.U32();
  i->ThumbPixHeight = r.U32();
  i->ImagePixWidth = r.U32();
  i->ImagePixHeight = r.U32();
  i->ImageBitDepth = r.U32();
  i->ParentObject = r.U32();
  i->AssociationType = (UINT16)r.U16();
  i->AssociationDesc = r.U32();
  i->SequenceNumber = r.U32();
  r.Str(&i->Filename);
  // The dates and keywords are optional in what hosts send.
  if (!r.underflow && r.pos < size) r.Str(&i->CaptureDate);
  if (!r.underflow && r.pos < size) r.Str(&i->ModificationDate);
  if (!r.underflow && r.pos < size) r.Str(&i->Keywords);
  return !r.underflow;
}

size_t MtpCopyText(char* dst, size_t size, const char* src) {
  if (dst == nullptr || size == 0) return 0;
  size_t n = src != nullptr ? strnlen(src, size - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
  return n;
}
