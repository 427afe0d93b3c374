// Tests of the log's entry classes and row record: defaults as records,
// the round trip of a record through an entry, the kinds' own fields,
// copies, the e-mail test and the bounded text setters; and the entry
// generator's kinds.
#include <cstring>
#include <string>

#include "UlogQueryHandler.h"
#include "UlogSvcGenerator.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogEntry, DefaultsAsRecords) {
  RunUlog([]() {
    UlogInfo c, m, d{};
    CUlogCallLog().Convert2UlogInfo(c);
    CUlogMsgLog().Convert2UlogInfo(m);
    CUlogSvcDataSet().Convert2UlogInfo(d);
    EXPECT_EQ(0, c.iLogType);
    EXPECT_EQ(-1, c.iCallType);
    EXPECT_EQ(-1, c.iLineType);
    EXPECT_EQ(-1, c.iPhoneType);
    EXPECT_EQ(-1, c.iStorageType);
    EXPECT_EQ(-1, c.nDbIndex);
    EXPECT_EQ(-1, c.hLog);
    EXPECT_EQ(0, c.nSnCount);
    EXPECT_STREQ("", c.szNumber);
    // A message entry's record keeps call type 0 and no CNAP flag.
    EXPECT_EQ(0, m.iCallType);
    EXPECT_FALSE(m.bCNAPLog);
    // The row record's own defaults.
    EXPECT_EQ(-1, d.iCallType);
    EXPECT_EQ(0, d.iLogType);
    EXPECT_EQ(0, d.nSnCount);
    EXPECT_EQ(-1, d.nSnDbLastIndex);
  });
}

TEST(UlogEntry, RecordThroughEntryComesBackButForTheUnfilledFields) {
  RunUlog([]() {
    UlogInfo in = Call(ULOG_LOG_MISSED, "0123P45", 10, 20, ULOG_CALL_VIDEO);
    in.bCNAPLog = TRUE;
    in.bVoiceMailLog = TRUE;
    in.bToolbarOn = TRUE;
    in.nDbIndex = 3;
    in.nSortIndex = 4;
    in.nPersonID = 5;
    in.hLog = 6;
    in.nParentID = 7;
    in.tmWiFiTotal = 8;
    in.tmGsmTotal = 9;
    in.nCallCost = 11;
    in.nCtIndex = 12;
    in.nSnCount = 13;
    in.nSnDbLastIndex = 14;
    in.bVideoShare = TRUE;
    in.vt2StageInfo.vt2StageType = TAPI_ADDRESS_TYPE_URL;
    std::strcpy(in.vt2StageInfo.aliasAddress, "sip:a@b");
    std::strcpy(in.szBasicNumber, "basic");
    std::strcpy(in.szName, "Name");
    std::strcpy(in.szFirstName, "First");
    std::strcpy(in.szLastName, "Last");
    std::strcpy(in.szFirstLastName, "F L");
    std::strcpy(in.szLastFirstName, "L F");
    std::strcpy(in.szCallerIdPath, "/User/pic.jpg");
    std::strcpy(in.szEmailAddress, "a@b.c");
    CUlogCallLog e(in);
    UlogInfo out;
    e.Convert2UlogInfo(out);
    UlogInfo expect = in;
    expect.bVoiceMailLog = FALSE;
    std::memset(expect.szFirstName, 0, sizeof expect.szFirstName);
    std::memset(expect.szLastName, 0, sizeof expect.szLastName);
    std::memset(expect.vt2StageInfo.szReserved, 0, sizeof expect.vt2StageInfo.szReserved);
    EXPECT_EQ(0, std::memcmp(&expect, &out, sizeof out));
    // Through a row record and back into a call entry: the same.
    CUlogSvcDataSet set(e);
    CUlogCallLog again(set);
    UlogInfo out2;
    again.Convert2UlogInfo(out2);
    EXPECT_EQ(0, std::memcmp(&out, &out2, sizeof out));
  });
}

TEST(UlogEntry, KindsCloneAndAssignTheirOwnFields) {
  RunUlog([]() {
    CUlogMsgLog m;
    m.SetMsgLogType(64);
    m.SetEmailDisplayName("Ann");
    m.SetNumber("555");
    CUlogPtr<CUlog> copy(m.Clone());
    TASK_ASSERT(ASSERT_TRUE(copy.IsValidPtr()));
    EXPECT_STREQ("CUlogMsgLog", copy->GetLogClass());
    m.SetNumber("666");
    EXPECT_STREQ("555", copy->GetNumber());
    EXPECT_EQ(64, UlogAsMsgLog(copy.Get())->GetMsgLogType());
    EXPECT_EQ(nullptr, UlogAsCallLog(copy.Get()));
    EXPECT_FALSE(copy->IsTypeEqual(CUlogCallLog()));
    // E-mail based: an address and kind 32 or 64.
    struct Case {
      int kind;
      const char* address;
      bool based;
    };
    for (const Case& c : {Case{64, "", false}, Case{16, "a@b", false}, Case{32, "a@b", true},
                          Case{64, "a@b", true}}) {
      CUlogMsgLog x;
      x.SetMsgLogType(c.kind);
      x.SetEmailAddress(c.address);
      EXPECT_EQ(c.based ? TRUE : FALSE, x.IsEmailBased()) << c.kind << " " << c.address;
    }
    // A row record of a message keeps call type -1; of a call, kind 0.
    CUlogSvcDataSet fromMsg(m), fromCall{CUlogCallLog()};
    EXPECT_EQ(-1, fromMsg.GetCallType());
    EXPECT_FALSE(fromMsg.IsCnapLog());
    EXPECT_EQ(0, fromCall.GetMsgLogType());
  });
}

TEST(UlogEntry, TextSettersRefuseNullAndLeaveTooLongTextsEmpty) {
  RunUlog([]() {
    CUlogCallLog e;
    e.SetNumber(std::string(80, '1').c_str());
    EXPECT_EQ(80u, std::strlen(e.GetNumber()));
    e.SetNumber(std::string(90, '2').c_str());
    EXPECT_STREQ("", e.GetNumber());
    e.SetDisplayName("kept");
    capture::ExpectReports(ASSERTION_REQUIRE, "pszName != NULL");
    capture::ExpectReports(ASSERTION_REQUIRE, "pszAliasAddress != NULL");
    e.SetDisplayName(nullptr);
    e.Set2StageAliasAddress(nullptr);
    EXPECT_STREQ("kept", e.GetDisplayName());
    EXPECT_EQ(2u, capture::Reports().size());
    CUlogPtr<CUlog> empty;
    capture::ExpectReports(ASSERTION_REQUIRE, "m_ptr != NULL");
    EXPECT_EQ(nullptr, empty.Get());
  });
}

// A content row of the log tables read into each kind: every column to its
// field, the kind's own columns only into its own entry, and the last
// duplicate unique id (no column) left as it was.
TEST(UlogEntry, ContentRowColumnsGoToTheirFields) {
  RunUlog([]() {
    const char* cols[ULOG_DB_CNT_MAX] = {
        "3",   "4",   "5",      "1",  "6",  "7",  "4000000000", "9",  "10",    "11", "2", "1",
        "1",   "6",   "-1",     "-1", "12", "13", "2",          "1",  "sip:a", "b",  "n", "Nm",
        "F L", "L F", "/p.jpg", "1",  "1",  "x",  "64",         "15", "Ann",   "a@b"};
    CContent row;
    for (int c = 0; c < ULOG_DB_CNT_MAX; c++) row.AddFieldData(kUlogRowLayout[c], cols[c]);
    CUlogCallLog call;
    call.SetDuplLogLastUniqueID(99);
    call = row;
    CUlogMsgLog msg(row);
    for (const CUlog* e : {static_cast<const CUlog*>(&call), static_cast<const CUlog*>(&msg)}) {
      SCOPED_TRACE(e->GetLogClass());
      EXPECT_EQ(3, e->GetUniqueID());
      EXPECT_EQ(4, e->GetSortIndex());
      EXPECT_EQ(5, e->GetPersonID());
      EXPECT_EQ(6, e->GetHandle());
      EXPECT_EQ(7, e->GetParentID());
      EXPECT_EQ(4000000000u, e->GetStartTime());
      EXPECT_EQ(9u, e->GetEndTime());
      EXPECT_EQ(10u, e->GetWiFiTotalTime());
      EXPECT_EQ(11u, e->GetGsmTotalTime());
      EXPECT_EQ(2, e->GetLogType());
      EXPECT_EQ(1, e->GetLineType());
      EXPECT_EQ(6, e->GetPhoneType());
      EXPECT_EQ(-1, e->GetStorageType());
      EXPECT_EQ(-1, e->GetCallCost());
      EXPECT_EQ(12, e->GetCtIndex());
      EXPECT_EQ(13, e->GetDuplLogCount());
      EXPECT_STREQ("b", e->GetBasicNumber());
      EXPECT_STREQ("n", e->GetNumber());
      EXPECT_STREQ("Nm", e->GetDisplayName());
      EXPECT_STREQ("F L", e->GetFirstLastName());
      EXPECT_STREQ("L F", e->GetLastFirstName());
      EXPECT_STREQ("/p.jpg", e->GetCallerIdPath());
      EXPECT_STREQ("a@b", e->GetEmailAddress());
      EXPECT_TRUE(e->IsToolBarOn());
      EXPECT_TRUE(e->IsTemporary());
    }
    EXPECT_EQ(99, call.GetDuplLogLastUniqueID());
    EXPECT_EQ(-1, msg.GetDuplLogLastUniqueID());
    EXPECT_TRUE(call.IsCnapLog());
    EXPECT_EQ(1, call.GetCallType());
    EXPECT_EQ(TAPI_ADDRESS_TYPE_URL, call.Get2StageDialingInfo()->vt2StageType);
    EXPECT_TRUE(call.IsVideoShareLog());
    EXPECT_STREQ("sip:a", call.Get2StageDialingInfo()->aliasAddress);
    EXPECT_EQ(64, msg.GetMsgLogType());
    EXPECT_EQ(15, msg.GetMsgLogID());
    EXPECT_STREQ("Ann", msg.GetEmailDisplayName());
    EXPECT_TRUE(msg.IsEmailBased());
  });
}

// Enumerations are signed bytes, the second-stage address type among them:
// a type of -1 reads back as -1, in the entry and in its record.
TEST(UlogEntry, SecondStageTypeIsASignedByte) {
  RunUlog([]() {
    CUlogCallLog e;
    e.Set2StageType(-1);
    EXPECT_EQ(-1, (int)e.Get2StageDialingInfo()->vt2StageType);
    UlogInfo info;
    e.Convert2UlogInfo(info);
    EXPECT_EQ(-1, (int)info.vt2StageInfo.vt2StageType);
    EXPECT_EQ(-1, (int)CUlogCallLog(info).Get2StageDialingInfo()->vt2StageType);
  });
}

TEST(UlogGenerator, LogTypeDecidesTheKindAndOthersAreRefused) {
  RunUlog([]() {
    CUlogSvcGenerator gen;
    for (int type = 0; type <= 4; type++) {
      CUlogPtr<CUlog> e(gen.Generate(Call((UlogLogType)type, "1")));
      TASK_ASSERT(ASSERT_TRUE(e.IsValidPtr()));
      EXPECT_STREQ(type <= 2 ? "CUlogCallLog" : "CUlogMsgLog", e->GetLogClass());
    }
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "CUlogSvcGenerator::Generate: nType (7)");
    CContent row;
    for (int c = 0; c < ULOG_DB_CNT_MAX; c++)
      row.AddFieldData(kUlogRowLayout[c], c == ULOG_DB_LOG_TYPE ? "7" : "0");
    EXPECT_EQ(nullptr, gen.Generate(row));
  });
}

}  // namespace
