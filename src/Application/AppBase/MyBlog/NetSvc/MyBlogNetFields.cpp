// The blog protocol's vocabulary and temporary strings (MyBlogNetFields.h).
//
// Relies on the header fields, the file manager, the memory manager and
// the blog utilities.
#include "MyBlogNetFields.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogDefs.h"
#include "MyBlogUtil.h"

namespace {

const char* const kBlogFieldWords[MY_BLOG_FIELD_COUNT] = {
    "",
    "userNo",
    "",  // value of userNo
    "imeiNo",
    "",  // value of imeiNo
    "nation",
    "",  // value of nation
    "language",
    "",  // value of language
    "User-Agent",
    "",  // value of User-Agent
    "",
    "myblog1akdlqmffhrmrnqufwk",
    "",  // the gateway host name: a setting
    "/mblog/v1/auth/logincheck",
    "/mblog/v1/auth/login",
    "/mblog/v1/oauth/login",
    "/mblog/v1/auth/logout",
    "/mblog/v4/sites",
    "/mblog/v1/history",
    "/mblog/v1/view",
    "/mblog/v1/blogs",
    "/mblog/v1/albums",
    "/mblog/v1/upload",
    "",
    "site",
    "title",
    "content",
    "tags",
    "albumId",
    "albumName",
    "blogId",
    "category",
    "",
    "photo",
    "video",
    "type",
    "",
    "groupKey",
    "groupCnt",
    "groupItemNum",
    "isDraft",
    "privacy",
    "mime-type",
    "",
    "userId",
    "password",
    "siteVer",
    "listSize",
    "listSizeGb",
    "",
};

// Heap copies set with addBlogFieldV; NULL where the fixed word stands.
char* s_values[MY_BLOG_FIELD_COUNT];
char* s_temp[MY_BLOG_TEMP_SLOTS];

int FreeSlot(int limit) {
  for (int i = 0; i < limit; ++i)
    if (s_temp[i] == nullptr) return i;
  return -1;
}

int Store(int slot, const char* text) {
  const size_t n = std::strlen(text);
  char* p = static_cast<char*>(MemAlloc(n + 1));
  if (p == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetFields: MemAlloc fail\n");
    return -1;
  }
  std::memcpy(p, text, n + 1);
  s_temp[slot] = p;
  return slot;
}

}  // namespace

const char* getBlogField(int i) {
  if (i < 1 || i > MY_BLOG_BLOG_FIELD_LAST) return nullptr;
  return s_values[i] != nullptr ? s_values[i] : kBlogFieldWords[i];
}

BOOL addBlogFieldV(int i, const char* value) {
  if (i < 1 || i > MY_BLOG_BLOG_FIELD_LAST || value == nullptr) return FALSE;
  const size_t n = std::strlen(value);
  char* p = static_cast<char*>(MemAlloc(n + 1));
  if (p == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "addBlogFieldV: MemAlloc fail\n");
    return FALSE;
  }
  std::memcpy(p, value, n + 1);
  deleteBlogFieldV(i);
  s_values[i] = p;
  return TRUE;
}

void deleteBlogFieldV(int i) {
  if (i < 1 || i > MY_BLOG_BLOG_FIELD_LAST || s_values[i] == nullptr) return;
  MemFree(s_values[i]);
  s_values[i] = nullptr;
}

const char* BlogFieldHandler(UINT32 index, BOOL bRemove) {
  if (bRemove) return nullptr;
  return getBlogField((int)index);
}

const char* TempArray(UINT32 index, BOOL bRemove) {
  if (index >= (UINT32)MY_BLOG_TEMP_SLOTS) return nullptr;
  if (!bRemove) return s_temp[index];
  clearFileName((int)index);
  return nullptr;
}

int copyData(long n) {
  const int slot = FreeSlot(MY_BLOG_TEMP_NUMBER_SLOTS);
  if (slot < 0) return -1;
  char text[24];
  std::snprintf(text, sizeof text, "%ld", n);
  return Store(slot, text);
}

int copyFileName(const char* path) {
  if (path == nullptr) return -1;
  const int slot = FreeSlot(MY_BLOG_TEMP_SLOTS);
  if (slot < 0) return -1;
  char name[MY_BLOG_PATH_MAX + 1] = "";
  FmGetFileNameEx(path, name, (int)sizeof name);
  return Store(slot, name);
}

void clearFileName(int slot) {
  if (slot < 0 || slot >= MY_BLOG_TEMP_SLOTS || s_temp[slot] == nullptr) return;
  MemFree(s_temp[slot]);
  s_temp[slot] = nullptr;
}

void clearFileNameList() {
  for (int i = 0; i < MY_BLOG_TEMP_SLOTS; ++i) clearFileName(i);
}

void createCommonHeader() {
  char iccid[MY_BLOG_ICCID_TEXT_SIZE] = "";
  MyBlogGetIccidInfo(iccid);
  addBlogFieldV(MY_BLOG_FIELD_USERNO + 1, iccid);
  char imei[32] = "";
  MyBlogGetImei(imei);
  imei[MY_BLOG_IMEI_TEXT_SIZE - 1] = '\0';  // 19 characters at the most
  addBlogFieldV(MY_BLOG_FIELD_IMEINO + 1, imei);
  const char* nation = MyBlogGetCountryCode();
  addBlogFieldV(MY_BLOG_FIELD_NATION + 1, nation != nullptr ? nation : "");
  addBlogFieldV(MY_BLOG_FIELD_LANGUAGE + 1, MyBlogGetPhoneLang());
  char ua[MY_BLOG_UA_SIZE] = "";
  MyBlogGetUA(ua);
  addBlogFieldV(MY_BLOG_FIELD_USER_AGENT + 1, ua);
}

void deleteCommonHeader() {
  for (int i : {MY_BLOG_FIELD_USERNO, MY_BLOG_FIELD_IMEINO, MY_BLOG_FIELD_NATION,
                MY_BLOG_FIELD_LANGUAGE, MY_BLOG_FIELD_USER_AGENT})
    deleteBlogFieldV(i + 1);
}

void MyBlogRegisterNetFields() {
  MyBlogAddExtField(MY_BLOG_NS_BLOG_FIELD << 24, BlogFieldHandler);
  MyBlogAddExtField(MY_BLOG_NS_TEMP << 24, TempArray);
}
