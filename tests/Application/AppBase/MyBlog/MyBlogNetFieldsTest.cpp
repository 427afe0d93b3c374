// Tests of the blog protocol's vocabulary: the fixed words and the values
// set over them, the common header values from the device facts, header
// lines written from fields of namespaces 2 and 4, temporary slots freed
// once written, and the slot bounds of numbers and file names.
#include <gtest/gtest.h>

#include <string>

#include "Capture.h"
#include "MHeaders.h"
#include "MyBlogNetFields.h"
#include "MyBlogTestSupport.h"
#include "NvItemIds.h"
#include "NvMgr.h"

namespace {

using myblogtest::RunBlog;

TEST(MyBlogNetFields, WordsValuesAndTheCommonHeaders) {
  RunBlog([] {
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_PATH_SITES), "/mblog/v4/sites");
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_BOUNDARY), "myblog1akdlqmffhrmrnqufwk");
    EXPECT_STREQ(getBlogField(49), "listSizeGb");
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_HOST), "");  // a setting, empty until set
    EXPECT_EQ(getBlogField(0), nullptr);
    EXPECT_EQ(getBlogField(50), nullptr);
    ASSERT_TRUE(addBlogFieldV(MY_BLOG_FIELD_HOST, "gw.example.com"));
    ASSERT_TRUE(addBlogFieldV(MY_BLOG_FIELD_HOST, "gw2.example.com"));
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_HOST), "gw2.example.com");
    EXPECT_FALSE(addBlogFieldV(50, "x"));

    NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, 2);
    NvSetString(NV_SI_UAGENT, "Handset/1.0");
    createCommonHeader();
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_LANGUAGE + 1), "de");
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_USER_AGENT + 1), "Handset/1.0");

    MyBlogRegisterNetFields();
    MHeaders headers;
    headers.createHeader(MIME_FIELD_HOST, MyBlogField(MY_BLOG_FIELD_HOST), MIME_FIELD_NONE);
    headers.createHeader(MyBlogField(MY_BLOG_FIELD_LANGUAGE),
                         MyBlogField(MY_BLOG_FIELD_LANGUAGE + 1), MIME_FIELD_NONE);
    headers.createHeader(MyBlogField(MY_BLOG_FIELD_USER_AGENT),
                         MyBlogField(MY_BLOG_FIELD_USER_AGENT + 1), MIME_FIELD_NONE);
    const int slot = copyData(12345);
    ASSERT_GE(slot, 0);
    headers.createHeader(MIME_FIELD_CONTENT_LENGTH, MyBlogTempField(slot), MIME_FIELD_NONE);
    char buf[256];
    int len = sizeof buf;
    ASSERT_TRUE(headers.writeHsToBuf(buf, &len));
    EXPECT_EQ(std::string(buf, (size_t)len),
              "Host: gw2.example.com\r\nlanguage: de\r\nUser-Agent: Handset/1.0\r\n"
              "Content-Length: 12345\r\n\r\n");
    EXPECT_EQ(TempArray((UINT32)slot, FALSE), nullptr);  // freed once written
    // The fixed words and values stay.
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_HOST), "gw2.example.com");

    deleteCommonHeader();
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_LANGUAGE + 1), "");
    deleteBlogFieldV(MY_BLOG_FIELD_HOST);
    EXPECT_STREQ(getBlogField(MY_BLOG_FIELD_HOST), "");
    capture::Reset();
  });
}

TEST(MyBlogNetFields, TemporarySlotsAndTheirBounds) {
  RunBlog([] {
    for (int i = 0; i < MY_BLOG_TEMP_NUMBER_SLOTS; ++i) EXPECT_EQ(copyData(i), i);
    EXPECT_EQ(copyData(99), -1);  // numbers take slots 0 to 9 only
    EXPECT_EQ(copyFileName("/User/Photo/a.jpg"), 10);
    EXPECT_STREQ(TempArray(10, FALSE), "a.jpg");
    EXPECT_STREQ(TempArray(3, FALSE), "3");
    for (int i = 11; i < MY_BLOG_TEMP_SLOTS; ++i) EXPECT_EQ(copyFileName("/x/b.mp4"), i);
    EXPECT_EQ(copyFileName("/x/c.mp4"), -1);
    EXPECT_EQ(TempArray(MY_BLOG_TEMP_SLOTS, FALSE), nullptr);
    clearFileName(4);
    EXPECT_EQ(copyFileName("/x/d.png"), 4);  // file names take any free slot
    EXPECT_EQ(TempArray(4, TRUE), nullptr);
    EXPECT_EQ(TempArray(4, FALSE), nullptr);
    clearFileNameList();
    EXPECT_EQ(copyData(7), 0);
    clearFileNameList();
  });
}

}  // namespace
