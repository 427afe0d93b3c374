// The blog client's free functions towards the rest of the phone: events
// to its handlers, requests to other modules (the browser, the settings),
// its data account and the account choice, the module's exit, the network
// indicator and power saving, its timers, text conversion and URL
// encoding, the device facts it sends to the server, the offline, SIM and
// WLAN checks, the photo size rules of uploads, and a small file object.
//
// Every failure path writes a debug line beginning with the function's
// name; nothing throws. Texts are UCS-2 inside the user interface and
// UTF-8 on the wire and in files.
//
// Relies on the event manager, the module manager, the boot manager, the
// NV items, the device manager (phone status, SIM), the protocol manager,
// the settings service, the blog service, the locale service, the text
// engine, the image codec, the file manager and the widget library's
// indicator.
#pragma once

#include "FileMgr.h"
#include "MyBlogDefs.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "appfw/CMApp.h"

// ---- Events and applications ------------------------------------------------------------------
// A control event of `type` from the current handler to the named handler;
// 0 when no handler has that name.
BOOL BlogSendEvent(UINT16 type, const char* szHandlerName, UINT32 action, ULONG param1,
                   ULONG param2, void* pParam3);
// Loads `module` if needed and calls its dispatch: 1 on success, -1 when
// the dispatch answers 0, 0 when the module cannot be loaded.
int MyBlogRequestAppSvc(DID module, UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// Opens the URL in the browser; the result of the request.
int MyBlogLaunchBr(const char* szUrl);
// The client's data account; -1 when none is chosen or it no longer exists.
INT32 BlogSvcGetAccountHandle();
// Asks the settings application to let the user choose the account; 1 when
// the request was taken (the choice comes back as a response event).
BOOL BlogShowSelectAccount();
void BlogSetProfileIsExecuting(BOOL bExecuting);
BOOL BlogGetProfileIsExecuting();
// Ends the client's module (unless the end notification is being sent
// again); 1.
BOOL MyBlogExit();

// The gateway's host name and port from the settings into buf (size
// bytes); FALSE and "" when none is set.
BOOL MyBlogGetGateway(char* buf, int size);
// The text of a string resource as UTF-8 into buf (size bytes), its "%d"
// (if any) replaced by number; "" when the string does not exist.
void MyBlogFormatString(INT32 stringId, int number, char* buf, int size);

// ---- Indicator and power
// --------------------------------------------------------------------------
constexpr int MY_BLOG_INDICATOR_TRANSFER = 1;
constexpr int MY_BLOG_INDICATOR_IDLE = 2;
void MyBlogUpdateIndicator(int mode);
UINT8 MyBlogGetNetAppStatus();
// 0 keeps the processor out of power saving while transfers run, 1 allows
// it again; the boot manager is told only of a change.
void BlogSetPowerSaveMode(BOOL bOn);
// Allows power saving unconditionally (the client leaves the screen).
void BlogSetLCDOff();

// ---- Timers ------------------------------------------------------------------------------------
// A timer owned by the named handler; -1 on failure.
HTimer MyBlogCreateTimer(const char* szTimerName, const char* szHandlerName);
BOOL MyBlogStartTimer(HTimer hTimer, ULONG ms, OsTimerCallback callback, ULONG param);
BOOL MyBlogCancelTimer(HTimer hTimer);
BOOL MyBlogDeleteTimer(HTimer hTimer);
BOOL MyBlogIsTimerActive(HTimer hTimer);

// ---- Text
// ---------------------------------------------------------------------------------------- UCS-2 to
// UTF-8 into dst (at most size - 1 bytes and a terminator); the bytes written. A NULL text gives
// "".
int MyBlogConvert2UTF8(const WCHAR* pUcs2, char* dst, int size);
// A new UCS-2 copy of a UTF-8 text (free with MemFree); NULL for NULL (with
// a report) or when memory is short.
WCHAR* MyBlogConvert2PCode(const char* szUtf8);
// Units of a UCS-2 text (0 for NULL).
int MyBlogWcslen(const WCHAR* p);
// Copies at most max units of src and a terminator into dst (max + 1 units).
void MyBlogWcsncpy(WCHAR* dst, const WCHAR* src, int max);
// Copies at most size - 1 bytes of src (NULL: "") and a terminator into dst.
void MyBlogStrCopy(char* dst, size_t size, const char* src);
// Whether a byte stays itself in MyBlogUtilUrlEncoding.
BOOL MyBlogUrlKeepsByte(UINT8 c);
// A new copy (3 x length + 1 bytes, free with MemFree) with the reserved
// bytes written as "%" and two upper-case hexadecimal digits; NULL when
// memory is short.
char* MyBlogUtilUrlEncoding(const char* szText);

// ---- Device facts ------------------------------------------------------------------------------
constexpr int MY_BLOG_ICCID_TEXT_SIZE = 21;
constexpr int MY_BLOG_IMEI_TEXT_SIZE = 20;  // 19 characters
constexpr int MY_BLOG_UA_SIZE = (int)NV_STR_LEN_MAX + 1;
// The SIM's ICCID as lower-case hexadecimal (2 digits a byte); 0 and "" when
// there is none. buf holds MY_BLOG_ICCID_TEXT_SIZE bytes.
BOOL MyBlogGetIccidInfo(char* buf);
// The IMEI text (PhsGetIMEI's answer); buf holds at least 32 bytes.
BOOL MyBlogGetImei(char* buf);
const char* MyBlogGetCountryCode();
// The input language as a two-letter code.
const char* MyBlogGetPhoneLang();
const char* MyBlogPhoneLangOf(INT32 language);
// The user agent (NV string 154) and its profile URL (NV string 152); buf
// holds MY_BLOG_UA_SIZE bytes.
void MyBlogGetUA(char* buf);
void MyBlogGetUAprof(char* buf);
// TRUE while the default WLAN is active with an account (a way out even
// in offline mode or without a blog account).
BOOL BlogIsDefaultWlanActive();
BOOL BlogIsOfflineMode();
BOOL BlogIsNoSIMMode();
BOOL BlogIsWiFi();

// ---- Photo size -------------------------------------------------------------------------------
struct BlogResizeInfo {
  INT32 width;
  INT32 height;
};
constexpr INT32 BLOG_RESIZE_SMALL_SIDE = 320;
constexpr INT32 BLOG_RESIZE_MEDIUM_SIDE = 800;
constexpr INT32 BLOG_RESIZE_ORIGINAL_MAX = 1200;
// On entry the photo's size, on return the box it is fitted into, by the
// stored resize choice (landscape and portrait photos).
void BlogGetResizeInfoH(BlogResizeInfo* pInfo);
void BlogGetResizeInfoV(BlogResizeInfo* pInfo);
// Resizes the photo into a new JPEG file in memory (*ppBuffer, free with
// MemFree, *pLength bytes); 1, or 0 with both cleared.
BOOL BlogConvertImgToBuffer(const char* szPath, UINT32* pLength, UINT8** ppBuffer);

// ---- Files
// ----------------------------------------------------------------------------------------
// Files the client keeps are replaced so that a power cut at any moment
// leaves the whole old content or the whole new one: the new bytes go to
// path + "~", which is closed (flushing it); the old file is then renamed
// to path + "~old", not removed, so that a cut before the new file has its
// name still finds a copy that says the sibling is whole; the sibling takes
// the name and the old copy goes (the file manager journals each rename and
// removal). 1 when the new content has taken the file's place.
BOOL MyBlogReplaceFile(const char* szPath, const void* pData, UINT32 len);
// Finishes or drops what a cut replacement left at the path, so that the
// file there is the whole old or the whole new content, or absent: a
// sibling beside the old copy set aside is whole and takes the name; a
// sibling alone is a write that did not finish and goes.
void MyBlogSettleFile(const char* szPath);

class MyBlogFile : public CMObject {
 public:
  MyBlogFile() = default;
  ~MyBlogFile() override = default;
  // Opens an absolute path for reading; -1 otherwise.
  HFile openFile(const char* szPath);
  // Writes the text (without its terminator) to "/User/MyBlog/" + name,
  // made anew and put in place whole (MyBlogReplaceFile); 1 on success.
  BOOL writeFile(const char* szName, const char* szText);
  // The whole file in a new zero-filled block one byte longer than the file
  // (free with MemFree); *pLength is the file size + 1. 0 when the file
  // cannot be opened or memory is short. A replacement a cut interrupted
  // is settled first (MyBlogSettleFile).
  BOOL readFile(const char* szPath, char** ppContent, UINT32* pLength);
  // The file's size; 0 when its attributes cannot be read.
  UINT32 getFileSize(const char* szPath);
  BOOL removeFile(const char* szPath);
};
