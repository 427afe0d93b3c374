// Replays the fuzz seeds, a sample of the fuzz corpus and every input that
// once crashed (data/fuzz-regressions) through the text parser, the WBXML
// parser and the canonicalizer; nothing may crash (the binary runs under
// AddressSanitizer and UBSan) and nothing may stay allocated afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MemTestHooks.h"
#include "XmlTestSupport.h"

using namespace xmltest;

static int Live() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

static std::vector<std::string> Inputs() {
  std::vector<std::string> files;
  for (const char* dir : {"fuzz-seeds", "fuzz-corpus", "fuzz-regressions"}) {
    std::filesystem::path root = DataPath(dir);
    if (!std::filesystem::exists(root)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.is_regular_file() && e.path().filename() != "README") files.push_back(e.path());
    }
  }
  return files;
}

TEST(XmlFuzzRegression, CorpusRunsCleanlyThroughEveryReader) {
  std::vector<std::string> files = Inputs();
  ASSERT_GT(files.size(), 20u);
  int before = Live();
  for (const auto& f : files) {
    std::string doc = ReadFile(f);
    ParseText(doc, true);
    ParseText(doc, false);
    ParseWbxml(doc);
    for (EMCanonicalMethod m : {CM_C14N_COMMENT, CM_XC14N}) {
      CMXmlCanonicalizer* c = new CMXmlCanonicalizer();
      char* out = nullptr;
      int size = 0;
      std::string copy = doc;
      if (c->Canonicalize(out, size, copy.data(), (int)copy.size(), NSL_UNDEFINE, m, nullptr)) {
        XmlEmFree(out);
      }
      delete c;
    }
    EXPECT_EQ(Live(), before) << f;
  }
}
