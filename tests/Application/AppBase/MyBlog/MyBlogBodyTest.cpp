// Tests of the blog client's request headers and bodies: field ids of each
// namespace, header lines with pairs and parameters (the multipart
// content-type), the five-pair bound, headers left for the next buffer,
// response header values, and multipart form bodies written whole and in
// chunks (byte for byte the same, exactly their size), a file part read
// piece by piece, a boundary cut to 70, a photo part resized just before
// sending, a file removed after the body was built, and a part with its
// own content-type holding a nested multipart document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "DocObject.h"
#include "FileMgr.h"
#include "MHeaders.h"
#include "MemMgr.h"
#include "MyBlogTestSupport.h"
#include "blogsvc/BlogSvc.h"
#include "mimesvc/MimeSvc.h"

namespace {

using myblogtest::PutFile;
using myblogtest::PutJpeg;
using myblogtest::RunBlog;

// Writes the whole document into chunks of `chunk` bytes; "" and *pError
// when the document reports its error.
std::string WriteAll(MultipartDoc* doc, int chunk, bool* pError = nullptr) {
  std::string out;
  std::vector<char> buf((size_t)chunk);
  for (int round = 0; round < 100000; ++round) {
    int len = chunk;
    const BOOL closed = doc->writeToBuf(buf.data(), &len);
    out.append(buf.data(), (size_t)len);
    if (closed) return out;
    if (doc->getDocError()) {
      if (pError != nullptr) *pError = true;
      return "";
    }
  }
  ADD_FAILURE() << "the document never closed";
  return out;
}

TEST(MyBlogHeaders, FieldIdsHeaderLinesAndTheirSizes) {
  RunBlog([] {
    MHeaders headers;
    EXPECT_STREQ(MyBlogGetHeaderName(MIME_FIELD_CONTENT_TYPE), "Content-type");
    EXPECT_STREQ(MyBlogGetHeaderName(MIME_FIELD_NONE), "");
    EXPECT_EQ(MyBlogGetHeaderName(0), nullptr);
    EXPECT_EQ(MyBlogGetHeaderName(27), nullptr);
    EXPECT_EQ(MyBlogGetHeadStr(27), nullptr);
    EXPECT_STREQ(MyBlogGetHeaderName(MyBlogFieldId(MY_BLOG_NS_MIME, MIME_IMAGE_PNG)), "image/png");
    EXPECT_EQ(MyBlogGetHeaderName(MyBlogFieldId(7, 1)), nullptr);  // no such namespace
    EXPECT_EQ(MyBlogGetHeaderSize(MIME_FIELD_NONE), 0);
    EXPECT_EQ(MHeaders::getHeaderID(0, "Content-Length"), MIME_FIELD_CONTENT_LENGTH);
    EXPECT_EQ(MHeaders::getHeaderID(0, "content-length"), -1);
    EXPECT_EQ(MHeaders::getHeaderID(0, "chunked"), -1);

    // The multipart content-type: no space after the semicolon, the
    // boundary quoted.
    const UINT32 boundary = MyBlogAddExtEntityString("XYZ");
    ASSERT_NE(boundary, 0u);
    headers.createHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_MULTIPART_FORM_DATA, MIME_FIELD_NONE);
    headers.appendFieldV(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_BOUNDARY, boundary);
    headers.createHeader(MIME_FIELD_TRANSFER_ENCODING, MIME_FIELD_CHUNKED, MIME_FIELD_NONE);
    EXPECT_EQ(headers.findValue(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_BOUNDARY), (INT32)boundary);
    EXPECT_EQ(headers.findValue(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_NAME), -1);
    const std::string expected =
        "Content-type: multipart/form-data;boundary=\"XYZ\"\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    EXPECT_EQ(headers.getHeaderSize(), (int)expected.size());
    char buf[200];
    int len = sizeof buf;
    ASSERT_TRUE(headers.writeHsToBuf(buf, &len));
    EXPECT_EQ(std::string(buf, (size_t)len), expected);
    EXPECT_EQ(headers.getHeaderCount(), 0);
    // The boundary's string was freed once written.
    EXPECT_EQ(MyBlogGetHeaderName(boundary), nullptr);
    capture::Reset();
  });
}

TEST(MyBlogHeaders, SixthPairIsIgnoredAndHeadersWaitForRoom) {
  RunBlog([] {
    MHeaders headers;
    headers.createHeader(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_FORM_DATA, MIME_FIELD_NONE);
    for (int i = 0; i < 5; ++i)
      headers.appendFieldV(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_NAME, MIME_FIELD_BINARY);
    EXPECT_EQ(headers.getHeader(MIME_FIELD_CONTENT_DISPOSITION)->count, 5);
    headers.createHeader(MIME_FIELD_HOST, MIME_FIELD_TEXT_XML, MIME_FIELD_NONE);
    const std::string first =
        "Content-disposition: "
        "form-data;name=\"binary\";name=\"binary\";name=\"binary\";name=\"binary\"\r\n";
    // Room for the first line only: it is written, the second waits.
    std::vector<char> buf(first.size() + 5);
    int len = (int)buf.size();
    EXPECT_FALSE(headers.writeHsToBuf(buf.data(), &len));
    EXPECT_EQ(std::string(buf.data(), (size_t)len), first);
    EXPECT_EQ(headers.getHeaderCount(), 1);
    char rest[64];
    len = sizeof rest;
    EXPECT_TRUE(headers.writeHsToBuf(rest, &len));
    EXPECT_EQ(std::string(rest, (size_t)len), "Host: text/xml\r\n\r\n");
    capture::Reset();
  });
}

TEST(MyBlogHeaders, ResponseHeaderValues) {
  RunBlog([] {
    const char* block =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\ntransfer-encoding:   chunked\r\n"
        "Content-Length: 12345\r\n\r\n";
    struct Case {
      const char* name;
      int dstLen;
      BOOL ok;
      const char* value;
    };
    for (const Case& c : std::vector<Case>{{"Transfer-Encoding", 16, TRUE, "chunked"},
                                           {"content-type", 16, TRUE, "text/xml"},
                                           {"Content-Length", 6, TRUE, "12345"},
                                           {"Content-Length", 5, FALSE, ""},
                                           {"Location", 16, FALSE, ""}}) {
      char dst[32] = "";
      EXPECT_EQ(MHeaders::findHeadValue(block, c.name, dst, c.dstLen), c.ok) << c.name;
      if (c.ok) {
        EXPECT_STREQ(dst, c.value) << c.name;
      }
    }
    // A header is a line that starts with its name and a colon: the name
    // inside another header's name or value, or a line without the colon,
    // is not it.
    const char* servers =
        "X-Content-Type-Options: nosniff\r\nX-Original-Transfer-Encoding: identity\r\n"
        "Link: <a>; note=\"Content-Length: 7\"\r\nHost  a:b\r\n"
        "  Content-Type : text/xml\r\nTransfer-Encoding:chunked\r\n";
    for (const Case& c : std::vector<Case>{{"Content-Type", 16, TRUE, "text/xml"},
                                           {"Transfer-Encoding", 16, TRUE, "chunked"},
                                           {"Content-Length", 16, FALSE, ""},
                                           {"Host", 16, FALSE, ""}}) {
      char dst[32] = "";
      EXPECT_EQ(MHeaders::findHeadValue(servers, c.name, dst, c.dstLen), c.ok) << c.name;
      if (c.ok) {
        EXPECT_STREQ(dst, c.value) << c.name;
      }
    }
    char dst[8];
    EXPECT_FALSE(MHeaders::findHeadValue("Content-Length 5\r\n", "Content-Length", dst, 8));
    EXPECT_FALSE(
        MHeaders::findHeadValue("Content-Length 5\r\nHost: h\r\n", "Content-Length", dst, 8));
    capture::ExpectReports(ASSERTION_REQUIRE, "hStr");
    EXPECT_FALSE(MHeaders::findHeadValue(nullptr, "Host", dst, 8));
  });
}

TEST(MyBlogBody, TextFieldsWholeAndInChunksMatchTheirSize) {
  RunBlog([] {
    const std::string expected =
        "--XYZ\r\nContent-disposition: form-data;name=\"a\"\r\n\r\n1\r\n"
        "--XYZ\r\nContent-disposition: form-data;name=\"b\"\r\n\r\n22\r\n"
        "--XYZ--\r\n";
    for (int chunk : {4096, 100, 60}) {
      MultipartFormDoc doc("XYZ");
      EXPECT_EQ(doc.getDocType(), MIME_FIELD_MULTIPART_FORM_DATA);
      doc.setNameDispos(MyBlogAddExtEntityString("a"), "1");
      doc.setNameDispos(MyBlogAddExtEntityString("b"), "22");
      EXPECT_EQ(doc.getDocSize(), expected.size());
      EXPECT_EQ(WriteAll(&doc, chunk), expected) << chunk;
    }
    // A buffer too small for a part's delimiter and headers writes nothing.
    MultipartFormDoc doc("XYZ");
    doc.setNameDispos(MyBlogAddExtEntityString("a"), "1");
    char small[20];
    int len = sizeof small;
    EXPECT_FALSE(doc.writeToBuf(small, &len));
    EXPECT_EQ(len, 0);
  });
}

// A part without data (an empty value) whose delimiter and headers fill
// the rest of a buffer gets its line end in the next buffer: for every
// buffer size the body is the same and no byte goes past the buffer.
TEST(MyBlogBody, APartWithoutDataEndsInTheNextBufferWhenItsHeadersFillOne) {
  RunBlog([] {
    const std::string expected =
        "--XYZ\r\nContent-disposition: form-data;name=\"a\"\r\n\r\n1\r\n"
        "--XYZ\r\nContent-disposition: form-data;name=\"type\"\r\n\r\n\r\n"
        "--XYZ\r\nContent-disposition: form-data;name=\"b\"\r\n\r\n22\r\n"
        "--XYZ--\r\n";
    for (int chunk = 56; chunk <= (int)expected.size() + 2; ++chunk) {
      MultipartFormDoc doc("XYZ");
      doc.setNameDispos(MyBlogAddExtEntityString("a"), "1");
      doc.setNameDispos(MyBlogAddExtEntityString("type"), "");
      doc.setNameDispos(MyBlogAddExtEntityString("b"), "22");
      EXPECT_EQ(doc.getDocSize(), expected.size());
      EXPECT_EQ(WriteAll(&doc, chunk), expected) << chunk;
    }
  });
}

// A part with a content-type of its own (the pairs only for given ids) and
// a nested multipart document written in place of its data, whole and in
// chunks.
TEST(MyBlogBody, PartWithContentTypeAndSubDocumentWritesTheNestedBody) {
  RunBlog([] {
    const std::string inner =
        "--IN\r\nContent-type: text/plain\r\n\r\nhi\r\n"
        "--IN--\r\n";
    const std::string expected =
        "--OUT\r\nContent-type: text/xml;charset=\"UTF-8\"\r\n\r\n" + inner + "\r\n--OUT--\r\n";
    for (int chunk : {4096, 60, 52}) {
      MultipartDoc doc("OUT");
      MultipartDoc::MBody* outer = doc.createBody();
      ASSERT_NE(outer, nullptr);
      outer->setCntType(MIME_FIELD_TEXT_XML, MIME_FIELD_UTF8, MIME_FIELD_NONE);
      auto* sub = new MultipartDoc("IN");
      MultipartDoc::MBody* part = sub->createBody();
      part->setCntType(MIME_FIELD_TEXT_PLAIN, MIME_FIELD_NONE, MIME_FIELD_NONE);
      part->setData("hi", 2, FALSE);
      EXPECT_FALSE(part->getIsFile());
      EXPECT_EQ(part->getFilePath(), nullptr);
      outer->setSubDoc(sub);
      EXPECT_EQ(outer->getSubDoc(), sub);
      EXPECT_EQ(WriteAll(&doc, chunk), expected) << chunk;
    }
  });
}

TEST(MyBlogBody, BoundaryIsCutTo70) {
  RunBlog([] {
    const std::string longBoundary(90, 'q');
    MultipartDoc doc(longBoundary.c_str());
    EXPECT_EQ(doc.getDocType(), MIME_FIELD_MULTIPART_MIXED);
    EXPECT_EQ(doc.getBoundaryLineLength(), 72);
    EXPECT_EQ(std::string(doc.getBoundaryLine()), std::string(70, 'q') + "\r\n");
    EXPECT_EQ(WriteAll(&doc, 200), "--" + std::string(70, 'q') + "--\r\n");
  });
}

TEST(MyBlogBody, FilePartIsReadPieceByPieceAndAMissingFileStopsTheBody) {
  RunBlog([] {
    std::string video(5000, '\0');
    for (size_t i = 0; i < video.size(); ++i) video[i] = (char)(i * 7);
    PutFile("/User/clip.3gp", video);
    const std::string head =
        "--B\r\nContent-disposition: form-data;name=\"media\";fileName=\"clip.3gp\"\r\n"
        "Content-type: video/3gpp\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    const std::string expected =
        "--B\r\nContent-disposition: form-data;name=\"title\"\r\n\r\nHi\r\n" + head + video +
        "\r\n--B--\r\n";
    for (int chunk : {25593, 300}) {
      MultipartFormDoc doc("B");
      doc.setNameDispos(MyBlogAddExtEntityString("title"), "Hi");
      ASSERT_TRUE(doc.setFileDispos(MyBlogAddExtEntityString("media"),
                                    MyBlogAddExtEntityString("clip.3gp"), "/User/clip.3gp", FALSE));
      EXPECT_FALSE(doc.getIsConverted());
      EXPECT_EQ(doc.getDocSize(), expected.size());
      EXPECT_EQ(WriteAll(&doc, chunk), expected) << chunk;
    }

    // Removed after the body was built: the next write reports the error.
    MultipartFormDoc doc("B");
    ASSERT_TRUE(doc.setFileDispos(MyBlogAddExtEntityString("media"),
                                  MyBlogAddExtEntityString("clip.3gp"), "/User/clip.3gp", FALSE));
    std::vector<char> buf(300);
    int len = (int)buf.size();
    EXPECT_FALSE(doc.writeToBuf(buf.data(), &len));  // headers and the first bytes
    EXPECT_GT(len, 0);
    ASSERT_TRUE(FmRemoveFile("/User/clip.3gp"));
    len = (int)buf.size();
    EXPECT_FALSE(doc.writeToBuf(buf.data(), &len));
    EXPECT_EQ(len, 0);
    EXPECT_TRUE(doc.getDocError());
    // A missing file makes no part: the caller's strings stay its own.
    const UINT32 m = MyBlogAddExtEntityString("m"), f = MyBlogAddExtEntityString("f");
    EXPECT_FALSE(doc.setFileDispos(m, f, "/User/clip.3gp", FALSE));
    EXPECT_STREQ(MyBlogGetHeaderName(m), "m");
    MyBlogRemoveHeader(m);
    MyBlogRemoveHeader(f);
    capture::Reset();
  });
}

TEST(MyBlogBody, PhotoPartCountsItsBytesOnlyOnceResized) {
  RunBlog([] {
    PutJpeg("/User/photo.jpg", 600, 800);
    BlogSvcBlogList list;
    list.setResize(BLOG_SVC_RESIZE_SMALL);
    MultipartFormDoc doc("P");
    ASSERT_TRUE(doc.setFileDispos(MyBlogAddExtEntityString("photo"),
                                  MyBlogAddExtEntityString("photo.jpg"), "/User/photo.jpg", TRUE));
    EXPECT_TRUE(doc.getIsConverted());
    const std::string head =
        "--P\r\nContent-disposition: form-data;name=\"photo\";fileName=\"photo.jpg\"\r\n"
        "Content-type: image/jpeg\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    const unsigned long before = doc.getDocSize();
    EXPECT_EQ(before, head.size() + 2 + std::strlen("--P--\r\n"));
    unsigned long resized = 0;
    ASSERT_TRUE(doc.imageResizeToBuffer(&resized));
    EXPECT_GT(resized, 0u);
    EXPECT_EQ(doc.getDocSize(), before + resized);
    const std::string body = WriteAll(&doc, 25593);
    EXPECT_EQ(body.size(), doc.getDocSize());
    EXPECT_EQ(body.substr(0, head.size()), head);
    EXPECT_EQ((unsigned char)body[head.size()], 0xFF);  // the JPEG's start
    EXPECT_EQ((unsigned char)body[head.size() + 1], 0xD8);

    // Nothing marked, or the photo gone before sending: no resize.
    MultipartFormDoc none("P");
    EXPECT_FALSE(none.imageResizeToBuffer(&resized));
    MultipartFormDoc gone("P");
    ASSERT_TRUE(gone.setFileDispos(MyBlogAddExtEntityString("photo"),
                                   MyBlogAddExtEntityString("photo.jpg"), "/User/photo.jpg", TRUE));
    ASSERT_TRUE(FmRemoveFile("/User/photo.jpg"));
    EXPECT_FALSE(gone.imageResizeToBuffer(&resized));
    capture::Reset();
  });
}

TEST(MyBlogBody, MemoryDocumentIsWrittenWholeOrNotAtAll) {
  RunBlog([] {
    DocObject doc;
    EXPECT_EQ(doc.getDocType(), MIME_FIELD_TEXT_PLAIN);
    doc.setContent("id=a&pw=b", 9);
    EXPECT_EQ(doc.getDocSize(), 9u);
    char buf[16];
    int len = 8;
    EXPECT_FALSE(doc.writeToBuf(buf, &len));
    EXPECT_EQ(len, 0);
    len = sizeof buf;
    EXPECT_TRUE(doc.writeToBuf(buf, &len));
    EXPECT_EQ(std::string(buf, (size_t)len), "id=a&pw=b");
    doc.setContent(nullptr, 0);
    EXPECT_EQ(doc.getDocSize(), 0u);
  });
}

}  // namespace
