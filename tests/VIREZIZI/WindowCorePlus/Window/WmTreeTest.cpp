// Window table, handles, the two trees and root windows: handle allocation
// and its wrap, creation order against priority, prior roots, and both
// trees' depth-first order after inserts, moves and removals compared with
// a reference model over a table of cases.
#include <algorithm>
#include <map>

#include "WmTestEnv.h"

using namespace wmtest;
using namespace VEZU;

namespace {

// Depth-first order of one tree below h, h itself first, through the
// manager's public lookups.
void Walk(INT32 kind, HWIN h, std::vector<HWIN>& out) {
  // The window goes in before its children, which makes the order parent first. Only h's children
  // are followed through their next siblings, so siblings of the starting window stay out.
  out.push_back(h);
  // Both lookups answer -1 when there is no further window. That one value ends the loop for a
  // leaf and after the last child.
  for (HWIN c = Mgr()->GetFirstChildHandle(kind, h); c != -1;
       c = Mgr()->GetNextWindowHandle(kind, c))
    Walk(kind, c, out);
}

std::vector<HWIN> WalkOf(INT32 kind, HWIN h) {
  std::vector<HWIN> out;
  Walk(kind, h, out);
  return out;
}

std::vector<HWIN> DfsOf(HWIN h) {
  std::vector<HWIN> out;
  // No tree kind is passed here. The tree test compares this walk with the creation order, and
  // with FALSE the starting window comes out first.
  CWmDFS dfs(h, FALSE);
  for (HWIN n = dfs.GetDFSNode(); n != -1; n = dfs.GetDFSNode()) out.push_back(n);
  return out;
}

// Reference model of both trees: child lists per parent, priorities.
struct Model {
  // A child sits in its parent's list in both maps, so the two differ in order but not in content.
  // The front of a list is the first child.
  std::map<HWIN, std::vector<HWIN>> create, show;
  std::map<HWIN, HWIN> parent;
  std::map<HWIN, int> prio;

  // A new window goes to the front of the creation list. In the show list it goes behind siblings
  // of positive priority: with 1 at priority 5 and 2 at 0, the show list {1, 2} becomes {1, 3, 2},
  // while the creation list becomes {3, 2, 1}.
  void Insert(HWIN p, HWIN h) {
    parent[h] = p;
    prio[h] = 0;
    create[p].insert(create[p].begin(), h);
    auto& s = show[p];
    auto it = std::find_if(s.begin(), s.end(), [&](HWIN x) { return prio[x] <= 0; });
    s.insert(it, h);
  }
  // Removes the window with everything below it, children first. The window must have been put in
  // by Insert, because the erase calls need it to be found in its parent's lists; the root is in
  // no list.
  void Remove(HWIN h) {
    // The loop runs over a copy because each nested Remove erases its window from create[h], which
    // would invalidate iterators into the original list.
    for (HWIN c : std::vector<HWIN>(create[h])) Remove(c);
    HWIN p = parent[h];
    auto& c = create[p];
    c.erase(std::find(c.begin(), c.end(), h));
    auto& s = show[p];
    s.erase(std::find(s.begin(), s.end(), h));
    // The parent and prio entries stay behind. That does no harm when a handle is given out again,
    // since Insert writes both before they are read.
    create.erase(h);
    show.erase(h);
  }
  static void ToTop(std::vector<HWIN>& v, HWIN h) {
    v.erase(std::find(v.begin(), v.end(), h));
    v.insert(v.begin(), h);
  }
  static void ToBottom(std::vector<HWIN>& v, HWIN h) {
    v.erase(std::find(v.begin(), v.end(), h));
    v.push_back(h);
  }
  // Moves the window only towards the front of the show list. Lowering leaves it in place, so the
  // list need not be sorted: {2, 1} with 2 going from 7 to -3 stays {2, 1} although 1 has priority
  // 0.
  void SetPriority(HWIN h, int p) {
    prio[h] = p;
    auto& s = show[parent[h]];
    size_t own = std::find(s.begin(), s.end(), h) - s.begin();
    size_t idx = 0;
    while (idx < s.size() && s[idx] != h && prio[s[idx]] > p) ++idx;
    if (idx < own) {
      // Erasing first is fine because idx lies before own, so the removal does not shift the place
      // of insertion.
      s.erase(s.begin() + own);
      s.insert(s.begin() + idx, h);
    }
  }
  // The window becomes the first child of dest in both trees, and its priority is kept but not
  // consulted for the place. Its own child lists are keyed by its handle, so the subtree moves
  // along untouched.
  void MoveToParent(HWIN h, HWIN dest) {
    HWIN p = parent[h];
    for (auto* m : {&create, &show}) {
      auto& v = (*m)[p];
      v.erase(std::find(v.begin(), v.end(), h));
      (*m)[dest].insert((*m)[dest].begin(), h);
    }
    parent[h] = dest;
  }
  void Walk(const std::map<HWIN, std::vector<HWIN>>& t, HWIN h, std::vector<HWIN>& out) const {
    out.push_back(h);
    // The map is const, so operator[] cannot be used. A missing key simply means a window without
    // children.
    auto it = t.find(h);
    if (it == t.end()) return;
    for (HWIN c : it->second) Walk(t, c, out);
  }
  std::vector<HWIN> WalkOf(bool showOrder, HWIN h) const {
    std::vector<HWIN> out;
    Walk(showOrder ? show : create, h, out);
    return out;
  }
};

enum class Op { Insert, Remove, TopCreate, TopShow, BottomCreate, BottomShow, Priority, Reparent };
// For Insert, a is the parent and b is not read; the new window takes the next free index. Only
// Priority and Reparent read b.
struct Step {
  Op op;
  int a;  // index of the window (into the list of windows made so far; 0 = root)
  int b;  // parent index, priority or destination index
};

struct TreeCase {
  const char* name;
  std::vector<Step> steps;
};

// Indices count inserts and are not reused after a removal. In "removals take subtrees", removing
// 2 also takes 3, the next insert under 5 becomes index 6, and removing 1 then takes 4.
const TreeCase kTreeCases[] = {
    {"flat inserts", {{Op::Insert, 0, 0}, {Op::Insert, 0, 0}, {Op::Insert, 0, 0}}},
    {"nested inserts",
     {{Op::Insert, 0, 0},
      {Op::Insert, 1, 0},
      {Op::Insert, 1, 0},
      {Op::Insert, 2, 0},
      {Op::Insert, 0, 0}}},
    {"priorities sort show order only",
     {{Op::Insert, 0, 0},
      {Op::Insert, 0, 0},
      {Op::Priority, 1, 5},
      {Op::Insert, 0, 0},
      {Op::Insert, 0, 0},
      {Op::Priority, 4, 5},
      {Op::Priority, 2, 9}}},
    {"lowered priority stays",
     {{Op::Insert, 0, 0}, {Op::Insert, 0, 0}, {Op::Priority, 2, 7}, {Op::Priority, 2, -3}}},
    {"moves in each tree",
     {{Op::Insert, 0, 0},
      {Op::Insert, 0, 0},
      {Op::Insert, 0, 0},
      {Op::TopCreate, 1, 0},
      {Op::BottomShow, 3, 0},
      {Op::BottomCreate, 2, 0},
      {Op::TopShow, 1, 0}}},
    {"removals take subtrees",
     {{Op::Insert, 0, 0},
      {Op::Insert, 1, 0},
      {Op::Insert, 2, 0},
      {Op::Insert, 1, 0},
      {Op::Insert, 0, 0},
      {Op::Remove, 2, 0},
      {Op::Insert, 5, 0},
      {Op::Remove, 1, 0}}},
    {"reparent then remove",
     {{Op::Insert, 0, 0},
      {Op::Insert, 0, 0},
      {Op::Insert, 1, 0},
      {Op::Reparent, 3, 2},
      {Op::Insert, 3, 0},
      {Op::Remove, 2, 0},
      {Op::Insert, 1, 0}}},
};

}  // namespace

TEST(WmTrees, DepthFirstOrderOfBothTreesMatchesTheReference) {
  // Set as the last statement of the task body, so a body that stops early fails the check after
  // the run instead of passing unnoticed.
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    for (const TreeCase& tc : kTreeCases) {
      SCOPED_TRACE(tc.name);
      // Every case grows under a root of its own.
      Model m;
      std::vector<HWIN> wins = {Mgr()->CreateRootWindow(SCREEN_0)};
      for (size_t i = 0; i < tc.steps.size(); ++i) {
        const Step& s = tc.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        // The handle is copied out of the vector, so the push_back in the Insert branch cannot
        // leave it dangling when the vector grows.
        HWIN a = wins[s.a];
        switch (s.op) {
          case Op::Insert: {
            HWIN h = NewWindow(a);
            TASK_ASSERT(ASSERT_NE(h, -1));
            wins.push_back(h);
            m.Insert(a, h);
            break;
          }
          case Op::Remove:
            EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), a, TRUE, FALSE));
            m.Remove(a);
            break;
          case Op::TopCreate:
            EXPECT_TRUE(Mgr()->MoveWindowToTop(a, WINDOWTREE_CREATE_ORDER));
            Model::ToTop(m.create[m.parent[a]], a);
            break;
          case Op::TopShow:
            EXPECT_TRUE(Mgr()->MoveWindowToTop(a, WINDOWTREE_SHOW_ORDER));
            Model::ToTop(m.show[m.parent[a]], a);
            break;
          case Op::BottomCreate:
            EXPECT_TRUE(Mgr()->MoveWindowToBottom(a, WINDOWTREE_CREATE_ORDER));
            Model::ToBottom(m.create[m.parent[a]], a);
            break;
          case Op::BottomShow:
            EXPECT_TRUE(Mgr()->MoveWindowToBottom(a, WINDOWTREE_SHOW_ORDER));
            Model::ToBottom(m.show[m.parent[a]], a);
            break;
          case Op::Priority:
            Win(a)->SetPriority(s.b);
            m.SetPriority(a, s.b);
            break;
          case Op::Reparent:
            EXPECT_TRUE(Mgr()->MoveWindowToAnotherParent(a, wins[s.b]));
            m.MoveToParent(a, wins[s.b]);
            break;
        }
        // Comparing after every step, not once per case, makes the trace name the first step at
        // which the manager and the model part.
        EXPECT_EQ(WalkOf(WINDOWTREE_CREATE_ORDER, wins[0]), m.WalkOf(false, wins[0]));
        EXPECT_EQ(WalkOf(WINDOWTREE_SHOW_ORDER, wins[0]), m.WalkOf(true, wins[0]));
        EXPECT_EQ(DfsOf(wins[0]), m.WalkOf(false, wins[0]));
      }
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmHandles, FirstHandleIsOneAndTheTableWrapsAfter999) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    EXPECT_EQ(root, 1);
    std::vector<HWIN> wins;
    // The root holds handle 1, so 998 more windows take 2 to 999 and fill the table.
    for (int i = 0; i < 998; ++i) wins.push_back(NewWindow(root));
    EXPECT_EQ(wins.front(), 2);
    EXPECT_EQ(wins.back(), 999);
    EXPECT_EQ(Mgr()->GetTotalHandleCount(), 999);

    // Full: -1, the creating code's window lock released, the window
    // reports its failure.
    GrpCalls().clear();
    CWmWindow* failed = new CWmWindow(100, SCREEN_0, root, "Overflow");
    EXPECT_EQ(failed->GetHandle(), -1);
    EXPECT_EQ(failed->GetErrorCode(), CWmObject::E_FAILURE);
    EXPECT_EQ(SysGetLastError(), 0x00620028u);
    EXPECT_EQ(GrpCallsOf("_WmWinUnlockWindow").size(), 1u);
    EXPECT_EQ(CountLogLines("Window handle is fulll"), 1);
    EXPECT_EQ(CountLogLines("There is no available window slot."), 1);
    // The object exists although it got no handle, so it is deleted directly and not destroyed
    // through the manager.
    delete failed;

    // Freed 5 and 7: the search wraps past 999 to 1 and takes 5, then 7.
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), 5, TRUE, FALSE));
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), 7, TRUE, FALSE));
    EXPECT_EQ(NewWindow(root), 5);
    EXPECT_EQ(NewWindow(root), 7);
    // Every slot but the last-given one in use, and that one freed: still full.
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), 7, TRUE, FALSE));
    // Only 998 handles are in use at this point, yet the answer is -1: a caller cannot read -1 as
    // proof that 999 windows exist.
    EXPECT_EQ(Mgr()->GetNewWindowHandle(), -1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmHandles, RegisteringAHandleTwiceIsRefused) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN a = NewWindow(root);
    EXPECT_FALSE(Mgr()->RegisterWindow(Win(a), root, FALSE));
    EXPECT_FALSE(Mgr()->RegisterWindow(nullptr, root, FALSE));
    // A refused registration must leave the tree alone, so the window still appears once. The
    // parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(WalkOf(WINDOWTREE_CREATE_ORDER, root), (std::vector<HWIN>{root, a}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(WmTrees, EqualPrioritiesRunNewestFirstAndAHigherOneLeadsShowOrderOnly) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN a = NewWindow(root);
    HWIN b = NewWindow(root);
    HWIN c = NewWindow(root);
    // Raised before d is created, so that d's insertion has to go behind c in show order while
    // still leading the creation order.
    Win(c)->SetPriority(3);
    HWIN d = NewWindow(root);
    EXPECT_EQ(WalkOf(WINDOWTREE_CREATE_ORDER, root), (std::vector<HWIN>{root, d, c, b, a}));
    EXPECT_EQ(WalkOf(WINDOWTREE_SHOW_ORDER, root), (std::vector<HWIN>{root, c, d, b, a}));
    // Raising goes before the first sibling of lower or equal priority and
    // returns it; lowering moves nothing and returns the window itself.
    EXPECT_EQ(Win(a)->SetPriority(3), c);
    EXPECT_EQ(WalkOf(WINDOWTREE_SHOW_ORDER, root), (std::vector<HWIN>{root, a, c, d, b}));
    // The new priority is below b's 0, yet d keeps its place ahead of b, as the next show order
    // walk confirms.
    EXPECT_EQ(Win(d)->SetPriority(-1), d);
    EXPECT_EQ(Win(c)->SetPriority(9), a);
    // The results differ by case: the sibling now behind the window after a move, the window
    // itself after lowering, and -1 when a raised window already leads.
    EXPECT_EQ(Win(c)->SetPriority(10), -1);  // already first
    EXPECT_EQ(WalkOf(WINDOWTREE_SHOW_ORDER, root), (std::vector<HWIN>{root, c, a, d, b}));
    EXPECT_EQ(WalkOf(WINDOWTREE_CREATE_ORDER, root), (std::vector<HWIN>{root, d, c, b, a}));
    EXPECT_EQ(Mgr()->SetWindowShowOrder(d, a), -1);
    EXPECT_EQ(CountLogLines("is not matched to param"), 1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmRoots, PriorRootStaysAboveEveryNormalRoot) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN idle = Mgr()->CreateRootWindow(SCREEN_0);
    EXPECT_EQ(Mgr()->GetIdleRoot(), idle);
    HWIN prior = Mgr()->CreatePriorRootWindow(SCREEN_0);
    EXPECT_EQ(Mgr()->CreatePriorRootWindow(SCREEN_0), prior);
    EXPECT_EQ(Win(prior)->GetPriority(), 4096);
    EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), prior);
    EXPECT_EQ(Mgr()->GetCurrentAppRootWindow(SCREEN_0), idle);
    HWIN app = Mgr()->CreateRootWindow(SCREEN_0);
    EXPECT_EQ(Mgr()->GetCurrentAppRootWindow(SCREEN_0), app);
    // Kind 2 is the show order and 1 the creation order. The prior root leads both, unlike an
    // ordinary window, whose priority affects the show order alone.
    for (INT32 kind : {1, 2}) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(Mgr()->GetPrevWindowHandle(kind, prior), -1);
      EXPECT_EQ(Mgr()->GetNextWindowHandle(kind, prior), app);
    }
    EXPECT_TRUE(Mgr()->SetCurrentRootWindow(idle));
    // Making a root current puts it directly behind the prior root, not in front of it: prior,
    // app, idle becomes prior, idle, app.
    EXPECT_EQ(Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, prior), idle);
    EXPECT_EQ(Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, idle), app);
    EXPECT_EQ(Mgr()->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, prior), idle);
    // Setting the root that is already current still succeeds; only the log line shows that it was
    // a repeat.
    EXPECT_TRUE(Mgr()->SetCurrentRootWindow(idle));
    EXPECT_EQ(CountLogLines("current root window and setting root window are same"), 1);
    // A main window under the prior root sees it as its root.
    HWIN popup = NewWindow(prior);
    EXPECT_EQ(Mgr()->GetRootWindowHandle(popup), prior);
    EXPECT_EQ(Mgr()->GetMainWindowHandle(popup), popup);
    EXPECT_TRUE(Mgr()->DestroyRootWindow(prior));
    EXPECT_FALSE(Mgr()->IsWindowValid(popup));
    EXPECT_EQ(Mgr()->GetPriorRootWindow(SCREEN_0), -1);
    EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), idle);
    // Any tree kind other than 2 is the creation order.
    EXPECT_EQ(Mgr()->GetNextWindowHandle(7, idle), app);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmRoots, IdleRootIsKeptAndTheOnlyRootOfAScreenIsNotDestroyed) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN idle = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN main = NewWindow(idle, "Idle");
    HWIN other = NewWindow(idle, "Other");
    EXPECT_EQ(Mgr()->GetIdleMainWindowHandle(), main);
    // TRUE does not mean the window is gone: the idle root survives the call, as the next check
    // shows.
    EXPECT_TRUE(Mgr()->DestroyRootWindow(idle));
    EXPECT_TRUE(Mgr()->IsWindowValid(idle));
    HWIN s1 = Mgr()->CreateRootWindow(SCREEN_1);
    // The expected report is announced before the call that raises it. SCREEN_1 has no second root
    // to take over from s1.
    capture::ExpectReports(ASSERTION_ASSERT, "pNextRootWindow");
    EXPECT_FALSE(Mgr()->DestroyRootWindow(s1));
    EXPECT_TRUE(Mgr()->IsWindowValid(s1));
    // The count is asserted first because the next line reads element 0.
    TASK_ASSERT(ASSERT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT)[0].expression, "pNextRootWindow");
    // Root windows are refused by operations that need a window below one.
    EXPECT_EQ(Mgr()->GetMainWindowHandle(idle), -1);
    EXPECT_EQ(SysGetLastError(), 0x00030026u);
    EXPECT_FALSE(Mgr()->DetachWindowFromTree(idle));
    EXPECT_FALSE(Mgr()->DestroyWindowInSide(idle, TRUE, FALSE));
    EXPECT_EQ(Mgr()->GetPrevRootHandleInSameScreen(s1), -1);
    EXPECT_EQ(Mgr()->GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, other), -1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(WmTrees, WalkFromALeafGivesTheLeafThenTheEnd) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN main = NewWindow(root);
    HWIN leaf = NewWindow(main);
    // Gives the tree a window outside the leaf's subtree, which the walk from the leaf must not
    // return.
    NewWindow(root);
    CWmDFS dfs(leaf, FALSE);
    EXPECT_EQ(dfs.GetDFSNode(), leaf);
    EXPECT_EQ(dfs.GetDFSNode(), -1);
    CWmDFS childFirst(main, TRUE);
    // With TRUE the walk from main ends at once, although main has a child.
    EXPECT_EQ(childFirst.GetDFSNode(), -1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}
