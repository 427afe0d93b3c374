// Tests of the AT hand-over: the AT command handlers' requests reach the
// telephony service unchanged (without the phonebook password in any debug
// line), and each answer of the service becomes one 13,216-byte message
// for the AT command task, checked byte for byte; the index list of the
// last read or find is kept, replaced and released.
#include <gtest/gtest.h>

#include <cstring>

#include "ModemNimbAT.h"
#include "OemTapiAT.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

constexpr size_t kPayload = 13216;

Bytes Blank() { return Bytes(kPayload, 0); }

void Put32(Bytes& b, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<UINT8>(v >> (8 * i));
}

void PutText(Bytes& b, size_t at, const char* text) {
  std::memcpy(&b[at], text, std::strlen(text));
}

// The one message the answer produced.
Bytes OnlyMessage() {
  std::vector<Bytes> m = SimNetAtMessages();
  EXPECT_EQ(1u, m.size());
  return m.empty() ? Bytes() : m.back();
}

// ---- Requests -----------------------------------------------------------------------------------

TEST(AtRequest, RecordsReachTheServiceUnchanged) {
  Lines events;
  TapiATPbWriteInfo written;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    TapiATPbQueryStatusInfo q{TRUE, TAPI_AT_DEVICE_SIM, "1234"};
    EXPECT_TRUE(OemTapiATPbQueryStatusInd(&q));
    TapiATPbWriteInfo w;
    std::memset(&w, 0, sizeof w);
    w.device = TAPI_AT_DEVICE_PHONE;
    w.writeType = TAPI_AT_PB_WRITETYPE_WRITE;
    w.bUseIndex = TRUE;
    w.record.index = 12;
    std::strcpy(w.record.szNumber, "+4930123");
    w.record.numberType = 145;
    std::strcpy(w.record.szText, "Anna");
    EXPECT_TRUE(OemTapiATPbWriteInd(&w));
    TapiATPbReadInfo r{FALSE, TAPI_AT_DEVICE_MISSED_CALLLIST, 1, 10};
    EXPECT_TRUE(OemTapiATPbReadInd(&r));
    TapiATPbFindInfo f;
    std::memset(&f, 0, sizeof f);
    f.device = TAPI_AT_DEVICE_PHONE;
    std::strcpy(f.szName, "An");
    EXPECT_TRUE(OemTapiATPbFindInd(&f));
    TapiATPbReqRecordInfo rr;
    std::memset(&rr, 0, sizeof rr);
    rr.count = 2;
    EXPECT_TRUE(OemTapiATPbReqRecordInd(&rr));
    EXPECT_TRUE(OemTapiATMSISDNReqInd());
    TapiATSmsInfo s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.ibox, "2");
    std::strcpy(s.szNumber, "0301");
    EXPECT_TRUE(OemTapiATGenerateSmsInd(&s));
    events = teltest::Lines({"TapiAT"});
    have = TapiTraceLastRecord("TapiATPbWriteInd", &written);
  });
  EXPECT_EQ((Lines{"TapiATPbQueryStatusInd(read=1,dev=0)",
                   "TapiATPbWriteInd(test=0,dev=1,type=1,index=12,+4930123,145,Anna)",
                   "TapiATPbReadInd(test=0,dev=3,1..10)", "TapiATPbFindInd(test=0,dev=1,An)",
                   "TapiATPbReqRecordInd(2)", "TapiATMSISDNReqInd()",
                   "TapiATGenerateSmsInd(box=2,0301)"}),
            events);
  ASSERT_TRUE(have);
  EXPECT_TRUE(written.bUseIndex);
}

TEST(AtRequest, NullRecordsAreRefused) {
  Lines events;
  std::vector<UINT32> errors;
  RunInKernel([&] {
    BootTelephony();
    for (BOOL (*request)() : {
             +[] { return OemTapiATPbQueryStatusInd(nullptr); },
             +[] { return OemTapiATPbWriteInd(nullptr); },
             +[] { return OemTapiATPbReadInd(nullptr); },
             +[] { return OemTapiATPbReqRecordInd(nullptr); },
             +[] { return OemTapiATPbFindInd(nullptr); },
             +[] { return OemTapiATGenerateSmsInd(nullptr); },
         }) {
      SysSetLastError(0);
      EXPECT_FALSE(request());
      errors.push_back(SysGetLastError());
    }
    events = teltest::Lines({"TapiAT"});
  });
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(std::vector<UINT32>(6, OEMTAPI_ERR_NULL_RECORD), errors);
}

TEST(AtRequest, ThePhonebookPasswordNeverReachesADebugLine) {
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootTelephony();
    EnableDebugLines();
    capture::Reset();
    TapiATPbQueryStatusInfo q{TRUE, TAPI_AT_DEVICE_SIM, "98765432"};
    OemTapiATPbQueryStatusInd(&q);
    for (const capture::DebugLine& l : capture::DebugLines()) lines.push_back(l.line);
  });
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_EQ(std::string::npos, l.find("98765432")) << l;
}

// ---- Answers ------------------------------------------------------------------------------------

TEST(AtAnswer, StatusAnswerCarriesDeviceTotalUsedAndTextLength) {
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    TapiATPbDeviceStatusInfo s{TAPI_AT_DEVICE_RECEIVED_CALLLIST, 7, 250, 14};
    EXPECT_TRUE(Table()->pATPbQueryStatusRspProc(TAPI_AT_PB_SUCCESS, TRUE, &s));
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = 3;
  want[5] = TAPI_AT_PB_SUCCESS;
  want[8] = 3;  // the received-call list
  Put32(want, 12, 250);
  Put32(want, 16, 7);
  Put32(want, 20, 14);
  EXPECT_EQ(want, msg);
}

struct WriteCase {
  TapiATPbWriteType type;
  UINT8 kind;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << "type " << static_cast<int>(c.type); }

class AtWriteAnswer : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AtWriteAnswer, CarriesItsKindAndStatus) {
  const WriteCase c = GetParam();
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    Table()->pATPbWriteRspProc(TAPI_AT_PB_ERROR_MEMORY_FULL, FALSE, c.type);
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = c.kind;
  want[5] = TAPI_AT_PB_ERROR_MEMORY_FULL;
  EXPECT_EQ(want, msg);
}

INSTANTIATE_TEST_SUITE_P(Table, AtWriteAnswer,
                         ::testing::Values(WriteCase{TAPI_AT_PB_WRITETYPE_WRITE, 2},
                                           WriteCase{TAPI_AT_PB_WRITETYPE_ERASE, 5}));

TEST(AtAnswer, ReadAnswerSendsTheCountAndKeepsTheIndexes) {
  Bytes msg;
  ModemNimbATIndexList kept{};
  std::vector<UINT16> indexes;
  RunInKernel([&] {
    BootTelephony();
    UINT16 list[3] = {4, 9, 17};
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_MISSED_CALLLIST, 3, 3, list};
    EXPECT_TRUE(Table()->pATPbReadRspProc(TAPI_AT_PB_SUCCESS, FALSE, &idx));
    list[0] = 99;  // the caller's list is not kept
    msg = OnlyMessage();
    kept = gIndexList;
    if (kept.list != nullptr) indexes.assign(kept.list, kept.list + kept.total);
    ModemNimbATReleaseIndexList();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_READ;
  Put32(want, 8, 3);
  want[12] = 2;  // the missed-call list
  EXPECT_EQ(want, msg);
  EXPECT_EQ(3u, kept.total);
  EXPECT_EQ(3u, kept.left);
  EXPECT_EQ(0u, kept.cursor);
  EXPECT_EQ((std::vector<UINT16>{4, 9, 17}), indexes);
}

TEST(AtAnswer, ReadWithNoIndexesKeepsNoList) {
  Bytes msg;
  UINT16* list = reinterpret_cast<UINT16*>(1);
  RunInKernel([&] {
    BootTelephony();
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_SIM, 0, 0, nullptr};
    Table()->pATPbReadRspProc(TAPI_AT_PB_SUCCESS, FALSE, &idx);
    msg = OnlyMessage();
    list = gIndexList.list;
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_READ;
  EXPECT_EQ(want, msg);
  EXPECT_EQ(nullptr, list);
}

// A second read releases the first list before keeping its own; the heap
// check at the end of the test catches a list that would stay behind.
TEST(AtAnswer, SecondFindReplacesTheHeldList) {
  Bytes msg;
  std::vector<UINT16> indexes;
  RunInKernel([&] {
    BootTelephony();
    UINT16 first[2] = {1, 2};
    TapiATPbIndexInfo a{TAPI_AT_DEVICE_PHONE, 2, 2, first};
    Table()->pATPbReadRspProc(TAPI_AT_PB_SUCCESS, FALSE, &a);
    UINT16 second[4] = {5, 6, 7, 8};
    TapiATPbIndexInfo b{TAPI_AT_DEVICE_PHONE, 4, 4, second};
    Table()->pATPbFindRspProc(TAPI_AT_PB_SUCCESS, FALSE, &b);
    msg = SimNetAtMessages().back();
    indexes.assign(gIndexList.list, gIndexList.list + gIndexList.total);
    ModemNimbATReleaseIndexList();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_FIND;
  Put32(want, 8, 4);
  want[12] = 1;
  EXPECT_EQ(want, msg);
  EXPECT_EQ((std::vector<UINT16>{5, 6, 7, 8}), indexes);
}

TEST(AtAnswer, FailedReadSendsOnlyTheHeader) {
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    UINT16 list[1] = {3};
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_PHONE, 1, 1, list};
    Table()->pATPbFindRspProc(TAPI_AT_PB_ERROR_SIM_BUSY, FALSE, &idx);
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_FIND;
  want[5] = TAPI_AT_PB_ERROR_SIM_BUSY;
  EXPECT_EQ(want, msg);
}

TEST(AtAnswer, RecordsAnswerFillsItsEntries) {
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    gPrevCmd = AT_PB_KIND_FIND;
    auto* recs = static_cast<TapiATPbRecordsInfo*>(std::calloc(1, sizeof(TapiATPbRecordsInfo)));
    recs->count = 2;
    recs->device = TAPI_AT_DEVICE_DIALED_CALLLIST;
    recs->records[0] = TapiATPbRecord{4, "+4930123", 145, "Anna"};
    // Numbers and texts that fill their fields are cut and terminated.
    recs->records[1].index = 9;
    std::memset(recs->records[1].szNumber, '7', sizeof recs->records[1].szNumber);
    recs->records[1].numberType = 129;
    std::memset(recs->records[1].szText, 'x', sizeof recs->records[1].szText);
    Table()->pATPbReqRecordRspProc(TAPI_AT_PB_SUCCESS, recs);
    std::free(recs);
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_FIND;
  Put32(want, 8, 2);
  want[12] = 4;  // the dialled-call list
  Put32(want, 16, 4);
  PutText(want, 20, "+4930123");
  Put32(want, 52, 145);
  PutText(want, 56, "Anna");
  Put32(want, 148, 9);
  std::memset(&want[152], '7', 31);
  Put32(want, 184, 129);
  std::memset(&want[188], 'x', 91);
  EXPECT_EQ(want, msg);
}

TEST(AtAnswer, FailedRecordsAnswerReleasesTheList) {
  Bytes msg;
  UINT16* list = reinterpret_cast<UINT16*>(1);
  RunInKernel([&] {
    BootTelephony();
    UINT16 held[2] = {1, 2};
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_PHONE, 2, 2, held};
    Table()->pATPbReadRspProc(TAPI_AT_PB_SUCCESS, FALSE, &idx);
    gPrevCmd = AT_PB_KIND_READ;
    Table()->pATPbReqRecordRspProc(TAPI_AT_PB_ERROR_SIM_FAILURE, nullptr);
    msg = SimNetAtMessages().back();
    list = gIndexList.list;
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_READ;
  want[5] = TAPI_AT_PB_ERROR_SIM_FAILURE;
  EXPECT_EQ(want, msg);
  EXPECT_EQ(nullptr, list);
}

TEST(AtAnswer, OwnNumberAnswerCarriesNumberTypeAndAlpha) {
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    char alpha[2][TAPI_AT_MSISDN_ALPHA_SIZE] = {"Voice", "Fax"};
    char numbers[2][TAPI_AT_MSISDN_NUMBER_SIZE] = {"+4917011", "030222"};
    UINT8 types[2] = {145, 129};
    Table()->pATMSISDNReqRspProc(TAPI_AT_PB_SUCCESS, 2, &alpha[0][0], &numbers[0][0], types);
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_OWN_NUMBER;
  Put32(want, 8, 2);
  PutText(want, 20, "+4917011");
  Put32(want, 52, 145);
  PutText(want, 56, "Voice");
  PutText(want, 152, "030222");
  Put32(want, 184, 129);
  PutText(want, 188, "Fax");
  EXPECT_EQ(want, msg);
}

TEST(AtAnswer, OwnNumberAnswerWithoutAlphaIdsOrTypesLeavesThoseFieldsEmpty) {
  Bytes msg;
  RunInKernel([&] {
    BootTelephony();
    char numbers[2][TAPI_AT_MSISDN_NUMBER_SIZE] = {"+4917011", "030222"};
    Table()->pATMSISDNReqRspProc(TAPI_AT_PB_SUCCESS, 2, nullptr, &numbers[0][0], nullptr);
    msg = OnlyMessage();
  });
  Bytes want = Blank();
  want[4] = AT_PB_KIND_OWN_NUMBER;
  Put32(want, 8, 2);
  PutText(want, 20, "+4917011");
  PutText(want, 152, "030222");
  EXPECT_EQ(want, msg);
}

TEST(AtAnswer, MessageAnswerCarriesItsCategoryAndStatus) {
  Bytes msg;
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    Table()->pATGenerateSmsRspProc(TAPI_AT_PB_ERROR_MEMORY_FULL);
    msg = OnlyMessage();
    modem = ModemLines("PostMsgToATCTask");
  });
  Bytes want = Blank();
  want[0] = 1;
  want[5] = TAPI_AT_PB_ERROR_MEMORY_FULL;
  EXPECT_EQ(want, msg);
  EXPECT_EQ(Lines{"PostMsgToATCTask 0x2170 13216"}, modem);
}

TEST(AtAnswer, DevicesAreConvertedForTheAtSide) {
  EXPECT_EQ(0, ModemNimbATConvertDevice(TAPI_AT_DEVICE_SIM));
  EXPECT_EQ(1, ModemNimbATConvertDevice(TAPI_AT_DEVICE_PHONE));
  EXPECT_EQ(4, ModemNimbATConvertDevice(TAPI_AT_DEVICE_DIALED_CALLLIST));
  EXPECT_EQ(2, ModemNimbATConvertDevice(TAPI_AT_DEVICE_MISSED_CALLLIST));
  EXPECT_EQ(3, ModemNimbATConvertDevice(TAPI_AT_DEVICE_RECEIVED_CALLLIST));
  EXPECT_EQ(255, ModemNimbATConvertDevice(5));
}

}  // namespace
