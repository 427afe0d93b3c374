// The W3C XML conformance suite over the text parser: every not-well-formed
// case in the parser's scope is rejected, every well-formed one (valid and
// invalid cases are well-formed) accepted. Cases outside the scope are not
// skipped silently: each is matched by a rule below or listed with its
// reason in data/conformance-out-of-scope.tsv, and the counts are printed.
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// Runs the conformance suite as one test driven by its catalogue. LoadCatalogue flattens the
// nested XML into a list of cases, and the test reads each document and offers it first to kRules,
// then to the hand-written list. What neither claims is parsed, and the outcome is compared with
// the case's type. Mismatches are collected and reported after the summary is printed, so one bad
// case does not hide the others.
struct SuiteCase {
  std::string id, type, entities, uri, sections, recommendation, version, edition, ns, profile;
  std::string description;
};

// Reads the suite's catalogue with expat (xml:base nests on TESTCASES).
std::vector<SuiteCase> LoadCatalogue() {
  // Handed to the expat callbacks as user data. The two vectors are parallel stacks with one entry
  // per open TESTCASES element.
  struct Ctx {
    std::vector<SuiteCase> cases;
    std::vector<std::string> bases;
    std::vector<std::string> profiles;
    bool inTest = false;
  } ctx;
  std::string path = std::string(XML_CONFORMANCE_DIR) + "/cleaned/xmlconf-flattened.xml";
  std::string data = ReadFile(path);
  if (data.empty()) {
    // This failure does not stop the test by itself; the empty list returned next trips the
    // minimum case count there.
    ADD_FAILURE() << "the W3C conformance suite is missing at " << path
                  << " (install it with tools/deps.sh --tests)";
    return {};
  }
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &ctx);
  XML_SetElementHandler(
      p,
      [](void* u, const XML_Char* name, const XML_Char** atts) {
        auto* c = (Ctx*)u;
        std::map<std::string, std::string> a;
        for (int i = 0; atts[i] != nullptr; i += 2) a[atts[i]] = atts[i + 1];
        if (strcmp(name, "TESTCASES") == 0) {
          // Bases are joined as plain text onto the enclosing one: "a/" holding "b/" gives "a/b/".
          // No separator is added.
          std::string base = c->bases.empty() ? "" : c->bases.back();
          if (a.count("xml:base")) base += a["xml:base"];
          c->bases.push_back(base);
          // An entry is pushed even without a PROFILE attribute, repeating the outer one, so that
          // the end handler can pop both stacks unconditionally.
          c->profiles.push_back(
              a.count("PROFILE") ? a["PROFILE"] : (c->profiles.empty() ? "" : c->profiles.back()));
        } else if (strcmp(name, "TEST") == 0) {
          SuiteCase t;
          // Looking up an absent attribute in the map yields an empty string, which the scope
          // rules rely on for the edition.
          t.id = a["ID"];
          t.type = a["TYPE"];
          t.entities = a["ENTITIES"];
          t.uri = (c->bases.empty() ? "" : c->bases.back()) + a["URI"];
          t.sections = a["SECTIONS"];
          t.recommendation = a.count("RECOMMENDATION") ? a["RECOMMENDATION"] : "XML1.0";
          t.version = a["VERSION"];
          t.edition = a["EDITION"];
          t.ns = a["NAMESPACE"];
          t.profile = c->profiles.empty() ? "" : c->profiles.back();
          // Stored at the start tag so that the text handler can append to the last case.
          c->cases.push_back(t);
          c->inTest = true;
        }
      },
      [](void* u, const XML_Char* name) {
        auto* c = (Ctx*)u;
        if (strcmp(name, "TESTCASES") == 0) {
          c->bases.pop_back();
          c->profiles.pop_back();
        } else if (strcmp(name, "TEST") == 0) {
          c->inTest = false;
        }
      });
  XML_SetCharacterDataHandler(p, [](void* u, const XML_Char* s, int len) {
    auto* c = (Ctx*)u;
    // Expat may deliver one run of text in several calls, and s is not null-terminated, hence the
    // append with a length.
    if (c->inTest) c->cases.back().description.append(s, len);
  });
  // The catalogue names external entities it does not need here.
  bool ok = XML_Parse(p, data.data(), (int)data.size(), 1) == XML_STATUS_OK;
  EXPECT_TRUE(ok) << XML_ErrorString(XML_GetErrorCode(p));
  XML_ParserFree(p);
  return ctx.cases;
}

// Rules that put whole groups of cases outside the parser's scope.
struct ScopeRule {
  const char* reason;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The doc
  // argument holds the raw bytes of the case's file.
  bool (*matches)(const SuiteCase& c, const std::string& doc);
};

bool StartsUtf16(const std::string& d) {
  // Besides the two byte order marks, a zero in either of the first two bytes counts: "<" in
  // UTF-16 without a mark is 3C 00 or 00 3C.
  return d.size() >= 2 &&
         (((unsigned char)d[0] == 0xFE && (unsigned char)d[1] == 0xFF) ||
          ((unsigned char)d[0] == 0xFF && (unsigned char)d[1] == 0xFE) || d[0] == 0 || d[1] == 0);
}

// Order matters for the printed counts, since the first match supplies the reason. A malformed
// NS1.1 case is counted under XML 1.1, not under namespaces.
const ScopeRule kRules[] = {
    {"XML 1.1 documents (the parser reads XML 1.0)",
     [](const SuiteCase& c, const std::string&) {
       return c.recommendation == "XML1.1" || c.recommendation == "NS1.1" || c.version == "1.1";
     }},
    {"rules of earlier editions of XML 1.0 only (the parser follows the fifth edition's scope)",
     [](const SuiteCase& c, const std::string&) {
       // An edition list of "1 2 3 4" is out of scope, "1 2 3 4 5" is in, and a case naming no
       // edition stays in.
       return !c.edition.empty() && c.edition.find('5') == std::string::npos;
     }},
    {"validity or optional errors (the parser does not validate)",
     [](const SuiteCase& c, const std::string&) { return c.type == "error"; }},
    {"external entities or an external DTD subset (the parser reads no external entity)",
     [](const SuiteCase& c, const std::string&) {
       // Only malformed cases are dropped here; well-formed documents that use external entities
       // must still be accepted.
       return c.entities != "none" && c.type == "not-wf";
     }},
    {"namespace well-formedness (the parser does not process namespaces)",
     [](const SuiteCase& c, const std::string&) {
       return c.recommendation.rfind("NS", 0) == 0 && c.type == "not-wf";
     }},
    {"UTF-16 documents (the parser reads bytes; a 0 byte ends the input)",
     [](const SuiteCase&, const std::string& doc) { return StartsUtf16(doc); }},
};

// Cases listed one by one, with the reason (tab-separated, '#' comments).
std::map<std::string, std::string> LoadListed() {
  std::map<std::string, std::string> listed;
  std::string data = ReadFile(DataPath("conformance-out-of-scope.tsv"));
  size_t pos = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    // The last line may lack a newline; the rest of the data is then taken and pos moves to the
    // end, which stops the loop.
    std::string line = data.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = (nl == std::string::npos) ? data.size() : nl + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    listed[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return listed;
}

}  // namespace

TEST(XmlConformance, W3CSuiteInTheParsersScope) {
  std::vector<SuiteCase> cases = LoadCatalogue();
  // Stops the run when the catalogue is missing or cut short, before a nearly empty suite can
  // pass.
  ASSERT_GT(cases.size(), 2000u);
  std::map<std::string, std::string> listed = LoadListed();
  std::map<std::string, int> outOfScope;                  // reason -> cases
  std::map<std::string, std::pair<int, int>> byCategory;  // profile/type -> passed, total
  std::vector<std::string> failures;
  std::map<std::string, int> seenListed;
  for (const auto& c : cases) {
    std::string doc = ReadFile(std::string(XML_CONFORMANCE_DIR) + "/xmlconf/" + c.uri);
    const char* reason = nullptr;
    for (const auto& r : kRules) {
      if (r.matches(c, doc)) {
        reason = r.reason;
        break;
      }
    }
    // Rules take precedence, so a listed case that a rule also covers is never marked as seen and
    // fails the check on the list below.
    if (reason == nullptr && listed.count(c.id)) {
      seenListed[c.id]++;
      outOfScope[listed[c.id]]++;
      continue;
    }
    if (reason != nullptr) {
      outOfScope[reason]++;
      continue;
    }
    // An unreadable file must not pass for an empty document, which the parser rejects: a
    // malformed case would then seem to succeed.
    ASSERT_EQ(access((std::string(XML_CONFORMANCE_DIR) + "/xmlconf/" + c.uri).c_str(), R_OK), 0)
        << c.id << " " << c.uri;
    ParseResult r = ParseText(doc);
    // The "error" type was removed by a rule, so types other than "not-wf" stand for documents
    // that must parse.
    bool wellFormed = c.type != "not-wf";
    bool passed = r.ok == wellFormed;
    // Profiles are cut to 40 characters to fit the table's column, so those sharing that beginning
    // are counted together.
    std::string category = c.profile.substr(0, 40) + " / " + c.type;
    byCategory[category].second++;
    if (passed) {
      byCategory[category].first++;
    } else {
      failures.push_back(c.id + "\t" + c.type + "\t" + c.uri + "\t" +
                         (r.ok ? "accepted" : XmlParserErrorName(r.error)));
    }
  }
  printf("W3C XML conformance suite, cases in scope (passed/total):\n");
  int passed = 0, total = 0;
  for (const auto& [category, counts] : byCategory) {
    printf("  %-55s %4d/%4d\n", category.c_str(), counts.first, counts.second);
    passed += counts.first;
    total += counts.second;
  }
  printf("  %-55s %4d/%4d\n", "all", passed, total);
  printf("Out of scope:\n");
  for (const auto& [reason, n] : outOfScope) printf("  %4d  %s\n", n, reason.c_str());
  for (const auto& [id, reason] : listed) {
    // Keeps the list from going stale: an entry must name a suite case that no rule already
    // excludes.
    EXPECT_TRUE(seenListed.count(id)) << "listed case " << id << " is not in the suite";
  }
  for (const auto& f : failures) ADD_FAILURE() << f;
  // Guards against rules or list entries growing until hardly any case is parsed.
  EXPECT_GT(total, 500);
}
