// The blog client's layout resources: its form numbers and the integer
// resources of the screens, one set for 240 x 320 and one for 320 x 240,
// registered under "FORM_ID_MY_BLOG" for the client's module number.
//
// Relies on the resource manager's form tables.
#pragma once

#include "RsrcMgr.h"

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

enum MyBlogRInt : INT32 {
  MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT = 1,
  MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT_NOSOFTKEY = 2,
  MY_BLOG_RINT_MYBLOGSETTINGVIEW_LISTCOUNT = 3,
  MY_BLOG_RINT_MYBLOGUPLOADEDITOR_ALBUM = 4,
  MY_BLOG_RINT_MYBLOGUPLOADEDITOR_PRIVACY = 5,
  MY_BLOG_RINT_ALBUM_LIST_CNT = 6,
  MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT = 7,
};

extern const RsrcForm_t MyBlogRsrcForm240x320[];
extern const RsrcForm_t MyBlogRsrcForm320x240[];
extern const RsrcInt32_t MyBlogRInt240x320[];
extern const RsrcInt32_t MyBlogRInt320x240[];

// Registers the forms and integers (the application does it once).
void MyBlogRegisterRsrc();
