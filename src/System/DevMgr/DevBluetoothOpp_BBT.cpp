// Bluetooth object push, image push and basic printing
// (DevBluetooth_BBT.h): pushing a file with progress, receiving an object
// into the object-push temporary folder (a received vCard or vCalendar file
// is split into one file per object with the known properties kept), the
// printer capabilities remembered in "BluetoothReg.ini", and job-based
// printing. The port's indications arrive through BluetoothHandleEvent in
// the "ConnMgr" handler's task.
//
// Relies on the board Bluetooth port, the file manager, the time manager,
// the registry files and the platform heap.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "DevBluetooth_BBT.h"
#include "MemMgr.h"
#include "OemBluetooth.h"
#include "OsAL.h"
#include "Registry.h"
#include "TimeMgr.h"

BppDividejob gBppDivideJob;

// One row per BluetoothBppMSizeType, in its order.
const BluetoothBppMSize gBluetoothBppMediaSizes[BPP_MEDIA_SIZE_COUNT] = {
    {"", "L", "na_index-3x5_3x5in"},                   // BPP_MS_L
    {"", "2L", "na_5x7_5x7in"},                        // BPP_MS_L2
    {"", "Hagaki Postcard)", "jpn_hagaki_100x148mm"},  // BPP_MS_HAGAKI
    {"iso-a8", "Card Size", "iso_a8_52x74mm"},         // BPP_MS_CARD_SIZE
    {"", "4X6", "na_index-4x6_4x6in"},                 // BPP_MS_4_6
    {"na-8x10", "8X10", "na_govt-letter_8x10in"},      // BPP_MS_8_10
    {"iso-a4", "A4", "iso_a4_210x297mm"},              // BPP_MS_A4
    {"na-letter", "Letter", "na_letter_8.5x11in"},     // BPP_MS_LETTER
    {"tabloid", "11X17", "na_ledger_11x17in"},         // BPP_MS_11_17
};

namespace {

TDevBluetooth* const pBt = &devBluetooth;

// The registry file of the saved printer capabilities (the file system's
// root, beside the other service registries; the Bluetooth temporary
// folders are emptied at boot).
constexpr const char* kRegPath = "/BluetoothReg.ini";
constexpr const char* kSection = "BPP_CAPS_INFO";
constexpr const char* kAddrKeys[6] = {"BPP_CAPS_BDADDR_1", "BPP_CAPS_BDADDR_2",
                                      "BPP_CAPS_BDADDR_3", "BPP_CAPS_BDADDR_4",
                                      "BPP_CAPS_BDADDR_5", "BPP_CAPS_BDADDR_6"};

constexpr const char* kVCardProps[] = {
    "ADR",  "AGENT", "BDAY",   "BEGIN",   "CATEGORIES", "CLASS",  "EMAIL",       "END",
    "FN",   "GEO",   "KEY",    "LABEL",   "MAILER",     "N",      "NAME",        "NICKNAME",
    "NOTE", "ORG",   "PRODID", "PROFILE", "REV",        "ROLE",   "SORT-STRING", "SOURCE",
    "TEL",  "TITLE", "TZ",     "UID",     "URL",        "VERSION"};
// The vCalendar property names the splitter knows: the calendar codec's
// list of the format's names.
constexpr const char* kVCalProps[] = {
#define VCAL_PROPERTY_NAME(name) name,
#include "vcard/VCalPropertyNames.def"
#undef VCAL_PROPERTY_NAME
};
static_assert(sizeof kVCardProps / sizeof *kVCardProps == 30);
static_assert(sizeof kVCalProps / sizeof *kVCalProps == 64);

constexpr int kPieceSize = 8192;
constexpr int kObjectMax = 200;
constexpr int kLineWrap = 255;

void Raise(UINT8 event, UINT32 error, ULONG p1 = 0, ULONG p2 = 0, void* p3 = nullptr) {
  BluetoothEvent ev = BluetoothMakeEvent(event, error, p1, p2, p3);
  BluetoothNotifyEvent(&ev, FALSE);
}

BluetoothOppDataInfo* MakeDataInfo(const char* given, const char* physical, const char* mime) {
  BluetoothOppDataInfo* d = static_cast<BluetoothOppDataInfo*>(MemAlloc(sizeof *d));
  if (d == nullptr) return nullptr;
  std::memset(d, 0, sizeof *d);
  std::snprintf(d->szGivenFileName, sizeof d->szGivenFileName, "%s", given);
  std::snprintf(d->szPhysicalFileName, sizeof d->szPhysicalFileName, "%s", physical);
  std::snprintf(d->szMimeType, sizeof d->szMimeType, "%s", mime);
  return d;
}

BOOL OppOpen(int step) {
  BluetoothOppInfo reply;
  std::memset(&reply, 0, sizeof reply);
  if (step == OPP_FILE_READ) {
    BluetoothOppDataInfoTmp& out = pBt->oppClientDataInfoTmp;
    HFile h = FmOpenFile(out.szPhysicalFileName, FM_READ);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(BT_ERR, "__BluetoothOppOpen: Open failed(FileName:%s).\n",
                     out.szPhysicalFileName);
      Raise(BLUETOOTH_EVENT_OPP_PUSH_RESPONSE, BLUETOOTHERR_FILE_OPEN_FAILED);
      return FALSE;
    }
    FmSeekFile(h, 0, 0);
    out.hFile = h;
    reply.hFile = h;
    reply.bRead = TRUE;
  } else if (step != OPP_FILE_WRITE) {
    SysDebugPrintf(BT_ERR, "__BluetoothOppOpen: Unknown file status(%d).\n", step);
    return FALSE;
  }
  OemBluetoothOppOpen(pBt->profileID.oppID, &reply);
  SysDebugPrintf(BT_CODE, "__BluetoothOppOpen: Open Start  OK.\n");
  return TRUE;
}

void CopyOpenRequest(BluetoothOppDataInfoTmp* tmp, BluetoothOppOpenType* req) {
  std::memset(tmp, 0, sizeof *tmp);
  tmp->hFile = INVALID_HOBJ;
  if (req == nullptr) return;
  // The request goes on to the application too.
  __BluetoothEndName(req->szPhysicalFileName);
  __BluetoothEndName(req->szGivenFileName);
  __BluetoothEndName(req->szMimeType);
  std::snprintf(tmp->szGivenFileName, sizeof tmp->szGivenFileName, "%s", req->szGivenFileName);
  std::snprintf(tmp->szPhysicalFileName, sizeof tmp->szPhysicalFileName, "%s",
                req->szPhysicalFileName);
  std::snprintf(tmp->szMimeType, sizeof tmp->szMimeType, "%s", req->szMimeType);
  tmp->FileTotalSize = req->fileTotalSize;
}

BOOL OppWrite(int step, const BluetoothOppInfo* rec) {
  BluetoothOppDataInfoTmp& in = pBt->oppServerDataInfoTmp;
  if (step == OPP_FILE_WRITE) {
    if (rec == nullptr) return FALSE;
    in.FileSumSize = __BluetoothAddTransferred(in.FileSumSize, rec->rcvdLen);
    int percent = rec->dataLen > 0
                      ? static_cast<int>(static_cast<INT64>(rec->rcvdLen) * 100 / rec->dataLen)
                      : 0;
    if (percent != pBt->oppServerPercent) {
      pBt->oppServerPercent = percent;
      Raise(BLUETOOTH_EVENT_OPP_RECV_RESPONSE, BLUETOOTHERR_NONE, static_cast<ULONG>(rec->rcvdLen),
            static_cast<ULONG>(rec->dataLen));
    }
    return TRUE;
  }
  if (step != OPP_FILE_CLOSE) {
    SysDebugPrintf(BT_ERR, "__BluetoothOppWrite: Unknown file status(%d).\n", step);
    return FALSE;
  }
  OsSleep(1);
  BluetoothOppDataInfoTmp received = in;
  in.hFile = INVALID_HOBJ;
  in.FileTotalSize = in.FileSumSize = 0;
  char ext[16] = "";
  FmGetFileExtEx(received.szPhysicalFileName, ext, sizeof ext);
  for (char* c = ext; *c != '\0'; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  if (std::strcmp(ext, "vcf") == 0 || std::strcmp(ext, "vcs") == 0) {
    if (__BluetoothOppMultiFileDivide(received.szPhysicalFileName, &received))
      FmRemoveFile(received.szPhysicalFileName);
    else
      SysDebugPrintf(BT_ERR, "__BluetoothOppWrite : __BluetoothOppDivideVCardFileData api failed.");
    return TRUE;
  }
  Raise(BLUETOOTH_EVENT_OPP_RECV_DONE, BLUETOOTHERR_NONE, 1, 1,
        MakeDataInfo(received.szGivenFileName, received.szPhysicalFileName, received.szMimeType));
  return TRUE;
}

// ---- Splitting received vCard and vCalendar files ---------------------------------------------
enum SplitState { kOutside, kVCard, kVCal, kContinuation };

struct SplitObject {
  char path[BLUETOOTH_PATH_LEN];
  char given[BLUETOOTH_FILE_NAME_LEN];
  bool bCal;
};

struct Splitter {
  SplitState state = kOutside;
  SplitState before = kOutside;  // the state a continuation returns to
  HFile out = INVALID_HOBJ;
  int count = 0;
  bool bError = false;
  bool bDone = false;
  bool bPendingEmptyCheck = false;  // a continuation line ended with "="
  SplitObject* objects = nullptr;
};

bool EndsWithEquals(const char* line, size_t n) {
  if (n > 0 && line[n - 1] == '\r') --n;
  return n > 0 && line[n - 1] == '=';
}

void WriteLine(HFile h, const char* line, size_t n) {
  while (n > static_cast<size_t>(kLineWrap)) {
    FmWriteFile(h, line, kLineWrap);
    FmWriteFile(h, "=\n", 2);
    line += kLineWrap;
    n -= kLineWrap;
  }
  FmWriteFile(h, line, static_cast<UINT32>(n));
  FmWriteFile(h, "\n", 1);
}

bool KeptProperty(const char* line, size_t n, bool bCal) {
  const char* const* props = bCal ? kVCalProps : kVCardProps;
  size_t count =
      bCal ? sizeof kVCalProps / sizeof *kVCalProps : sizeof kVCardProps / sizeof *kVCardProps;
  for (size_t i = 0; i < count; ++i) {
    size_t len = std::strlen(props[i]);
    if (n > len && strncasecmp(line, props[i], len) == 0 && (line[len] == ':' || line[len] == ';'))
      return true;
  }
  return false;
}

bool StartsWith(const char* line, size_t n, const char* prefix) {
  size_t len = std::strlen(prefix);
  return n >= len && strncasecmp(line, prefix, len) == 0;
}

void HandleLine(Splitter& s, const char* line, size_t n) {
  if (s.bDone) return;
  if (s.state == kContinuation) {
    WriteLine(s.out, line, n);
    if (!EndsWithEquals(line, n)) s.state = s.before;
    return;
  }
  if (s.state == kOutside) {
    bool bCard = StartsWith(line, n, "BEGIN:VCARD");
    bool bCal = StartsWith(line, n, "BEGIN:VCALENDAR");
    if (!bCard && !bCal) {
      SysDebugPrintf(BT_ERR, "__BluetoothOppMultiFileDivide : Object data parsing error!\n");
      s.bError = true;
      s.bDone = true;
      return;
    }
    TmDateTime dt;
    std::memset(&dt, 0, sizeof dt);
    TmSecondsToDateTime(TmGetLocalTime(), &dt);
    SplitObject& o = s.objects[s.count];
    std::snprintf(o.given, sizeof o.given, "%04d%02d%02dT%02d%02d%02d_%d.%s", dt.year, dt.month,
                  dt.day, dt.hour, dt.minute, dt.second, s.count, bCal ? "vcs" : "vcf");
    std::snprintf(o.path, sizeof o.path, "%s/%.200s", BLUETOOTH_OPP_DEFAULT_FILE_DIR, o.given);
    o.bCal = bCal;
    s.out = FmCreateFile(o.path, FM_WRITE);
    if (s.out == INVALID_HOBJ) {
      s.bError = true;
      s.bDone = true;
      return;
    }
    WriteLine(s.out, line, n);
    s.state = bCal ? kVCal : kVCard;
    return;
  }
  bool bCal = s.state == kVCal;
  if (StartsWith(line, n, bCal ? "END:VCALENDAR" : "END:VCARD")) {
    WriteLine(s.out, line, n);
    FmCloseFile(s.out);
    s.out = INVALID_HOBJ;
    s.state = kOutside;
    if (++s.count >= kObjectMax) s.bDone = true;
    return;
  }
  // The end line of the other kind of object is no property of this one.
  const bool bOtherEnd = StartsWith(line, n, bCal ? "END:VCARD" : "END:VCALENDAR");
  bool bKeep = !bOtherEnd && (KeptProperty(line, n, bCal) || (bCal && n > 0 && line[0] == ' '));
  if (!bKeep) return;
  WriteLine(s.out, line, n);
  if (EndsWithEquals(line, n)) {
    s.before = s.state;
    s.state = kContinuation;
  }
}

// A continuation whose last line ended with "=" but whose next line is
// empty gets a line of one space and ends.
void HandleEmptyLine(Splitter& s) {
  if (s.state != kContinuation || s.bDone) return;
  WriteLine(s.out, " ", 1);
  s.state = s.before;
}

}  // namespace

BOOL __BluetoothOppMultiFileDivide(const char* path, const BluetoothOppDataInfoTmp* pReceived) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0) {
    SysDebugPrintf(BT_ERR, "__BluetoothOppMultiFileDivide : File size error\n");
    return FALSE;
  }
  HFile in = FmOpenFile(path, FM_READ);
  if (in == INVALID_HOBJ) return FALSE;
  char* piece = static_cast<char*>(MemAlloc(kPieceSize * 2));
  SplitObject* objects = static_cast<SplitObject*>(MemAlloc(sizeof(SplitObject) * kObjectMax));
  if (piece == nullptr || objects == nullptr) {
    if (piece != nullptr) MemFree(piece);
    if (objects != nullptr) MemFree(objects);
    FmCloseFile(in);
    return FALSE;
  }
  Splitter s;
  s.objects = objects;
  size_t carry = 0;  // bytes of a cut line carried into the next piece
  bool bDropLine = false;
  while (!s.bDone) {
    UINT32 got = 0;
    if (!FmReadFile(in, piece + carry, kPieceSize, &got)) break;
    size_t avail = carry + got;
    bool bEof = got == 0;
    size_t start = 0;
    for (size_t i = 0; i < avail && !s.bDone; ++i) {
      if (piece[i] != '\n') continue;
      size_t n = i - start;
      if (bDropLine) {
        bDropLine = false;
      } else if (n == 0 || (n == 1 && piece[start] == '\r')) {
        HandleEmptyLine(s);
      } else {
        HandleLine(s, piece + start, n);
      }
      start = i + 1;
    }
    carry = avail - start;
    if (carry >= static_cast<size_t>(kPieceSize)) {
      SysDebugPrintf(BT_CODE,
                     "__BluetoothOppMultiFileDivide : [PHOTO, LOGO, SOUND] Linear Data cleared.\n");
      carry = 0;
      bDropLine = true;  // the rest of this long line goes too
    } else if (carry > 0) {
      std::memmove(piece, piece + start, carry);
    }
    if (bEof) {
      if (carry > 0 && !bDropLine && !s.bDone) HandleLine(s, piece, carry);
      break;
    }
  }
  FmCloseFile(in);
  if (s.out != INVALID_HOBJ) {
    // An object cut off by the end of the file or an error is not kept.
    FmCloseFile(s.out);
    FmRemoveFile(s.objects[s.count].path);
  }
  MemFree(piece);
  int n = s.count;
  if (n == 0) {
    MemFree(objects);
    return FALSE;
  }
  for (int i = 0; i < n; ++i) {
    const char* given = i == 0 && pReceived != nullptr && pReceived->szGivenFileName[0] != '\0'
                            ? pReceived->szGivenFileName
                            : objects[i].given;
    Raise(BLUETOOTH_EVENT_OPP_RECV_DONE, BLUETOOTHERR_NONE, n, i + 1,
          MakeDataInfo(given, objects[i].path,
                       objects[i].bCal ? "text/x-vcalendar" : "text/x-vcard"));
  }
  MemFree(objects);
  return TRUE;
}

BOOL BluetoothOppConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pDeviceInfo))
    return FALSE;
  if (!OemBluetoothOppConnect(h, pDeviceInfo)) return FALSE;
  pBt->entityInfo[h].deviceInfo = *pDeviceInfo;
  return TRUE;
}

BOOL BluetoothOppAccept(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pDeviceInfo))
    return FALSE;
  __BluetoothEnsureDir(BLUETOOTH_OPP_DEFAULT_FILE_DIR);
  return OemBluetoothOppAccept(h, pDeviceInfo);
}

BOOL BluetoothOppDisconnect(HBluetooth h) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return OemBluetoothOppDisconnect(h);
}

BOOL BluetoothOppPush(HBluetooth h, BluetoothOppDataInfo* pOppDataInfo) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pOppDataInfo))
    return FALSE;
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(pOppDataInfo->szPhysicalFileName, &attr)) {
    SysDebugPrintf(BT_ERR, "BluetoothOppPush: Failed to get the file attribute by error(%d).\n",
                   static_cast<int>(SysGetLastError()));
    return FALSE;
  }
  BluetoothOppInfo info;
  std::memset(&info, 0, sizeof info);
  info.hFile = INVALID_HOBJ;
  std::snprintf(info.szFileName, sizeof info.szFileName, "%s", pOppDataInfo->szGivenFileName);
  std::snprintf(info.szPhysicalFileName, sizeof info.szPhysicalFileName, "%s",
                pOppDataInfo->szPhysicalFileName);
  std::snprintf(info.szMimeType, sizeof info.szMimeType, "%s", pOppDataInfo->szMimeType);
  info.dataLen = static_cast<INT32>(attr.fileSize);
  BluetoothOppDataInfoTmp& out = pBt->oppClientDataInfoTmp;
  std::snprintf(out.szPhysicalFileName, sizeof out.szPhysicalFileName, "%s",
                pOppDataInfo->szPhysicalFileName);
  std::snprintf(out.szGivenFileName, sizeof out.szGivenFileName, "%s",
                pOppDataInfo->szGivenFileName);
  out.FileTotalSize = info.dataLen;
  out.FileSumSize = 0;
  return OemBluetoothOppPush(h, &info);
}

BOOL BluetoothOppServerOpenDone(HBluetooth, BOOL bAccept) {
  BluetoothOppInfo reply;
  std::memset(&reply, 0, sizeof reply);
  reply.bFinal = bAccept ? FALSE : TRUE;
  if (!bAccept) SysDebugPrintf(BT_CODE, "BluetoothOppServerOpenDone : file open reject\n");
  OemBluetoothOppOpen(pBt->profileID.oppID, &reply);
  return TRUE;
}

BOOL BluetoothBipThumbPush() { return TRUE; }

namespace {

// Delivers the saved capabilities when they belong to `addr`; TRUE when
// delivered.
BOOL DeliverSavedCaps(HReg hReg, const BluetoothAddr* addr) {
  for (int i = 0; i < 6; ++i) {
    INT32 v = 0;
    if (!RegGetInt(hReg, kSection, kAddrKeys[i], &v)) v = 0;
    if (v != addr[i]) {
      SysDebugPrintf(BT_CODE, "__BluetoothGetPrinterCaps: Saved Caps is not match..!!\n");
      return FALSE;
    }
  }
  BluetoothBppCaps* caps = static_cast<BluetoothBppCaps*>(MemAlloc(sizeof(BluetoothBppCaps)));
  if (caps == nullptr) return FALSE;
  std::memset(caps, 0, sizeof *caps);
  auto get = [&](const char* key) {
    INT32 v = 0;
    return RegGetInt(hReg, kSection, key, &v) ? v : 0;
  };
  caps->max_copies = static_cast<UINT32>(get("BPP_CAPS_MAX_COPY"));
  caps->sides_mask = static_cast<UINT16>(get("BPP_CAPS_SIDES_MASK"));
  caps->quality_mask = static_cast<UINT16>(get("BPP_CAPS_QUAL_MASK"));
  caps->orient_mask = static_cast<UINT16>(get("BPP_CAPS_ORIENT_MASK"));
  char sizes[16] = "";
  RegGetString(hReg, kSection, "BPP_CAPS_MEDIA_SIZE", sizes, sizeof sizes);
  for (int i = 0; i < BPP_MEDIA_SIZE_COUNT && sizes[i] != '\0'; ++i)
    caps->arr_spted_media_size[i] = sizes[i] != '0';
  caps->max_number_up = 16;
  Raise(BLUETOOTH_EVENT_BPP_GET_CAPS, BLUETOOTHERR_NONE,
        static_cast<ULONG>(get("BPP_CAPS_IMG_MASK")), 0, caps);
  return TRUE;
}

void CapsFromPrinter(BluetoothEvent* ev) {
  const BluetoothBppCaps* in = static_cast<const BluetoothBppCaps*>(ev->pParam3);
  BluetoothBppCaps* caps = static_cast<BluetoothBppCaps*>(MemAlloc(sizeof(BluetoothBppCaps)));
  if (caps == nullptr) {
    Raise(BLUETOOTH_EVENT_BPP_GET_CAPS, BLUETOOTHERR_NO_RESOURCES);
    return;
  }
  std::memcpy(caps, in, sizeof *caps);
  UINT32 mask = 0;
  static const struct {
    const char* name;
    UINT32 bit;
  } kFormats[] = {{"jpeg", BPP_IMAGE_JPEG}, {"gif", BPP_IMAGE_GIF},   {"bmp", BPP_IMAGE_BMP},
                  {"png", BPP_IMAGE_PNG},   {"tiff", BPP_IMAGE_TIFF}, {"wbmp", BPP_IMAGE_WBMP}};
  for (const bpp_str_list* l = in->p_img_fmt_list; l != nullptr; l = l->p_next) {
    for (const auto& f : kFormats) {
      if (l->p_str != nullptr && std::strstr(l->p_str, f.name) != nullptr) {
        mask |= f.bit;
        break;
      }
    }
  }
  for (int i = 0; i < BPP_MEDIA_SIZE_COUNT; ++i) caps->arr_spted_media_size[i] = FALSE;
  for (const bpp_str_list* l = in->p_media_sizes_list; l != nullptr; l = l->p_next) {
    if (l->p_str == nullptr) continue;
    for (int i = 0; i < BPP_MEDIA_SIZE_COUNT; ++i)
      if (std::strcmp(l->p_str, gBluetoothBppMediaSizes[i].printerName) == 0)
        caps->arr_spted_media_size[i] = TRUE;
    if (std::strcmp(l->p_str, "na_index_4x6in") == 0) {
      SysDebugPrintf(BT_CODE,
                     "__BluetoothBppGetSupportedMsizes: Epson Supported [na_index_4x6in] media "
                     "sizes  %s, %s\n",
                     l->p_str, gBluetoothBppMediaSizes[BPP_MS_4_6].printerName);
      caps->arr_spted_media_size[BPP_MS_4_6] = TRUE;
    }
  }
  caps->max_number_up = 16;
  // The copy does not keep the port's lists, which go with its record.
  caps->p_doc_fmt_list = caps->p_media_sizes_list = caps->p_img_fmt_list = nullptr;
  caps->p_name = caps->p_loc = nullptr;
  for (BluetoothBppMedia& m : caps->mloaded) m.p_msize = nullptr;
  HReg hReg = RegLoad(kRegPath, REG_LOAD_WRITE);
  if (hReg == INVALID_HOBJ) {
    Raise(BLUETOOTH_EVENT_BPP_GET_CAPS, BLUETOOTHERR_NO_RESOURCES);
    MemFree(caps);
    return;
  }
  const BluetoothAddr* a = gBppDivideJob.DeviceInfo.deviceAddr;
  for (int i = 0; i < 6; ++i) RegSetInt(hReg, kSection, kAddrKeys[i], a[i]);
  RegSetInt(hReg, kSection, "BPP_CAPS_IMG_MASK", static_cast<INT32>(mask));
  RegSetInt(hReg, kSection, "BPP_CAPS_MAX_COPY", static_cast<INT32>(caps->max_copies));
  RegSetInt(hReg, kSection, "BPP_CAPS_SIDES_MASK", caps->sides_mask);
  RegSetInt(hReg, kSection, "BPP_CAPS_QUAL_MASK", caps->quality_mask);
  RegSetInt(hReg, kSection, "BPP_CAPS_ORIENT_MASK", caps->orient_mask);
  char sizes[BPP_MEDIA_SIZE_COUNT + 1];
  for (int i = 0; i < BPP_MEDIA_SIZE_COUNT; ++i)
    sizes[i] = caps->arr_spted_media_size[i] == TRUE ? '1' : '0';
  sizes[BPP_MEDIA_SIZE_COUNT] = '\0';
  RegSetString(hReg, kSection, "BPP_CAPS_MEDIA_SIZE", sizes);
  RegFlush(hReg);
  RegUnload(hReg);
  Raise(BLUETOOTH_EVENT_BPP_GET_CAPS, BLUETOOTHERR_NONE, mask, 1, caps);
}

}  // namespace

BOOL BluetoothGetPrinterCaps(HBluetooth h, BluetoothDeviceInfo* pDevice) {
  if (!__BluetoothCheckValid(__func__, h) || !__BluetoothCheckRecord(__func__, pDevice))
    return FALSE;
  HReg hReg = RegLoad(kRegPath, REG_LOAD_WRITE);
  if (hReg == INVALID_HOBJ) {
    SysDebugPrintf(BT_ERR, "BluetoothGetPrinterCaps: Failed in Load Registry.\n");
    return FALSE;
  }
  std::memset(&gBppDivideJob, 0, sizeof gBppDivideJob);
  bool bPts = strncasecmp(pDevice->szDeviceName, "PTS-BPP", 7) == 0;
  BOOL bSaved = DeliverSavedCaps(hReg, pDevice->deviceAddr);
  RegUnload(hReg);
  if (!bPts && bSaved) {
    SysDebugPrintf(BT_CODE, "BluetoothGetPrinterCaps: Saved CAPS info used..\n");
    return TRUE;
  }
  if (bPts)
    SysDebugPrintf(BT_CODE, "BluetoothGetPrinterCaps: IS_PTS_BPP = TRUE (%s).\n",
                   pDevice->szDeviceName);
  std::memcpy(gBppDivideJob.DeviceInfo.deviceAddr, pDevice->deviceAddr, 6);
  if (!OemBluetoothGetPrinterCaps(h, pDevice)) {
    SysDebugPrintf(BT_ERR, "BluetoothGetPrinterCaps: Failed in OEM.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL BluetoothResetPrinterCaps(const BluetoothAddr* pAddr) {
  if (pAddr == nullptr) return FALSE;
  HReg hReg = RegLoad(kRegPath, REG_LOAD_WRITE);
  if (hReg == INVALID_HOBJ) {
    SysDebugPrintf(BT_ERR, "__BluetoothResetPrinterCaps: Failed in Load Registry.\n");
    return FALSE;
  }
  bool bMatch = true;
  for (int i = 0; i < 6 && bMatch; ++i) {
    INT32 v = 0;
    if (!RegGetInt(hReg, kSection, kAddrKeys[i], &v)) v = 0;
    bMatch = v == pAddr[i];
  }
  if (bMatch) {
    for (const char* key : kAddrKeys) RegSetInt(hReg, kSection, key, 0);
    RegFlush(hReg);
    SysDebugPrintf(BT_CODE, "__BluetoothGetPrinterCaps: Saved Caps is Reset..!!\n");
  }
  RegUnload(hReg);
  return TRUE;
}

BOOL BluetoothBppConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckValid(__func__, h) || !__BluetoothCheckRecord(__func__, pDeviceInfo))
    return FALSE;
  gBppDivideJob.DeviceInfo = *pDeviceInfo;
  return OemBluetoothBppConnect(h, pDeviceInfo);
}

BOOL BluetoothBppAuthReply(HBluetooth h, BluetoothObexAuthInfo* pAuthInfo) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  return OemBluetoothBppAuthReply(h, pAuthInfo);
}

BOOL BluetoothBppAbort(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  std::memset(&gBppDivideJob, 0, sizeof gBppDivideJob);
  return OemBluetoothBppAbort(h);
}

BOOL BluetoothBppCancelJobStatus(HBluetooth h) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  return OemBluetoothBppCancelJobStatus(h);
}

BOOL BluetoothBppJobBasedPrint(HBluetooth h, BppDividejob* pJob) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pJob)) return FALSE;
  BluetoothOppInfo doc;
  std::memset(&doc, 0, sizeof doc);
  doc.hFile = INVALID_HOBJ;
  std::snprintf(doc.szPhysicalFileName, sizeof doc.szPhysicalFileName, "%s",
                BLUETOOTH_DEFAULT_FILE_DIR "/BppMultiPlexed.mx");
  std::snprintf(doc.szFileName, sizeof doc.szFileName, "%s", "BppMultiPlexed.mx");
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(doc.szPhysicalFileName, &attr)) {
    SysDebugPrintf(BT_ERR,
                   "BluetoothBppJobBasedPrint: Failed to get the file attribute by error(%d).\n",
                   static_cast<int>(SysGetLastError()));
    return FALSE;
  }
  doc.dataLen = static_cast<INT32>(attr.fileSize);
  pBt->oppClientDataInfoTmp.FileSumSize = 0;
  pBt->oppClientDataInfoTmp.FileTotalSize = doc.dataLen;
  pBt->oppClientPercent = -1;
  if (!OemBluetoothBppJobBasedPrint(h, &doc, pJob->pBppJobInfo, pJob, pJob->nTotalFileNum,
                                    pJob->prType))
    return FALSE;
  pBt->profileID.bppID = h;
  return TRUE;
}

BOOL __BluetoothBppGetRefObjRsp(HBluetooth h, const char* name) {
  if (!__BluetoothCheckValid(__func__, h)) return FALSE;
  return OemBluetoothBppGetRefObjRsp(h, name);
}

BOOL BluetoothOppHandleEvent(BluetoothEvent* ev) {
  if (!REQUIRE(ev != NULL)) return FALSE;
  void* record = ev->pParam3;
  bool bPassed = false;
  int step = static_cast<int>(ev->param1);
  switch (ev->event) {
    case BLUETOOTH_EVENT_OPP_CONNECT:
    case BLUETOOTH_EVENT_OPP_ACCEPT:
    case BLUETOOTH_EVENT_OPP_DISCONNECT:
    case BLUETOOTH_EVENT_OPP_SRV_DISCONNECT:
    case BLUETOOTH_EVENT_BIP_CONNECT:
    case BLUETOOTH_EVENT_BIP_ACCEPT:
    case BLUETOOTH_EVENT_BIP_DISCONNECT:
    case BLUETOOTH_EVENT_BPP_CONNECT:
    case BLUETOOTH_EVENT_BPP_DISCONNECT:
    case BLUETOOTH_EVENT_BIP_THUMB_PUSH_REQUESTED:
      if (ev->event == BLUETOOTH_EVENT_BIP_THUMB_PUSH_REQUESTED)
        SysDebugPrintf(BT_CODE,
                       "BluetoothOppHandleEvent(BIP) : Trasformed from OPP file to bmp file ! ::: "
                       "\n");
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    case BLUETOOTH_EVENT_OPP_OPENREAD_REQUESTED:
      OppOpen(OPP_FILE_READ);
      pBt->oppClientPercent = -1;
      break;
    case BLUETOOTH_EVENT_OPP_READ_REQUESTED:
    case BLUETOOTH_EVENT_BIP_READ_REQUESTED:
    case BLUETOOTH_EVENT_BPP_READ_REQUESTED: {
      const BluetoothOppInfo* rec = static_cast<const BluetoothOppInfo*>(record);
      if (rec == nullptr) break;
      BluetoothOppDataInfoTmp& out = pBt->oppClientDataInfoTmp;
      out.FileSumSize = __BluetoothAddTransferred(out.FileSumSize, rec->rcvdLen);
      int percent = rec->dataLen > 0
                        ? static_cast<int>(static_cast<INT64>(out.FileSumSize) * 100 / rec->dataLen)
                        : 0;
      if (percent != pBt->oppClientPercent) {
        pBt->oppClientPercent = percent;
        UINT8 raised =
            ev->event == BLUETOOTH_EVENT_OPP_READ_REQUESTED   ? BLUETOOTH_EVENT_OPP_PUSH_RESPONSE
            : ev->event == BLUETOOTH_EVENT_BPP_READ_REQUESTED ? BLUETOOTH_EVENT_BPP_PUSH_RESPONSE
                                                              : BLUETOOTH_EVENT_BIP_PUSH_RESPONSE;
        Raise(raised, BLUETOOTHERR_NONE, percent, static_cast<ULONG>(rec->dataLen));
      }
      break;
    }
    case BLUETOOTH_EVENT_OPP_PUSH_DONE:
    case BLUETOOTH_EVENT_BIP_PUSH_DONE:
    case BLUETOOTH_EVENT_BPP_PUSH_DONE:
      pBt->oppClientDataInfoTmp.FileSumSize = 0;
      pBt->oppClientDataInfoTmp.FileTotalSize = 0;
      SysDebugPrintf(BT_CODE, "BluetoothOppHandleEvent: push done(%s).\n",
                     ev->error == BLUETOOTHERR_NONE ? "none" : "access denied or internal");
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    case BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED:
      pBt->oppServerPercent = -1;
      OppOpen(OPP_FILE_WRITE);
      CopyOpenRequest(&pBt->oppServerDataInfoTmp, static_cast<BluetoothOppOpenType*>(record));
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    case BLUETOOTH_EVENT_BIP_OPENWRITE_REQUESTED:
      CopyOpenRequest(&pBt->oppBisDataInfoTmp, static_cast<BluetoothOppOpenType*>(record));
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    case BLUETOOTH_EVENT_OPP_WRITE_REQUESTED:
    case BLUETOOTH_EVENT_OPP_WRITECLOSE_REQUESTED:
      OppWrite(step, static_cast<const BluetoothOppInfo*>(record));
      break;
    case BLUETOOTH_EVENT_BPP_JOB_STATE: {
      const BluetoothBppJobStatus* js = static_cast<const BluetoothBppJobStatus*>(record);
      if (js != nullptr && js->jobState == BPP_JS_CANCELLED)
        gBppDivideJob.nSentCount = gBppDivideJob.nTotalFileNum;
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    }
    case BLUETOOTH_EVENT_BPP_GET_OBJ_REQ:
      __BluetoothBppGetRefObjRsp(pBt->profileID.bppID, static_cast<const char*>(record));
      break;
    case BLUETOOTH_EVENT_BPP_GET_CAPS: {
      const BluetoothBppCaps* caps = static_cast<const BluetoothBppCaps*>(record);
      if (caps != nullptr && caps->p_img_fmt_list != nullptr &&
          caps->p_media_sizes_list != nullptr) {
        CapsFromPrinter(ev);
      } else {
        BluetoothNotifyEvent(ev, FALSE);
        bPassed = true;
      }
      break;
    }
    default:
      SysDebugPrintf(BT_ERR, "BluetoothOppHandleEvent: Unknown event type(%d).\n", ev->event);
      break;
  }
  if (!bPassed && record != nullptr) MemFree(record);
  return TRUE;
}
