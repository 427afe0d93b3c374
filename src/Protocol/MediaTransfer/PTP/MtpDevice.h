// The MTP device model: the PTP datasets the responder speaks (strings,
// arrays, DeviceInfo, device-property descriptions, ObjectInfo), their
// little-endian packing and parsing, the device record with its phase and
// storages, and the object records of the object store. The operation
// handlers size a dataset, pack it into a container buffer and compare the
// packed length with the size; every packer writes exactly
// sizeInBytes... bytes or returns 0 when the buffer is too small.
//
// Relies on the memory manager (arrays and objects live on the platform
// heap) and the file manager's directory entry.
#pragma once

#include "FileMgr.h"
#include "SysTypes.h"

// ---- PTP strings ------------------------------------------------------------------------
// A character count (terminator included, 0 for the empty string) and the
// UCS-2 characters.
constexpr int PTP_STRING_MAX_CHARS = 255;
struct SPtpString {
  UINT8 NumChars;
  UINT16 StringChars[PTP_STRING_MAX_CHARS];
};
// From UTF-8 text (at most 254 characters are taken).
void initChar2PtpString(SPtpString* s, const char* text);
void copyChar2PtpString(SPtpString* s, const char* text);
// From UCS-2 text ending in 0.
void initWide2PtpString(SPtpString* s, const UINT16* text);
// As UTF-8 text into out (outSize bytes, always terminated).
void ptpString2Char(const SPtpString* s, char* out, int outSize);
UINT32 sizeInBytesPtpString(const SPtpString* s);
UINT32 packPtpString(const SPtpString* s, UINT8* buf, UINT32 size);
// Reads a packed string at buf; the bytes it took, 0 when it runs past size.
UINT32 unpackPtpString(SPtpString* s, const UINT8* buf, UINT32 size);

// ---- PTP arrays -------------------------------------------------------------------------
enum PtpArrayType : UINT32 { PTP_ARRAY_UINT16 = 1, PTP_ARRAY_UINT32 = 2 };
struct SPtpArray {
  UINT32 type;
  UINT32 NumElements;
  UINT32 capacity;
  UINT32* pElements;  // held as 32-bit values whatever the type
};
void initPtpArray(SPtpArray* a, UINT32 type);
BOOL appendElementPtpArray(SPtpArray* a, UINT32 value);
BOOL getElementPtpArray(const SPtpArray* a, UINT32 index, UINT32* value);
int findElementPtpArray(const SPtpArray* a, UINT32 value);
void deinitPtpArray(SPtpArray* a);
SPtpArray* allocPtpArray(UINT32 type);
void destroyPtpArray(SPtpArray* a);
UINT32 sizeInBytesPtpArray(const SPtpArray* a);
UINT32 packPtpArray(const SPtpArray* a, UINT8* buf, UINT32 size);

// ---- Little-endian writer and reader ------------------------------------------------------
struct PtpWriter {
  UINT8* buf;
  UINT32 size;
  UINT32 pos;
  BOOL overflow;
  void U8(UINT32 v);
  void U16(UINT32 v);
  void U32(UINT32 v);
  void U64(UINT64 v);
  void Str(const SPtpString& s);
  void Bytes(const void* p, UINT32 n);
};
struct PtpReader {
  const UINT8* buf;
  UINT32 size;
  UINT32 pos;
  BOOL underflow;
  UINT32 U8();
  UINT32 U16();
  UINT32 U32();
  UINT64 U64();
  void Str(SPtpString* s);
};

// ---- Device properties ------------------------------------------------------------------
// Data type codes of the PTP standard.
enum PtpDataType : UINT16 {
  PTP_DATATYPE_UNDEF = 0x0000,
  PTP_DATATYPE_INT8 = 0x0001,
  PTP_DATATYPE_UINT8 = 0x0002,
  PTP_DATATYPE_INT16 = 0x0003,
  PTP_DATATYPE_UINT16 = 0x0004,
  PTP_DATATYPE_INT32 = 0x0005,
  PTP_DATATYPE_UINT32 = 0x0006,
  PTP_DATATYPE_INT64 = 0x0007,
  PTP_DATATYPE_UINT64 = 0x0008,
  PTP_DATATYPE_UINT128 = 0x000A,
  PTP_DATATYPE_AUINT8 = 0x4002,
  PTP_DATATYPE_AUINT16 = 0x4004,
  PTP_DATATYPE_STRING = 0xFFFF,
};
enum PtpFormFlag : UINT8 { PTP_FORM_NONE = 0, PTP_FORM_RANGE = 1, PTP_FORM_ENUM = 2 };

// A property description: code, data type, get/set, default and current
// value (an integer or a string), group code (object properties only) and a
// range form (minimum, maximum, step) or none.
struct MtpDevicePropDesc {
  UINT16 PropertyCode;
  UINT16 DataType;
  UINT8 GetSet;
  UINT64 DefaultInteger;
  UINT64 CurrentInteger;
  SPtpString DefaultString;
  SPtpString CurrentString;
  UINT32 GroupCode;
  UINT8 FormFlag;
  UINT64 RangeMin, RangeMax, RangeStep;
};
// A value of a property's data type.
struct MtpPropValue {
  UINT16 DataType;
  UINT64 Integer;
  SPtpString String;
  SPtpArray* pArray;  // PTP_DATATYPE_AUINT16; owned by the value
};
UINT32 sizeInBytesMtpDeviceProperty(const MtpDevicePropDesc* d, BOOL bObjectProperty);
UINT32 packMtpDeviceProperty(const MtpDevicePropDesc* d, BOOL bObjectProperty, UINT8* buf,
                             UINT32 size);
UINT32 valueSizeInBytesMtpDeviceProperty(const MtpDevicePropDesc* d);
UINT32 packValueMtpDeviceProperty(const MtpDevicePropDesc* d, UINT8* buf, UINT32 size);
UINT32 sizeInBytesMtpPropValue(const MtpPropValue* v);
UINT32 packMtpPropValue(const MtpPropValue* v, UINT8* buf, UINT32 size);
// Reads a value of `type` at buf into v; the bytes it took, 0 when it runs
// past size or the type is not one the device knows.
UINT32 unpackMtpPropValue(MtpPropValue* v, UINT16 type, const UINT8* buf, UINT32 size);
void clearMtpPropValue(MtpPropValue* v);
void setCurrentInteger(MtpDevicePropDesc* d, UINT64 value);
void setCurrentString(MtpDevicePropDesc* d, const SPtpString* s);

// ---- DeviceInfo -------------------------------------------------------------------------
struct MtpDeviceInfo {
  UINT16 StandardVersion;
  UINT32 VendorExtensionID;
  UINT16 VendorExtensionVersion;
  SPtpString VendorExtensionDesc;
  UINT16 FunctionalMode;
  SPtpArray OperationsSupported;
  SPtpArray EventsSupported;
  SPtpArray DevicePropertiesSupported;
  SPtpArray CaptureFormats;
  SPtpArray ImageFormats;
  SPtpString Manufacturer;
  SPtpString Model;
  SPtpString DeviceVersion;
  SPtpString SerialNumber;
};
UINT32 SizeInBytesMtpDeviceInfo(const MtpDeviceInfo* info);
UINT32 PackMtpDeviceInfo(const MtpDeviceInfo* info, UINT8* buf, UINT32 size);

// ---- ObjectInfo -------------------------------------------------------------------------
struct MtpObjectInfo {
  UINT32 StorageID;
  UINT16 ObjectFormat;
  UINT16 ProtectionStatus;
  UINT32 ObjectCompressedSize;
  UINT16 ThumbFormat;
  UINT32 ThumbCompressedSize;
  UINT32 ThumbPixWidth, ThumbPixHeight;
  UINT32 ImagePixWidth, ImagePixHeight, ImageBitDepth;
  UINT32 ParentObject;
  UINT16 AssociationType;
  UINT32 AssociationDesc;
  UINT32 SequenceNumber;
  SPtpString Filename;
  SPtpString CaptureDate;
  SPtpString ModificationDate;
  SPtpString Keywords;
};
UINT32 sizeInBytesObjectInfo(const MtpObjectInfo* info);
UINT32 packObjectInfo(const MtpObjectInfo* info, UINT8* buf, UINT32 size);
// Parses a received ObjectInfo dataset; FALSE when it is shorter than its
// fields.
BOOL unpackObjectInfo(MtpObjectInfo* info, const UINT8* buf, UINT32 size);

// ---- Objects ----------------------------------------------------------------------------
constexpr int MTP_MAX_PATH = 257;
// A cached object property value of an object.
struct MtpPropValueNode {
  UINT16 PropertyCode;
  MtpPropValue Value;
  MtpPropValueNode* pNext;
};
struct MtpObject {
  UINT32 ObjectHandle;
  MtpObjectInfo* pObjectInfo;
  char ObjectFullPath[MTP_MAX_PATH];  // UTF-8
  SPtpArray ReferenceArray;
  MtpPropValueNode* PropValueList;
  BOOL IsThumbnailAvailable;
};
MtpObject* allocMtpObject();
BOOL initMtpObjectParams(MtpObject* obj, UINT32 storageID, UINT32 parent, const char* fullPath,
                         const char* fileName, const FmDirEntry* fileInfo, UINT32 handle);
void destroyMtpObject(MtpObject* obj);
void destroyPropValueListMtpObject(MtpObject* obj);
BOOL addReferenceMtpObject(MtpObject* obj, UINT32 child);
// child 0xFFFFFFFF removes every reference.
BOOL removeReferenceMtpObject(MtpObject* obj, UINT32 child);
// Object format of an extension (UTF-8, case ignored); PTP_FORMATCODE_UNDEFINED
// for one the device does not know.
UINT16 getFmtcodeFromExtension(const char* ext);

// ---- Text -------------------------------------------------------------------------------
// UTF-8 to UCS-2 (at most max - 1 characters and a 0); the characters written.
int MtpUtf8ToUcs2(const char* src, UINT16* dst, int max);
// UCS-2 ending in 0 to UTF-8 (at most outSize - 1 bytes and a 0); the bytes.
int MtpUcs2ToUtf8(const UINT16* src, char* dst, int outSize);
// Copies text into dst (size bytes), cut to fit and always terminated; the
// bytes copied.
size_t MtpCopyText(char* dst, size_t size, const char* src);
