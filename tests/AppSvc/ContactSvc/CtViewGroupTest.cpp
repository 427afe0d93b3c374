// Result-set views (key lists in name order, windows, cache, cursor,
// positions, typed names, the view table's bound) and groups (default
// groups, adding from the serial, deleting, membership selections and
// the member counters).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "NvMgr.h"

using namespace cttest;

namespace {

void AddNames(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    CtRecord r = Phone(n, {"1"});
    EXPECT_TRUE(CtDbCtAdd(&r)) << n;
  }
}

HObj AllContacts(int winsize) {
  return CtDbRsViewCreate("contact", "contact_idx2", "sdisplay_name, devtype",
                          "sdisplay_name > n''", 0, winsize, TRUE);
}

TEST(CtView, KeysFollowTheNameOrderAndWindowsReadFromTheCursor) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    AddNames({"delta", "Alpha", "charlie", "Bravo", ""});
    HObj h = AllContacts(3);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    EXPECT_EQ(5, CtDbRsViewGetRecordCount(h));  // the nameless record sorts last (U+FFFF)
    CtRecord recs[3];
    EXPECT_EQ(3, CtDbRsViewGetRecords(h, recs, 3));
    EXPECT_STREQ("Alpha", recs[0].szDisplayName);
    EXPECT_STREQ("Bravo", recs[1].szDisplayName);
    EXPECT_STREQ("charlie", recs[2].szDisplayName);
    EXPECT_TRUE(CtDbRsViewSeekCursor(h, 2, 0));
    EXPECT_EQ(4, CtDbRsViewGetCursorPos(h));
    EXPECT_FALSE(CtDbRsViewSeekCursor(h, 0, 5));
    EXPECT_EQ(1, CtDbRsViewGetRecords(h, recs, 3));
    EXPECT_STREQ("", recs[0].szDisplayName);
    EXPECT_EQ(1, CtDbRsViewGetNextRecords(h, recs, 1, 1));  // wraps to key 0
    EXPECT_STREQ("Alpha", recs[0].szDisplayName);
    EXPECT_EQ(-1, CtDbRsViewGetNextRecords(h, recs, 1, -1));
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_FALSE(CtDbRsViewGetRecord(h, 3, recs));
    EXPECT_TRUE(CtDbRsViewDestroy(h));
    EXPECT_FALSE(CtDbRsViewDestroy(h));
  });
}

TEST(CtView, LastNameOrderChangesTheOrderAndGroupViewsFollowTheirIndex) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 1);
    for (auto [first, last] : {std::pair{"Zed", "Adams"}, std::pair{"Amy", "Young"}}) {
      CtRecord r = Phone("", {"1"});
      std::strcpy(r.szFirstName, first);
      std::strcpy(r.szLastName, last);
      EXPECT_TRUE(CtDbCtAdd(&r));
    }
    HObj h = AllContacts(2);
    CtRecord recs[2];
    EXPECT_EQ(2, CtDbRsViewGetRecords(h, recs, 2));
    EXPECT_STREQ("Zed Adams", recs[0].szDisplayName);
    CtDbRsViewDestroy(h);
  });
}

// Rows of fdn_contact are taken apart by that table's own column order; a
// phone contact's picture whose file is gone is dropped from the record
// and its row, a theme tone is no file and stays; a destroyed view still
// tells the kind of its table.
TEST(CtView, FdnColumnsMissingFilesAndTheKindOfADestroyedView) {
  RunCt([]() {
    Sim().Install();
    CtRecord f = Phone("Fixed", {"112"});
    std::strcpy(f.szFirstName, "Fixed");
    f.recordType = CT_RECORD_TYPE_FDN;
    f.index = 4;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    EXPECT_GE(Db2Query("update fdn_contact set userid0='u0', communityindex0=2, uid=77, "
                       "vcall_defaultindex=3 where id=4"),
              0);
    Db2Commit();
    HObj fdn = CtDbRsViewCreate("fdn_contact", "contact_idx2", "sdisplay_name, devtype",
                                "sdisplay_name > n''", 0, 1, TRUE);
    CtRecord r;
    TASK_ASSERT(ASSERT_EQ(1, CtDbRsViewGetRecords(fdn, &r, 1)));
    EXPECT_EQ(CT_RECORD_TYPE_FDN, r.recordType);
    EXPECT_STREQ("u0", r.szUserID[0]);
    EXPECT_EQ(2, r.communityIndex[0]);
    EXPECT_EQ(77u, r.uid);
    EXPECT_STREQ("S0004", r.szJavaUid);
    EXPECT_EQ(3, r.defaultVCallIndex);
    CtRecord p = Phone("Pictured", {"0401"});
    std::strcpy(p.szImage, "/User/gone.jpg");
    std::strcpy(p.szMsgTone, "/User/theme tone");
    p.msgToneType = NV_SI_MODE_TONE_TYPE_THEME;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&p)));
    HObj all = AllContacts(1);
    TASK_ASSERT(ASSERT_EQ(1, CtDbRsViewGetRecords(all, &r, 1)));
    EXPECT_STREQ("", r.szImage);
    EXPECT_STREQ("/User/theme tone", r.szMsgTone);
    EXPECT_EQ("|/User/theme tone\n", Rows("select image, msgtone from contact where devtype=0"));
    HObj groups = CtDbRsViewCreate("groups", "groups_idx1", "sname, devtype", nullptr, 0, 1, FALSE);
    EXPECT_EQ(1, _CtDbRsViewGetRecordType(groups));
    EXPECT_TRUE(CtDbRsViewDestroy(groups));
    EXPECT_EQ(1, _CtDbRsViewGetRecordType(groups));
    EXPECT_EQ(-1, _CtDbRsViewGetRecordType(CT_RSVIEW_MAX - 1)) << "never used";
    CtDbRsViewDestroy(fdn);
    CtDbRsViewDestroy(all);
  });
}

// While SIM contacts cannot be shown a contact view lists phone rows only,
// with or without a condition of its own; a reload sees them again.
TEST(CtView, HiddenSimContactsLeaveTheKeyList) {
  RunCt([]() {
    Sim().Install();
    AddNames({"Pat"});
    CtRecord s = Phone("Sam", {"0123"});
    s.recordType = CT_RECORD_TYPE_ADN;
    s.index = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    PhsSetStatus(PS_BTREMOTESIM, 1);
    HObj withCondition = AllContacts(2);
    HObj without =
        CtDbRsViewCreate("contact", "contact_idx2", "sdisplay_name, devtype", nullptr, 0, 2, TRUE);
    for (HObj h : {withCondition, without}) {
      EXPECT_EQ(1, CtDbRsViewGetRecordCount(h));
      CtRecord r;
      EXPECT_EQ(1, CtDbRsViewGetRecords(h, &r, 1));
      EXPECT_STREQ("Pat", r.szDisplayName);
    }
    PhsSetStatus(PS_BTREMOTESIM, 0);
    for (HObj h : {withCondition, without}) {
      EXPECT_TRUE(CtDbRsViewReload(h));
      EXPECT_EQ(2, CtDbRsViewGetRecordCount(h));
      CtDbRsViewDestroy(h);
    }
  });
}

TEST(CtView, FiftyFirstViewIsRefusedUntilOneIsDestroyed) {
  RunCt([]() {
    std::vector<HObj> views;
    for (int k = 0; k < CT_RSVIEW_MAX; k++)
      views.push_back(CtDbRsViewCreate("speeddial", nullptr, nullptr, nullptr, 0, 1, FALSE));
    for (HObj h : views) EXPECT_NE(INVALID_HOBJ, h);
    capture::ExpectReports(ASSERTION_ASSERT, "hRsv!=INVALID_HOBJ");
    EXPECT_EQ(INVALID_HOBJ, CtDbRsViewCreate("speeddial", nullptr, nullptr, nullptr, 0, 1, FALSE));
    EXPECT_TRUE(CtDbRsViewDestroy(views[7]));
    EXPECT_EQ(7, CtDbRsViewCreate("speeddial", nullptr, nullptr, nullptr, 0, 1, FALSE));
    for (int k = 0; k < CT_RSVIEW_MAX; k++) CtDbRsViewDestroy(k);
  });
}

// Every operation on a view checks its handle first: INVALID_HOBJ is
// reported and answered as no view.
TEST(CtView, EveryOperationReportsTheInvalidHandle) {
  RunCt([]() {
    capture::ExpectReports(ASSERTION_ASSERT, "hRsView != INVALID_HOBJ");
    const struct {
      const char* operation;
      std::function<int()> call;
      int result;
    } kCases[] = {
        {"Destroy", [] { return (int)CtDbRsViewDestroy(INVALID_HOBJ); }, FALSE},
        {"GetRecordType", [] { return _CtDbRsViewGetRecordType(INVALID_HOBJ); }, -1},
        {"GetRecordCount", [] { return CtDbRsViewGetRecordCount(INVALID_HOBJ); }, 0},
        {"Reload", [] { return (int)CtDbRsViewReload(INVALID_HOBJ); }, TRUE},
        {"SeekCursor", [] { return (int)CtDbRsViewSeekCursor(INVALID_HOBJ, 0, 0); }, FALSE},
        {"FindExpr", [] { return CtDbRsViewFindExpr(INVALID_HOBJ, "id > 0"); }, -1},
    };
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.operation);
      const size_t before = capture::ReportsOfKind(ASSERTION_ASSERT).size();
      EXPECT_EQ(c.result, c.call());
      EXPECT_EQ(before + 1, capture::ReportsOfKind(ASSERTION_ASSERT).size());
    }
  });
}

TEST(CtView, PositionsAndTypedNamesInTheViewOrder) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    AddNames({"Anna", "Bert", "Kim", "Kira", "Zoe"});
    HObj h = AllContacts(5);
    CtRecord kim = Phone("Kim");
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtGetRecord(2, CT_RECORD_TYPE_PHONE, &kim)));
    EXPECT_EQ(2, CtDbRsViewFindCtPosition(h, 0, &kim));
    EXPECT_EQ(2, CtDbRsViewFindCtName(h, "ki"));
    EXPECT_EQ(3, CtDbRsViewFindCtName(h, "kir"));
    EXPECT_EQ(2, CtDbRsViewFindCtName(h, "Kim"));
    EXPECT_EQ(-1, CtDbRsViewFindCtName(h, "zz"));
    EXPECT_EQ(-1, CtDbRsViewFindCtName(h, ""));
    EXPECT_EQ(1, CtDbRsViewFindExpr(h, "display_name like 'Ki%a'"));
    CtDbRsViewDestroy(h);
  });
}

// Mode 0 counts every row before the record in (name, storage, id) order,
// any other mode only the rows of the record's own storage; a group's place
// follows its sort name the same way.
TEST(CtView, PositionsCountTheWholeTableOrOneStorage) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    Sim().Install();
    AddNames({"Anna", "Carl"});
    for (auto [index, name] : {std::pair{1, "Bob"}, std::pair{2, "Dora"}}) {
      CtRecord s = Phone(name, {"0123"});
      s.recordType = CT_RECORD_TYPE_ADN;
      s.index = index;
      TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    }
    HObj h = AllContacts(4);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    CtRecord recs[4];
    TASK_ASSERT(ASSERT_EQ(4, CtDbRsViewGetRecords(h, recs, 4)));
    struct Case {
      int row;  // Anna, Bob, Carl, Dora
      int mode0, mode1;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {3, 3, 1}};
    for (const Case& c : cases) {
      EXPECT_EQ(c.mode0, CtDbRsViewFindCtPosition(h, 0, &recs[c.row])) << recs[c.row].szDisplayName;
      EXPECT_EQ(c.mode1, CtDbRsViewFindCtPosition(h, 1, &recs[c.row])) << recs[c.row].szDisplayName;
    }
    CtDbRsViewDestroy(h);
    for (const char* name : {"Beta", "Alpha"}) {
      CtGroupRecord g{};
      g.devtype = CT_USE_TYPE_PHONE;
      std::strcpy(g.szName, name);
      TASK_ASSERT(ASSERT_TRUE(CtDbGrpAdd(&g)));
    }
    HObj groups = CtDbRsViewCreate("groups", "groups_idx1", "sname, devtype", nullptr, 0, 2, TRUE);
    CtGroupRecord gs[2];
    TASK_ASSERT(ASSERT_EQ(2, CtDbRsViewGetRecords(groups, gs, 2)));
    EXPECT_STREQ("Alpha", gs[0].szName);
    EXPECT_EQ(0, CtDbRsViewFindGrpPosition(groups, 0, &gs[0]));
    EXPECT_EQ(1, CtDbRsViewFindGrpPosition(groups, 0, &gs[1]));
    CtDbRsViewDestroy(groups);
  });
}

// The cache fills from the front one record at a time; a window read
// refills it; an update through the view reaches the table and its slot.
TEST(CtView, RecordCacheFillsFromTheFrontAndFollowsUpdates) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    AddNames({"Anna", "Bert", "Cleo"});
    HObj h = AllContacts(3);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    CtRecord r;
    EXPECT_EQ(nullptr, CtDbRsViewReadCachedRecord(h, 0));
    EXPECT_TRUE(CtDbRsViewGetRecord(h, 2, &r));
    EXPECT_STREQ("Cleo", r.szDisplayName);
    EXPECT_EQ(nullptr, CtDbRsViewReadCachedRecord(h, 2)) << "not read from the front";
    EXPECT_TRUE(CtDbRsViewGetRecord(h, 0, &r));
    const CtRecord* slot = static_cast<const CtRecord*>(CtDbRsViewReadCachedRecord(h, 0));
    TASK_ASSERT(ASSERT_NE(nullptr, slot));
    EXPECT_STREQ("Anna", slot->szDisplayName);
    std::strcpy(r.szMemo, "changed");
    EXPECT_TRUE(CtDbRsViewUpdateRecord(h, 0, &r));
    EXPECT_STREQ("changed", slot->szMemo);
    EXPECT_EQ("changed\n", Rows("select memo from contact where display_name='Anna'"));
    CtRecord all[3];
    EXPECT_EQ(3, CtDbRsViewGetRecords(h, all, 3));
    EXPECT_NE(nullptr, CtDbRsViewReadCachedRecord(h, 2));
    EXPECT_TRUE(CtDbRsViewSeekCursor(h, 0, 2));
    EXPECT_FALSE(CtDbRsViewGetRecord(h, 1, &r)) << "past the end of the key list";
    CtDbRsViewDestroy(h);
  });
}

// A typed name is matched as written: its "%" or "_" is no wildcard of
// the spelling search, so the view goes to where the text itself sorts
// (-1 past the last name).
TEST(CtView, TypedNamesWithWildcardCharactersAreMatchedAsWritten) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    AddNames({"aaa", "abz", "b%c"});
    HObj h = AllContacts(3);
    struct Case {
      const char* typed;
      int position;  // of the names sorted: aaa, abz, b%c
    } cases[] = {{"a_z", 0}, {"a%z", 0}, {"abz", 1}, {"b%", 2}, {"b_", -1}};
    for (const Case& c : cases) EXPECT_EQ(c.position, CtDbRsViewFindCtName(h, c.typed)) << c.typed;
    CtDbRsViewDestroy(h);
  });
}

// A key whose row was deleted after the key list was made fails the
// window that holds it, as a failed fetch does: its place never shows the
// record before it again, and a delete at that place through the view
// finds nothing instead of removing that other contact. The cache keeps
// the records read before the gone key; a reload reads the window again.
TEST(CtView, AGoneKeyFailsItsWindowAndIsNeverReadAsAnotherRecord) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_CT_VIEW_ORDER, 0);
    for (BOOL cache : {TRUE, FALSE}) {
      SCOPED_TRACE(cache);
      AddNames({"Anna", "Bert", "Cleo"});
      HObj h = CtDbRsViewCreate("contact", "contact_idx2", "sdisplay_name, devtype",
                                "sdisplay_name > n''", 0, 3, cache);
      CtRecord recs[3];
      TASK_ASSERT(ASSERT_EQ(3, CtDbRsViewGetRecords(h, recs, 3)));
      TASK_ASSERT(ASSERT_TRUE(CtDbCtDelete(recs[1].index, CT_RECORD_TYPE_PHONE)));
      std::memset(recs, 0, sizeof recs);
      EXPECT_EQ(-1, CtDbRsViewGetRecords(h, recs, 3));
      EXPECT_STREQ("Anna", recs[0].szDisplayName);
      EXPECT_STREQ("", recs[1].szDisplayName);
      EXPECT_EQ(cache != FALSE, CtDbRsViewReadCachedRecord(h, 0) != nullptr);
      EXPECT_EQ(nullptr, CtDbRsViewReadCachedRecord(h, 1));
      capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
      EXPECT_FALSE(CtDbRsViewDeleteRecord(h, 1));
      EXPECT_EQ("Anna\nCleo\n", Rows("select display_name from contact order by display_name"));
      EXPECT_EQ(-1, CtDbRsViewGetNextRecords(h, recs, 1, 1)) << "the cursor on the gone key";
      EXPECT_EQ(nullptr, CtDbRsViewReadCachedRecord(h, 0));
      EXPECT_TRUE(CtDbRsViewSeekCursor(h, 0, 0));
      EXPECT_TRUE(CtDbRsViewReload(h));
      EXPECT_EQ(2, CtDbRsViewGetRecords(h, recs, 3));
      EXPECT_STREQ("Cleo", recs[1].szDisplayName);
      CtDbRsViewDestroy(h);
      TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    }
  });
}

TEST(CtView, DeleteThroughTheViewCallsBackAndReloadShrinks) {
  RunCt([]() {
    AddNames({"One", "Two"});
    HObj h = AllContacts(2);
    CtRecord recs[2];
    EXPECT_EQ(2, CtDbRsViewGetRecords(h, recs, 2));
    static CtDbOpRet got = CT_DB_OP_NONE;
    EXPECT_TRUE(CtDbRsViewDeleteRecordEx(
        h, 1, [](HObj, int, CtDbOpRet r) { got = r; }, 5));
    EXPECT_EQ(CT_DB_OP_SUCCESS, got);
    EXPECT_TRUE(CtDbRsViewSeekCursor(h, 0, 1));
    EXPECT_TRUE(CtDbRsViewReload(h));
    EXPECT_EQ(1, CtDbRsViewGetRecordCount(h));
    EXPECT_EQ(0, CtDbRsViewGetCursorPos(h));
    CtDbRsViewDestroy(h);
  });
}

TEST(CtGroup, DefaultGroupsAddDeleteAndSerial) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    EXPECT_EQ(3, CtDbGrpGetGrpCount(CT_USE_TYPE_PHONE));
    CtGroupRecord g{};
    g.devtype = CT_USE_TYPE_PHONE;
    std::strcpy(g.szName, "It's mine");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpAdd(&g)));
    EXPECT_EQ(3, g.index);
    EXPECT_TRUE(CtDbGrpExistSameName("It's mine", CT_USE_TYPE_PHONE));
    EXPECT_FALSE(CtDbGrpExistSameName("It's", CT_USE_TYPE_PHONE));
    CtRecord r = Phone("Member", {"1"});
    r.bJoinGroup[3] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ("1|3\n", Rows("select group3, group_defaultindex from contact"));
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDelete(&g)));
    EXPECT_EQ("0|-1\n", Rows("select group3, group_defaultindex from contact"));
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteAll(CT_GRP_TYPE_PHONE)));
    EXPECT_EQ(0, CtDbGrpGetGrpCount(CT_USE_TYPE_PHONE));
    CtGroupRecord h{};
    h.devtype = CT_USE_TYPE_PHONE;
    std::strcpy(h.szName, "Again");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpAdd(&h)));
    EXPECT_EQ(0, h.index);
    EXPECT_EQ(-1, CtDbGrpGetGrpCount((CtDeviceType)3));
    // Reading past the last row names the reader and where it stopped.
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    EXPECT_EQ(0, Db2Query("select * from groups where id = 9"));
    EXPECT_EQ(-1, CtDbGroupGetNextRecord(&h));
    std::vector<capture::DebugLine> lines = capture::DebugLinesOf(MID_EXCEPTION);
    TASK_ASSERT(ASSERT_FALSE(lines.empty()));
    EXPECT_EQ(0u, lines.back().message.rfind(
                      "CtDbGroupGetNextRecord(): EDBGetNextRow() Error :  src/AppSvc/ContactSvc/"
                      "CtDbGroup.cpp:",
                      0))
        << lines.back().message;
    Db2Commit();
  });
}

// A default group changed by the user (here only its ring tone) keeps its
// name at the next translation while the others are translated again;
// deleting a group by key leaves the contacts' default group index.
TEST(CtGroup, ChangedDefaultGroupIsNoLongerTranslatedAndDeleteByKeyKeepsTheDefaultIndex) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    TASK_ASSERT(ASSERT_TRUE(CtSetDefaultGroupNameFlag()));
    const std::string builtIn = Value("select name from groups where id=0");
    CtGroupRecord g{};
    TASK_ASSERT(ASSERT_TRUE(CtDBGrpGetRecord(1, CT_USE_TYPE_PHONE, &g)));
    std::strcpy(g.szRingTone, "/User/tone.mid");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpUpdate(1, CT_USE_TYPE_PHONE, &g)));
    EXPECT_EQ(0, CtGetDefaultGroupNameFlag(1));
    EXPECT_EQ(1, CtGetDefaultGroupNameFlag(0));
    EXPECT_GE(Db2Query("update groups set name='renamed' where devtype=0"), 0);
    Db2Commit();
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefaultTranslate()));
    EXPECT_EQ("0|" + builtIn + "\n1|renamed\n",
              Rows("select id, name from groups where id<2 order by id"));
    CtRecord r = Phone("Member", {"1"});
    r.bJoinGroup[2] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    EXPECT_EQ("1|2\n", Rows("select group2, group_defaultindex from contact"));
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteRecord(2, CT_USE_TYPE_PHONE)));
    EXPECT_EQ("0|2\n", Rows("select group2, group_defaultindex from contact"));
    EXPECT_EQ("0", Value("select count(*) from groups where id=2"));
  });
}

// A phone group deleted with a callback hears of the end before the call
// returns, success or failure; deleting a default group that way ends its
// translation, a plain delete leaves the flag as it is.
TEST(CtGroup, PhoneGroupDeleteWithCallbackAnswersAtOnce) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    TASK_ASSERT(ASSERT_TRUE(CtSetDefaultGroupNameFlag()));
    static std::vector<std::pair<void*, CtDbOpRet>> heard;
    heard.clear();
    auto cb = [](void* user, CtDbOpRet r) { heard.emplace_back(user, r); };
    int user = 0;
    CtGroupRecord g{};
    g.devtype = CT_USE_TYPE_PHONE;
    g.index = 1;
    EXPECT_TRUE(CtDbGrpDeleteEx(&g, cb, &user));
    EXPECT_EQ((std::vector<std::pair<void*, CtDbOpRet>>{{&user, CT_DB_OP_SUCCESS}}), heard);
    EXPECT_EQ(0, CtGetDefaultGroupNameFlag(1));
    g.index = 2;
    EXPECT_TRUE(CtDbGrpDelete(&g));
    EXPECT_EQ(1, CtGetDefaultGroupNameFlag(2)) << "a plain delete leaves the flag";
    EXPECT_EQ("0\n", Rows("select id from groups order by id"));
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
    g.index = -1;
    heard.clear();
    EXPECT_FALSE(CtDbGrpDeleteEx(&g, cb, &user));
    EXPECT_EQ((std::vector<std::pair<void*, CtDbOpRet>>{{&user, CT_DB_OP_GRP_DELETE_FAIL}}), heard);
    EXPECT_EQ(1, CtGetDefaultGroupNameFlag(0));
  });
}

TEST(CtGroup, SelectionJoinsLeavesAndRecounts) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    AddNames({"A", "B", "C"});
    static std::vector<CtDbOpRet> results;
    results.clear();
    auto cb = [](void*, CtDbOpRet r) { results.push_back(r); };
    UINT8 marks[CT_RECORD_CNT_MAX] = {};
    marks[0] = CT_MARK_JOIN;
    marks[1] = CT_MARK_JOIN;
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpChangeCtMemberEx(1, CT_USE_TYPE_PHONE, marks, cb, nullptr)));
    EXPECT_EQ("2|2\n", Rows("select members, members_has_phone from groups where id=1"));
    EXPECT_TRUE(CtDbGrpIsCtMember(0, 1, CT_USE_TYPE_PHONE));
    EXPECT_FALSE(CtDbGrpIsCtMember(2, 1, CT_USE_TYPE_PHONE));
    std::memset(marks, 0, sizeof marks);
    marks[0] = CT_MARK_LEAVE;
    marks[1] = CT_MARK_STAY;
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpChangeCtMemberEx(1, CT_USE_TYPE_PHONE, marks, cb, nullptr)));
    EXPECT_EQ("1|1\n", Rows("select members, members_has_phone from groups where id=1"));
    std::memset(marks, 0, sizeof marks);
    EXPECT_FALSE(CtDbGrpChangeCtMemberEx(1, CT_USE_TYPE_PHONE, marks, cb, nullptr));
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS, CT_DB_OP_SUCCESS}), results);
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteCtMemberAll(1, CT_USE_TYPE_PHONE)));
    EXPECT_EQ("0|0\n", Rows("select members, members_has_phone from groups where id=1"));
  });
}

TEST(CtGroup, SimGroupsGoThroughTheSimPhonebook) {
  RunCt([]() {
    Sim().InstallUsim(5);
    // The card's first two group names are in use.
    CtSimXasInfo& gas = CtSimGetStateInfo()->usimCommonInfo.gasInfo;
    gas.entry[0].bUsed = gas.entry[1].bUsed = 1;
    CtGroupRecord g{};
    g.devtype = CT_USE_TYPE_SIM;
    std::strcpy(g.szName, "Card group");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpAdd(&g)));
    EXPECT_EQ(2, g.index);
    EXPECT_EQ("0", Value("select count(*) from groups")) << "the row follows the card's answer";
    SimRunQuiet();
    EXPECT_EQ(Text("Card group", 20), Record(kUsimGas, 20, 3));
    EXPECT_EQ("2|1|Card group\n", Rows("select id, devtype, name from groups"));
    g.index = 5;
    std::strcpy(g.szName, "A name of twenty-five chs");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpAddSim(&g)));
    EXPECT_EQ("A name of twenty-fiv\n", Rows("select name from groups where id=5"));
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteSim(&g)));
    EXPECT_EQ("1", Value("select count(*) from groups"));
  });
}

}  // namespace
