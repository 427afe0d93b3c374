// Speed dial: the table and the slot cache kept in step, the change and
// gesture callbacks, free slots with a card that cannot be read, slot
// numbers beyond the cache refused, the card-change sync and the load.
#include <gtest/gtest.h>

#include <vector>

#include "CtTestEnv.h"
#include "DevPhoneStatus.h"

using namespace cttest;

namespace {

std::vector<int> gGesture;
std::vector<CtSpeedDialManipulateType> gSdKinds;

BOOL Gesture(int slot) {
  gGesture.push_back(slot);
  return TRUE;
}
BOOL SdChange(const CtSpeedDialRecord*, const CtSpeedDialRecord*, CtSpeedDialManipulateType t) {
  gSdKinds.push_back(t);
  return TRUE;
}

void Start() {
  gGesture.clear();
  gSdKinds.clear();
  CtDbSdLoadTable();
  CtDbRegisterGestureInfoCallback(Gesture);
  CtRegisterCtSdInfoManipulateCallback(SdChange);
}

TEST(CtSpeedDial, AddTwiceInsertsThenUpdatesAndReportsAddBothTimes) {
  RunCt([]() {
    Start();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(5, CT_RECORD_TYPE_PHONE, 3, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(5, CT_RECORD_TYPE_PHONE, 4, 1)));
    EXPECT_EQ("5|0|4|1\n", Rows("select id, devtype, cid, pnumidx from speeddial"));
    EXPECT_EQ((std::vector<CtSpeedDialManipulateType>{CT_SPEEDDIAL_MANIPULATE_ADD,
                                                      CT_SPEEDDIAL_MANIPULATE_ADD}),
              gSdKinds);
    CtSpeedDialRecord s;
    TASK_ASSERT(ASSERT_TRUE(CtDbSdGetRecord(5, &s)));
    EXPECT_EQ(4, s.recordIndex);
    EXPECT_EQ(5, CtDbSdGetSdIndex(4, CT_RECORD_TYPE_PHONE, 0));
  });
}

TEST(CtSpeedDial, FreeSlotSkipsUsableSlotsAndTakesSimSlotsWithoutCard) {
  RunCt([]() {
    Start();
    Sim().Install();
    for (int id = 1; id <= 17; id++)
      TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(id, id == 3 ? 1 : 0, id, 0)));
    EXPECT_EQ(-1, CtDbSdGetFreeIndex());
    CtSimGetStateInfo()->simInfo[CT_SIM_ADN].bInvalidbutRWallowed = FALSE;  // unreadable now
    EXPECT_EQ(3, CtDbSdGetFreeIndex());
    EXPECT_TRUE(CtDbSdIsEmpty(3));
    EXPECT_FALSE(CtDbSdIsEmpty(4));
  });
}

TEST(CtSpeedDial, DeletingAContactClearsItsSlotsAndTellsEachListener) {
  RunCt([]() {
    Start();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_PHONE, 8, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(9, CT_RECORD_TYPE_PHONE, 8, 1)));
    gSdKinds.clear();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdDeleteRecordsByCid(8, CT_RECORD_TYPE_PHONE)));
    EXPECT_EQ((std::vector<int>{2, 9}), gGesture);
    EXPECT_EQ((std::vector<CtSpeedDialManipulateType>{CT_SPEEDDIAL_MANIPULATE_DELETE}), gSdKinds);
    EXPECT_EQ("0", Value("select count(*) from speeddial"));
    EXPECT_FALSE(CtDbSdDeleteRecord(2));
  });
}

TEST(CtSpeedDial, SlotNumbersBeyondTheCacheAreRefused) {
  RunCt([]() {
    Start();
    EXPECT_FALSE(CtDbSdAddRecord(18, CT_RECORD_TYPE_PHONE, 1, 0));
    EXPECT_FALSE(CtDbSdUpdateRecord(40, CT_RECORD_TYPE_PHONE, 1, 0));
    EXPECT_FALSE(CtDbSdDeleteRecord(18));
    EXPECT_EQ("0", Value("select count(*) from speeddial"));
  });
}

TEST(CtSpeedDial, CardChangeDropsSimAndFdnRowsButOnlySimSlotsInMemory) {
  RunCt([]() {
    Start();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(1, CT_RECORD_TYPE_PHONE, 1, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_ADN, 2, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(3, CT_RECORD_TYPE_FDN, 3, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdSync(TRUE)));
    EXPECT_EQ("1\n", Rows("select id from speeddial"));
    EXPECT_EQ((std::vector<int>{2}), gGesture);
    CtSpeedDialRecord s;
    CtDbSdGetRecord(3, &s);
    EXPECT_EQ(3, s.index);
    CtDbSdLoadTable();
    CtDbSdGetRecord(3, &s);
    EXPECT_EQ(-1, s.index);
  });
}

TEST(CtSpeedDial, LoadOfEmptyTableAndUpdateOfSlotWithoutRow) {
  RunCt([]() {
    Start();
    CtSpeedDialRecord s;
    CtDbSdGetRecord(7, &s);
    EXPECT_EQ(-1, s.index);
    TASK_ASSERT(ASSERT_TRUE(CtDbSdUpdateRecord(7, CT_RECORD_TYPE_PHONE, 5, 2)));
    EXPECT_EQ("0", Value("select count(*) from speeddial"));
    CtDbSdGetRecord(7, &s);
    EXPECT_EQ(5, s.recordIndex);
    EXPECT_EQ(-1, CtDbSdGetSdIndex(5, CT_RECORD_TYPE_PHONE, 2));
  });
}

TEST(CtSpeedDial, ContactOfASlotIsReadBackThroughTheSlot) {
  RunCt([]() {
    Start();
    CtRecord r = Phone("Dial", {"0800"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(4, CT_RECORD_TYPE_PHONE, r.index, 0)));
    CtRecord out;
    UINT8 slot = 4;
    TASK_ASSERT(ASSERT_TRUE(CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_SPEEDDIAL, (ULONG)&slot,
                                              CT_RECORD_TYPE_NONE, 0, &out)));
    EXPECT_STREQ("Dial", out.szDisplayName);
    EXPECT_EQ(1, CtDbSdGetSdCount());
    PhsSetStatus(PS_SIMMODE, 1);
    EXPECT_EQ(1, CtDbSdGetSdCount());
  });
}

}  // namespace
