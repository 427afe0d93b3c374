// Object records of the device model (MtpDevice.h): allocation, filling
// from a directory entry, references and cached property values, and the
// object format of a file extension. A file stored under a short name
// (with a "~") shows the long name the computer gave it, kept in the
// compressed-name table.
//
// Relies on the memory manager, the system's calendar and the
// compressed-name table.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "Mtp.h"
#include "MtpDB.h"
#include "MtpDevice.h"

namespace {

struct FormatOfExtension {
  const char* ext;
  UINT16 format;
};
constexpr FormatOfExtension kFormats[] = {
    {"mp3", PTP_FORMATCODE_MP3},
    {"wma", MTP_FORMATCODE_WMA},
    {"wmv", MTP_FORMATCODE_WMV},
    {"3gp", MTP_FORMATCODE_3GP},
    {"jpg", PTP_FORMATCODE_IMAGE_EXIF},
    {"jpeg", PTP_FORMATCODE_IMAGE_EXIF},
    {"gif", PTP_FORMATCODE_IMAGE_GIF},
    {"bmp", PTP_FORMATCODE_IMAGE_BMP},
    {"png", PTP_FORMATCODE_IMAGE_PNG},
    {"asf", PTP_FORMATCODE_ASF},
    {"wav", PTP_FORMATCODE_WAVE},
    {"mpg", PTP_FORMATCODE_MPEG},
    {"pla", MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST},
    {"alb", MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM},
};

void DateText(const TmDateTime& dt, SPtpString* s) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02uT%02u%02u%02u", (unsigned)dt.year % 10000u,
                (unsigned)dt.month % 100u, (unsigned)dt.day % 100u, (unsigned)dt.hour % 100u,
                (unsigned)dt.minute % 100u, (unsigned)dt.second % 100u);
  initChar2PtpString(s, text);
}

}  // namespace

UINT16 getFmtcodeFromExtension(const char* ext) {
  for (const FormatOfExtension& f : kFormats)
    if (ext != nullptr && AcStricmp(ext, f.ext) == 0) return f.format;
  return PTP_FORMATCODE_UNDEFINED;
}

MtpObject* allocMtpObject() {
  auto* o = static_cast<MtpObject*>(MemAlloc(sizeof(MtpObject)));
  if (o == nullptr) return nullptr;
  std::memset(o, 0, sizeof *o);
  o->pObjectInfo = static_cast<MtpObjectInfo*>(MemAlloc(sizeof(MtpObjectInfo)));
  if (o->pObjectInfo == nullptr) {
    MemFree(o);
    return nullptr;
  }
  std::memset(o->pObjectInfo, 0, sizeof *o->pObjectInfo);
  initPtpArray(&o->ReferenceArray, PTP_ARRAY_UINT32);
  return o;
}

BOOL initMtpObjectParams(MtpObject* obj, UINT32 storageID, UINT32 parent, const char* fullPath,
                         const char* fileName, const FmDirEntry* fileInfo, UINT32 handle) {
  if (obj == nullptr || obj->pObjectInfo == nullptr || fullPath == nullptr || fileName == nullptr ||
      fileInfo == nullptr || std::strlen(fullPath) >= sizeof obj->ObjectFullPath)
    return FALSE;
  obj->ObjectHandle = handle;
  std::snprintf(obj->ObjectFullPath, sizeof obj->ObjectFullPath, "%s", fullPath);
  MtpObjectInfo& i = *obj->pObjectInfo;
  const BOOL dir = (fileInfo->attribute & FM_ATTRIBUTE_DIR) != 0 || fileInfo->type == FM_DIR_TYPE;
  const char* dot = std::strrchr(fileName, '.');
  i.StorageID = storageID;
  i.ObjectFormat = dir ? (UINT16)PTP_FORMATCODE_ASSOCIATION
                       : getFmtcodeFromExtension(dot != nullptr ? dot + 1 : "");
  i.ProtectionStatus = (fileInfo->attribute & FM_ATTRIBUTE_READONLY) != 0 ? 1 : 0;
  i.ObjectCompressedSize = dir ? 0 : fileInfo->fileSize;
  i.ParentObject = parent;
  i.AssociationType = dir ? 1 : 0;  // generic folder
  initChar2PtpString(&i.Filename, fileName);
  // A short name the object is stored under shows the name the computer gave.
  char origin[MTPCOMPDB_ORIGIN_SIZE];
  if (std::strchr(fileName, '~') != nullptr &&
      MtpCompressDBSelectRecord(fileName, fullPath, origin))
    initChar2PtpString(&i.Filename, origin);
  DateText(fileInfo->dt, &i.CaptureDate);
  DateText(fileInfo->dt, &i.ModificationDate);
  return TRUE;
}

void destroyPropValueListMtpObject(MtpObject* obj) {
  while (obj->PropValueList != nullptr) {
    MtpPropValueNode* n = obj->PropValueList;
    obj->PropValueList = n->pNext;
    clearMtpPropValue(&n->Value);
    MemFree(n);
  }
}

void destroyMtpObject(MtpObject* obj) {
  if (obj == nullptr) return;
  destroyPropValueListMtpObject(obj);
  deinitPtpArray(&obj->ReferenceArray);
  if (obj->pObjectInfo != nullptr) MemFree(obj->pObjectInfo);
  MemFree(obj);
}

BOOL addReferenceMtpObject(MtpObject* obj, UINT32 child) {
  if (obj == nullptr) return FALSE;
  if (findElementPtpArray(&obj->ReferenceArray, child) >= 0) return TRUE;
  return appendElementPtpArray(&obj->ReferenceArray, child);
}

BOOL removeReferenceMtpObject(MtpObject* obj, UINT32 child) {
  if (obj == nullptr) return FALSE;
  if (child == 0xFFFFFFFFu) {
    deinitPtpArray(&obj->ReferenceArray);
    return TRUE;
  }
  int at = findElementPtpArray(&obj->ReferenceArray, child);
  if (at < 0) return FALSE;
  SPtpArray& a = obj->ReferenceArray;
  std::memmove(&a.pElements[at], &a.pElements[at + 1],
               (a.NumElements - (UINT32)at - 1) * sizeof(UINT32));
  --a.NumElements;
  return TRUE;
}
