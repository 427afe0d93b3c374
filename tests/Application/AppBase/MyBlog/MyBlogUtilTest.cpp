// Tests of the blog client's utilities: URL encoding of every reserved
// byte (UTF-8 bytes pass unchanged), the input language codes, the photo
// size rules of each resize choice, a photo resized into a JPEG file in
// memory (its fitted size read back) and the failures, the file object's
// write, read, size and removal, and the offline check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUtil.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "PlatformTask.h"
#include "blogsvc/BlogSvc.h"
#include "imgcodec/ImgCodec.h"
#include "jpegcodec/JpegCodec.h"

namespace {

using myblogtest::PutJpeg;
using myblogtest::RunBlog;

std::string Encode(const char* text) {
  char* out = MyBlogUtilUrlEncoding(text);
  if (out == nullptr) return "(none)";
  std::string s(out);
  MemFree(out);
  return s;
}

TEST(MyBlogUtil, UrlEncodingEscapesExactlyTheReservedBytes) {
  RunBlog([] {
    EXPECT_EQ(Encode("a b&c"), "a%20b%26c");
    EXPECT_EQ(Encode("caf\xC3\xA9"), "caf\xC3\xA9");  // UTF-8 bytes pass unchanged
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode(nullptr), "(none)");
    // Every printable byte: the escaped ones and the kept ones.
    std::string all;
    for (int c = 0x20; c < 0x7F; ++c) all.push_back((char)c);
    std::string expected;
    const std::string escaped = " \"#$%&+,/:;<=>?@[\\]^`{|}~";
    for (char c : all) {
      if (escaped.find(c) == std::string::npos) {
        expected.push_back(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", (unsigned char)c);
        expected += hex;
      }
    }
    EXPECT_EQ(Encode(all.c_str()), expected);
    EXPECT_EQ(Encode("\x01\x7F"), "\x01\x7F");  // control bytes are copied
  });
}

TEST(MyBlogUtil, InputLanguageCodes) {
  RunBlog([] {
    const std::vector<std::pair<INT32, const char*>> cases = {
        {0, "ko"},  {1, "en"},  {2, "de"},  {6, "es"},  {12, "el"}, {15, "pl"},
        {16, "ro"}, {17, "en"}, {18, "ko"}, {-1, "ko"}, {99, "ko"}};
    for (const auto& [language, code] : cases) {
      EXPECT_TRUE(NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, language));
      EXPECT_STREQ(MyBlogGetPhoneLang(), code) << language;
    }
  });
}

TEST(MyBlogUtil, ResizeBoxOfEachChoice) {
  RunBlog([] {
    struct Case {
      INT32 choice, width, height, boxWidth, boxHeight;
    };
    const std::vector<Case> cases = {
        {BLOG_SVC_RESIZE_SMALL, 600, 800, 320, 320},
        {BLOG_SVC_RESIZE_MEDIUM, 3000, 2000, 800, 800},
        {BLOG_SVC_RESIZE_ORIGINAL, 3000, 2000, 1200, 1200},
        {BLOG_SVC_RESIZE_ORIGINAL, 1000, 800, 1000, 800},
        {BLOG_SVC_RESIZE_ORIGINAL, 1199, 1200, 1200, 1200},
        {7, 100, 100, 800, 800},
    };
    BlogSvcBlogList list;
    for (const Case& c : cases) {
      list.setResize(c.choice);
      BlogResizeInfo h{c.width, c.height}, v{c.width, c.height};
      BlogGetResizeInfoH(&h);
      BlogGetResizeInfoV(&v);
      EXPECT_EQ(h.width, c.boxWidth) << c.choice << " " << c.width;
      EXPECT_EQ(h.height, c.boxHeight) << c.choice << " " << c.width;
      EXPECT_EQ(v.width, h.width);
      EXPECT_EQ(v.height, h.height);
    }
  });
}

// The size of a JPEG in memory, read back through the codec from a file.
ImgInfo SizeOf(const UINT8* data, UINT32 length) {
  const HFile f = FmCreateFile("/User/out.jpg", FM_CREATE | FM_WRITE | FM_TRUNCATE);
  EXPECT_NE(f, INVALID_HOBJ);
  for (UINT32 at = 0; at < length; at += 1u << 16)
    EXPECT_TRUE(FmWriteFile(f, data + at, std::min<UINT32>(1u << 16, length - at)));
  EXPECT_TRUE(FmCloseFile(f));
  ImgCodecType codec = IMG_CODEC_NONE;
  ImgInfo info{};
  EXPECT_TRUE(ImgGetImageInfo("/User/out.jpg", &codec, &info));
  EXPECT_EQ(codec, IMG_CODEC_JPEG);
  return info;
}

TEST(MyBlogUtil, PhotosAreResizedIntoAJpegBufferWithinTheirBox) {
  RunBlog([] {
    PutJpeg("/User/portrait.jpg", 600, 800);
    PutJpeg("/User/landscape.jpg", 1000, 800);
    BlogSvcBlogList list;
    struct Case {
      const char* path;
      INT32 choice;
      UINT32 width, height;
    };
    for (const Case& c :
         std::vector<Case>{{"/User/portrait.jpg", BLOG_SVC_RESIZE_SMALL, 240, 320},
                           {"/User/landscape.jpg", BLOG_SVC_RESIZE_ORIGINAL, 1000, 800},
                           {"/User/landscape.jpg", BLOG_SVC_RESIZE_MEDIUM, 800, 640}}) {
      list.setResize(c.choice);
      UINT8* buffer = nullptr;
      UINT32 length = 0;
      ASSERT_TRUE(BlogConvertImgToBuffer(c.path, &length, &buffer)) << c.path;
      ASSERT_NE(buffer, nullptr);
      ASSERT_GT(length, 4u);
      EXPECT_EQ(buffer[0], 0xFF);
      EXPECT_EQ(buffer[1], 0xD8);  // a JPEG file's start
      EXPECT_EQ(buffer[length - 2], 0xFF);
      EXPECT_EQ(buffer[length - 1], 0xD9);  // and its end
      const ImgInfo got = SizeOf(buffer, length);
      EXPECT_EQ(got.width, c.width) << c.path << " " << c.choice;
      EXPECT_EQ(got.height, c.height) << c.path << " " << c.choice;
      MemFree(buffer);
    }
    EXPECT_TRUE(FmRemoveFile("/User/out.jpg"));

    // A missing file and a file that is no picture give nothing.
    const HFile f = FmCreateFile("/User/text.jpg", FM_CREATE | FM_WRITE | FM_TRUNCATE);
    ASSERT_NE(f, INVALID_HOBJ);
    ASSERT_TRUE(FmWriteFile(f, "not a picture", 13));
    ASSERT_TRUE(FmCloseFile(f));
    for (const char* path : {"/User/none.jpg", "/User/text.jpg"}) {
      UINT8* buffer = reinterpret_cast<UINT8*>(1);
      UINT32 length = 99;
      EXPECT_FALSE(BlogConvertImgToBuffer(path, &length, &buffer)) << path;
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(length, 0u);
    }
    capture::Reset();  // the codec's lines of the refused files
  });
}

TEST(MyBlogUtil, FileObjectWritesReadsAndRemoves) {
  RunBlog([] {
    MyBlogFile file;
    ASSERT_TRUE(file.writeFile("note.txt", "hello blog"));
    ASSERT_TRUE(file.writeFile("note.txt", "hi"));  // made anew: the old bytes go
    EXPECT_EQ(file.getFileSize("/User/MyBlog/note.txt"), 2u);
    char* content = nullptr;
    UINT32 length = 0;
    ASSERT_TRUE(file.readFile("/User/MyBlog/note.txt", &content, &length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::string(content, 3), std::string("hi\0", 3));
    MemFree(content);

    EXPECT_EQ(file.openFile("User/MyBlog/note.txt"), -1);  // only absolute paths
    EXPECT_FALSE(file.readFile("/User/MyBlog/none.txt", &content, &length));
    EXPECT_EQ(content, nullptr);
    EXPECT_EQ(file.getFileSize("/User/MyBlog/none.txt"), 0u);
    EXPECT_TRUE(file.removeFile("/User/MyBlog/note.txt"));
    EXPECT_FALSE(file.removeFile("/User/MyBlog/note.txt"));
    capture::Reset();
  });
}

// What a power cut can leave of a replacement, and what the next read
// finds: the old content or the whole new one, never a part, and nothing
// left beside the file.
TEST(MyBlogUtil, AReplacementACutLeftIsSettledToTheOldOrTheWholeNewFile) {
  struct Row {
    const char* what;
    const char* file;     // nullptr: absent
    const char* sibling;  // the new content being written
    const char* old;      // the old content set aside
    const char* settled;  // nullptr: absent
  };
  const Row rows[] = {
      {"cut while writing the first file", nullptr, "ne", nullptr, nullptr},
      {"cut while writing over a file", "old", "ne", nullptr, "old"},
      {"cut before the old file was set aside", "old", "new", nullptr, "old"},
      {"cut between the two renames", nullptr, "new", "old", "new"},
      {"cut before the old copy went", "new", nullptr, "old", "new"},
      {"nothing cut", "new", nullptr, nullptr, "new"},
  };
  RunBlog([&] {
    ASSERT_TRUE(FmCreateDir("/User/MyBlog"));
    const char* path = "/User/MyBlog/post.xml";
    auto put = [](const std::string& p, const char* text) {
      FmRemoveFile(p.c_str());
      if (text != nullptr) myblogtest::PutFile(p.c_str(), text);
    };
    for (const Row& r : rows) {
      put(path, r.file);
      put(std::string(path) + "~", r.sibling);
      put(std::string(path) + "~old", r.old);
      MyBlogFile f;
      char* content = nullptr;
      UINT32 length = 0;
      const BOOL read = f.readFile(path, &content, &length);
      if (r.settled == nullptr) {
        EXPECT_FALSE(read) << r.what;
      } else {
        ASSERT_TRUE(read) << r.what;
        EXPECT_STREQ(content, r.settled) << r.what;
        MemFree(content);
      }
      FmFileAttribute a;
      EXPECT_FALSE(FmGetFileAttributes("/User/MyBlog/post.xml~", &a)) << r.what;
      EXPECT_FALSE(FmGetFileAttributes("/User/MyBlog/post.xml~old", &a)) << r.what;
      // A replacement after any of them starts clean and ends whole.
      ASSERT_TRUE(MyBlogReplaceFile(path, "next", 4)) << r.what;
      ASSERT_TRUE(f.readFile(path, &content, &length)) << r.what;
      EXPECT_STREQ(content, "next") << r.what;
      MemFree(content);
    }
    capture::Reset();
  });
}

TEST(MyBlogUtil, OfflineModeOnlyFromTheOfflineItem) {
  RunBlog([] {
    EXPECT_TRUE(NvSetInt(NV_SI_OFFLINE, 0));
    EXPECT_FALSE(BlogIsOfflineMode());
    EXPECT_TRUE(NvSetInt(NV_SI_OFFLINE, 1));
    EXPECT_TRUE(BlogIsOfflineMode());  // no WLAN bearer to use instead
    EXPECT_TRUE(NvSetInt(NV_SI_OFFLINE, 2));
    EXPECT_FALSE(BlogIsOfflineMode());
  });
}

}  // namespace
