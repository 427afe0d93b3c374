// The settings menu of the blog client as data: its seven rows with their
// texts, when each is disabled, and the command each opens; and the
// limit of the site selection's check boxes.
//
// Relies on the blog client's shared names.
#pragma once

#include "MyBlogDefs.h"

enum MyBlogSettingRow : int {
  MY_BLOG_SETTING_ROW_DETAIL = 0,
  MY_BLOG_SETTING_ROW_MY_SITES = 1,
  MY_BLOG_SETTING_ROW_RESIZE = 2,
  MY_BLOG_SETTING_ROW_SCHEDULE = 3,
  MY_BLOG_SETTING_ROW_ACCOUNTS = 4,
  MY_BLOG_SETTING_ROW_DATA_ACCOUNT = 5,
  MY_BLOG_SETTING_ROW_DISCLAIMER = 6,
  MY_BLOG_SETTING_ROW_COUNT = 7,
};

constexpr int MY_BLOG_PREFERRED_MAX = 6;  // checked sites of the site selection

// What the rows' states depend on.
struct MyBlogSettingFacts {
  int siteCount;
  int preferredCount;
  BOOL hasUploadData;
  BOOL uploading;
};

struct MyBlogSettingRowInfo {
  INT32 textId;
  // Disabled when: no sites, an upload runs, no upload data, no preferred
  // site (each flag, when set, names a reason that disables the row).
  BOOL offWithoutSites;
  BOOL offWhileUploading;
  BOOL offWithoutUploadData;
  BOOL offWithoutPreferred;
};

constexpr MyBlogSettingRowInfo kMyBlogSettingRows[MY_BLOG_SETTING_ROW_COUNT] = {
    {(72 << 16) | 366, TRUE, FALSE, TRUE, FALSE},    // upload detail
    {(72 << 16) | 365, FALSE, FALSE, FALSE, FALSE},  // my sites
    {(72 << 16) | 341, TRUE, TRUE, FALSE, FALSE},    // image size
    {(72 << 16) | 358, TRUE, TRUE, FALSE, TRUE},     // scheduled upload
    {(72 << 16) | 332, TRUE, TRUE, FALSE, FALSE},    // accounts
    {1626, FALSE, FALSE, FALSE, FALSE},              // data account
    {(72 << 16) | 362, FALSE, FALSE, FALSE, FALSE},  // disclaimer
};

inline BOOL MyBlogSettingRowEnabled(int row, const MyBlogSettingFacts& f) {
  if (row < 0 || row >= MY_BLOG_SETTING_ROW_COUNT) return FALSE;
  const MyBlogSettingRowInfo& r = kMyBlogSettingRows[row];
  if (r.offWithoutSites && f.siteCount <= 0) return FALSE;
  if (r.offWhileUploading && f.uploading) return FALSE;
  if (r.offWithoutUploadData && !f.hasUploadData) return FALSE;
  if (r.offWithoutPreferred && f.preferredCount <= 0) return FALSE;
  return TRUE;
}
