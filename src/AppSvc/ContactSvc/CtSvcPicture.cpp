// Caller pictures of the contacts service: whether an image file can serve
// as a caller picture, its scaled bitmap, the media folder's fill check, a
// free target name for a picture copied into phone memory, the one-entry
// share-picture cache, the motion-dial record of a contact's number, and
// the two quick-search hooks.
//
// Relies on the file manager (attributes, names and extensions), the image
// codec, the media service (CtSvcPorts.h), the memory manager and the
// contact lookups.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"

namespace {

// The one-entry share-picture cache: CtSvcSetContact2SharePicture overwrites it as a whole and
// CtSvcGetCachedContact2SharePicture copies it out, so a second set replaces the first.
Ct2PictMsg gCt2PictMsg;

// Compares without regard to case by raising only ext, so upper must be passed in capitals. Both
// strings have to end together: "gif" matches "GIF", while "gi" and "gifx" do not.
BOOL IsExt(const char* ext, const char* upper) {
  for (; *ext != '\0' && *upper != '\0'; ext++, upper++)
    if (AcToupper((unsigned char)*ext) != *upper) return FALSE;
  return *ext == '\0' && *upper == '\0';
}

// Writes "%03d" of n at path[at] followed by "." and the extension (or the
// end of the name when it has none).
void WriteNumbered(char* path, int at, int n, const char* ext) {
  // The formatted text brings its own terminator, so whatever followed path[at] before is cut off.
  // With n = 7 and ext "jpg" the tail becomes "007.jpg".
  if (ext[0] != '\0')
    AcSprintfS(path + at, CT_FILE_PATH_MAX - at, "%03d.%s", n, ext);
  else
    AcSprintfS(path + at, CT_FILE_PATH_MAX - at, "%03d", n);
}

// A path counts as taken when its attributes can be read; the attributes themselves are dropped.
BOOL Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr);
}

// Reads three characters from p without looking for the end of the string, so the caller must
// first know that they lie inside the name.
BOOL IsDigit3(const char* p) {
  return AcIsdigit((unsigned char)p[0]) && AcIsdigit((unsigned char)p[1]) &&
         AcIsdigit((unsigned char)p[2]);
}

}  // namespace

// Runs from simple checks to costly ones: name, extension, file size, codec type, image header
// values, and last a real decode. The first failure logs its cause and returns FALSE, so TRUE
// means that the codec has produced a bitmap from this file.
BOOL CtSvcGetAvailbleCallerID(const char* szFileName) {
  if (szFileName == nullptr || szFileName[0] == '\0') {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : szFileName is wrong!! (%s)\n",
                   szFileName != nullptr ? szFileName : "(null)");
    return FALSE;
  }
  char ext[10] = "";
  FmGetFileExtEx(szFileName, ext, sizeof ext);
  if (AcStrlen(ext) == 0) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : AcStrlen ( szFileExt ) == 0\n");
    return FALSE;
  }
  FmFileAttribute attr;
  if (!FmGetFileAttributes(szFileName, &attr)) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : FmGetFileAttributes returns FALSE.\n");
    return FALSE;
  }
  if (attr.fileSize > CT_CALLER_ID_SIZE_MAX) {
    SysDebugPrintf(CT_CODE,
                   "CtSvcGetAvailbleCallerID : fileAttribInfo.fileSize[%d] > (3264*2448)\n",
                   (int)attr.fileSize);
    return FALSE;
  }
  // GIF files have to pass this limit in addition to the general one above.
  if (IsExt(ext, "GIF") && attr.fileSize > CT_CALLER_ID_GIF_SIZE_MAX) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : [GIF fild] fileSize[%d] > (256*1024)\n",
                   (int)attr.fileSize);
    return FALSE;
  }
  if (ImgGetFileCodecType(szFileName) == IMG_CODEC_NONE) {
    SysDebugPrintf(
        CT_CODE,
        "CtSvcGetAvailbleCallerID : ImgGetFileCodecType == IMG_CODEC_NONE >> INVALID FILE!!!\n");
    return FALSE;
  }
  ImgCodecType codec = IMG_CODEC_NONE;
  ImgInfo info = {};
  if (!ImgGetImageInfo(szFileName, &codec, &info)) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : ImgGetImageInfo return FALSE (%s)\n",
                   szFileName);
    return FALSE;
  }
  if (info.width == 0 || info.height == 0) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : ImgInfo :: width==%d / height==%d \n",
                   (int)info.width, (int)info.height);
    return FALSE;
  }
  // Readable image information does not prove that the picture decodes, so a trial bitmap is made.
  // It serves only as a test and is freed at once.
  WmBitmap* bitmap = nullptr;
  if (!ImgGetScaledImageFileEx(szFileName, &bitmap, CT_CALLER_ID_TRIAL_W, CT_CALLER_ID_TRIAL_H,
                               IMG_RGB_OUTPUT, 0) ||
      bitmap == nullptr) {
    SysDebugPrintf(CT_CODE, "CtSvcGetAvailbleCallerID : MxGetThumbNailBitmap return NULL.\n");
    return FALSE;
  }
  CtSvcFreeBitmap(bitmap);
  return TRUE;
}

// Returns a newly scaled bitmap that the caller has to release, or null when scaling gives none.
WmBitmap* CtSvcGetThumbNailBitmap(const char* szFileName, int width, int height) {
  // A picture with a transparent colour keeps it through per-pixel alpha.
  const int output = ImgHasValueOfChromakey(szFileName) == 1 ? IMG_BGRA_8888_OUTPUT_AND_ROTATE
                                                             : IMG_RGB_565_OUTPUT_AND_ROTATE;
  // The codec call's result is not looked at, so this null start is what makes a failure visible
  // below.
  WmBitmap* bitmap = nullptr;
  ImgGetScaledImageFileEx(szFileName, &bitmap, width, height, output, 0);
  if (bitmap == nullptr) SysDebugPrintf(CT_CODE, "CtSvcGetThumbNailBitmap: pbImage is NULL\n");
  return bitmap;
}

BOOL __CtSvcContactFlashIsSWFExt(const char* szFileName) {
  if (szFileName == nullptr) return FALSE;
  char ext[10] = "";
  FmGetFileExtEx(szFileName, ext, sizeof ext);
  return IsExt(ext, "SWF");
}

// The count is taken for the folder where a file of this kind would be saved, which need not be
// the folder szFileName lies in. Reaching the limit exactly already counts as full.
BOOL CtIsFileFull(const char* szFileName) {
  char folder[CT_FILE_PATH_MAX];
  MxCfgSvcGetSavePathByFile(szFileName, 0, folder);
  if (MxSvcFsGetContentsCntByPathForFullCheck(folder) >= CT_MEDIA_FOLDER_FULL) {
    SysDebugPrintf(CT_CODE, "CtIsFileFull : The name is szFilePathName = %s\n", folder);
    return TRUE;
  }
  SysDebugPrintf(CT_CODE, "CtIsFileFull : MX category is not full iCategory\n");
  return FALSE;
}

// Builds the save path for the source's name and, if that is taken, looks for a free numbered one.
// TRUE means the path in pszDestFilePathName is free. After the argument check the path is written
// even when the result is FALSE, so callers must test the result before using it. The destination
// needs room for CT_FILE_PATH_MAX bytes.
BOOL CtSvcGetFilePathName4PhoneMemory(const char* pszSrcFilePathName, char* pszDestFilePathName) {
  if (!REQUIRE_TEXT(pszSrcFilePathName != nullptr && pszDestFilePathName != nullptr,
                    "pszSrcFilePathName != NULL && pszDestFilePathName != NULL"))
    return FALSE;
  char folder[CT_FILE_PATH_MAX], name[CT_FILE_PATH_MAX] = "", path[CT_FILE_PATH_MAX];
  MxCfgSvcGetSavePathByFile(pszSrcFilePathName, 0, folder);
  FmGetFileNameEx(pszSrcFilePathName, name, sizeof name);
  AcSprintfS(path, sizeof path, "%s/%s", folder, name);
  BOOL result = TRUE;
  if (MxSvcFsIsDuplicatedFile(path)) {
    result = FALSE;
    const int len = (int)std::strlen(path);
    char ext[CT_FILE_PATH_MAX] = "";
    FmGetFileExtEx(path, ext, sizeof ext);
    // A name without an extension is numbered at its end.
    const char* base = std::strrchr(path, '/');
    // Searching from the last slash on keeps a dot in a folder name, as in "/a.b/pic", from being
    // taken for the start of an extension.
    const char* dot = std::strrchr(base != nullptr ? base : path, '.');
    if (dot == nullptr) ext[0] = '\0';
    const int extLen = (int)std::strlen(ext);
    // d is the position of the dot, or of the terminator when there is none. For "/a/pic.jpg" it
    // is 10 - 3 - 1 = 6.
    const int d = dot != nullptr ? len - extLen - 1 : len;
    // A name that already ends in an underscore and three digits has its number replaced instead
    // of getting a second one: "pic_001.jpg" leads to "pic_002.jpg", not "pic_001_001.jpg". The
    // test d >= 4 comes first, as it keeps the reads before the dot inside the path.
    const BOOL numbered = d >= 4 && path[d - 4] == '_' && IsDigit3(path + d - 3);
    // Numbering adds four characters, the underscore and three digits, and the last byte is kept
    // for the terminator.
    const BOOL tooLong = len + 4 > CT_FILE_PATH_MAX - 1;
    if ((numbered || tooLong) && d >= 4) {
      // Replace the three characters before the dot; a name too long to grow
      // gives up the fourth one to the underscore.
      if (tooLong) path[d - 4] = '_';
      // Tries 001 to 998 and stops at the first path that does not exist. If all are taken, result
      // stays FALSE and path holds the last one tried.
      for (int i = 1; i <= 998 && !result; i++) {
        WriteNumbered(path, d - 3, i, ext);
        result = !Exists(path);
      }
    } else if (!tooLong) {
      // The underscore takes the dot's place and WriteNumbered puts the dot back after the digits,
      // so "/a/pic.jpg" becomes "/a/pic_001.jpg".
      path[d] = '_';
      for (int i = 1; i <= 998 && !result; i++) {
        WriteNumbered(path, d + 1, i, ext);
        result = !Exists(path);
      }
    }
  }
  CtCopy(pszDestFilePathName, CT_FILE_PATH_MAX, path);
  SysDebugPrintf(CT_CODE, "CtSvcGetFilePathName4PhoneMemory : The name is virtualLocation = %s\n",
                 pszDestFilePathName);
  return result;
}

BOOL CtSvcSetContact2SharePicture(const Ct2PictMsg* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  std::memcpy(&gCt2PictMsg, pRecord, sizeof gCt2PictMsg);
  return TRUE;
}

// TRUE only says that the copy was made; it does not tell whether a picture was ever set.
BOOL CtSvcGetCachedContact2SharePicture(Ct2PictMsg* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  std::memcpy(pRecord, &gCt2PictMsg, sizeof gCt2PictMsg);
  return TRUE;
}

// Returns TRUE only if the chosen number is not empty, but the picture, indexes and storage are
// filled in either way. An empty name or number leaves the text already in pInfo untouched. A
// bitmap placed in pCtCallerID passes to the holder of pInfo.
BOOL CtSvcConvert2MotionDial(CtRecord record, int iSelectedPhoneNumberIndex,
                             CtMotionDialInfo* pInfo) {
  if (!REQUIRE_TEXT(iSelectedPhoneNumberIndex > -1, "iSelectedPhoneNumberIndex>-1")) return FALSE;
  if (iSelectedPhoneNumberIndex > CT_PHONE_COUNT_MAX - 1) return FALSE;
  if (!REQUIRE_TEXT(pInfo != nullptr, "pInfo")) return FALSE;
  BOOL result = FALSE;
  if (!CtIsEmpty(record.szDisplayName))
    CtCopy(pInfo->szName, sizeof pInfo->szName, record.szDisplayName);
  const char* number = record.phoneInfo[iSelectedPhoneNumberIndex].szNumber;
  if (!CtIsEmpty(number)) {
    CtCopy(pInfo->szNumber, sizeof pInfo->szNumber, number);
    result = TRUE;
  }
  pInfo->pCtCallerID = CtIsEmpty(record.szImage)
                           ? nullptr
                           : CtSvcGetThumbNailBitmap(record.szImage, CT_MOTION_DIAL_PICTURE_SIZE,
                                                     CT_MOTION_DIAL_PICTURE_SIZE);
  pInfo->iCtDbindex = record.index;
  pInfo->iCtPhoneindex = iSelectedPhoneNumberIndex;
  // Storage 0 stands for the phone and 1 for every other record type; CtDbGetMotionDilaInfo maps
  // it back the same way when it picks the type to read.
  pInfo->iStorage = record.recordType == CT_RECORD_TYPE_PHONE ? 0 : 1;
  return result;
}

// The argument is both input and output: iCtDbindex, iCtPhoneindex and iStorage select the contact
// and number, and CtSvcConvert2MotionDial fills the rest in place.
BOOL CtDbGetMotionDilaInfo(CtMotionDialInfo* pMotionDialInfo) {
  if (!REQUIRE_TEXT(pMotionDialInfo != nullptr, "pMotionDialInfo")) return FALSE;
  if (pMotionDialInfo->iCtDbindex < 0) {
    SysDebugPrintf(CT_CODE, "CtDbGetMotionDilaInfo: phoneIdx[%d]\n", pMotionDialInfo->iCtDbindex);
    return FALSE;
  }
  const CtRecordType type =
      pMotionDialInfo->iStorage == 0 ? CT_RECORD_TYPE_PHONE : CT_RECORD_TYPE_ADN;
  // The record lives on the heap for the length of the call; the branches below all run on to the
  // single CT_FREE, so a new early return would leak it.
  auto* record = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (record == nullptr) return FALSE;
  BOOL result = FALSE;
  if (!CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)pMotionDialInfo->iCtDbindex, type, 0,
                         record)) {
    SysDebugPrintf(CT_CODE, "CtDbGetMotionDilaInfo: CtDbGetCtRecordEx failed. phoneIdx[%d]\n",
                   pMotionDialInfo->iCtDbindex);
  } else if (!CtSvcConvert2MotionDial(*record, pMotionDialInfo->iCtPhoneindex, pMotionDialInfo)) {
    SysDebugPrintf(CT_CODE, "CtDbGetMotionDilaInfo: No Phone Number phoneIdx[%d]\n",
                   pMotionDialInfo->iCtDbindex);
  } else {
    result = TRUE;
  }
  CT_FREE(record);
  return result;
}

// Neither quick-search hook touches any data: both just report whether SIM loading has ended in
// success, so they give FALSE before that.
BOOL CtSvcDeleteAllAdnRecordInQsData() {
  return CtSimGetSimLoadingStatus() == CT_LOAD_MEMORY_SUCCESS;
}
BOOL CtSvcAddAdnRecords2QsData() { return CtSimGetSimLoadingStatus() == CT_LOAD_MEMORY_SUCCESS; }
