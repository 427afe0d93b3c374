// Loading of the SIM phonebook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

TEST(CtSimLoad, GsmCardLoadsAdnWithItsExtensionAndMirrorsTheRecords) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28,
                  File(5, 28, {Xdn("Anna", "0123"), {}, Xdn("Long", "12345678901234567890", 28, false, 1)}));
    SetRecordFile(kEfExt1, 13, File(3, 13, {Ext("4567")}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    const CtSimInfo& adn = CtSimGetStateInfo()->simInfo[CT_SIM_ADN];
    ASSERT_EQ(5, adn.recordCount);
    EXPECT_STREQ("Anna", adn.pSimRecordInfo[0].szName);
    EXPECT_STREQ("123456789012345678904567", adn.pSimRecordInfo[2].szPhoneNumber);
    EXPECT_EQ("0|Anna\n2|Long\n", Rows("select id, display_name from contact order by id"));
  });
}

}  // namespace

namespace {

// The record reads of one card file as "efid rec n" lines, in order.
std::vector<std::string> ReadsOf(std::initializer_list<UInt16> files) {
  std::vector<std::string> out;
  for (const std::string& l : SimModemCalls()) {
    if (l.rfind("SIM_SendRecordEFileReadReq", 0) != 0) continue;
    for (UInt16 f : files) {
      char id[8];
      std::snprintf(id, sizeof id, " %04X ", f);
      const size_t at = l.find(id);
      if (at == std::string::npos) continue;
      const size_t rec = l.find("rec ", at);
      out.push_back(std::string(id + 1, 4) + " " + l.substr(rec, l.find(" len") - rec));
    }
  }
  return out;
}

TEST(CtSimLoad, UsimReadsOnlyUsedAdnRecordsAndTheirLinkedRecordsInEntryOrder) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, iap = 0x4F25, anr = 0x4F40, email = 0x4F50;
    SetRecordFile(kEfPbr, 64,
                  File(1, 64,
                       {Pbr({{0xC0, adn, 1}, {0xC1, iap, 2}, {0xC4, anr, 3}},
                            {{0xCA, email, 4}}, {})}));
    SetRecordFile(adn, 28, File(8, 28, {Xdn("Anna", "0100"), {}, {}, {}, {}, Xdn("Bert", "0105")}));
    SetRecordFile(iap, 1, File(8, 1, {{0x02}, {}, {}, {}, {}, {0x01}}));
    SetRecordFile(anr, 15, File(8, 15, {Anr(0, "1111"), {}, {}, {}, {}, Anr(0, "5555")}));
    SetRecordFile(email, 22, File(3, 22, {Text("b@x", 22, true, 1, 6), Text("a@x", 22, true, 1, 1)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F3A rec 6", "4F25 rec 1", "4F25 rec 6",
                                        "4F40 rec 1", "4F40 rec 6", "4F50 rec 2", "4F50 rec 1"}),
              ReadsOf({adn, iap, anr, email}));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 5, &r)));
    EXPECT_STREQ("Bert", r.xdnRecord.szName);
    EXPECT_STREQ("5555", r.anrRecord[0].szNumber);
    EXPECT_STREQ("b@x", r.emailRecord.szText);
    EXPECT_EQ(0, r.emailRecord.recordIndex);
    EXPECT_EQ("Anna|1111|a@x\nBert|5555|b@x\n",
              Rows("select display_name, ph_num1, email0 from contact order by id"));
  });
}

}  // namespace
