// Strings and the component frame: string ids looked up in the compiled
// string files of the "/SystemQVX" image (the text handed out in place,
// inside the file's mapped bytes), both languages, the 20-buffer ring, a
// missing language, an index beyond its block, modules without a file; the
// function table's slots and the dispatch actions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Capture.h"
#include "FileMgr.h"
#include "Harness.h"
#include "RsrcCompile.h"
#include "RsrcTestEnv.h"

using namespace rsrctest;

namespace {

std::u16string U16(const MCHAR* s) {
  std::u16string out;
  while (s != nullptr && *s != 0) out.push_back(char16_t(*s++));
  return out;
}

TEST_F(RsrcBoard, StringComesFromTheCompiledFileOnTheImage) {
  Run([] {
    const char* text = RsrcLoadStringEx(0x00050003);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Received calls");
    // In place: inside the string file's bytes in the mapped image.
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    ASSERT_TRUE(FmGetFileAttributes("/SystemQVX/String/CallRecords.rsr", &a));
    const char* file = static_cast<const char*>(a.startAddr);
    EXPECT_GE(text, file);
    EXPECT_LT(text, file + a.fileSize);
    EXPECT_STREQ(RsrcLoadStringByLanguageEx(0, 0x00050003), "수신 통화");
    EXPECT_STREQ(RsrcLoadStringEx(0x00000001), "Cancel");
    EXPECT_EQ(U16(RsrcLoadString(0x00050000)), u"Call records");
    EXPECT_EQ(U16(RsrcLoadStringByLanguage(0, 0x00050004)), u"모두 삭제");
  });
}

TEST_F(RsrcBoard, RingOfTwentyReusesTheOldestBuffer) {
  Run([] {
    const INT32 ids[] = {0x00050000, 0x00050001, 0x00050002, 0x00050003, 0x00050004,
                         0x00000000, 0x00000001, 0x00000002, 0x00000003};
    MCHAR* got[21];
    for (int i = 0; i < 21; ++i) got[i] = RsrcLoadString(ids[i % 9]);
    for (int i = 0; i < 20; ++i)
      for (int j = i + 1; j < 20; ++j) EXPECT_NE(got[i], got[j]) << i << " " << j;
    EXPECT_EQ(got[20], got[0]);
    // The 21st load overwrote the first buffer.
    EXPECT_EQ(U16(got[0]), u"Dialled calls");
    EXPECT_EQ(U16(got[1]), u"Missed calls");
    EXPECT_EQ(_RsrcGetManager()->iStringBuf, 1);
  });
}

TEST_F(RsrcBoard, MissingLanguageGivesNullAReportAndKeepsTheRing) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] {
    RsrcLoadString(0x00050000);
    const INT32 before = _RsrcGetManager()->iStringBuf;
    EXPECT_EQ(RsrcLoadStringByLanguage(7, 0x00050003), nullptr);
    EXPECT_EQ(_RsrcGetManager()->iStringBuf, before);
    ASSERT_EQ(capture::Reports().size(), 1u);
    EXPECT_NE(capture::Reports()[0].message.find("MoudleID 5 StringID 3 LANGUAGE 7"),
              std::string::npos);
  });
}

TEST_F(RsrcBoard, StringIndexBeyondItsBlockIsRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] {
    EXPECT_EQ(RsrcLoadStringEx(0x00050005), nullptr);
    EXPECT_EQ(RsrcLoadStringEx(0x0005FFFF), nullptr);
    EXPECT_EQ(capture::Reports().size(), 2u);
  });
}

TEST_F(RsrcBoard, ModuleWithoutStringFileHasNoStrings) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] {
    // Camera (6) has no file on this image; ConnectivityAgent (7) has two
    // rows and neither file; 99 has no row at all.
    for (INT32 id : {0x00060000, 0x00070000, 0x00630000})
      EXPECT_EQ(RsrcLoadStringEx(id), nullptr) << std::hex << id;
    EXPECT_FALSE(_RsrcGetManager()->stringPath[4].bUsed);
    EXPECT_TRUE(_RsrcGetManager()->stringPath[7].bUsed);  // CallRecords
    EXPECT_TRUE(_RsrcGetManager()->stringPath[0].bUsed);  // System
    // A file behind module 7's second row (31, "ConnetivityAgent") is never
    // looked at: the module's first row has none.
    std::vector<UINT8> file = rsrcc::EncodeStrings({{1, {"zero", "one"}}});
    RsrcPath& second = _RsrcGetManager()->stringPath[31];
    ASSERT_STREQ(rIDNamesTable[31].szRsrName, "ConnetivityAgent");
    second.bUsed = TRUE;
    second.addr = file.data();
    second.size = (UINT32)file.size();
    EXPECT_EQ(RsrcLoadStringByLanguageEx(1, 0x00070001), nullptr);
    second.bUsed = FALSE;
  });
}

TEST_F(RsrcBoard, NegativeLanguageIsARequirement) {
  capture::ExpectReports(ASSERTION_REQUIRE, "stringID >= 0 && lang >= 0");
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] { EXPECT_EQ(RsrcLoadStringByLanguageEx(-1, 0x00050000), nullptr); });
}

TEST(RsrcStringTable, SixtyRowsWithModuleSevenTwice) {
  int rows = 0, seven = 0;
  for (; rIDNamesTable[rows].rID != -1; ++rows)
    if (rIDNamesTable[rows].rID == (7 << 16)) ++seven;
  EXPECT_EQ(rows, 60);
  EXPECT_EQ(seven, 2);
  EXPECT_STREQ(rIDNamesTable[7].szRsrName, "CallRecords");
  EXPECT_EQ(rIDNamesTable[7].rID, 5 << 16);
  EXPECT_STREQ(rIDNamesTable[59].szRsrName, "ZoomViewer");
}

TEST_F(RsrcBoard, FunctionTableHasItsSlotsAndTheRegistryHoldsTheManager) {
  Run([] {
    const ERsrcMgr* t = _RsrcGetManager()->pVtblERsrcMgr;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SetSysBitmaps, nullptr);
    EXPECT_EQ(t->LoadAllBitmaps, nullptr);
    EXPECT_EQ(t->Dispatch, &RsrcDispatch);
    EXPECT_EQ(t->LoadStringByLanguageEx, &RsrcLoadStringByLanguageEx);
    EXPECT_EQ(t->FreeBitmapEx, &RsrcFreeBitmapEx);
    EXPECT_EQ(SysGetInterfaceEx(CID_RSRCMGR), _RsrcGetManager());
    EXPECT_FALSE(RsrcDispatch(7, 0, 0, nullptr));
    const UINT32 n = _RsrcGetManager()->refCount;
    EXPECT_EQ(__RsrcAddRef(), n + 1);
    EXPECT_EQ(__RsrcRelease(), n);
  });
}

}  // namespace
