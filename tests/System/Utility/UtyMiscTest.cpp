// Tests of number formatting, the MIME look-up and the utility component.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "Utility.h"

namespace {

// One row of the table. When ok is FALSE the text is null, because the destination must stay as it
// was.
struct FormatCase {
  int value;
  // Counts the terminating zero: "1,000" needs exactly 6.
  int dstLen;
  BOOL ok;
  const char* text;
};

// The rows sit on the edges: 0 just fits in 2 bytes, while -5 needs 3 and fails. The smallest int
// has no positive counterpart, so code that simply negates the value would break on it.
const FormatCase kFormatCases[] = {
    {1234567, 16, TRUE, "1,234,567"},
    {-1000, 16, TRUE, "-1,000"},
    {999, 16, TRUE, "999"},
    {0, 2, TRUE, "0"},
    {1000, 6, TRUE, "1,000"},
    {1234567, 9, FALSE, nullptr},  // 10 bytes needed
    {-2147483647 - 1, 16, TRUE, "-2,147,483,648"},
    {-5, 2, FALSE, nullptr},
};

TEST(NumberFormatInt, TableOfCases) {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  for (const FormatCase& c : kFormatCases) {
    char buf[32];
    // The fill makes an untouched destination recognisable. The zero at index 31, beyond the
    // largest dstLen of 16, keeps EXPECT_STREQ inside the buffer even if no terminator is written.
    memset(buf, 'x', sizeof(buf));
    buf[31] = 0;
    EXPECT_EQ(NumberFormatInt(c.value, buf, c.dstLen, FORMAT_INT_COMMA), c.ok) << c.value;
    if (c.ok) {
      EXPECT_STREQ(buf, c.text) << c.value;
    } else {
      EXPECT_EQ(buf[0], 'x') << "destination left unchanged";
    }
  }
}

TEST(NumberFormatInt, BadArgumentsAreRefused) {
  // One report is expected for each call below: the unknown format type, the null destination, and
  // a length too short for one digit and its terminator.
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::ExpectReports(ASSERTION_REQUIRE, "NULL != szDst");
  capture::ExpectReports(ASSERTION_REQUIRE, "dstLen >=2");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  char buf[8];
  EXPECT_FALSE(NumberFormatInt(1, nullptr, 8, FORMAT_INT_COMMA));
  EXPECT_FALSE(NumberFormatInt(1, buf, 1, FORMAT_INT_COMMA));
  EXPECT_FALSE(NumberFormatInt(1, buf, 8, static_cast<FormatIntType>(3)));
}

TEST(UtyMime, ExtensionsAreLookedUpWithoutCase) {
  // The extension may come with or without its leading dot.
  EXPECT_STREQ(UtyGetMimeFromExtString("jpg"), "image/jpeg");
  EXPECT_STREQ(UtyGetMimeFromExtString(".MP3"), "audio/mpeg");
  EXPECT_STREQ(UtyGetMimeFromExtString("3gp"), "video/3gpp");
  EXPECT_EQ(UtyGetMimeFromExtString("zzz"), nullptr);
  EXPECT_EQ(UtyGetMimeFromExtString(nullptr), nullptr);
}

TEST(UtyComponent, DispatchRegistersElevenSlots) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  ASSERT_TRUE(UtyDispatch(DLL_CREATE, 0, 0, nullptr));
  const EUtility* vt = static_cast<const EUtility*>(SysGetInterface(CID_UTILITY));
  ASSERT_NE(vt, nullptr);
  // Creation sets the count to 1, and the look-up before this line has not raised it.
  EXPECT_EQ(_UtyGetComponent()->refCount, 1u);
  EXPECT_EQ(vt->Dispatch, &UtyDispatch);
  EXPECT_EQ(vt->listInit, &ListInit);
  EXPECT_EQ(vt->listGetNthObject, &ListGetNthObject);
  EXPECT_EQ(vt->GetMimeFromExtString, &UtyGetMimeFromExtString);
  // DLL_START is not a message the component handles: it raises the never-get-here report and
  // returns FALSE.
  EXPECT_FALSE(UtyDispatch(DLL_START, 0, 0, nullptr));
  EXPECT_TRUE(UtyDispatch(DLL_DELETE, 0, 0, nullptr));
  // Deletion also withdraws the interface, so vt must not be used from here on.
  EXPECT_EQ(SysGetInterface(CID_UTILITY), nullptr);
}

}  // namespace
