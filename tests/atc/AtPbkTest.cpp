// Phonebook AT commands over the telephony service: storage selection and
// its status line, the index range before any status, reads paged in
// batches of ten, the character sets of the record texts, finds, writes
// with the number's cleaning and refusals, erases, own numbers, and the
// mapping of the service's failures to +CME errors.
#include <gtest/gtest.h>

#include <cstring>

#include "AtTestSupport.h"
#include "Harness.h"
#include "ModemNimbAT.h"
#include "at_pbk.h"
#include "telsvc/TelSvc.h"

namespace {

using attest::Command;
using attest::Lines;
using attest::Take;

void Status(INT32 total, INT32 used, INT32 text, TapiATPbDevice device = TAPI_AT_DEVICE_SIM) {
  TapiATPbDeviceStatusInfo st{device, used, total, text};
  ModemNimbATPbQueryStatusRsp(TAPI_AT_PB_SUCCESS, FALSE, &st);
}

void SelectSim(INT32 total = 250, INT32 used = 23) {
  Command("AT+CPBS=\"SM\"");
  Status(total, used, 14);
  Take();
}

TapiATPbRecordsInfo* Records(int first, int count, const char* text = "Name") {
  static TapiATPbRecordsInfo r;
  std::memset(&r, 0, sizeof r);
  r.count = count;
  r.device = TAPI_AT_DEVICE_SIM;
  for (int i = 0; i < count; ++i) {
    r.records[i].index = first + i;
    std::snprintf(r.records[i].szNumber, sizeof r.records[i].szNumber, "+49%d", first + i);
    r.records[i].numberType = 145;
    std::snprintf(r.records[i].szText, sizeof r.records[i].szText, "%s", text);
  }
  return &r;
}

TEST(AtPbk, StorageSelectionAndStatus) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+CPBS=?"), (Lines{"+CPBS: (\"SM\",\"ME\",\"DC\",\"MC\",\"RC\")", "OK"}));
    // Before any status answer the range ends at -1 and any index from 1 passes.
    EXPECT_EQ(Command("AT+CPBR=?"), (Lines{"+CPBR: (1--1),40,-1", "OK"}));
    TapiTraceClear();
    EXPECT_EQ(Command("AT+CPBR=500"), Lines{});
    TapiATPbReadInfo r;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbReadInd", &r)));
    EXPECT_EQ(r.fromIndex, 500);
    EXPECT_EQ(r.toIndex, 500);
    TapiATPbIndexInfo none{TAPI_AT_DEVICE_SIM, 0, 0, nullptr};
    ModemNimbATPbReadRsp(TAPI_AT_PB_SUCCESS, FALSE, &none);
    EXPECT_EQ(Take(), Lines{"OK"});  // nothing found

    EXPECT_EQ(Command("AT+CPBS=\"sm\""), Lines{"+CME ERROR: 602"});  // names are exact
    EXPECT_EQ(Command("AT+CPBS=\"ME\""), Lines{});
    TapiATPbQueryStatusInfo q;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbQueryStatusInd", &q)));
    EXPECT_EQ(q.device, TAPI_AT_DEVICE_PHONE);
    Status(1000, 12, 30, TAPI_AT_DEVICE_PHONE);
    EXPECT_EQ(Take(), Lines{"OK"});
    EXPECT_EQ(Command("AT+CPBS?"), Lines{});
    Status(1000, 13, 30, TAPI_AT_DEVICE_PHONE);
    EXPECT_EQ(Take(), (Lines{"+CPBS:\"ME\",13,1000", "OK"}));
    EXPECT_EQ(Command("AT+CPBR=?"), (Lines{"+CPBR: (1-1000),40,30", "OK"}));
    EXPECT_EQ(Command("AT+CPBR=1001"), Lines{"+CME ERROR: 602"});
    Command("AT+CPBS=\"SM\"");
    ModemNimbATPbQueryStatusRsp(TAPI_AT_PB_ERROR_SIM_NOT_INSERTED, FALSE, nullptr);
    EXPECT_EQ(Take(), Lines{"+CME ERROR: 10"});
  });
}

TEST(AtPbk, ReadsArePagedInBatchesOfTen) {
  attest::Run([] {
    SelectSim();
    TapiTraceClear();
    Command("AT+CPBR=250,1");
    TapiATPbReadInfo r;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbReadInd", &r)));
    EXPECT_EQ(r.fromIndex, 1);
    EXPECT_EQ(r.toIndex, 250);
    UINT16 list[23];
    for (int i = 0; i < 23; ++i) list[i] = static_cast<UINT16>(100 + i);
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_SIM, 23, 23, list};
    ModemNimbATPbReadRsp(TAPI_AT_PB_SUCCESS, FALSE, &idx);
    Lines all;
    const int batches[] = {10, 10, 3};
    int first = 100;
    for (int n : batches) {
      TapiATPbReqRecordInfo req;
      TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbReqRecordInd", &req)));
      EXPECT_EQ(req.count, n);
      EXPECT_EQ(req.index[0], first);
      EXPECT_EQ(req.index[n - 1], first + n - 1);
      if (n < 10) {
        EXPECT_EQ(req.index[n], 0);  // a short list ends with zero
      }
      ModemNimbATReqRecordRsp(TAPI_AT_PB_SUCCESS, Records(first, n));
      const Lines got = Take();
      all.insert(all.end(), got.begin(), got.end());
      first += n;
    }
    EXPECT_EQ(TapiTraceLinesOf("TapiATPbReqRecordInd").size(), 3u);
    TASK_ASSERT(ASSERT_EQ(all.size(), 24u));
    EXPECT_EQ(all[0], "+CPBR:100,\"+49100\",145,\"Name\"");
    EXPECT_EQ(all[22], "+CPBR:122,\"+49122\",145,\"Name\"");
    EXPECT_EQ(all[23], "OK");
    EXPECT_TRUE(gbNIMB_1st_resp);
    EXPECT_EQ(gIndexList.list, nullptr);
  });
}

TEST(AtPbk, RecordTextFollowsTheCharacterSet) {
  attest::Run([] {
    SelectSim();
    UINT16 list[1] = {5};
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_SIM, 1, 1, list};
    const struct {
      const char* cscs;
      const char* text;
      const char* shown;
    } cases[] = {
        {"UCS2", "A\xC3\xA9\xE2\x82\xAC", "004100E920AC"},
        {"UCS2", "ok\xC3", "006F006B"},                  // a sequence cut by the end
        {"UCS2", "x\x80y", "0078"},                      // a stray continuation byte ends it
        {"GSM", "a\xE2\x82\xAC\xD0\xB6", "a\x1B\x65?"},  // the euro escaped, no code: "?"
        {"IRA", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
      Command(std::string("AT+CSCS=\"") + c.cscs + "\"");
      Command("AT+CPBR=5");
      ModemNimbATPbReadRsp(TAPI_AT_PB_SUCCESS, FALSE, &idx);
      ModemNimbATReqRecordRsp(TAPI_AT_PB_SUCCESS, Records(5, 1, c.text));
      EXPECT_EQ(Take(), (Lines{std::string("+CPBR:5,\"+495\",145,\"") + c.shown + "\"", "OK"}))
          << c.cscs << " " << c.text;
    }
  });
}

TEST(AtPbk, FindsAndFailures) {
  attest::Run([] {
    SelectSim();
    EXPECT_EQ(Command("AT+CPBF=?"), (Lines{"+CPBF: 40,14", "OK"}));
    Command("AT+CPBF=\"Ann\"");
    TapiATPbFindInfo f;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbFindInd", &f)));
    EXPECT_STREQ(f.szName, "Ann");
    UINT16 list[2] = {7, 9};
    TapiATPbIndexInfo idx{TAPI_AT_DEVICE_SIM, 2, 2, list};
    ModemNimbATPbFindRsp(TAPI_AT_PB_SUCCESS, FALSE, &idx);
    ModemNimbATReqRecordRsp(TAPI_AT_PB_SUCCESS, Records(7, 2, "Ann"));
    EXPECT_EQ(Take(), (Lines{"+CPBF:7,+497,145,Ann", "+CPBF:8,+498,145,Ann", "OK"}));
    // A failed records answer of a read ends it with the plain error.
    Command("AT+CPBR=1,2");
    ModemNimbATPbReadRsp(TAPI_AT_PB_SUCCESS, FALSE, &idx);
    ModemNimbATReqRecordRsp(TAPI_AT_PB_ERROR_SIM_BUSY, nullptr);
    EXPECT_EQ(Take(), Lines{"ERROR"});
    Command("AT+CPBR=1");
    ModemNimbATPbReadRsp(TAPI_AT_PB_ERROR_SIM_PIN_REQ, FALSE, nullptr);
    EXPECT_EQ(Take(), Lines{"+CME ERROR: 11"});
    // A name of 100 characters is searched whole, a longer one cut to 100.
    const std::string name100(100, 'n');
    Command("AT+CPBF=" + name100 + "xyz");
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbFindInd", &f)));
    EXPECT_EQ(f.szName, name100);
    ModemNimbATPbFindRsp(TAPI_AT_PB_ERROR_SIM_PIN_REQ, FALSE, nullptr);
    EXPECT_EQ(Take(), Lines{"+CME ERROR: 11"});
    // Only the SIM and phone books can be searched.
    Command("AT+CPBS=\"DC\"");
    Status(20, 3, 14, TAPI_AT_DEVICE_DIALED_CALLLIST);
    Take();
    EXPECT_EQ(Command("AT+CPBF=\"Ann\""), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+CPBW=1,\"123\""), Lines{"+CME ERROR: 303"});
  });
}

TEST(AtPbk, WritesCleanTheNumber) {
  attest::Run([] {
    SelectSim();
    EXPECT_EQ(Command("AT+CPBW=?"), (Lines{"+CPBW: (1-250),40,(129,145),14", "OK"}));
    EXPECT_EQ(Command("AT+CPBW=,\"+49(30)123-45\",,\"Office\""), Lines{});
    TapiATPbWriteInfo w;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbWriteInd", &w)));
    EXPECT_STREQ(w.record.szNumber, "+493012345");
    EXPECT_EQ(w.record.numberType, 145);  // international: it starts with "+"
    EXPECT_STREQ(w.record.szText, "Office");
    EXPECT_FALSE(w.bUseIndex);
    EXPECT_EQ(w.writeType, TAPI_AT_PB_WRITETYPE_WRITE);
    ModemNimbATPbWriteRsp(TAPI_AT_PB_SUCCESS, FALSE, TAPI_AT_PB_WRITETYPE_WRITE);
    EXPECT_EQ(Take(), Lines{"OK"});
    // The type given on the line is not read; a national number is 129.
    EXPECT_EQ(Command("AT+CPBW=2,\"030-123\",145,\"Home\""), Lines{});
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbWriteInd", &w)));
    EXPECT_STREQ(w.record.szNumber, "030123");
    EXPECT_EQ(w.record.numberType, 129);
    EXPECT_EQ(w.record.index, 2);
    EXPECT_TRUE(w.bUseIndex);
    ModemNimbATPbWriteRsp(TAPI_AT_PB_SUCCESS, FALSE, TAPI_AT_PB_WRITETYPE_WRITE);
    EXPECT_EQ(Take(), Lines{"OK"});
    const char* refused[] = {
        "AT+CPBW=1,\"12 34\"",                                      // a blank
        "AT+CPBW=1,\"12+34\"",                                      // a plus inside
        "AT+CPBW=1,\"12345678901234567890123456789012345678901\"",  // 41 digits
        "AT+CPBW=1,\"123\",,\"123456789012345678901234567890123456789012345678901\"",
        "AT+CPBW=251,\"123\"",  // beyond the book
        "AT+CPBW=",             // nothing to erase
    };
    for (const char* line : refused) EXPECT_EQ(Command(line), Lines{"+CME ERROR: 602"}) << line;
    Command("AT+CPBW=3");
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATPbWriteInd", &w)));
    EXPECT_EQ(w.writeType, TAPI_AT_PB_WRITETYPE_ERASE);
    EXPECT_TRUE(w.bUseIndex);
    EXPECT_EQ(w.record.index, 3);
    ModemNimbATPbWriteRsp(TAPI_AT_PB_ERROR_INVALID_INDEX, FALSE, TAPI_AT_PB_WRITETYPE_ERASE);
    EXPECT_EQ(Take(), Lines{"+CME ERROR: 22"});
  });
}

TEST(AtPbk, OwnNumbers) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+CNUM=?"), Lines{"OK"});
    EXPECT_EQ(Command("AT+CNUM?"), Lines{"+CME ERROR: 4"});
    EXPECT_EQ(Command("AT+CNUM"), Lines{});
    char alphas[2][TAPI_AT_MSISDN_ALPHA_SIZE] = {"Voice", ""};
    char numbers[2][TAPI_AT_MSISDN_NUMBER_SIZE] = {"+4912", "0123"};
    const UINT8 types[2] = {145, 129};
    ModemNimbATMSISDNReqRsp(TAPI_AT_PB_SUCCESS, 2, alphas[0], numbers[0], types);
    EXPECT_EQ(Take(),
              (Lines{"+CNUM: \"Voice\",\"+4912\",145,,4", "+CNUM: ,\"0123\",129,,4", "OK"}));
    Command("AT+CNUM");
    ModemNimbATMSISDNReqRsp(TAPI_AT_PB_ERROR_SIM_BUSY, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Take(), Lines{"+CME ERROR: 17"});
  });
}

TEST(AtPbk, FailureStatusesMapToCmeErrors) {
  const std::pair<UINT8, UInt16> table[] = {{3, 10},  {4, 11},  {5, 12},  {6, 13},   {7, 17},
                                            {8, 18},  {9, 20},  {10, 21}, {11, 22},  {12, 24},
                                            {13, 26}, {14, 25}, {20, 4},  {2, 1002}, {99, 1002}};
  for (auto [status, code] : table) EXPECT_EQ(AtPbErrorCode(status), code) << int(status);
}

}  // namespace
