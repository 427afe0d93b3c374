// Tests of the upload editor's post apart from its windows: the row list
// of a site's rules (counted and numbered in the fixed order), the files
// under their keys (walked in the byte order of the key texts, numbers
// freed by removal, ten at most), the delete button's key, and the order
// of the checks a post must pass.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadEditorForm.h"

namespace {

using myblogtest::HeapText;
using myblogtest::PutFile;
using myblogtest::RunBlog;

// Rules with every row shown ('o') unless the letters say otherwise.
BlogSvcItem FormRules(char title = 'o', char blog = 'o', char content = 'o', char privacy = 'o',
                      char album = 'o', char tag = 'o', char photo = 'o', char video = 'o') {
  BlogSvcItem item{};
  item.title.required = title;
  item.subBlog.required = blog;
  item.content.required = content;
  item.privacy.required = privacy;
  item.album.required = album;
  item.tag.required = tag;
  item.photo.required = photo;
  item.video.required = video;
  return item;
}

TEST(MyBlogUploadForm, RowListFollowsTheSiteRules) {
  char out[MY_BLOG_EDITOR_ROW_TEXT_MAX];
  // Only the add row.
  EXPECT_EQ(MyBlogEditorRowList(FormRules('f', 'F', 'f', 'f', 'f', 'f'), out, sizeof out), 1);
  EXPECT_STREQ(out, "sCnt=1&idx0=112&uK0=LabelAddtext");
  // All seven, numbered 0 to 6 in the fixed order; 199 characters.
  EXPECT_EQ(MyBlogEditorRowList(FormRules('m', 'o', 'M', 'o', 'O', 'm'), out, sizeof out), 7);
  EXPECT_STREQ(out,
               "sCnt=7&idx0=112&uK0=LabelAddtext&idx1=202&uK1=LabelTitleText"
               "&idx2=201&uK2=LabelBlogText&idx3=202&uK3=LabelNoteText"
               "&idx4=501&uK4=LabelPrivacyCombo&idx5=201&uK5=LabelAlbumText"
               "&idx6=202&uK6=LabelTagText");
  EXPECT_EQ(std::strlen(out), 199u);
  // A hidden row leaves no gap in the numbering.
  EXPECT_EQ(MyBlogEditorRowList(FormRules('f', 'f', 'o', 'f', 'm', 'f'), out, sizeof out), 3);
  EXPECT_STREQ(out,
               "sCnt=3&idx0=112&uK0=LabelAddtext&idx1=202&uK1=LabelNoteText"
               "&idx2=201&uK2=LabelAlbumText");
}

TEST(MyBlogUploadForm, FilesWalkInKeyOrderAndFreeTheirNumbers) {
  RunBlog([] {
    MyBlogAttachments files;
    std::set<std::string> keys;
    for (int i = 0; i < MY_BLOG_MEDIA_COUNT_MAX; ++i) {
      const std::string path = "/User/" + std::to_string(i) + ".jpg";
      const char* key = files.Attach(HeapText(path.c_str()));
      ASSERT_NE(key, nullptr);
      ASSERT_EQ(std::strncmp(key, "file", 4), 0);
      const int number = std::atoi(key + 4);
      EXPECT_GE(number, 0);
      EXPECT_LE(number, MY_BLOG_ATTACH_NUMBER_MAX);
      EXPECT_TRUE(keys.insert(key).second) << key;  // numbers differ
      EXPECT_STREQ(files.PathOf(key), path.c_str());
    }
    EXPECT_EQ(files.Count(), 10);
    // An eleventh file is refused (its path freed).
    EXPECT_EQ(files.Attach(HeapText("/User/11.jpg")), nullptr);
    EXPECT_EQ(files.Count(), 10);
    // The walk follows the byte order of the key texts ("file12" before "file7").
    std::string previous;
    for (int i = 0; i < files.Count(); ++i) {
      const char* key = nullptr;
      ASSERT_NE(files.PathAt(i, &key), nullptr);
      EXPECT_LT(previous, std::string(key));
      previous = key;
    }
    EXPECT_EQ(files.PathAt(10), nullptr);
    // Removing a file frees a slot for the next one.
    const std::string first = *keys.begin();
    EXPECT_TRUE(files.Remove(first.c_str()));
    EXPECT_FALSE(files.Remove(first.c_str()));
    EXPECT_EQ(files.Count(), 9);
    EXPECT_NE(files.Attach(HeapText("/User/again.jpg")), nullptr);
    EXPECT_EQ(files.Count(), 10);
  });
}

TEST(MyBlogUploadForm, DeleteTapNamesTheKey) {
  char key[MY_BLOG_ATTACH_KEY_SIZE];
  EXPECT_TRUE(MyBlogEditorDeleteKey("uK=file12&btype=3", key, sizeof key));
  EXPECT_STREQ(key, "file12");
  EXPECT_TRUE(MyBlogEditorDeleteKey("uK=file7&bType=3", key, sizeof key));  // without case
  EXPECT_STREQ(key, "file7");
  EXPECT_FALSE(MyBlogEditorDeleteKey("uK=file7&btype=2", key, sizeof key));
  EXPECT_FALSE(MyBlogEditorDeleteKey("uK=&btype=3", key, sizeof key));
}

TEST(MyBlogUploadForm, ChecksComeInTheirOrder) {
  // Files first: mandatory photo or video, or both optional, need a file.
  EXPECT_EQ(MyBlogCheckFiles(FormRules(), 0), MY_BLOG_STR_NEED_FILE);
  EXPECT_EQ(MyBlogCheckFiles(FormRules('o', 'o', 'o', 'o', 'o', 'o', 'm', 'f'), 0),
            MY_BLOG_STR_NEED_FILE);
  EXPECT_EQ(MyBlogCheckFiles(FormRules('o', 'o', 'o', 'o', 'o', 'o', 'o', 'f'), 0), 0);
  EXPECT_EQ(MyBlogCheckFiles(FormRules(), 1), 0);

  struct FieldCase {
    BlogSvcItem item;
    MyBlogPostFields post;
    INT32 refusal;
  };
  const MyBlogPostFields empty = {2, TRUE, TRUE, TRUE, TRUE, TRUE};
  const MyBlogPostFields full = {2, FALSE, FALSE, FALSE, FALSE, FALSE};
  const FieldCase cases[] = {
      {FormRules(), empty, 0},  // nothing mandatory
      {FormRules('m'), empty, MY_BLOG_STR_NEED_TITLE},
      {FormRules('m', 'm', 'm', 'o', 'm', 'm'), empty, MY_BLOG_STR_NEED_TITLE},
      {FormRules('o', 'm', 'm', 'o', 'm', 'm'), empty, MY_BLOG_STR_NEED_ALBUM},  // album first
      {FormRules('o', 'm', 'm', 'o', 'o', 'm'), empty, MY_BLOG_STR_NEED_ALBUM},  // sub-blog
      {FormRules('o', 'o', 'm', 'o', 'o', 'm'), empty, MY_BLOG_STR_NEED_TEXT},
      {FormRules('o', 'o', 'o', 'o', 'o', 'M'), empty, MY_BLOG_STR_NEED_TAGS},
      {FormRules('m', 'm', 'm', 'm', 'm', 'm'), full, 0},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(MyBlogCheckFields(c.item, c.post), c.refusal);
}

TEST(MyBlogUploadForm, AMissingFileIsNamed) {
  RunBlog([] {
    PutFile("/User/a.jpg", "a");
    MyBlogAttachments files;
    files.Attach(HeapText("/User/a.jpg"));
    EXPECT_EQ(MyBlogMissingFile(files), nullptr);
    files.Attach(HeapText("/User/gone.jpg"));
    EXPECT_STREQ(MyBlogMissingFile(files), "/User/gone.jpg");
  });
}

}  // namespace
