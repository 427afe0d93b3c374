// The blog client's free functions (MyBlogUtil.h).
//
// Relies on the event manager, the module manager, the boot manager, the
// NV items, the device manager, the protocol manager, the settings
// service, the blog service, the locale service, the text engine, the
// image codec, the file manager, the application manager and the widget
// library's indicator.
#include "MyBlogUtil.h"

#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "DllMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "ProtoMgr.h"
#include "RsrcMgr.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"
#include "blogsvc/BlogSvc.h"
#include "imgcodec/ImgCodec.h"
#include "locale/LocMgr.h"
#include "settingsvc/SettingSvc.h"
#include "wmtext/WmText.h"

namespace {

BOOL s_profileExecuting = FALSE;
BOOL s_powerSave = FALSE;  // the last value given to the boot manager

constexpr int kProtoAppTypeMyBlog = 7;
constexpr int kIccidBytes = 10;

}  // namespace

// ---- Events and applications ------------------------------------------------------------------

BOOL BlogSendEvent(UINT16 type, const char* szHandlerName, UINT32 action, ULONG param1,
                   ULONG param2, void* pParam3) {
  const HEventHandler h = WmGetEventHandlerByName(szHandlerName);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MY_BLOG_DBG, "BlogSendEvent: no event handler %s\n",
                   szHandlerName != nullptr ? szHandlerName : "(null)");
    return FALSE;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = type;
  ev.control.hDestEventHandler = h;
  ev.control.hDestWindow = -1;
  ev.control.action = action;
  ev.control.hSrcEventHandler = WmGetCurrentEventHandler();
  ev.control.param1 = param1;
  ev.control.param2 = param2;
  ev.control.pParam3 = pParam3;
  return WmSendEvent(&ev);
}

int MyBlogRequestAppSvc(DID module, UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  if (!DllIsAccessible(module) && !DllExecute(module, DID_MY_BLOG)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogRequestAppSvc: DllExecute(0x%x) fail\n", (unsigned)module);
    return 0;
  }
  if (DllCallDispatch(module, action, param1, param2, pParam3) == 0) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogRequestAppSvc: dispatch 0x%x of 0x%x fail\n",
                   (unsigned)action, (unsigned)module);
    return -1;
  }
  return 1;
}

int MyBlogLaunchBr(const char* szUrl) {
  if (szUrl == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogLaunchBr: url is NULL\n");
    return 0;
  }
  BrDataInfo info;
  std::memset(&info, 0, sizeof info);
  const size_t n = std::strlen(szUrl);
  info.szUrl = static_cast<char*>(MemAlloc(n + 1));
  if (info.szUrl == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogLaunchBr: MemAlloc fail\n");
    return 0;
  }
  std::memcpy(info.szUrl, szUrl, n + 1);
  const int result = MyBlogRequestAppSvc(DID_BROWSER, BR_DISPATCH_GO_URL, 0, 0, &info);
  MemFree(info.szUrl);
  return result;
}

INT32 BlogSvcGetAccountHandle() {
  INT32 hAccount = -1;
  if (!SettingSvcAccessPointGetAccountHandle(SETTING_SVC_AP_APP_MY_BLOG, &hAccount)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "BlogSvcGetAccountHandle: SettingSvcAccessPointGetAccountHandle fail.\n");
    return -1;
  }
  ProtoNetInfo info;
  std::memset(&info, 0, sizeof info);
  if (!ProtoGetAccount(hAccount, &info)) {
    SysDebugPrintf(MY_BLOG_DBG, "BlogSvcGetAccountHandle: account %d does not exist\n",
                   (int)hAccount);
    return -1;
  }
  return hAccount;
}

BOOL MyBlogGetGateway(char* buf, int size) { return SettingSvcBlogGetGateway(buf, size); }

void MyBlogFormatString(INT32 stringId, int number, char* buf, int size) {
  if (buf == nullptr || size <= 0) return;
  buf[0] = '\0';
  const MCHAR* text = RsrcLoadString(stringId);
  if (text == nullptr) return;
  char format[MY_BLOG_MESSAGE_SIZE];
  MyBlogConvert2UTF8(text, format, (int)sizeof format);
  // Only one number goes in, and only through a "%d": any other '%' of the
  // text is written as it stands.
  const char* at = std::strstr(format, "%d");
  if (at == nullptr) {
    std::snprintf(buf, (size_t)size, "%s", format);
    return;
  }
  std::snprintf(buf, (size_t)size, "%.*s%d%s", (int)(at - format), format, number, at + 2);
}

BOOL BlogShowSelectAccount() {
  if (!DllIsAccessible(DID_SETTING) && !DllExecute(DID_SETTING, DID_MY_BLOG)) {
    SysDebugPrintf(MY_BLOG_DBG, "BlogShowSelectAccount: Error! DllExecute(DID_PSH)\n");
    return FALSE;
  }
  SettingAccessPointDispatchInfo info;
  std::memset(&info, 0, sizeof info);
  info.app = SETTING_AP_DISPATCH_APP_MY_BLOG;
  info.hAccount = BlogSvcGetAccountHandle();
  info.protoAppType = kProtoAppTypeMyBlog;
  std::snprintf(info.szProtoAppName, sizeof info.szProtoAppName, "%s", MY_BLOG_PROTO_EH_NAME);
  if (DllCallDispatch(DID_SETTING, SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI, 0,
                      0, &info) == 0) {
    SysDebugPrintf(MY_BLOG_DBG, "BlogShowSelectAccount: Error! Request Account.\n");
    return FALSE;
  }
  s_profileExecuting = TRUE;
  return TRUE;
}

void BlogSetProfileIsExecuting(BOOL bExecuting) { s_profileExecuting = bExecuting ? TRUE : FALSE; }
BOOL BlogGetProfileIsExecuting() { return s_profileExecuting; }

BOOL MyBlogExit() {
  if (AmIsEndNotifyResent()) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogExit: the end notification is sent again\n");
    return TRUE;
  }
  DllExit(DID_MY_BLOG);
  return TRUE;
}

// ---- Indicator and power
// --------------------------------------------------------------------------

void MyBlogUpdateIndicator(int mode) {
  ProtoState state = PROTO_STATE_STOPPED;
  if (!ProtoGetNetworkStateByOpMode(OP_MODE_PS, &state)) state = PROTO_STATE_STOPPED;
  UINT8 status = MY_BLOG_PSV_NO_TRANSMIT;
  if (state == PROTO_STATE_STOPPED)
    status = mode == MY_BLOG_INDICATOR_TRANSFER ? MY_BLOG_PSV_OFFLINE_PROCESSING
                                                : MY_BLOG_PSV_OFFLINE_IDLE;
  else if (state == PROTO_STATE_STARTED)
    status = mode == MY_BLOG_INDICATOR_TRANSFER ? MY_BLOG_PSV_TX_RX_DATA : MY_BLOG_PSV_NO_TRANSMIT;
  PhsSetNetAppStatus(PHS_NET_APP_MY_BLOG, status);
  PhsSetNetAppExStatus(PHS_NET_APP_MY_BLOG, PSV_NET_APP_EX_NORMAL_MODE);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_PSTYPE);
}

UINT8 MyBlogGetNetAppStatus() { return PhsGetNetAppStatus(PHS_NET_APP_MY_BLOG); }

void BlogSetPowerSaveMode(BOOL bOn) {
  bOn = bOn ? TRUE : FALSE;
  if (bOn == s_powerSave) return;
  BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_MYBLOG, bOn);
  s_powerSave = bOn;
}

void BlogSetLCDOff() {
  s_powerSave = TRUE;
  BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_MYBLOG, TRUE);
}

// ---- Timers ------------------------------------------------------------------------------------

HTimer MyBlogCreateTimer(const char* szTimerName, const char* szHandlerName) {
  const HEventHandler hSaved = WmGetCurrentEventHandler();
  const HEventHandler hOwner = WmGetEventHandlerByName(szHandlerName);
  if (hOwner != INVALID_HOBJ) WmSetCurrentEventHandler(hOwner);
  const HTimer h = WmCreateTimer(szTimerName);
  WmSetCurrentEventHandler(hSaved);
  if (h == INVALID_HOBJ) SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateTimer: Timer creation failed \n");
  return h;
}

BOOL MyBlogStartTimer(HTimer hTimer, ULONG ms, OsTimerCallback callback, ULONG param) {
  return WmStartTimer(hTimer, ms, callback, param);
}
BOOL MyBlogCancelTimer(HTimer hTimer) { return WmCancelTimer(hTimer); }
BOOL MyBlogDeleteTimer(HTimer hTimer) { return WmDeleteTimer(hTimer); }
BOOL MyBlogIsTimerActive(HTimer hTimer) { return WmIsTimerActive(hTimer); }

// ---- Text
// ----------------------------------------------------------------------------------------

int MyBlogConvert2UTF8(const WCHAR* pUcs2, char* dst, int size) {
  if (dst == nullptr || size <= 0) return 0;
  dst[0] = '\0';
  if (pUcs2 == nullptr) return 0;
  return WmConvert2LCode(dst, size, pUcs2);
}

WCHAR* MyBlogConvert2PCode(const char* szUtf8) {
  if (!REQUIRE_TEXT(szUtf8 != nullptr, "utfStr")) return nullptr;
  const INT32 bytes = WmGetPCodeSize(szUtf8);
  WCHAR* p = static_cast<WCHAR*>(MemAlloc((size_t)bytes));
  if (p == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogConvert2PCode: MemAlloc fail\n");
    return nullptr;
  }
  WmConvert2PCode(p, bytes, szUtf8);
  return p;
}

int MyBlogWcslen(const WCHAR* p) {
  int n = 0;
  if (p != nullptr)
    while (p[n] != 0) ++n;
  return n;
}

void MyBlogWcsncpy(WCHAR* dst, const WCHAR* src, int max) {
  int n = 0;
  if (src != nullptr)
    for (; n < max && src[n] != 0; ++n) dst[n] = src[n];
  dst[n] = 0;
}

void MyBlogStrCopy(char* dst, size_t size, const char* src) {
  if (dst == nullptr || size == 0) return;
  const size_t n = src != nullptr ? strnlen(src, size - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
}

BOOL MyBlogUrlKeepsByte(UINT8 c) {
  if (c == 0x20 || (c >= 0x22 && c <= 0x26) || c == 0x2B || c == 0x2C || c == 0x2F) return FALSE;
  if ((c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60) return FALSE;
  if (c >= 0x7B && c <= 0x7E) return FALSE;
  return TRUE;
}

char* MyBlogUtilUrlEncoding(const char* szText) {
  if (szText == nullptr) return nullptr;
  const size_t n = std::strlen(szText);
  char* out = static_cast<char*>(MemAlloc(3 * n + 1));
  if (out == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUtilUrlEncoding: MemAlloc fail\n");
    return nullptr;
  }
  static const char kHex[] = "0123456789ABCDEF";
  char* w = out;
  for (size_t i = 0; i < n; ++i) {
    const UINT8 c = (UINT8)szText[i];
    if (MyBlogUrlKeepsByte(c)) {
      *w++ = (char)c;
    } else {
      *w++ = '%';
      *w++ = kHex[c >> 4];
      *w++ = kHex[c & 0x0F];
    }
  }
  *w = '\0';
  return out;
}

// ---- Device facts ------------------------------------------------------------------------------

BOOL MyBlogGetIccidInfo(char* buf) {
  if (!REQUIRE_TEXT(buf != nullptr, "buf")) return FALSE;
  buf[0] = '\0';
  UINT8 iccid[kIccidBytes] = {};
  const UINT32 n = SimGetIccidInfo(iccid);
  if (n == 0) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogGetIccidInfo: no ICCID\n");
    return FALSE;
  }
  for (UINT32 i = 0; i < n && i < (UINT32)kIccidBytes; ++i)
    std::snprintf(buf + 2 * i, 3, "%02x", iccid[i]);
  return TRUE;
}

BOOL MyBlogGetImei(char* buf) { return PhsGetIMEI(buf); }

const char* MyBlogGetCountryCode() { return LocGetCurrentLocaleString(); }

const char* MyBlogPhoneLangOf(INT32 language) {
  static const char* const kCodes[] = {"ko", "en", "de", "fr", "it", "nl", "es", "sv", "da",
                                       "pt", "fi", "no", "el", "tr", "hu", "pl", "ro", "en"};
  if (language < 1 || language >= (INT32)(sizeof kCodes / sizeof kCodes[0])) return kCodes[0];
  return kCodes[language];
}

const char* MyBlogGetPhoneLang() { return MyBlogPhoneLangOf(LocGetInputLanguage(0)); }

void MyBlogGetUA(char* buf) { NvGetString(NV_SI_UAGENT, buf); }
void MyBlogGetUAprof(char* buf) { NvGetString(NV_SI_UAPROF_DEFAULT_URL, buf); }

BOOL BlogIsDefaultWlanActive() {
  ProtoDefaultWlanInfo wlan;
  std::memset(&wlan, 0, sizeof wlan);
  return ProtoGetDefaultWlanInfo(&wlan) && wlan.bActive && wlan.hProtoAccount >= 0;
}

BOOL BlogIsOfflineMode() {
  if (NvGetInt(NV_SI_OFFLINE) != 1) return FALSE;
  if (BlogIsDefaultWlanActive()) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "BlogIsOfflineMode : Now connecting WiFi. so, can use Communities\n");
    return FALSE;
  }
  return TRUE;
}

BOOL BlogIsNoSIMMode() { return PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM; }

BOOL BlogIsWiFi() {
  const INT32 hAccount = BlogSvcGetAccountHandle();
  if (hAccount < 0) return FALSE;
  ProtoNetInfo info;
  std::memset(&info, 0, sizeof info);
  if (!ProtoGetAccount(hAccount, &info)) return FALSE;
  return info.hBearerAccount > 0 && info.opMode == OP_MODE_WLAN;
}

// ---- Photo size -------------------------------------------------------------------------------

namespace {

void ResizeBox(BlogResizeInfo* pInfo) {
  if (!REQUIRE_TEXT(pInfo != nullptr, "info")) return;
  switch (BlogSvcGetResize()) {
    case BLOG_SVC_RESIZE_SMALL:
      pInfo->width = pInfo->height = BLOG_RESIZE_SMALL_SIDE;
      break;
    case BLOG_SVC_RESIZE_ORIGINAL:
      if (pInfo->width >= BLOG_RESIZE_ORIGINAL_MAX || pInfo->height >= BLOG_RESIZE_ORIGINAL_MAX)
        pInfo->width = pInfo->height = BLOG_RESIZE_ORIGINAL_MAX;
      break;
    case BLOG_SVC_RESIZE_MEDIUM:
    default:
      pInfo->width = pInfo->height = BLOG_RESIZE_MEDIUM_SIDE;
      break;
  }
}

}  // namespace

void BlogGetResizeInfoH(BlogResizeInfo* pInfo) { ResizeBox(pInfo); }
void BlogGetResizeInfoV(BlogResizeInfo* pInfo) { ResizeBox(pInfo); }

BOOL BlogConvertImgToBuffer(const char* szPath, UINT32* pLength, UINT8** ppBuffer) {
  if (!REQUIRE_TEXT(pLength != nullptr && ppBuffer != nullptr, "buffer")) return FALSE;
  *pLength = 0;
  *ppBuffer = nullptr;
  ImgCodecType codec = IMG_CODEC_NONE;
  ImgInfo img{};
  if (!ImgGetImageInfo(szPath, &codec, &img)) {
    SysDebugPrintf(MY_BLOG_DBG, "BlogConvertImgToBuffer: ImgGetImageInfo fail\n");
    return FALSE;
  }
  BlogResizeInfo box{(INT32)img.width, (INT32)img.height};
  if (img.width < img.height)
    BlogGetResizeInfoV(&box);
  else
    BlogGetResizeInfoH(&box);
  UINT8* buffer = nullptr;
  UINT32 length = 0;
  if (!ImgResizeFileEx(szPath, &buffer, &length, box.width, box.height, 0, 0)) {
    if (buffer != nullptr) MemFree(buffer);
    SysDebugPrintf(MY_BLOG_DBG, "BlogConvertImgToBuffer: ImgResizeFileEx fail\n");
    return FALSE;
  }
  *ppBuffer = buffer;
  *pLength = length;
  SysDebugPrintf(MY_BLOG_DBG, "BlogConvertImgToBuffer: Converting is completed\n");
  return TRUE;
}

// ---- Files
// ----------------------------------------------------------------------------------------

namespace {

bool Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr) != FALSE;
}

// The names of a replacement beside the file: the new content and the old
// one set aside.
struct ReplaceNames {
  char next[MY_BLOG_PATH_MAX + 8];
  char old[MY_BLOG_PATH_MAX + 8];
  explicit ReplaceNames(const char* path) {
    std::snprintf(next, sizeof next, "%s~", path);
    std::snprintf(old, sizeof old, "%s~old", path);
  }
};

}  // namespace

void MyBlogSettleFile(const char* szPath) {
  if (szPath == nullptr || std::strlen(szPath) > MY_BLOG_PATH_MAX) return;
  const ReplaceNames n(szPath);
  if (Exists(szPath)) {
    // The replacement got as far as the new name, or never past its
    // sibling: what is left beside the file is not needed.
    if (Exists(n.old)) FmRemoveFile(n.old);
    if (Exists(n.next)) FmRemoveFile(n.next);
    return;
  }
  if (Exists(n.old)) {
    // Cut between the two renames: the sibling was whole before the old
    // copy was set aside.
    if (Exists(n.next) && FmMoveFile(n.next, szPath))
      FmRemoveFile(n.old);
    else
      FmMoveFile(n.old, szPath);
    return;
  }
  if (Exists(n.next)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogSettleFile: unfinished write of %s dropped\n", szPath);
    FmRemoveFile(n.next);
  }
}

BOOL MyBlogReplaceFile(const char* szPath, const void* pData, UINT32 len) {
  if (szPath == nullptr || std::strlen(szPath) > MY_BLOG_PATH_MAX || (pData == nullptr && len > 0))
    return FALSE;
  MyBlogSettleFile(szPath);
  const ReplaceNames n(szPath);
  const HFile h = FmCreateFile(n.next, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogReplaceFile: create fail %s\n", n.next);
    return FALSE;
  }
  BOOL ok = len == 0 || FmWriteFile(h, pData, len);
  // Closing the sibling flushes it: only a whole sibling goes further.
  if (!FmCloseFile(h)) ok = FALSE;
  if (!ok) {
    FmRemoveFile(n.next);
    return FALSE;
  }
  const bool hadFile = Exists(szPath);
  if (hadFile && !FmMoveFile(szPath, n.old)) {
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (!FmMoveFile(n.next, szPath)) {
    if (hadFile) FmMoveFile(n.old, szPath);
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (hadFile) FmRemoveFile(n.old);
  return TRUE;
}

HFile MyBlogFile::openFile(const char* szPath) {
  if (szPath == nullptr || szPath[0] != '/') {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogFile::openFile: not an absolute path\n");
    return -1;
  }
  return FmOpenFile(szPath, FM_READ);
}

BOOL MyBlogFile::writeFile(const char* szName, const char* szText) {
  static const char kFolder[] = "/User/MyBlog/";
  if (szName == nullptr || szText == nullptr) return FALSE;
  HDir hDir = FmOpenDir("/User/MyBlog");
  if (hDir != -1) {
    FmCloseDir(hDir);
  } else if (!FmCreateDir("/User/MyBlog")) {
    FmCreateDir("/User");
    if (!FmCreateDir("/User/MyBlog")) {
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogFile::writeFile: no folder %s\n", kFolder);
      return FALSE;
    }
  }
  char path[MY_BLOG_PATH_MAX + 1];
  std::snprintf(path, sizeof path, "%s%s", kFolder, szName);
  if (!MyBlogReplaceFile(path, szText, (UINT32)std::strlen(szText))) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogFile::writeFile: create fail %s\n", path);
    return FALSE;
  }
  return TRUE;
}

BOOL MyBlogFile::readFile(const char* szPath, char** ppContent, UINT32* pLength) {
  if (ppContent == nullptr || pLength == nullptr) return FALSE;
  *ppContent = nullptr;
  *pLength = 0;
  if (szPath != nullptr && szPath[0] == '/') MyBlogSettleFile(szPath);
  const HFile h = openFile(szPath);
  if (h == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "readFile: FILE open fail \n ");
    return FALSE;
  }
  const UINT32 size = getFileSize(szPath);
  char* content = static_cast<char*>(MemAlloc((size_t)size + 1));
  if (content == nullptr) {
    FmCloseFile(h);
    SysDebugPrintf(MY_BLOG_DBG, "readFile: MemAlloc fail\n");
    return FALSE;
  }
  std::memset(content, 0, (size_t)size + 1);
  UINT32 got = 0;
  if (size > 0 && !FmReadFile(h, content, size, &got)) {
    FmCloseFile(h);
    MemFree(content);
    SysDebugPrintf(MY_BLOG_DBG, "readFile: read fail\n");
    return FALSE;
  }
  FmCloseFile(h);
  *ppContent = content;
  *pLength = size + 1;
  return TRUE;
}

UINT32 MyBlogFile::getFileSize(const char* szPath) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (szPath == nullptr || !FmGetFileAttributes(szPath, &attr)) return 0;
  return attr.fileSize;
}

BOOL MyBlogFile::removeFile(const char* szPath) {
  if (szPath == nullptr) return FALSE;
  return FmRemoveFile(szPath);
}
