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

// A slot of device type 5 counts as taken; the count query finding no
// usable slot empties every slot of the cache, also one the table lacks.
TEST(CtSpeedDial, DeviceTypeFiveIsTakenAndAnEmptyCountClearsTheCache) {
  RunCt([]() {
    Start();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdUpdateRecord(6, CT_RECORD_TYPE_END, 1, 0)));
    EXPECT_FALSE(CtDbSdIsEmpty(6));
    EXPECT_EQ(-1, CtDbSdGetSdIndex(1, CT_RECORD_TYPE_END, 0));
    for (const CtSpeedDialRecord& e : gCtSvcInfo.SpeedDial) {
      EXPECT_EQ(-1, e.index);
      EXPECT_EQ(-1, e.recordIndex);
      EXPECT_EQ(-1, (int)e.deviceType);
      EXPECT_EQ(-1, e.phonenumIdx);
    }
    EXPECT_TRUE(CtDbSdIsEmpty(6));
  });
}

// The record update tells the listeners of the slot as it was and of the
// new contents before the cache takes them; a refused key or record runs no
// statement, and a failing statement leaves the slot as it was.
TEST(CtSpeedDial, RecordUpdateReportsTheOldSlotAndFailuresKeepIt) {
  RunCt([]() {
    Start();
    static std::vector<int> firstCid, secondCid;
    firstCid.clear();
    secondCid.clear();
    CtRegisterCtSdInfoManipulateCallback(
        [](const CtSpeedDialRecord* a, const CtSpeedDialRecord* b, CtSpeedDialManipulateType) {
          firstCid.push_back(a != nullptr ? a->recordIndex : -2);
          secondCid.push_back(b != nullptr ? b->recordIndex : -2);
          return TRUE;
        });
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(4, CT_RECORD_TYPE_PHONE, 10, 0)));
    CtSpeedDialRecord next = {99, 11, CT_RECORD_TYPE_PHONE, 2};
    TASK_ASSERT(ASSERT_TRUE(CtDbSdUpdate(4, &next)));
    EXPECT_EQ((std::vector<int>{10, 10}), firstCid);
    EXPECT_EQ((std::vector<int>{-2, 11}), secondCid);
    EXPECT_EQ("4|0|11|2\n", Rows("select id, devtype, cid, pnumidx from speeddial"));
    CtSpeedDialRecord s;
    CtDbSdGetRecord(4, &s);
    EXPECT_EQ(4, s.index);
    EXPECT_EQ(11, s.recordIndex);
    struct Refused {
      int key, cid, phIdx;
    } refused[] = {{0, 12, 0}, {4, -1, 0}, {4, 12, -1}};
    for (const Refused& r : refused) {
      CtSpeedDialRecord bad = {0, r.cid, CT_RECORD_TYPE_PHONE, r.phIdx};
      EXPECT_FALSE(CtDbSdUpdate(r.key, &bad)) << r.key << " " << r.cid << " " << r.phIdx;
    }
    EXPECT_EQ(2u, firstCid.size());
    EXPECT_GE(Db2Query("drop table speeddial"), 0);
    EXPECT_FALSE(CtDbSdAddRecord(4, CT_RECORD_TYPE_PHONE, 13, 0));
    EXPECT_FALSE(CtDbSdDeleteRecord(4));
    next.recordIndex = 14;
    EXPECT_FALSE(CtDbSdUpdate(4, &next));
    CtDbSdGetRecord(4, &s);
    EXPECT_EQ(4, s.index);
    EXPECT_EQ(11, s.recordIndex);
    EXPECT_EQ(2u, firstCid.size());
    EXPECT_TRUE(gGesture.empty());
  });
}

// The count leaves out the slots of the stores that cannot be used now;
// a contact is marked only while its store can be used; the same-slot test
// asks for the slot's contact exactly.
TEST(CtSpeedDial, CountMarksAndSameSlotFollowTheStoresThatCanBeUsed) {
  RunCt([]() {
    Start();
    Sim().Install();
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(1, CT_RECORD_TYPE_PHONE, 10, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(2, CT_RECORD_TYPE_ADN, 20, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(3, CT_RECORD_TYPE_FDN, 30, 0)));
    TASK_ASSERT(ASSERT_TRUE(CtDbSdAddRecord(4, CT_RECORD_TYPE_FDN, 31, 0)));
    CtSimInfo& adn = CtSimGetStateInfo()->simInfo[CT_SIM_ADN];
    CtSimInfo& fdn = CtSimGetStateInfo()->simInfo[CT_SIM_FDN];
    const struct {
      const char* state;
      INT32 simMode;
      BOOL adnReadable, fdnReadable;
      int count;
      BOOL simMarked;
    } cases[] = {
        {"card readable", PSV_SIM_MODE_NORMAL, TRUE, TRUE, 4, TRUE},
        {"contacts unreadable", PSV_SIM_MODE_NORMAL, FALSE, TRUE, 3, FALSE},
        {"fixed dialling unreadable", PSV_SIM_MODE_NORMAL, TRUE, FALSE, 2, TRUE},
        {"no-SIM mode", PSV_SIM_MODE_NOSIM, TRUE, TRUE, 1, FALSE},
    };
    for (const auto& c : cases) {
      PhsSetStatus(PS_SIMMODE, c.simMode);
      adn.bInvalidbutRWallowed = c.adnReadable;
      fdn.bInvalidbutRWallowed = c.fdnReadable;
      EXPECT_EQ(c.count, CtDbSdGetSdCount()) << c.state;
      EXPECT_EQ(c.simMarked, CtDbSdIsMarked(20, CT_RECORD_TYPE_ADN, 0)) << c.state;
      EXPECT_TRUE(CtDbSdIsMarked(10, CT_RECORD_TYPE_PHONE, 0)) << c.state;
    }
    PhsSetStatus(PS_SIMMODE, PSV_SIM_MODE_NORMAL);
    EXPECT_TRUE(CtDbSdIsSame(2, CT_RECORD_TYPE_ADN, 20, 0));
    EXPECT_FALSE(CtDbSdIsSame(2, CT_RECORD_TYPE_PHONE, 20, 0)) << "another store";
    EXPECT_FALSE(CtDbSdIsSame(2, CT_RECORD_TYPE_ADN, 21, 0)) << "another contact";
    EXPECT_FALSE(CtDbSdIsSame(5, CT_RECORD_TYPE_NONE, -1, 0)) << "an empty slot";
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
