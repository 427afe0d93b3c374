// The HTTP client's cookie store: cookies that servers set with
// "Set-Cookie" response lines, kept in memory per store directory, matched
// against later request URLs to build their "Cookie:" line, offered to
// scripts as plain text, and kept across restarts in the store's cookie
// file (persistent cookies only; session cookies live in memory).
//
// A store is opened per directory and shared by every opener of that
// directory; the last close writes the file and frees the store. Stores
// are used from one task (the HTTP client's) and take no lock.
//
// Relies on: the system base (reports, last error), the memory manager,
// the time manager (local time, time zone) and the file manager.
#pragma once

#include "SysBase.h"

// ---- Flags of a cookie ----------------------------------------------------------
constexpr INT32 HTTP_COOKIE_VERSION = 0x0001;    // a version attribute was given
constexpr INT32 HTTP_COOKIE_IS_SECURE = 0x0002;  // send only over "https://"

// ---- Limits (defaults of a store opened without limits) --------------------------
constexpr INT32 HTTP_COOKIE_DEFAULT_MAX_NUM_COOKIE = 256;           // cookies per store
constexpr INT32 HTTP_COOKIE_DEFAULT_MAX_TOTAL_SIZE_COOKIE = 65536;  // bytes of the cookie file
constexpr INT32 HTTP_COOKIE_DEFAULT_MAX_SIZE_COOKIE = 4096;         // longest value stored

// ---- The cookie file --------------------------------------------------------------
#define HTTP_COOKIE_FILE_NAME "cookie1.bin"
#define HTTP_COOKIE_PATH "/User/HttpCookie"    // the HTTP client's store directory
constexpr int HTTP_COOKIE_FILE_PATH_MAX = 49;  // directory, "/" and the file name
// Longest fields the file reader accepts; a record the reader would refuse
// is never written.
constexpr int HTTP_COOKIE_FILE_MAX_DOMAIN = 127;
constexpr int HTTP_COOKIE_FILE_MAX_PATH = 255;
constexpr int HTTP_COOKIE_FILE_MAX_NAME = 1023;
constexpr int HTTP_COOKIE_FILE_MAX_VALUE = 1023;
constexpr int HTTP_COOKIE_FILE_TOKEN_SIZE = 4096;  // longest line of the file, CR LF included

// ---- Results of storing one cookie (HttpSetCookie returns the last one) -----------
constexpr int HTTP_COOKIE_RESULT_STORED = 1;   // added or replaced
constexpr int HTTP_COOKIE_RESULT_DELETED = 2;  // max-age 0 or a past date removed a cookie
constexpr int HTTP_COOKIE_RESULT_IGNORED = 3;  // malformed, refused domain, too long, no memory

// ---- Last errors (error number << 16 | MID_HTTP) --------------------------------
constexpr UINT32 HTTP_COOKIE_ERR_NUMBER_BASE = 0x40;
constexpr UINT32 HttpCookieError(UINT32 n) {
  return ((HTTP_COOKIE_ERR_NUMBER_BASE + n) << 16) | MID_HTTP;
}
// The cookie file is damaged (bad count, field too long, bad number, line
// too long, records missing); the records before the damage were loaded.
constexpr UINT32 HTTP_COOKIE_ERR_FILE_DAMAGED = HttpCookieError(1);
// The cookie file or its directory could not be read, created or written.
constexpr UINT32 HTTP_COOKIE_ERR_FILE_IO = HttpCookieError(2);
// The directory gives a file path longer than HTTP_COOKIE_FILE_PATH_MAX.
constexpr UINT32 HTTP_COOKIE_ERR_PATH_TOO_LONG = HttpCookieError(3);

// ---- Records ------------------------------------------------------------------------
struct _HttpCookieList {
  char* szDomain;  // the domain, or the request host (with its port) when none was named
  char* szPath;
  char* szName;
  char* szValue;
  INT32 iFlag;           // HTTP_COOKIE_VERSION, HTTP_COOKIE_IS_SECURE
  UINT32 expires;        // local seconds since 1900; 0 a session cookie
  UINT32 last_accessed;  // last stored or sent, local seconds since 1900
  INT32 length;          // name + value + path + domain lengths + 13
  _HttpCookieList* prev;
  _HttpCookieList* next;
};

struct _HttpCookieConfig {
  INT32 iMaxTotalCookies;
  INT32 iMaxTotalSizeCookies;
  INT32 iMaxSizePerCookie;
};

struct _HttpCookieContext {
  _HttpCookieList* Head;  // shallow paths first
  _HttpCookieList* Tail;
  INT32 iCurNumCookies;
  BOOL bCookieActivated;
  INT32 iRef;
  char* pCurDirectory;
  _HttpCookieConfig tHttpCookieConfig;
};

using HttpHCookie = _HttpCookieContext*;  // null: no store

// Opens of one directory's store.
struct HttpCookieHandleMap {
  INT32 iDirectoryCount;  // opens not yet closed
  HttpHCookie hDirectoryHandle;
  char* szDirectory;
};
struct HttpCookieDirectoryMap {
  HttpCookieHandleMap handleMap;
  HttpCookieDirectoryMap* next;
};

extern INT32 gHttpPopupCnt;  // cookie prompts shown; reset when a store opens or closes

// ---- Store ------------------------------------------------------------------------
// Opens the store of `szDirectory` (another open of an open directory shares
// its store) with `pConfig`, or the defaults when null; loads the directory's
// cookie file. Null for a null directory or when memory runs out.
HttpHCookie HttpInitCookie(const char* szDirectory, const _HttpCookieConfig* pConfig);
// Closes one open; the last close writes the cookie file and frees the store.
void HttpExitCookie(HttpHCookie hCookie);
BOOL HttpSetCookieEnable(HttpHCookie hCookie, BOOL bEnable);
BOOL HttpGetCookieEnable(HttpHCookie hCookie);

// "Cookie: n1=v1; n2=v2" for a request to `szUrl` (no line end), a new
// block the caller frees; null when disabled or nothing matches.
char* HttpGetCookie(HttpHCookie hCookie, const char* szUrl);
// Stores the cookies of every "Set-Cookie" line of a response header block
// received for `szUrl`. 0 when nothing was processed, else the result of
// the last cookie (HTTP_COOKIE_RESULT_...).
int HttpSetCookie(HttpHCookie hCookie, const char* szUrl, const char* szHeader);
BOOL HttpRemoveCookie(HttpHCookie hCookie, const char* szHostUrl);  // removes nothing
BOOL HttpRemoveAllCookieByHandle(HttpHCookie hCookie);

// Script access: the cookie text without "Cookie: " (new block, or null),
// and one cookie set from a script's "name=value; attributes" text.
char* HttpGetJavaScriptCookie(HttpHCookie hCookie, const char* szCurrentUrl);
BOOL HttpSetJavaScriptCookie(HttpHCookie hCookie, const char* szUrl, const char* szCookie);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-2094
// 08:49:37 GMT") as local seconds since 1900; 0 when it is not a valid date,
// 4,133,980,800 (2031-01-01) for a year after 2030.
UINT32 HttpCookieParseDate(const char* szDate);

// ---- Cookie file (the store being opened or closed) -------------------------------
BOOL HttpFSReadCookie();
BOOL HttpFSWriteCookie(BOOL bRemove);
BOOL __HttpCheckCookieDirectory(const char* szDirectory);
