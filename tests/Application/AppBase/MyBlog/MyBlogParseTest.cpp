// Tests of the blog client's answer reader: tag and attribute names found
// without regard to case, the status of the response element, a site list
// with its version, constraints, login types and icons written from
// Base64 (line breaks inside the text, a name that would leave the icon
// folder or that the file manager would not take refused), a history whose
// actions keep its kind, an upload answer read from its first action, blog
// and album lists, the saved upload with its files, the login and error
// answers, and the Base64 decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogParse.h"
#include "MyBlogTestSupport.h"

namespace {

using myblogtest::RunBlog;

// The length goes along with the bytes, so the document is measured by its size and not by a
// terminator. The parse object belongs to the caller: the tests free it with delete once they have
// read it, and the strings they compare are read before that.
MyBlogParse* Parse(const std::string& doc) {
  return MyBlogResponseParse(doc.data(), (int)doc.size());
}

// Gives the bytes of a file as a string, so that a decoded icon can be compared whole, zero bytes
// included. A missing or unopenable file gives "(none)" and an empty one "", which keeps the two
// apart in an expectation.
std::string ReadFile(const char* path) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(path, &attr)) return "(none)";
  std::string out(attr.fileSize, '\0');
  const HFile h = FmOpenFile(path, FM_READ);
  UINT32 got = 0;
  if (h == INVALID_HOBJ) return "(none)";
  // An empty file is not read at all; got then stays 0 and the result is the empty string.
  if (attr.fileSize > 0) FmReadFile(h, out.data(), attr.fileSize, &got);
  FmCloseFile(h);
  // Cut to what was really read: a short read shows up as a shorter string and not as one padded
  // with zero bytes.
  return out.substr(0, got);
}

TEST(MyBlogParse, NamesAreFoundWithoutRegardToCase) {
  RunBlog([] {
    EXPECT_EQ(MyBlogParse::getTagName("user"), TAG_USER);
    EXPECT_EQ(MyBlogParse::getTagName("USER"), TAG_USER);
    EXPECT_EQ(MyBlogParse::getTagName("GROUPITEMNUM"), TAG_GROUPITEMNUM);
    EXPECT_EQ(MyBlogParse::getTagName("viewer"), TAG_VIEWER);
    EXPECT_EQ(MyBlogParse::getTagName("action"), TAG_ACTION);
    EXPECT_EQ(MyBlogParse::getTagName("nothing"), TAG_UNKNOWN);
    EXPECT_EQ(MyBlogParse::getAttributeName("SiteVer"), ATTR_SITEVER);
    EXPECT_EQ(MyBlogParse::getAttributeName("url"), ATTR_URL);
    EXPECT_EQ(MyBlogParse::getAttributeName("code"), ATTR_CODE);
    // A name outside the table gives the unknown value, as with tags, and is no error.
    EXPECT_EQ(MyBlogParse::getAttributeName("href"), ATTR_UNKNOWN);
    capture::Reset();
  });
}

// Walks one list of three sites in document order. The first carries every kind of constraint and
// both icons, the other two hold little more than a login type, so they also show what a field is
// when its element or attribute is absent.
TEST(MyBlogParse, SiteListWithConstraintsLoginTypesAndIcons) {
  RunBlog([] {
    // "AQID/w==" is 01 02 03 FF; the line breaks inside are skipped.
    MyBlogParse* p = Parse(
        "<?xml version=\"1.0\"?><response status=\"success\">"
        "<sites count=\"2\" sitever=\"3.1\">"
        "<site id=\"s1\" name=\"One\"><loginType>oAuth</loginType>"
        "<item><title required=\"true\" maxlength=\"50\" minlength=\"1\"/>"
        "<album required=\"f\" type=\"p\" generatable=\"y\" maxlength=\"20\"/>"
        "<blog required=\"t\" draft=\"y\" maxlength=\"30\"/>"
        "<photo required=\"t\" maxlength=\"2048\"/><video maxlength=\"9\"/>"
        "<privacy required=\"n\"/></item>"
        "<viewer>http://v.example/s1</viewer>"
        "<iconname>s1.png</iconname><iconfile>AQ\r\nID\n/w==</iconfile>"
        "<icon2name>../../System/x</icon2name><icon2file>AQID</icon2file>"
        "</site>"
        "<site id=\"s2\" name=\"Two\"><loginType>OAUTH</loginType></site>"
        "<site id=\"s3\"><loginType>direct</loginType></site>"
        "</sites></response>");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getKind(), MY_BLOG_RESP_SITES);
    EXPECT_EQ(p->getResponseStatus(), 1);
    // The version stays text: "3.1" would lose its fraction as an integer.
    EXPECT_STREQ(p->getSitesVersion(), "3.1");
    // first() puts the list on its first entry and next() moves it on; the getCurrent calls read
    // the entry the list stands on.
    ASSERT_TRUE(p->first());
    _MyBlogSite* s = p->getCurrentSite();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->id, "s1");
    EXPECT_STREQ(s->name, "One");
    // The login type is a number: "oAuth" in this exact spelling gives 2, "direct" gives 1 and
    // other text, such as the second site's "OAUTH", gives 0.
    EXPECT_EQ(s->loginType, 2);
    // Flags and types are kept as the first letter of their value: "true" here and a plain "t"
    // both give 't'.
    EXPECT_EQ(s->title.required, 't');
    EXPECT_EQ(s->title.maxLength, 50);
    EXPECT_EQ(s->title.minLength, 1);
    EXPECT_EQ(s->album.type, 'p');
    EXPECT_EQ(s->album.generatable, 'y');
    EXPECT_EQ(s->album.maxLength, 20);
    EXPECT_EQ(s->blog.draft, 'y');
    EXPECT_EQ(s->photo.maxLength, 2048);
    // An attribute that is absent leaves 0, while the maxlength of the same element is still
    // taken.
    EXPECT_EQ(s->video.required, 0);
    EXPECT_EQ(s->video.maxLength, 9);
    EXPECT_EQ(s->privacy.required, 'n');
    EXPECT_STREQ(s->viewerUrl, "http://v.example/s1");
    ASSERT_NE(s->iconFile, nullptr);
    EXPECT_STREQ(s->iconFile, "/User/Blog/Icon/s1.png");
    // Worked through: A, Q, I, D are 0, 16, 8, 3, four groups of six bits that join to 01 02 03.
    // Then "/w==" holds 63 and 48, whose first eight bits are FF, and the padding ends the data
    // there.
    EXPECT_EQ(ReadFile(s->iconFile), std::string("\x01\x02\x03\xFF", 4));
    EXPECT_EQ(s->icon2File, nullptr);  // its name would leave the icon folder
    ASSERT_TRUE(p->next());
    EXPECT_EQ(p->getCurrentSite()->loginType, 0);  // case matters
    ASSERT_TRUE(p->next());
    EXPECT_EQ(p->getCurrentSite()->loginType, 1);
    // The third site has no name attribute: the field is null and not an empty string, so a reader
    // has to test it first.
    EXPECT_EQ(p->getCurrentSite()->name, nullptr);
    EXPECT_FALSE(p->next());
    EXPECT_EQ(p->getCurrentAction(), nullptr);  // not this kind's list
    delete p;
    capture::Reset();
  });
}

// A site's icon name the file manager would not take, or one that names
// the icon folder's parent once its white space is dropped, writes no file
// and reports nothing; the site is still read.
TEST(MyBlogParse, AnIconNameThatIsNoFileNameWritesNothing) {
  RunBlog([] {
    // Besides characters that file names may not hold, the list has a reserved device name (CON),
    // a line break inside a name, bytes that cannot occur in UTF-8 and a name of blanks alone. "
    // .. " and "\t." turn into ".." and "." once trimmed.
    for (const char* name : {"a*b.png", "CON", "a\"b.png", "a?b", "a|b", "a<b", "a\nb.png", " .. ",
                             "\t.", "\xFF\xFE.png", "   "}) {
      SCOPED_TRACE(name);
      // A raw "<" in the text would open a tag, so the name a<b is written with its entity; the
      // parser gives the icon code the plain character back. The other names can stand in the
      // document as they are.
      const std::string doc = std::string("<response><sites sitever=\"1\"><site id=\"s1\">") +
                              "<iconname>" + (name[0] == 'a' && name[1] == '<' ? "a&lt;b" : name) +
                              "</iconname><iconfile>AQID</iconfile>"
                              "<icon2name>ok.png</icon2name><icon2file>AQID</icon2file>"
                              "</site></sites></response>";
      MyBlogParse* p = Parse(doc);
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(p->first());
      const _MyBlogSite* s = p->getCurrentSite();
      ASSERT_NE(s, nullptr);
      EXPECT_STREQ(s->id, "s1");
      EXPECT_EQ(s->iconFile, nullptr);
      // The second icon of the same site is still written: a refused name costs its own icon and
      // nothing else.
      EXPECT_STREQ(s->icon2File, "/User/Blog/Icon/ok.png");
      delete p;
      EXPECT_TRUE(capture::Reports().empty());
      // The untrimmed name, taken literally, must not have become a file in the folder above the
      // icons either.
      EXPECT_EQ(ReadFile("/User/Blog/ .. "), "(none)");
    }
    capture::Reset();
  });
}

// An action element means two things. Inside a history it is one entry of a list and leaves the
// kind alone; directly under the response it makes the answer an upload answer, of which one
// action is kept.
TEST(MyBlogParse, HistoryKeepsItsKindAndUploadAnswersUseTheirFirstAction) {
  RunBlog([] {
    MyBlogParse* h = Parse(
        "<response status=\"FAILURE\"><history>"
        "<action type=\"upload\"><site>s1</site><title>T1</title><fileName>a.jpg</fileName>"
        "<endingTime>20261219</endingTime><groupkey>7</groupkey><groupCnt>2</groupCnt>"
        "<groupItemNum>1</groupItemNum><result status=\"failure\"/>"
        "<error code=\"E9\">too big</error></action>"
        "<action type=\"post\"><groupItemNum>5</groupItemNum><fileName>x</fileName>"
        "<result status=\"ok\"/></action>"
        "</history></response>");
    ASSERT_NE(h, nullptr);
    // The status value is compared without regard to case too: "FAILURE" gives 0.
    EXPECT_EQ(h->getResponseStatus(), 0);
    EXPECT_EQ(h->getKind(), MY_BLOG_RESP_HISTORY);
    ASSERT_TRUE(h->first());
    _MyBlogAction* a = h->getCurrentAction();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isUpload, 1);
    EXPECT_STREQ(a->site, "s1");
    EXPECT_STREQ(a->title, "T1");
    EXPECT_STREQ(a->fileName, "a.jpg");
    EXPECT_STREQ(a->endingTime, "20261219");
    EXPECT_EQ(a->groupKey, 7);
    EXPECT_EQ(a->groupCount, 2);
    EXPECT_EQ(a->groupItemNum, 1);
    EXPECT_EQ(a->result, 0);
    EXPECT_STREQ(a->errorCode, "E9");
    EXPECT_STREQ(a->errorMessage, "too big");
    ASSERT_TRUE(h->next());
    a = h->getCurrentAction();
    EXPECT_EQ(a->isUpload, 0);
    EXPECT_EQ(a->groupItemNum, 0);  // only an upload action takes these
    EXPECT_EQ(a->fileName, nullptr);
    // A result of "ok" counts as success, just as "success" would, while the "failure" above gave
    // 0.
    EXPECT_EQ(a->result, 1);
    delete h;

    MyBlogParse* u = Parse(
        "<response><action type=\"Upload\"><post id=\"p77\"/><albumid>al1</albumid></action>"
        "<action type=\"upload\"/></response>");
    ASSERT_NE(u, nullptr);
    // A response element without a status attribute counts as successful.
    EXPECT_EQ(u->getResponseStatus(), 1);
    EXPECT_EQ(u->getKind(), MY_BLOG_RESP_UPLOAD);
    ASSERT_TRUE(u->first());
    EXPECT_STREQ(u->getCurrentAction()->postId, "p77");
    EXPECT_STREQ(u->getCurrentAction()->albumId, "al1");
    // The second action was not added to the list, so there is nothing to move on to.
    EXPECT_FALSE(u->next());
    delete u;
    capture::Reset();
  });
}

// One document for each remaining kind of answer. Their first() differs: it is true where there is
// an entry or a login to read, and false for a logout and for an error, whose values come from
// getters of their own.
TEST(MyBlogParse, BlogAlbumSavedUploadLoginAndErrorAnswers) {
  RunBlog([] {
    MyBlogParse* b = Parse(
        "<response><blogs><blog id=\"b1\"><title>Main</title></blog>"
        "<blog id=\"b2\"><title>Side</title></blog></blogs></response>");
    ASSERT_TRUE(b->first());
    EXPECT_STREQ(b->getCurrentBlog()->id, "b1");
    // In these lists the name comes from the title child element, whereas a site and the album of
    // a saved upload have it as an attribute.
    EXPECT_STREQ(b->getCurrentBlog()->name, "Main");
    ASSERT_TRUE(b->next());
    EXPECT_STREQ(b->getCurrentBlog()->name, "Side");
    delete b;

    MyBlogParse* al = Parse(
        "<response><albums><album id=\"a1\"><title>Trip</title><photoCount>12</photoCount>"
        "</album></albums></response>");
    ASSERT_TRUE(al->first());
    EXPECT_STREQ(al->getCurrentAlbum()->name, "Trip");
    EXPECT_EQ(al->getCurrentAlbum()->photoCount, 12);
    delete al;

    MyBlogParse* d = Parse(
        "<uploadData><site>s1</site><album id=\"a1\" name=\"Trip\"/><blog id=\"sb\"/>"
        "<title>T</title><content>Body</content><tags>x,y</tags><type>p</type>"
        "<isDraft>y</isDraft><privacy>o</privacy><groupkey>3</groupkey><groupCnt>2</groupCnt>"
        "<files><file state=\"w\">/User/Photo/1.jpg</file><file state=\"d\">/User/Photo/2.jpg"
        "</file></files></uploadData>");
    // The saved upload has its own root element in place of a response, and the kind follows from
    // that.
    EXPECT_EQ(d->getKind(), MY_BLOG_RESP_UPLOADDATA);
    ASSERT_TRUE(d->first());
    _MyBlogUploadData* u = d->getCurrentData();
    ASSERT_NE(u, nullptr);
    EXPECT_STREQ(u->siteId, "s1");
    EXPECT_STREQ(u->albumId, "a1");
    EXPECT_STREQ(u->albumName, "Trip");
    EXPECT_STREQ(u->subBlogId, "sb");
    EXPECT_STREQ(u->title, "T");
    EXPECT_STREQ(u->content, "Body");
    EXPECT_STREQ(u->tags, "x,y");
    EXPECT_EQ(u->type, 'p');
    EXPECT_EQ(u->draft, 'y');
    EXPECT_EQ(u->privacy, 'o');
    EXPECT_EQ(u->groupKey, 3);
    EXPECT_EQ(u->groupCount, 2);
    // The files form a linked list in document order, each with its path and the one letter of its
    // state; a null next ends it.
    ASSERT_NE(u->files, nullptr);
    EXPECT_EQ(u->files->state, 'w');
    EXPECT_STREQ(u->files->path, "/User/Photo/1.jpg");
    ASSERT_NE(u->files->next, nullptr);
    EXPECT_EQ(u->files->next->state, 'd');
    EXPECT_EQ(u->files->next->next, nullptr);
    delete d;

    MyBlogParse* login = Parse(
        "<response><user id=\"u5\"/><call_back_url>https://b/cb?x=1&amp;y=2</call_back_url>"
        "</response>");
    EXPECT_EQ(login->getKind(), MY_BLOG_RESP_LOGIN);
    EXPECT_STREQ(login->getUserId(), "u5");
    // The entity in the address is resolved: "&amp;" arrives as a plain "&", ready for use as a
    // URL.
    EXPECT_STREQ(login->getCallBackUrl(), "https://b/cb?x=1&y=2");
    EXPECT_TRUE(login->first());
    delete login;

    MyBlogParse* out = Parse("<response><logout id=\"L1\"/></response>");
    EXPECT_EQ(out->getKind(), MY_BLOG_RESP_LOGOUT);
    EXPECT_STREQ(out->getLogoutId(), "L1");
    EXPECT_FALSE(out->first());
    delete out;

    MyBlogParse* err =
        Parse("<response status=\"failure\"><error code=\"401\">denied</error></response>");
    // An error element sets no kind. Such an answer is told by its status of 0 together with the
    // error code, which is kept as text.
    EXPECT_EQ(err->getKind(), MY_BLOG_RESP_NONE);
    EXPECT_EQ(err->getResponseStatus(), 0);
    EXPECT_STREQ(err->getErrorCode(), "401");
    EXPECT_STREQ(err->getErrorMessage(), "denied");
    EXPECT_FALSE(err->first());
    delete err;

    // Not XML at all: nothing recognised, status 0.
    MyBlogParse* junk = Parse("<<<");
    // Even unreadable input gives an object, so a caller has to look at the kind and the status
    // and not just at the pointer.
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->getKind(), MY_BLOG_RESP_NONE);
    EXPECT_EQ(junk->getResponseStatus(), 0);
    delete junk;
    capture::Reset();
  });
}

// Covers the decoder and its two helpers: the test for a Base64 character and the search for the
// first one in a text.
TEST(MyBlogParse, Base64Decoding) {
  RunBlog([] {
    struct Case {
      const char* text;
      std::string bytes;
    };
    for (const Case& c : std::vector<Case>{{"TWFu", "Man"},
                                           {"TWE=", "Ma"},
                                           {"TQ==", "M"},
                                           {"TW\r\nFu", "Man"},
                                           {"TWFu=TWFu", "Man"},  // the first "=" ends the data
                                           {"", ""}}) {
      UINT8 out[32];
      // The result is the number of bytes written, without the padding: "TWE=" gives 2 and "TQ=="
      // gives 1. The string below is built from that count, since decoded data may hold zero
      // bytes.
      const int n = MyBlogBase64Decode(c.text, (int)std::strlen(c.text), out);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out), (size_t)n), c.bytes) << c.text;
    }
    EXPECT_TRUE(MyBlogBase64Check('+'));
    // The padding sign passes as a Base64 character although it carries no data; a line break does
    // not.
    EXPECT_TRUE(MyBlogBase64Check('='));
    EXPECT_FALSE(MyBlogBase64Check('\n'));
    const char* text = " \r\nQUJD";
    // The space, the carriage return and the line feed fill offsets 0 to 2, so the first Base64
    // character is the Q at 3. Text without one gives null.
    EXPECT_EQ(MyBlogFindBase64(text, 7), text + 3);
    EXPECT_EQ(MyBlogFindBase64(" \n", 2), nullptr);
  });
}

}  // namespace
