// Tests of the content framework's value types: URI validity, tokens and
// relations; the filter's limits in the constructor and the setters; the
// input's escaping, first-value rule and copies; the row's conversion of
// database texts and its typed getters.
#include <cstring>
#include <string>

#include "ContentTestEnv.h"

namespace {

using namespace contenttest;

// Validity is checked on plain texts first, then through the constructor, which accepts what
// IsValid refuses.
TEST(ContentURI, ValidityRules) {
  RunContent([]() {
    struct Case {
      std::string uri;
      bool valid;
    };
    // The cases come in pairs around each limit: "abc/d" passes where "ab/c" fails, although the
    // single token "u" is valid, and 256 characters pass where 257 fail. Empty tokens are refused
    // at the start, in the middle and at the end.
    const Case cases[] = {
        {"", true},
        {"u", true},
        {"ulog/log", true},
        {"abc/d", true},
        {"ab/c", false},
        {"ulog//log", false},
        {"ulog/log/", false},
        {"/ulog", false},
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
    };
    for (const Case& c : cases)
      EXPECT_EQ(c.valid ? TRUE : FALSE, CContentURI::IsValid(c.uri.c_str())) << c.uri;
    // An invalid text is reported and kept all the same.
    capture::ExpectReports(ASSERTION_ASSERT, "IsValid(strURI)");
    CContentURI bad("ab/c");
    EXPECT_EQ("ab/c", bad.GetURIString());
    // The refused text is still split into its two tokens.
    EXPECT_EQ(2, bad.GetURICount());
    // The empty text is valid, but it holds no token.
    EXPECT_EQ(0, CContentURI("").GetURICount());
  });
}

TEST(ContentURI, SubUrisAndRelations) {
  RunContent([]() {
    CContentURI u("ulog/log/distinct");
    EXPECT_EQ(3, u.GetURICount());
    EXPECT_EQ("ulog/log", u.GetSubURI(0, 2));
    // The arguments are the first token and the number of tokens. Five are asked for from position
    // 1, and the two that remain are returned.
    EXPECT_EQ("log/distinct", u.GetSubURI(1, 5));
    EXPECT_EQ("", u.GetSubURI(4, 1));
    // Position 3 is just past the last token and gives the empty text, as do positions further out
    // and a count of zero.
    EXPECT_EQ("", u.GetSubURI(3, 1));
    EXPECT_EQ("", u.GetSubURI(0, 0));
    EXPECT_TRUE(u.IsSubsetOf("ulog/log"));
    // Relations compare whole tokens: "ulog/lo" is a prefix of the text but not a parent. The
    // relation is also strict, so a URI is no subset of itself.
    EXPECT_FALSE(u.IsSubsetOf("ulog/lo"));
    EXPECT_FALSE(u.IsSubsetOf("ulog/log/distinct"));
    EXPECT_TRUE(u.IsEqual("ulog/log/distinct"));
    EXPECT_TRUE(CContentURI("ulog/log").IsSupersetOf("ulog/log/distinct"));
    EXPECT_FALSE(CContentURI("ulog/log").IsSupersetOf("ulog/logs"));
  });
}

TEST(ContentFilter, ConstructorTakesBrokenLimitsSettersRefuseThem) {
  RunContent([]() {
    // The two checks differ in kind and text: the constructor asserts and keeps the long
    // condition, while the setter requires and returns FALSE. Each reports once, which makes the
    // two reports counted below.
    capture::ExpectReports(ASSERTION_ASSERT, "pstrWhere->size() < m_FilterMaxLength");
    capture::ExpectReports(ASSERTION_REQUIRE, "strWhere.size() < m_FilterMaxLength");
    ContentString longWhere(600, 'x');
    CContentFilter f(nullptr, &longWhere);
    EXPECT_EQ(600u, f.GetWhere().size());
    EXPECT_TRUE(f.SetWhere("a = 1"));
    EXPECT_FALSE(f.SetWhere(longWhere));
    // The refused call leaves the condition set before it.
    EXPECT_EQ("a = 1", f.GetWhere());
    EXPECT_EQ(2u, capture::Reports().size());
    // Columns: lookups by name and index.
    EXPECT_TRUE(f.SetColumnNames({"id", "name", "id"}));
    // "id" stands at positions 0 and 2, and the lookup gives the first.
    EXPECT_EQ(0, f.GetColumnIndex("id"));
    EXPECT_EQ(-1, f.GetColumnIndex("nope"));
    EXPECT_EQ("name", f.GetColumnName(1));
    EXPECT_EQ("", f.GetColumnName(200));
  });
}

TEST(ContentFilter, WhereArgumentsAreOwnedCopiesAndAFailedSetKeepsTheEarlierOnes) {
  RunContent([]() {
    // The argument lists hold bare pointers into these vectors, so the vectors must live until the
    // calls are done.
    std::vector<WCHAR> a = W("alpha"), b = W("beta");
    std::vector<WCHAR> tooLong(600, 'z');
    tooLong.push_back(0);
    CContentFilter f;
    ContentNStringList args = {a.data(), b.data()};
    EXPECT_TRUE(f.SetWhereArg(args));
    a[0] = 'X';  // the filter holds its own copy
    EXPECT_EQ('a', f.GetWhereArg()[0][0]);
    CContentFilter copy(f);
    // This compares addresses, not texts: the copied filter has buffers of its own.
    EXPECT_NE(f.GetWhereArg()[0], copy.GetWhereArg()[0]);
    capture::ExpectReports(ASSERTION_REQUIRE, "WmStrlen(vcWhereArg[i]) < m_FilterMaxLength");
    // The overlong text stands between two good ones to show where the call stops.
    ContentNStringList second = {b.data(), tooLong.data(), a.data()};
    EXPECT_FALSE(f.SetWhereArg(second));
    // What survives is "beta", the argument ahead of the overlong one in the same list. The former
    // pair "alpha" and "beta" is gone, and the third argument was not reached.
    ASSERT_EQ(1u, f.GetWhereArg().size());
    EXPECT_EQ('b', f.GetWhereArg()[0][0]);
  });
}

TEST(ContentInput, ShortTextsAreEscapedLongOnesBoundAndTheFirstValueStays) {
  RunContent([]() {
    CContentInput in;
    EXPECT_TRUE(in.SetString("name", "O'Neil 50%"));
    // A second value for a column returns TRUE but is dropped, so the escaped first text is found
    // below.
    EXPECT_TRUE(in.SetString("name", "second"));
    // The text is made of quotes alone, so escaping would double it to 600 characters. Getting 300
    // back shows that a bound text is stored as given.
    std::string longText(300, '\'');
    EXPECT_TRUE(in.SetString("note", longText.c_str()));
    EXPECT_TRUE(in.SetInt("age", 7));
    ContentColumnData d;
    ASSERT_TRUE(in.GetColumnData("name", d));
    EXPECT_STREQ("O''Neil 50%%", d.pszVal);
    EXPECT_FALSE(d.bBound);
    ASSERT_TRUE(in.GetColumnData("note", d));
    EXPECT_EQ(longText, d.pszVal);
    EXPECT_TRUE(d.bBound);
    ContentStringList names;
    ASSERT_TRUE(in.GetColumnNames(names));
    // The names come back sorted, not in the order they were set, which was name, note, age.
    EXPECT_EQ((ContentStringList{"age", "name", "note"}), names);
    EXPECT_FALSE(in.GetColumnData("missing", d));
  });
}

TEST(ContentInput, CopiesAreDeepAndAssignmentKeepsTheTargetsColumns) {
  RunContent([]() {
    CContentInput a;
    a.SetString("name", "ann");
    a.SetInt("age", 30);
    CContentInput b;
    b.SetString("name", "bob");
    // Assignment merges: "age" is new to b and is taken over, while "name" is already there and
    // keeps "bob".
    b = a;
    ContentColumnData d;
    ASSERT_TRUE(b.GetColumnData("name", d));
    EXPECT_STREQ("bob", d.pszVal);
    ASSERT_TRUE(b.GetColumnData("age", d));
    EXPECT_EQ(30, d.iVal);
    CContentInput c(a);
    ContentColumnData x, y;
    a.GetColumnData("name", x);
    c.GetColumnData("name", y);
    // EXPECT_NE on two char pointers compares addresses, so this proves separate buffers.
    EXPECT_NE(x.pszVal, y.pszVal);
    // Init empties the input with its texts.
    a.Init();
    EXPECT_TRUE(a.IsEmpty());
    ContentStringList names;
    // An empty input answers FALSE here rather than TRUE with an empty list.
    EXPECT_FALSE(a.GetColumnNames(names));
  });
}

TEST(Content, DatabaseTextsBecomeTypedValues) {
  RunContent([]() {
    CContent row;
    // The getters below address fields by position, so the order of these eight calls matters.
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_DATETIME, "2009-03-07 18:05:09");
    // Leading blanks are skipped and the number ends at the first character that is no digit,
    // which gives 42.
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT, "  42abc");
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT8, "300");
    // This value does not fit in 32 bits, so a conversion through int would show.
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT64, "-9000000000");
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_DOUBLE, "-1.5e2");
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_STRING, "text");
    // A null text still takes a position, which is why the count is 8.
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_UINT32, nullptr);
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT, "-1");
    EXPECT_EQ(8, row.GetCount());
    TmDateTime t{};
    ASSERT_TRUE(row.GetDateTime(0, t));
    EXPECT_EQ((std::vector<int>{2009, 3, 7, 18, 5, 9}),
              (std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}));
    int i = 0;
    EXPECT_TRUE(row.GetInt(1, i));
    EXPECT_EQ(42, i);
    INT8 i8 = 0;
    EXPECT_TRUE(row.GetInt8(2, i8));
    EXPECT_EQ((INT8)44, i8);  // 300 cut to 8 bits
    INT64 i64 = 0;
    EXPECT_TRUE(row.GetInt64(3, i64));
    EXPECT_EQ(-9000000000LL, i64);
    double dv = 0;
    EXPECT_TRUE(row.GetDouble(4, dv));
    EXPECT_EQ(-150.0, dv);
    ContentString s;
    EXPECT_TRUE(row.GetString(5, s));
    EXPECT_EQ("text", s);
    // A null column gives its zero value and FALSE.
    UINT32 u = 99;
    // u starts at 99, so the zero checked next must have been written by the getter even though it
    // returns FALSE.
    EXPECT_FALSE(row.GetUInt32(6, u));
    EXPECT_EQ(0u, u);
    // A signed column keeps its sign ("none" is -1 in the stores).
    EXPECT_TRUE(row.GetInt(7, i));
    EXPECT_EQ(-1, i);
    // Copies are deep; assignment appends.
    CContent copy(row);
    copy = row;
    // The copy constructor brought 8 fields and the assignment added the same 8 again.
    EXPECT_EQ(16, copy.GetCount());
  });
}

TEST(Content, GettersRefuseOtherTypesAndIndexesOutsideTheRow) {
  RunContent([]() {
    CContent row;
    row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_BOOL, "1");
    // These three texts cover four reports, since both bad indexes, 1 and -1, raise the same one.
    // The matching GetBool(0) call adds none.
    capture::ExpectReports(ASSERTION_REQUIRE, "data.type == CONTENT_COLUMN_TYPE_INT");
    capture::ExpectReports(ASSERTION_REQUIRE,
                           "nColumnIndex >= 0 && nColumnIndex < (int)m_vcColumnData.size()");
    capture::ExpectReports(ASSERTION_REQUIRE, "data.type == CONTENT_COLUMN_TYPE_NSTRING");
    int i = 0;
    EXPECT_FALSE(row.GetInt(0, i));
    BOOL b = FALSE;
    EXPECT_TRUE(row.GetBool(0, b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(row.GetBool(1, b));
    EXPECT_FALSE(row.GetBool(-1, b));
    EXPECT_EQ(nullptr, row.GetNString(0));
    EXPECT_EQ(4u, capture::Reports().size());
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "CContent::AddFieldData: invalid type(0)");
    // The row holds one field before this call. The type is reported as invalid, yet the call
    // returns 2 and no error value.
    EXPECT_EQ(2, row.AddFieldData(CContent::CONTENT_COLUMN_TYPE_NONE, "1"));
  });
}

}  // namespace
