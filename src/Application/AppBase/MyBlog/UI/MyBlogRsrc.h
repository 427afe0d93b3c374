// The blog client's layout resources: its form numbers and the integer
// resources of the screens, one set for 240 x 320 and one for 320 x 240,
// registered under "FORM_ID_MY_BLOG" for the client's module number.
//
// Relies on the resource manager's form tables.
#pragma once

#include "RsrcMgr.h"

// Gives the screens their compile-time numbers for forms, integer resources and strings. Nothing
// here holds a size or a text: a screen passes a form number or an integer key to the resource
// manager together with the module number, and the value comes from the registered tables. String
// ids already carry their module, so RsrcLoadString needs nothing else. MyBlogRegisterRsrc has to
// run before the first screen looks up a form or an integer.
enum MyBlogForm : INT32 {
  FORM_MY_BLOG_MAIN = 1,
  FORM_MY_BLOG_UPLOAD_EDITOR = 2,
  FORM_MY_BLOG_LIST = 3,
  FORM_MY_BLOG_LOGIN = 4,
  FORM_MY_BLOG_SETTING = 5,
  FORM_MY_BLOG_UPLOAD_DETAIL = 6,
  FORM_MY_BLOG_UPLOAD_SETTING = 7,
  FORM_MY_BLOG_UPLOAD_RESERVATION = 8,
  FORM_MY_BLOG_VIRTUAL_EDIT = 9,
  FORM_MY_BLOG_POPUP = 10,
  FORM_MY_BLOG_LARGE_POPUP = 11,
  FORM_MY_BLOG_ALBUM_LIST = 12,
  FORM_MY_BLOG_DISCLAIMER = 13,
};

// These are lookup keys, not values: MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT is entry 7, not a height
// of 7. The value behind a key can differ between the two orientations, which is why the list
// screens read the row height again when they rotate.
enum MyBlogRInt : INT32 {
  MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT = 1,
  MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT_NOSOFTKEY = 2,
  MY_BLOG_RINT_MYBLOGSETTINGVIEW_LISTCOUNT = 3,
  MY_BLOG_RINT_MYBLOGUPLOADEDITOR_ALBUM = 4,
  MY_BLOG_RINT_MYBLOGUPLOADEDITOR_PRIVACY = 5,
  MY_BLOG_RINT_ALBUM_LIST_CNT = 6,
  MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT = 7,
};

// Declared without a length, so sizeof cannot count the entries from here. Screens ask by the same
// number in either orientation, so an entry added to one table needs its partner in the other.
extern const RsrcForm_t MyBlogRsrcForm240x320[];
extern const RsrcForm_t MyBlogRsrcForm320x240[];
extern const RsrcInt32_t MyBlogRInt240x320[];
extern const RsrcInt32_t MyBlogRInt320x240[];

// Registers the forms and integers (the application does it once).
void MyBlogRegisterRsrc();

// ---- Strings: module 0 (the system's common texts) and module 72 (the
// client's own), id = module * 65536 + index ----
constexpr INT32 MY_BLOG_STR_MODULE = 72;
// Module 0 adds nothing, so the id equals the index: MyBlogSysStr(75) is plain 75.
constexpr INT32 MyBlogSysStr(int index) { return index; }
// Module 72 starts at 72 * 65536 = 4718592, so MyBlogStr(332) is 4718924, the same number as (72
// << 16) | 332 in the settings code. The index must stay below 65536, or it would spill into the
// module part.
constexpr INT32 MyBlogStr(int index) { return MY_BLOG_STR_MODULE * 65536 + index; }

// The 72 here is an index within module 0 and has nothing to do with module number 72.
constexpr INT32 STR_MY_BLOG_OK = MyBlogSysStr(72);
constexpr INT32 STR_MY_BLOG_CANCEL = MyBlogSysStr(73);
constexpr INT32 STR_MY_BLOG_YES = MyBlogSysStr(75);
constexpr INT32 STR_MY_BLOG_NO = MyBlogSysStr(76);
constexpr INT32 STR_MY_BLOG_ACCEPT = MyBlogSysStr(105);
constexpr INT32 STR_MY_BLOG_SAVE = MyBlogSysStr(168);
constexpr INT32 STR_MY_BLOG_EDIT = MyBlogSysStr(192);
constexpr INT32 STR_MY_BLOG_LOGGING_OUT = MyBlogSysStr(352);
constexpr INT32 STR_MY_BLOG_CONNECTION_LOST = MyBlogSysStr(389);
constexpr INT32 STR_MY_BLOG_CANCELLED = MyBlogSysStr(393);
constexpr INT32 STR_MY_BLOG_CONNECT_FAILED = MyBlogSysStr(408);
constexpr INT32 STR_MY_BLOG_LOGIN_FAILED = MyBlogSysStr(412);
constexpr INT32 STR_MY_BLOG_PASSWORD = MyBlogSysStr(431);
constexpr INT32 STR_MY_BLOG_NET_IN_USE = MyBlogSysStr(444);
constexpr INT32 STR_MY_BLOG_UNKNOWN_ERROR = MyBlogSysStr(507);
constexpr INT32 STR_MY_BLOG_LOW_BATTERY = MyBlogSysStr(527);
constexpr INT32 STR_MY_BLOG_FDN = MyBlogSysStr(555);
constexpr INT32 STR_MY_BLOG_PC_SYNC = MyBlogSysStr(890);
constexpr INT32 STR_MY_BLOG_PC_CONNECTED = MyBlogSysStr(897);
constexpr INT32 STR_MY_BLOG_OFFLINE = MyBlogSysStr(919);
constexpr INT32 STR_MY_BLOG_TIMEOUT = MyBlogSysStr(975);
constexpr INT32 STR_MY_BLOG_MTP_UMS = MyBlogSysStr(1063);
constexpr INT32 STR_MY_BLOG_NO_SIM = MyBlogSysStr(1078);
constexpr INT32 STR_MY_BLOG_UPLOAD = MyBlogSysStr(1338);
constexpr INT32 STR_MY_BLOG_SETTINGS = MyBlogSysStr(1473);
constexpr INT32 STR_MY_BLOG_IN_USE = MyBlogSysStr(1495);
constexpr INT32 STR_MY_BLOG_INTERNAL_UMS = MyBlogSysStr(1515);
constexpr INT32 STR_MY_BLOG_LOGGED_OUT = MyBlogSysStr(1518);
constexpr INT32 STR_MY_BLOG_APP_NAME = MyBlogSysStr(1625);

// The ids from here on belong to module 72. An id of 0 means "no text" to SetFrame and
// SetSoftKeys, and no id built by MyBlogStr from a non-negative index can collide with that.
constexpr INT32 STR_MY_BLOG_ACCOUNT_MGR = MyBlogStr(332);
constexpr INT32 STR_MY_BLOG_DISCLAIMER_1 = MyBlogStr(336);
constexpr INT32 STR_MY_BLOG_DISCLAIMER_2 = MyBlogStr(337);
constexpr INT32 STR_MY_BLOG_USER_NAME = MyBlogStr(339);
constexpr INT32 STR_MY_BLOG_LOG_IN_TITLE = MyBlogStr(340);
constexpr INT32 STR_MY_BLOG_LOG_OUT_TITLE = MyBlogStr(342);
constexpr INT32 STR_MY_BLOG_DISCLAIMER_TITLE = MyBlogStr(362);
constexpr INT32 STR_MY_BLOG_MY_SITES = MyBlogStr(365);
constexpr INT32 STR_MY_BLOG_HIDE = MyBlogStr(370);
constexpr INT32 STR_MY_BLOG_ENTER_NAME = MyBlogStr(378);
constexpr INT32 STR_MY_BLOG_ENTER_PASSWORD = MyBlogStr(381);
constexpr INT32 STR_MY_BLOG_OPENING_BROWSER = MyBlogStr(383);
constexpr INT32 STR_MY_BLOG_CHOOSE_SITES_NOW = MyBlogStr(391);
constexpr INT32 STR_MY_BLOG_UPLOAD_DONE = MyBlogStr(393);
constexpr INT32 STR_MY_BLOG_UPLOADING = MyBlogStr(394);
constexpr INT32 STR_MY_BLOG_LOGGED_IN = MyBlogStr(396);
constexpr INT32 STR_MY_BLOG_LOGGING_IN = MyBlogStr(397);
constexpr INT32 STR_MY_BLOG_LOG_IN = MyBlogStr(404);
constexpr INT32 STR_MY_BLOG_DETAILS = MyBlogStr(405);
constexpr INT32 STR_MY_BLOG_VIEW = MyBlogStr(406);
constexpr INT32 STR_MY_BLOG_UPLOAD_FAILED = MyBlogStr(408);
