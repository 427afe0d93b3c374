// Tests of the blog service stand-in: sites come back in the order they
// were stored, a site stored again keeps its place and takes the new
// record, removals (one site, every site), the list copy's lookups by
// UCS-2 and UTF-8 id, its preferred marks written back, the settings, the
// widget's site check, the store cleared, texts cut to their fields, and
// the MIME type of a path by its extension.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "PlatformTask.h"
#include "blogsvc/BlogSvc.h"

namespace {

// Apart from the MIME test, which calls one function directly, the tests run inside RunStore,
// which starts the main task and empties the store so that no test sees another's sites. Store
// puts records in through the DAO, and a BlogSvcBlogList then holds its own copy of them. That
// copy goes stale when the DAO changes the store, so a test must call updateList or build a new
// list to see the change. Settings are different: the list's getters for them follow the store
// without a reload.
std::u16string W(const char* s) {
  // Each byte becomes one unit by way of unsigned char, so 0xE9 gives 0x00E9 and is not
  // sign-extended. UTF-8 is not decoded.
  std::u16string out;
  while (*s != '\0') out.push_back((char16_t)(unsigned char)*s++);
  return out;
}
// The result points into s and lasts only as long as s does. In P(W(id)) the temporary string
// lives to the end of the full statement, so the pointer must not be kept past the call. The cast
// relies on WCHAR being as wide as char16_t.
const WCHAR* P(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }
// Reads up to the zero unit, so p must not be null; the id lookups are asserted non-null before
// their names are read.
std::u16string Of(const WCHAR* p) {
  std::u16string out;
  while (*p != 0) out.push_back((char16_t)*p++);
  return out;
}

// The ASSERT returns from this helper only: a failed insert marks the test failed, but the calling
// test carries on.
void Store(const char* id, const char* name, INT32 loginType = BLOG_SVC_LOGIN_DIRECT) {
  BlogSvcBlogInfo info;
  info.setID(P(W(id)));
  info.setName(P(W(name)));
  info.setLoginType(loginType);
  ASSERT_TRUE(BlogSvcDAO::GetSelf()->InsertBlog(&info)) << id;
}

// Walks by index, so comparing the result checks the order and the count as well as the names.
std::vector<std::u16string> Names(const BlogSvcBlogList& list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < list.getBlogCount(); ++i) out.push_back(Of(list.getBlogInfo(i)->getName()));
  return out;
}

void RunStore(std::function<void()> body) {
  RunInKernel([&]() {
    StartTestMainTask();
    // Clears the settings as well as the sites, which is why the settings test can expect the
    // small resize at its start.
    BlogSvcClearDB();
    body();
  });
}

TEST(BlogSvcStore, SitesKeepTheStoreOrderAndAStoredSiteIsReplacedInPlace) {
  RunStore([] {
    Store("s1", "One");
    Store("s2", "Two");
    Store("s3", "Three");
    // Same id as the second site, so the count stays 3 and index 1 shows the new name and login
    // type.
    Store("s2", "Two again", BLOG_SVC_LOGIN_OAUTH);
    EXPECT_EQ(BlogSvcLoadBlogListCount(0), 3);
    BlogSvcBlogList list;
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"One", u"Two again", u"Three"}));
    EXPECT_EQ(list.getBlogInfo(1)->getLoginType(), BLOG_SVC_LOGIN_OAUTH);
    // Valid indexes are 0 to 2 here; one past the end and a negative index both give null.
    EXPECT_EQ(list.getBlogInfo(3), nullptr);
    EXPECT_EQ(list.getBlogInfo(-1), nullptr);

    // Lookups by either id form; an unknown id finds nothing.
    ASSERT_NE(list.getBlogInfo(P(W("s3"))), nullptr);
    EXPECT_EQ(Of(list.getBlogInfo(P(W("s3")))->getName()), u"Three");
    ASSERT_NE(list.getBlogInfo("s1"), nullptr);
    EXPECT_EQ(Of(list.getBlogInfo("s1")->getName()), u"One");
    EXPECT_EQ(list.getBlogInfo("s9"), nullptr);

    // The copy changes only when reloaded.
    BlogSvcBlogInfo gone;
    gone.setID(P(W("s1")));
    // Only the id is set, which is enough to find the site; the second delete finds nothing and
    // returns false.
    EXPECT_TRUE(BlogSvcDAO::GetSelf()->DeleteBlog(&gone));
    EXPECT_FALSE(BlogSvcDAO::GetSelf()->DeleteBlog(&gone));
    EXPECT_EQ(list.getBlogCount(), 3);
    EXPECT_TRUE(list.updateList());
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Two again", u"Three"}));

    // A null record means every site here, whereas InsertBlog refuses null.
    EXPECT_TRUE(BlogSvcDAO::GetSelf()->DeleteBlog(nullptr));
    EXPECT_TRUE(list.updateList());
    EXPECT_EQ(list.getBlogCount(), 0);
  });
}

TEST(BlogSvcStore, RefusesSitesWithoutIdAndBeyondTheTable) {
  RunStore([] {
    BlogSvcBlogInfo noId;
    EXPECT_FALSE(BlogSvcDAO::GetSelf()->InsertBlog(&noId));
    EXPECT_FALSE(BlogSvcDAO::GetSelf()->InsertBlog(nullptr));
    // Distinct ids from id0 upwards fill every slot, so the next new id has to fail.
    for (int i = 0; i < BLOG_SVC_SITE_MAX; ++i) Store(("id" + std::to_string(i)).c_str(), "x");
    BlogSvcBlogInfo extra;
    extra.setID(P(W("extra")));
    EXPECT_FALSE(BlogSvcDAO::GetSelf()->InsertBlog(&extra));
    // A site already stored can still be replaced in a full store.
    BlogSvcBlogInfo again;
    again.setID(P(W("id5")));
    again.setName(P(W("five")));
    EXPECT_TRUE(BlogSvcDAO::GetSelf()->InsertBlog(&again));
    EXPECT_EQ(BlogSvcLoadBlogListCount(0), BLOG_SVC_SITE_MAX);
  });
}

TEST(BlogSvcStore, PreferredMarksAndSiteFieldsAreWrittenBack) {
  RunStore([] {
    Store("a", "A");
    Store("b", "B");
    Store("c", "C");
    {
      BlogSvcBlogList list;
      EXPECT_EQ(list.getPreferredListCount(), 0);
      list.getBlogInfo(0)->setPreferredFlag(TRUE);
      list.getBlogInfo(2)->setPreferredFlag(7);  // any non-zero value marks it
      list.getBlogInfo(2)->setAlbumID(P(W("album-9")));
      EXPECT_TRUE(list.savePreferredList());
      EXPECT_TRUE(list.saveBlogInfo(list.getBlogInfo(2)));
    }
    // The first list is out of scope by now, so these values can only have come from the store.
    BlogSvcBlogList reloaded;
    EXPECT_EQ(reloaded.getPreferredListCount(), 2);
    // The mark was set as 7 and reads back as exactly TRUE.
    EXPECT_EQ(reloaded.getBlogInfo(2)->getPreferredFlag(), TRUE);
    EXPECT_EQ(reloaded.getBlogInfo(1)->getPreferredFlag(), FALSE);
    EXPECT_EQ(Of(reloaded.getBlogInfo(2)->getAlbumID()), u"album-9");

    // A site removed from the store meanwhile cannot be written back.
    BlogSvcBlogInfo gone;
    gone.setID(P(W("b")));
    EXPECT_TRUE(BlogSvcDAO::GetSelf()->DeleteBlog(&gone));
    // The list still holds "b" at index 1. One missing site makes the whole save report failure,
    // though "a" and "c" are still stored.
    EXPECT_FALSE(reloaded.savePreferredList());
    EXPECT_FALSE(reloaded.saveBlogInfo(reloaded.getBlogInfo(1)));
  });
}

TEST(BlogSvcStore, SettingsWidgetSitesAndClearing) {
  RunStore([] {
    Store("widget-site", "W");
    BlogSvcBlogList list;
    EXPECT_EQ(BlogSvcGetResize(), BLOG_SVC_RESIZE_SMALL);
    list.setResize(BLOG_SVC_RESIZE_ORIGINAL);
    EXPECT_EQ(BlogSvcGetResize(), BLOG_SVC_RESIZE_ORIGINAL);
    EXPECT_EQ(list.getResize(), BLOG_SVC_RESIZE_ORIGINAL);
    list.setDisclaimer(5);
    // Any non-zero disclaimer is expected back as 1, as with 5 here.
    EXPECT_EQ(list.getDisclaimer(), 1);
    // A version longer than its field is cut to it.
    EXPECT_TRUE(list.setVersion("1.2.3-a-very-long-version-text"));
    EXPECT_EQ(std::string(list.getVersion()),
              std::string("1.2.3-a-very-long-version-text").substr(0, BLOG_SVC_VERSION_MAX));

    EXPECT_TRUE(BlogSvcIsValidBlog("widget-site"));
    // "widget" is only the beginning of a stored id; the whole id has to match.
    EXPECT_FALSE(BlogSvcIsValidBlog("widget"));
    EXPECT_FALSE(BlogSvcIsValidBlog(""));
    EXPECT_FALSE(BlogSvcIsValidBlog(nullptr));

    EXPECT_TRUE(BlogSvcClearDB());
    EXPECT_EQ(BlogSvcLoadBlogListCount(0), 0);
    EXPECT_FALSE(BlogSvcIsValidBlog("widget-site"));
    EXPECT_EQ(BlogSvcGetResize(), BLOG_SVC_RESIZE_SMALL);
    // The list has not been reloaded since the clear, yet it answers with the emptied settings.
    EXPECT_STREQ(list.getVersion(), "");
    EXPECT_EQ(list.getDisclaimer(), 0);
  });
}

TEST(BlogSvcRecord, TextsAreCutToTheirFieldsAndRulesAnswerTheirFlags) {
  RunStore([] {
    BlogSvcBlogInfo info;
    const std::u16string longName(BLOG_SVC_NAME_MAX + 10, u'n');
    info.setName(P(longName));
    EXPECT_EQ(Of(info.getName()), longName.substr(0, BLOG_SVC_NAME_MAX));
    // Null empties the name instead of leaving the earlier one in place.
    info.setName(nullptr);
    EXPECT_EQ(Of(info.getName()), u"");
    const std::string longPath(BLOG_SVC_PATH_MAX + 5, 'p');
    info.SetIcon(longPath.c_str());
    EXPECT_EQ(std::string(info.getLogoImagePath()), longPath.substr(0, BLOG_SVC_PATH_MAX));

    EXPECT_FALSE(info.getIsPhotoAvailable());
    EXPECT_FALSE(info.getIsVideoAvailable());
    info.getItem()->photo.required = 'f';  // named, even if optional
    EXPECT_TRUE(info.getIsPhotoAvailable());
    // The flag is true for 't', 'Y' and '1', and false for 'f', '0' and a zero byte, the state of
    // an unset field.
    for (const auto& [value, expected] : std::vector<std::pair<char, BOOL>>{
             {'t', TRUE}, {'Y', TRUE}, {'1', TRUE}, {'f', FALSE}, {'0', FALSE}, {0, FALSE}}) {
      info.getItem()->album.generatable = value;
      // The cast prints the character's code, since a zero byte would not be readable in a failure
      // message.
      EXPECT_EQ(info.getAblumGeneratable(), expected) << (int)value;
    }
  });
}

TEST(BlogSvcMime, TypeOfAPathByItsExtension) {
  // Upper-case extensions match too. A path with no extension, an empty one or an unknown one
  // gives null, not a default type.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/User/Photo/a.jpg", "image/jpeg"},
      {"/User/Photo/B.JPEG", "image/jpeg"},
      {"/User/Photo/c.png", "image/png"},
      {"/User/Video/clip.3gp", "video/3gpp"},
      {"/User/Video/clip.MP4", "video/mp4"},
      {"/User/Photo.d/noext", nullptr},  // the dot is in a folder's name
      {"/User/a.", nullptr},
      {"/User/a.xyz", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& [path, mime] : cases) {
    const char* got = BlogSvcGetMimeFromPath(path);
    if (mime == nullptr) {
      EXPECT_EQ(got, nullptr) << (path ? path : "(null)");
    } else {
      EXPECT_STREQ(got, mime) << path;
    }
  }
}

}  // namespace
