// Tests of the settings menu's row states: which rows a missing site list,
// a running upload, a missing post and a missing preferred site disable.
#include <gtest/gtest.h>

#include "MyBlogSettingRows.h"

namespace {

std::vector<int> EnabledRows(const MyBlogSettingFacts& f) {
  std::vector<int> rows;
  for (int r = 0; r < MY_BLOG_SETTING_ROW_COUNT; ++r)
    if (MyBlogSettingRowEnabled(r, f)) rows.push_back(r);
  return rows;
}

TEST(MyBlogSettingRows, WhatDisablesEachRow) {
  EXPECT_EQ(EnabledRows({0, 0, TRUE, FALSE}), (std::vector<int>{1, 5, 6}));  // no sites
  EXPECT_EQ(EnabledRows({3, 1, TRUE, FALSE}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(EnabledRows({3, 1, FALSE, FALSE}), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(EnabledRows({3, 1, TRUE, TRUE}), (std::vector<int>{0, 1, 5, 6}));  // uploading
  EXPECT_EQ(EnabledRows({3, 0, TRUE, FALSE}), (std::vector<int>{0, 1, 2, 4, 5, 6}));
  EXPECT_FALSE(MyBlogSettingRowEnabled(7, {3, 1, TRUE, FALSE}));
}

}  // namespace
