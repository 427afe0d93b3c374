// The text parser's string arena: names, attribute values and texts reach
// the handler intact at any depth and size, the parse takes no heap block
// per token, a reused parser allocates nothing more, and records a handler
// gave strings of its own are neither leaked nor freed twice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MemTestHooks.h"
#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

class MemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)); }
};
const ::testing::Environment* const g_memEnv =
    ::testing::AddGlobalTestEnvironment(new MemEnvironment());

int LiveBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

// Traced allocations made by `body`, through the failure-injection countdown.
template <typename F>
int CountAllocations(F body) {
  constexpr int kCountdown = 1 << 30;
  MemTestFailAllocation(kCountdown);
  body();
  int pending = MemTestPendingFailure();
  MemTestFailAllocation(0);
  return kCountdown - pending;
}

// A document of `n` records, each with two attributes, text, a comment and
// CDATA, nested `depth` deep.
std::string Records(int n, int depth) {
  std::string d = "<root>";
  for (int i = 0; i < depth; i++)
    d += "<level" + std::to_string(i) + " n='" + std::to_string(i) + "'>";
  for (int i = 0; i < n; i++) {
    std::string id = std::to_string(i);
    d += "<item id=\"i" + id + "\" name='record number " + id + " &amp; more'>text " + id +
         "<!--c" + id + "--><![CDATA[d" + id + "]]></item>";
  }
  for (int i = depth - 1; i >= 0; i--) d += "</level" + std::to_string(i) + ">";
  return d + "</root>";
}

}  // namespace

// Every string of a large, deep document arrives as written, exactly as the
// peer parsers see it.
TEST(XmlArena, StringsOfALargeDeepDocumentArriveIntact) {
  std::string doc = Records(2000, 40);
  ParseResult ours = ParseText(doc);
  ParseResult peer = ExpatEvents(doc);
  ASSERT_TRUE(ours.ok) << ours.error;
  ASSERT_TRUE(peer.ok);
  EXPECT_EQ(MergeText(ours.events), MergeText(peer.events));
}

// The parse of thousands of elements takes a fixed handful of blocks (the
// arena's chunks, the records, the text buffer), and a second parse with the
// same parser takes none at all.
TEST(XmlArena, NoHeapBlockPerTokenAndNoneOnReuse) {
  std::string small = Records(10, 3);
  std::string large = Records(5000, 3);
  CMXmlParser parser;
  Recorder rec;
  int first = CountAllocations([&] {
    CMXmlSourceBuffer src(small.data(), (unsigned)small.size(), FALSE);
    EXPECT_TRUE(parser.StartParse(&src, &rec, nullptr));
  });
  EXPECT_LE(first, 16);
  rec.events.clear();
  int many = CountAllocations([&] {
    CMXmlSourceBuffer src(large.data(), (unsigned)large.size(), FALSE);
    EXPECT_TRUE(parser.StartParse(&src, &rec, nullptr));
  });
  EXPECT_LE(many, 4);  // at most a larger text buffer or arena chunk
  rec.events.clear();
  int again = CountAllocations([&] {
    CMXmlSourceBuffer src(large.data(), (unsigned)large.size(), FALSE);
    EXPECT_TRUE(parser.StartParse(&src, &rec, nullptr));
  });
  EXPECT_EQ(again, 0);
}

namespace {

// Gives the parser's records strings of their own, as a handler may.
struct Renamer : public CMXmlHandler {
  int starts = 0;
  bool OnStartElement(const char* name, CMXmlAttribute* attributes, CMXmlElement* e) override {
    (void)name;
    starts++;
    if (attributes != nullptr && attributes->Set("renamed", "value") != CMXmlAttribute::ERROR_NONE)
      return FALSE;
    return e->SetElement(e->GetName(), e->GetStart(), e->GetEnd());
  }
  bool OnEndElement(const char* name, CMXmlElement* e) override {
    return strcmp(name, e->GetName()) == 0 || strcmp(e->GetName(), "item") == 0;
  }
};

}  // namespace

TEST(XmlArena, RecordsAHandlerRenamedAreNeitherLeakedNorFreedTwice) {
  int before = LiveBlocks();
  {
    std::string doc = Records(50, 5);
    CMXmlParser parser;
    for (int round = 0; round < 3; round++) {
      Renamer h;
      CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
      EXPECT_TRUE(parser.StartParse(&src, &h, nullptr)) << round;
      EXPECT_EQ(h.starts, 50 + 5 + 1) << round;
    }
  }
  EXPECT_EQ(LiveBlocks(), before);
}
