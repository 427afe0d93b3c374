// Tests of the menu box's item store: records added and inserted in order
// with their defaults; the text limit (151 characters kept, 152 refused by
// every writer); the full store refusing the 31st item unchanged; replacing
// texts and items (a -1 command id keeps the old one, a null text keeps the
// old text, null points become 0, 0); deleting in the middle and the count
// on an empty store; look-up by command id; the marks and the secondary
// link; which operations set the resize flag (a table); positions outside
// the store refused with a report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMenuBoxItem.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Runs the body inside the rig with a new, empty store and deletes the store afterwards. A failed
// ASSERT in the body returns from the body only, so the delete still runs.
void MenuBoxItemRun(std::function<void(CWsMenuBoxItem*)> body) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CWsLibSetDefaultlValue();
              CWsMenuBoxItem* store = new CWsMenuBoxItem();
              ASSERT_NE(nullptr, store);
              body(store);
              delete store;
            }));
}

// Widens a string character by character and adds the closing zero. The tests pass data() of the
// returned temporary, which lives only to the end of the statement, yet read the texts back later;
// so the store has to keep its own copy.
std::vector<MCHAR> MenuBoxItemW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// Reads a text back as a plain string. The buffer has room for the longest text and its closing
// zero, and starts zeroed, so a refused read fails the expectation and then gives an empty string.
// The narrowing cast suits the ASCII texts used here.
std::string MenuBoxItemText(const CWsMenuBoxItem* store, int pos) {
  MCHAR buf[MENUBOX_MAX_TEXT_LEN] = {};
  EXPECT_TRUE(store->GetTextItem(pos, buf));
  std::string s;
  for (const MCHAR* p = buf; *p != 0; ++p) s.push_back((char)*p);
  return s;
}

// Makes a distinct non-null pointer for each n from 1 up: 1 gives 0x1000, 2 gives 0x2000. Since no
// bitmap lies behind it, the tests may compare such a pointer but never follow it.
WmBitmap* MenuBoxItemFakeBitmap(int n) {
  // Only stored and handed back, never drawn or freed by the store.
  return reinterpret_cast<WmBitmap*>(static_cast<uintptr_t>(0x1000 * n));
}

TEST(WsMenuBoxItem, AddAndInsertKeepOrderAndDefaults) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // The calls come out of order on purpose: b, then a before it, then d at the end, then c at
    // position 2, which pushes d to 3. The ids 10 to 40 follow the final order, so each one can be
    // checked as 10 * (i + 1).
    EXPECT_TRUE(store->AddTextItem(MenuBoxItemW("b").data(), 20));
    EXPECT_TRUE(store->InsertTextItem(0, MenuBoxItemW("a").data(), 10));
    EXPECT_TRUE(store->InsertTextItem(2, MenuBoxItemW("d").data(), 40));  // pos = count appends
    WmPoint ptN = {3, 4}, ptS = {5, 6};
    EXPECT_TRUE(store->InsertItem(2, MenuBoxItemW("c").data(), 30, &ptN, MenuBoxItemFakeBitmap(1),
                                  &ptS, MenuBoxItemFakeBitmap(2)));
    ASSERT_EQ(4, store->GetItemCount());
    const char* texts[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(texts[i], MenuBoxItemText(store, i));
      EXPECT_EQ(10 * (i + 1), store->GetItemID(i));
      EXPECT_TRUE(store->IsItemEnabled(i));
      EXPECT_FALSE(store->IsItemCascaded(i));
      EXPECT_FALSE(store->IsItemSeparated(i));
      // Starts at 0 so that the -1 below must have been written by the call. -1 stands for an item
      // with no secondary box linked.
      HWIN h = 0;
      EXPECT_TRUE(store->GetLinkedSecondaryMenuBox(i, &h));
      EXPECT_EQ(-1, h);
    }
    WmPoint gN = {-1, -1}, gS = {-1, -1};
    WmBitmap *bN = nullptr, *bS = nullptr;
    // The null first output shows that a caller may leave the text out and ask for the points and
    // icons alone.
    EXPECT_TRUE(store->GetItem(2, nullptr, &gN, &bN, &gS, &bS));
    EXPECT_EQ(3, gN.x);
    EXPECT_EQ(4, gN.y);
    EXPECT_EQ(5, gS.x);
    EXPECT_EQ(6, gS.y);
    EXPECT_EQ(MenuBoxItemFakeBitmap(1), bN);
    EXPECT_EQ(MenuBoxItemFakeBitmap(2), bS);
    // A text item has no icons and points 0, 0.
    EXPECT_TRUE(store->GetItem(0, nullptr, &gN, &bN, &gS, &bS));
    // The variables still hold item 2's points and icons, so the zeros and nulls show that GetItem
    // writes them for a plain text item too and does not leave old values standing.
    EXPECT_EQ(0, gN.x + gN.y + gS.x + gS.y);
    EXPECT_EQ(nullptr, bN);
    EXPECT_EQ(nullptr, bS);
  });
}

// 151 characters fit everywhere; 152 are refused by every writer and leave
// the store as it was.
TEST(WsMenuBoxItem, TextLimitIs151Characters) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // MENUBOX_MAX_TEXT_LEN counts the closing zero, so the longest text is one character shorter:
    // 151 characters fill the 152 places, and 152 characters would need 153.
    const std::string fits(MENUBOX_MAX_TEXT_LEN - 1, 'x');
    const std::string over(MENUBOX_MAX_TEXT_LEN, 'y');
    // Three writers accept the full length and leave two items: position 0 with id 3 (inserted as
    // 2, then set to 3) and position 1 with id 1. The loop below relies on that second item.
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW(fits).data(), 1));
    EXPECT_EQ(fits, MenuBoxItemText(store, 0));
    EXPECT_TRUE(store->InsertTextItem(0, MenuBoxItemW(fits).data(), 2));
    EXPECT_TRUE(store->SetTextItem(0, MenuBoxItemW(fits).data(), 3));

    // Wraps each writer so that one loop can check them all. They write id 9, which no stored item
    // has, and the insert and set calls aim at position 1.
    struct Writer {
      const char* name;
      std::function<BOOL(const MCHAR*)> write;
    };
    const Writer writers[] = {
        {"AddTextItem", [&](const MCHAR* t) { return store->AddTextItem(t, 9); }},
        {"AddItem",
         [&](const MCHAR* t) { return store->AddItem(t, 9, nullptr, nullptr, nullptr, nullptr); }},
        {"InsertTextItem", [&](const MCHAR* t) { return store->InsertTextItem(1, t, 9); }},
        {"InsertItem",
         [&](const MCHAR* t) {
           return store->InsertItem(1, t, 9, nullptr, nullptr, nullptr, nullptr);
         }},
        {"SetTextItem", [&](const MCHAR* t) { return store->SetTextItem(1, t, 9); }},
        {"SetItem",
         [&](const MCHAR* t) {
           return store->SetItem(1, t, 9, nullptr, nullptr, nullptr, nullptr);
         }},
    };
    for (const Writer& w : writers) {
      SCOPED_TRACE(w.name);
      // Cleared before each call, because the error code left by the writer before would otherwise
      // satisfy the check below.
      SysSetLastError(0);
      EXPECT_FALSE(w.write(MenuBoxItemW(over).data()));
      EXPECT_EQ(0x30029u, SysGetLastError());
      EXPECT_EQ(2, store->GetItemCount());
      // Position 1 is where an insert or a set would have shown. Both stored texts are equal, so
      // the id tells the items apart: a wrongly inserted or replaced item would read 9, not 1.
      EXPECT_EQ(fits, MenuBoxItemText(store, 1));
      EXPECT_EQ(1, store->GetItemID(1));
    }
  });
}

TEST(WsMenuBoxItem, FullStoreRefusesTheThirtyFirstItem) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // Texts i0 to i29 and ids 0 to 29 match their positions, so any shift caused by a refused call
    // would be seen at either end.
    for (int i = 0; i < MAX_MENUBOX_ITEM_COUNT; ++i)
      ASSERT_TRUE(
          store->AddTextItem(MenuBoxItemW(std::string("i").append(std::to_string(i))).data(), i));
    // Adding and inserting are both refused once the store is full, whatever the position. The
    // insert aims at 0, where a store that moved its records before checking for room would lose
    // "i0" or "i29".
    EXPECT_FALSE(store->AddTextItem(MenuBoxItemW("add").data(), 100));
    EXPECT_FALSE(store->InsertTextItem(0, MenuBoxItemW("ins").data(), 101));
    EXPECT_FALSE(
        store->AddItem(MenuBoxItemW("add").data(), 102, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(MAX_MENUBOX_ITEM_COUNT, store->GetItemCount());
    EXPECT_EQ("i0", MenuBoxItemText(store, 0));
    EXPECT_EQ("i29", MenuBoxItemText(store, 29));
    // -1 means that no item has the command id; the refused insert left no trace of its id 101.
    EXPECT_EQ(-1, store->GetPositionByCommand(101));
    // Deleting one makes room again.
    EXPECT_TRUE(store->DeleteItem(0));
    EXPECT_TRUE(store->AddTextItem(MenuBoxItemW("last").data(), 100));
    // Deleting position 0 moved "i29" up to 28, so the new item takes position 29, the last one.
    EXPECT_EQ("last", MenuBoxItemText(store, 29));
  });
}

TEST(WsMenuBoxItem, ReplacingKeepsWhatTheCallerLeavesOut) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // Non-zero values, so that the points turning to 0, 0 further down can be told from points
    // that were never set.
    WmPoint pt = {7, 8};
    ASSERT_TRUE(store->AddItem(MenuBoxItemW("old").data(), 5, &pt, MenuBoxItemFakeBitmap(1), &pt,
                               MenuBoxItemFakeBitmap(2)));
    // -1 keeps the command id, the text is replaced.
    EXPECT_TRUE(store->SetTextItem(0, MenuBoxItemW("new").data(), -1));
    // Text and command id are replaced independently: the text changes while id 5 stays, and the
    // next call changes the id to 6.
    EXPECT_EQ("new", MenuBoxItemText(store, 0));
    EXPECT_EQ(5, store->GetItemID(0));
    EXPECT_TRUE(store->SetTextItem(0, MenuBoxItemW("new").data(), 6));
    EXPECT_EQ(6, store->GetItemID(0));
    // A null text keeps the text; null points become 0, 0; the icons are
    // replaced, null included.
    EXPECT_TRUE(
        store->SetItem(0, nullptr, -1, nullptr, nullptr, nullptr, MenuBoxItemFakeBitmap(3)));
    // The outputs start with values that differ from the expected ones, so each of them has to be
    // written: the normal icon, for one, must go from a fake pointer to null.
    WmPoint gN = {-1, -1}, gS = {-1, -1};
    WmBitmap *bN = MenuBoxItemFakeBitmap(9), *bS = nullptr;
    EXPECT_TRUE(store->GetItem(0, nullptr, &gN, &bN, &gS, &bS));
    EXPECT_EQ("new", MenuBoxItemText(store, 0));
    EXPECT_EQ(6, store->GetItemID(0));
    EXPECT_EQ(0, gN.x + gN.y + gS.x + gS.y);
    EXPECT_EQ(nullptr, bN);
    EXPECT_EQ(MenuBoxItemFakeBitmap(3), bS);
  });
}

TEST(WsMenuBoxItem, DeleteMovesFollowingRecordsUp) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // Items a to d get ids 0 to 3, equal to their positions, so after the delete an id shows where
    // its record came from.
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(store->AddTextItem(MenuBoxItemW(std::string(1, (char)('a' + i))).data(), i));
    // The marks go on "c", which lies behind the item to be deleted and so has to move from
    // position 2 to 1.
    ASSERT_TRUE(store->CascadeItem(2, TRUE));
    ASSERT_TRUE(store->LinkSecondaryMenuBox(2, 77));
    EXPECT_TRUE(store->DeleteItem(1));
    ASSERT_EQ(3, store->GetItemCount());
    EXPECT_EQ("a", MenuBoxItemText(store, 0));
    EXPECT_EQ("c", MenuBoxItemText(store, 1));
    EXPECT_EQ("d", MenuBoxItemText(store, 2));
    EXPECT_TRUE(store->IsItemCascaded(1));  // the record moved with its marks
    // Starts at -1, the value of an unlinked item, so 77 can only come from the link that moved
    // along with the record.
    HWIN h = -1;
    EXPECT_TRUE(store->GetLinkedSecondaryMenuBox(1, &h));
    EXPECT_EQ(77, h);
    // Command ids stay with their records: id 2 is now found at position 1, and id 1 went with the
    // deleted "b".
    EXPECT_EQ(1, store->GetPositionByCommand(2));
    EXPECT_EQ(-1, store->GetPositionByCommand(1));
    EXPECT_TRUE(store->DeleteAllItems());
    EXPECT_EQ(0, store->GetItemCount());
    // Id 0 belonged to "a" and would also match a zeroed record, so -1 here shows that the look-up
    // does not go past the item count.
    EXPECT_EQ(-1, store->GetPositionByCommand(0));
  });
}

TEST(WsMenuBoxItem, PositionByCommandFindsTheFirstMatch) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // Two items share id 9, and the one at the lower position wins, so the look-up gives 1 and
    // never reaches position 2.
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("a").data(), 4));
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("b").data(), 9));
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("c").data(), 9));
    // When adding, -1 is stored like any other id and can be looked up; only the replacing calls
    // read it as "keep the old id". A result of -1 still means not found, so here 3 is the
    // position and not an error.
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("d").data(), -1));
    EXPECT_EQ(1, store->GetPositionByCommand(9));
    EXPECT_EQ(3, store->GetPositionByCommand(-1));
    EXPECT_EQ(-1, store->GetPositionByCommand(5));
  });
}

// Which operations make the box lay itself out again.
TEST(WsMenuBoxItem, ResizeFlagFollowsWhatTheBoxMeasures) {
  // `op` is the single operation under test and `sets` the flag expected after it. Each one runs
  // on a store with two items, of which only the second has the separator mark.
  struct Case {
    const char* name;
    std::function<void(CWsMenuBoxItem*)> op;
    BOOL sets;
  };
  // The "set item" row changes no text and no id and still sets the flag, so replacing does not
  // compare old with new. SeparateItem does: marking item 0 is a change, marking item 1 again is
  // not. Clearing the count leaves the flag alone, while deleting all items sets it.
  const Case cases[] = {
      {"add", [](CWsMenuBoxItem* s) { s->AddTextItem(MenuBoxItemW("n").data(), 9); }, TRUE},
      {"insert", [](CWsMenuBoxItem* s) { s->InsertTextItem(0, MenuBoxItemW("n").data(), 9); },
       TRUE},
      {"set text", [](CWsMenuBoxItem* s) { s->SetTextItem(0, MenuBoxItemW("n").data(), -1); },
       TRUE},
      {"set item",
       [](CWsMenuBoxItem* s) { s->SetItem(0, nullptr, -1, nullptr, nullptr, nullptr, nullptr); },
       TRUE},
      {"delete", [](CWsMenuBoxItem* s) { s->DeleteItem(0); }, TRUE},
      {"delete all", [](CWsMenuBoxItem* s) { s->DeleteAllItems(); }, TRUE},
      {"cascade", [](CWsMenuBoxItem* s) { s->CascadeItem(0, TRUE); }, TRUE},
      {"separate (change)", [](CWsMenuBoxItem* s) { s->SeparateItem(0, TRUE); }, TRUE},
      {"separate (same)", [](CWsMenuBoxItem* s) { s->SeparateItem(1, TRUE); }, FALSE},
      {"unseparate (same)", [](CWsMenuBoxItem* s) { s->SeparateItem(0, FALSE); }, FALSE},
      {"enable", [](CWsMenuBoxItem* s) { s->EnableItem(0, FALSE); }, FALSE},
      {"link", [](CWsMenuBoxItem* s) { s->LinkSecondaryMenuBox(0, 12); }, FALSE},
      {"clear count", [](CWsMenuBoxItem* s) { s->ClearItemCount(); }, FALSE},
  };
  // The runner's own store is left unused. Each case builds a new one, so neither the flag nor the
  // items of one operation carry over to the next.
  MenuBoxItemRun([&](CWsMenuBoxItem*) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CWsMenuBoxItem* store = new CWsMenuBoxItem();
      ASSERT_NE(nullptr, store);
      EXPECT_TRUE(store->GetResizeRect());  // set at creation
      ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("a").data(), 1));
      ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("b").data(), 2));
      // Gives the "separate (same)" case a mark that is already set.
      ASSERT_TRUE(store->SeparateItem(1, TRUE));
      // The flag is on from creation and the additions set it as well, so it has to be cleared
      // right before the operation, or the FALSE rows could not be told apart.
      store->SetResizeRect(FALSE);
      c.op(store);
      EXPECT_EQ(c.sets, store->GetResizeRect());
      // Cleared again so that RequestResizeRect is seen to set the flag by itself, also after an
      // operation that had already set it.
      store->SetResizeRect(FALSE);
      EXPECT_TRUE(store->RequestResizeRect());
      EXPECT_TRUE(store->GetResizeRect());
      delete store;
    }
  });
}

TEST(WsMenuBoxItem, MarksAreWrittenAndRead) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("a").data(), 1));
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("b").data(), 2));
    // Items start enabled, so this mark is tested by taking it away, the other two by setting
    // them. Each is changed on one item and read on both, which shows that it stays with its own
    // item.
    EXPECT_TRUE(store->EnableItem(1, FALSE));
    EXPECT_TRUE(store->CascadeItem(0, TRUE));
    EXPECT_TRUE(store->SeparateItem(1, TRUE));
    EXPECT_TRUE(store->IsItemEnabled(0));
    EXPECT_FALSE(store->IsItemEnabled(1));
    EXPECT_TRUE(store->IsItemCascaded(0));
    EXPECT_FALSE(store->IsItemCascaded(1));
    EXPECT_FALSE(store->IsItemSeparated(0));
    EXPECT_TRUE(store->IsItemSeparated(1));
  });
}

// ClearItemCount zeroes the count only; deleting on an empty store keeps 0.
TEST(WsMenuBoxItem, CountOfAnEmptyStoreStaysZero) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    EXPECT_TRUE(store->ClearItemCount());
    EXPECT_EQ(0, store->GetItemCount());
    // After clearing, the store is usable at once: the next item brings the count to 1, not to
    // some earlier number.
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("a").data(), 1));
    EXPECT_EQ(1, store->GetItemCount());
    EXPECT_TRUE(store->DeleteItem(0));
    EXPECT_EQ(0, store->GetItemCount());
  });
}

// A position outside the store is refused with a report and the argument
// error, and changes nothing.
TEST(WsMenuBoxItem, PositionOutsideTheStoreIsRefused) {
  MenuBoxItemRun([](CWsMenuBoxItem* store) {
    // Two conditions, because inserting allows one position more: with one item, insert at 1 would
    // append and only 2 is refused, while deleting or reading at 1 is refused already.
    capture::ExpectReports(ASSERTION_REQUIRE, "pos >= 0 && pos < itemCount");
    capture::ExpectReports(ASSERTION_REQUIRE, "pos >= 0 && pos <= itemCount");
    ASSERT_TRUE(store->AddTextItem(MenuBoxItemW("a").data(), 1));
    MCHAR buf[MENUBOX_MAX_TEXT_LEN] = {};
    HWIN h = 0;
    // Wraps the calls so that one loop checks result and error code for each. Most aim at position
    // 1, the first one past the single item, where a check that is off by one would let them
    // through.
    struct Op {
      const char* name;
      std::function<BOOL()> call;
    };
    const Op ops[] = {
        {"delete -1", [&] { return store->DeleteItem(-1); }},
        {"delete 1", [&] { return store->DeleteItem(1); }},
        {"insert 2", [&] { return store->InsertTextItem(2, MenuBoxItemW("x").data(), 2); }},
        {"insert -1", [&] { return store->InsertTextItem(-1, MenuBoxItemW("x").data(), 2); }},
        {"set text", [&] { return store->SetTextItem(1, MenuBoxItemW("x").data(), 2); }},
        {"get text", [&] { return store->GetTextItem(1, buf); }},
        {"enable", [&] { return store->EnableItem(5, TRUE); }},
        {"cascade", [&] { return store->CascadeItem(1, TRUE); }},
        {"separate", [&] { return store->SeparateItem(1, TRUE); }},
        {"link", [&] { return store->LinkSecondaryMenuBox(1, 3); }},
        {"get link", [&] { return store->GetLinkedSecondaryMenuBox(1, &h); }},
    };
    for (const Op& op : ops) {
      SCOPED_TRACE(op.name);
      // Reset for each call, so the argument error seen below was set by this call and not by the
      // one before.
      SysSetLastError(0);
      EXPECT_FALSE(op.call());
      EXPECT_EQ(0x30029u, SysGetLastError());
    }
    // GetItemID has no success result, so an outside position gives -1, the same value as for an
    // item stored with id -1. A caller who needs to tell them apart has to compare the position
    // with the count.
    EXPECT_EQ(-1, store->GetItemID(3));
    // After all the refused calls the one item is still there with its text and without the
    // cascade mark.
    EXPECT_EQ(1, store->GetItemCount());
    EXPECT_EQ("a", MenuBoxItemText(store, 0));
    EXPECT_FALSE(store->IsItemCascaded(0));
  });
}

}  // namespace
