// Tests of the application sound stand-in: every call of the widgets'
// sound and vibration interface is recorded in order with its arguments and
// the virtual time; the key-sound classes follow the two setters; the log
// is bounded and counts what it drops.
#include <gtest/gtest.h>

#include "Harness.h"
#include "SysBase.h"
#include "appsnd/AppSnd.h"

namespace {

// Expected values are plain literals, so renumbering an enumerator fails here. The next test
// relies on the same numbers when it checks the logged arguments, for example 46 and 55 for the
// two effects.
TEST(AppSnd, EnumValuesAreTheService) {
  EXPECT_EQ(46, APP_SND_EFFECT_TOUCH_START);
  EXPECT_EQ(50, APP_SND_EFFECT_TOUCH_DOUBLE_CLICK);
  EXPECT_EQ(55, APP_SND_EFFECT_TOUCH_BACK);
  EXPECT_EQ(71, APP_SND_EFFECT_TOUCH_TOOL_BAR);
  EXPECT_EQ(83, APP_SND_EFFECT_TOUCH_JOG_DIAL);
  EXPECT_EQ(0, APP_SND_VIB_TOUCH_CLICK);
  EXPECT_EQ(4, APP_SND_VIB_TOUCH_LIST_UP_DOWN);
  EXPECT_EQ(6, APP_SND_VIB_TOUCH_TOOLBAR);
  EXPECT_EQ(10, APP_SND_VIB_TOUCH_LIST_END);
  EXPECT_EQ(30, APP_SND_KEY_HP_CLEAR);
  // The two class values are bits that can be combined. The next test passes the same union, 24,
  // as a literal mask.
  EXPECT_EQ(24, APP_SND_KEY_TYPE_CLASS_NUM | APP_SND_KEY_TYPE_CLASS_SYMBOL);
  EXPECT_EQ(0, APP_SND_KEY_SOUND_CLASS_NORMAL);
  EXPECT_EQ(5, APP_SND_KEY_SOUND_CLASS_WINSET_MENU);
  EXPECT_EQ(7, APP_SND_KEY_SOUND_CLASS_INACTIVE);
}

TEST(AppSnd, CallsAreRecordedInOrderWithArgumentsAndVirtualTime) {
  RunInKernel([] {
    // Each test clears the log before its first call because the counts and indexes below are
    // absolute. A failed ASSERT returns from the lambda and skips the clear at its end.
    AppSndRecordClear();
    int cookie = 0;
    auto cb = [](void*) {};
    EXPECT_TRUE(__AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE));
    // The sleep is given in ticks, 1024 to the second, while records carry milliseconds, so record
    // 1 must be exactly 1000 later than record 0.
    KnSleep(1024);  // one virtual second
    EXPECT_TRUE(__AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_BACK, cb, &cookie, FALSE));
    EXPECT_TRUE(AppSndPlayVib(APP_SND_VIB_TOUCH_LIST_END));
    EXPECT_TRUE(__AppSndPlayKeySound(APP_SND_KEY_HP_CLEAR, TRUE));
    EXPECT_TRUE(
        __AppSndSetKeySoundClassByKeyType(3, APP_SND_KEY_SOUND_CLASS_WINSET_MENU, __FILE__, 4242));
    EXPECT_TRUE(__AppSndSetKeySoundClass(24, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__, 4343));

    // ASSERT stops the body here on a wrong count, before records are read by index.
    ASSERT_EQ(6u, AppSndRecordCount());
    struct Want {
      AppSndCall call;
      INT32 arg0, arg1;
      BOOL vib;
      INT32 line;
    };
    const Want want[] = {
        {APP_SND_CALL_PLAY_EFFECT_SOUND, 46, 0, TRUE, 0},
        {APP_SND_CALL_PLAY_EFFECT_SOUND, 55, 0, FALSE, 0},
        {APP_SND_CALL_PLAY_VIB, 10, 0, FALSE, 0},
        {APP_SND_CALL_PLAY_KEY_SOUND, 30, 0, TRUE, 0},
        {APP_SND_CALL_SET_KEY_SOUND_CLASS_BY_KEY_TYPE, 3, 5, FALSE, 4242},
        {APP_SND_CALL_SET_KEY_SOUND_CLASS, 24, 0, FALSE, 4343},
    };
    for (size_t i = 0; i < 6; ++i) {
      const AppSndRecord* r = AppSndRecordAt(i);
      ASSERT_NE(nullptr, r);
      EXPECT_EQ(want[i].call, r->call) << i;
      EXPECT_EQ(want[i].arg0, r->arg0) << i;
      EXPECT_EQ(want[i].arg1, r->arg1) << i;
      EXPECT_EQ(want[i].vib, r->bVibration) << i;
      EXPECT_EQ(want[i].line, r->line) << i;
    }
    EXPECT_EQ(nullptr, AppSndRecordAt(0)->callback);
    EXPECT_EQ(static_cast<AppSndCallback>(cb), AppSndRecordAt(1)->callback);
    EXPECT_EQ(&cookie, AppSndRecordAt(1)->param);
    EXPECT_EQ(AppSndRecordAt(0)->timeMs + 1000u, AppSndRecordAt(1)->timeMs);
    // Equality holds only if virtual time has stood still since the last setter, so don't add a
    // sleep between them.
    EXPECT_EQ(SysGetTick(), AppSndRecordAt(5)->timeMs);
    // With six records the last valid index is 5; an index equal to the count gives null.
    EXPECT_EQ(nullptr, AppSndRecordAt(6));

    AppSndRecordClear();
    EXPECT_EQ(0u, AppSndRecordCount());
    EXPECT_EQ(nullptr, AppSndRecordAt(0));
  });
}

// A list that confirms by sound: per-key classes while focused, then the
// number and symbol classes back to normal when it loses the focus.
TEST(AppSnd, KeySoundClassesFollowTheSetters) {
  RunInKernel([] {
    AppSndRecordClear();
    // Even keys get WINSET_MENU and odd keys INACTIVE, so no key starts as NORMAL and the later
    // resets are visible.
    for (INT32 k = 0; k <= 11; ++k)
      __AppSndSetKeySoundClassByKeyType(
          k, k % 2 ? APP_SND_KEY_SOUND_CLASS_INACTIVE : APP_SND_KEY_SOUND_CLASS_WINSET_MENU,
          __FILE__, __LINE__);
    EXPECT_EQ(APP_SND_KEY_SOUND_CLASS_WINSET_MENU, AppSndGetKeySoundClass(0));
    EXPECT_EQ(APP_SND_KEY_SOUND_CLASS_INACTIVE, AppSndGetKeySoundClass(11));
    __AppSndSetKeySoundClass(APP_SND_KEY_TYPE_CLASS_NUM, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__,
                             __LINE__);
    // Key 9 was INACTIVE, and the number mask alone resets it while key 11 keeps its class.
    EXPECT_EQ(APP_SND_KEY_SOUND_CLASS_NORMAL, AppSndGetKeySoundClass(9));
    EXPECT_EQ(APP_SND_KEY_SOUND_CLASS_INACTIVE, AppSndGetKeySoundClass(11));  // a symbol key
    __AppSndSetKeySoundClass(APP_SND_KEY_TYPE_CLASS_NUM | APP_SND_KEY_TYPE_CLASS_SYMBOL,
                             APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__, __LINE__);
    for (INT32 k = 0; k <= 11; ++k)
      EXPECT_EQ(APP_SND_KEY_SOUND_CLASS_NORMAL, AppSndGetKeySoundClass(k));
    // A key type outside the table is recorded and refused.
    EXPECT_FALSE(__AppSndSetKeySoundClassByKeyType(32, 5, __FILE__, __LINE__));
    // -1 marks a key without a class, distinct from NORMAL, which is 0.
    EXPECT_EQ(-1, AppSndGetKeySoundClass(32));
    // 12 calls from the loop, 2 mask calls and the refused one make 15; the getter adds no
    // records.
    EXPECT_EQ(15u, AppSndRecordCount());
    AppSndRecordClear();
  });
}

TEST(AppSnd, FullLogCountsDroppedCalls) {
  RunInKernel([] {
    AppSndRecordClear();
    // Each call carries its own index as the argument, which shows below which calls were kept.
    for (size_t i = 0; i < APP_SND_RECORD_MAX + 3; ++i) AppSndPlayVib(static_cast<INT32>(i));
    EXPECT_EQ(APP_SND_RECORD_MAX, AppSndRecordCount());
    EXPECT_EQ(3u, AppSndRecordDropped());
    // The last slot holds the argument MAX - 1, so a full log keeps the oldest calls and drops the
    // three newest.
    EXPECT_EQ(static_cast<INT32>(APP_SND_RECORD_MAX - 1),
              AppSndRecordAt(APP_SND_RECORD_MAX - 1)->arg0);
    // Clearing resets the drop counter as well as the records.
    AppSndRecordClear();
    EXPECT_EQ(0u, AppSndRecordDropped());
  });
}

}  // namespace
