// Tests of the OEM keypad port: the key-position table and the codes the
// keypad device makes of it, positions 10 and 46 kept from the test-mode
// hook, positions beyond the table, the key history, the simple test-key
// table, the headset button, the slide line's set-up and its interrupts,
// the OEM message task's key messages, the factory key injection, the
// keypad backlight and the board answers.
#include <algorithm>
#include <cstring>

#include "DevFlip.h"
#include "DevKeypad.h"
#include "InputTestSupport.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevKeypad.h"
#include "OemMessageHandler.h"
#include "board/BoardGpio.h"
#include "board/BoardKeypad.h"

namespace {

using inputtest::Logged;
using inputtest::PumpUntil;
using inputtest::RunOrvel;
using inputtest::Script;
using inputtest::StartDevices;
using inputtest::Trace;
using Lines = std::vector<std::string>;

// The position table as the keypad device reads it: each position's driver
// code converts to this platform key with the default keyboard layout.
TEST(OemDevKeypad, EveryPositionGivesItsPlatformKey) {
  const UINT16 kPlatform[KEY_CODE_VALUE_COUNT] = {
      VK_HP_G,        VK_HP_C,        VK_HP_SPACE,    VK_HP_9,         VK_HP_5,        VK_HP_FN,
      VK_HP_RIGHT,    VK_HP_6,        VK_HP_S,        VK_HP_2,         VK_HP_3,        VK_HP_4,
      VK_HP_V,        VK_HP_B,        VK_HP_ASTERISK, VK_HP_LEFT,      VK_HP_UP,       VK_HP_PLUS,
      VK_HP_X,        VK_HP_SHARP,    VK_HP_F,        VK_HP_H,         VK_HP_0,        VK_HP_N,
      VK_HP_M,        VK_HP_SYM,      VK_HP_MAIL,     VK_HP_COMMA,     VK_HP_7,        VK_HP_POINT,
      VK_HP_K,        VK_HP_DOWN,     VK_HP_8,        VK_HP_L,         VK_HP_1,        VK_HP_CLEAR,
      VK_HP_ENTER,    VK_HP_CAPSLOCK, VK_HP_A,        VK_HP_CAMERA,    VK_HP_SIDEDOWN, VK_HP_SIDEUP,
      VK_HP_VOICEREC, VK_HP_HOLD,     VK_HP_SEND,     VK_HP_RIGHTEASY, VK_HP_3};
  for (int p = 0; p < KEY_CODE_VALUE_COUNT; ++p)
    EXPECT_EQ(kPlatform[p], _KeyConvertDriverCode(KeyCodeValue[p]))
        << "position " << p << " driver code " << KeyCodeValue[p];
  EXPECT_EQ(VK_HP_END, _KeyConvertDriverCode(KEY_POSITION_END));
  EXPECT_EQ(VK_HP_EARSWITCH, _KeyConvertDriverCode(KEY_POSITION_EARSWITCH));
  EXPECT_EQ(255, KeyCodeValue[10]);
  EXPECT_EQ(255, KeyCodeValue[46]);
}

// The test-mode hook gets every pressed key's driver code but 255: the
// "3" keys at positions 10 and 46 reach only the keypad device.
std::vector<UINT16>* gHookKeys;
BOOL HookOpen() { return TRUE; }
void HookDispatch(UINT16 code) { gHookKeys->push_back(code); }
const OemKeyTestModeHook kHook = {HookOpen, HookDispatch};

TEST(OemDevKeypad, PositionsTenAndFortySixAreNotHandedToTheTestMode) {
  std::vector<UINT16> hook;
  Lines pressed;
  gHookKeys = &hook;
  RunOrvel([&] {
    StartDevices();
    _OemKeySetTestModeHook(&kHook);
    Script("500 slide up\n1000 press p9\n1500 press p10\n2000 press p46\n2500 press END\n");
    PumpUntil(3000);
    _OemKeySetTestModeHook(nullptr);
    pressed = inputtest::TraceOf("EV_KEY_PRESSED");
  });
  EXPECT_EQ((std::vector<UINT16>{254, 81}), hook);
  EXPECT_EQ((Lines{"1048 EV_KEY_PRESSED VK_HP_2", "1548 EV_KEY_PRESSED VK_HP_3",
                   "2048 EV_KEY_PRESSED VK_HP_3", "2548 EV_KEY_PRESSED VK_HP_END"}),
            pressed);
}

// A position the table has no entry for (other than the end key 81 and the
// ear switch 137) is logged and dropped: no indication, no hook, no key held.
TEST(OemDevKeypad, PositionBeyondTheTableIsIgnored) {
  std::vector<UINT16> hook;
  gHookKeys = &hook;
  RunOrvel([&] {
    StartDevices();
    _OemKeySetTestModeHook(&kHook);
    for (UINT8 position : {UINT8{47}, UINT8{80}, UINT8{82}, UINT8{136}, UINT8{138}, UINT8{255}})
      OemKeyEventPost(position, KEY_ACTION_PRESS);
    _OemKeySetTestModeHook(nullptr);
    EXPECT_FALSE(_KeyIsOn());
    EXPECT_TRUE(Logged("OemKeyEventPost: key position 255 out of the key table, ignored\n"));
  });
  EXPECT_TRUE(hook.empty());
}

// The history records {position, action} while the debug level is above 0
// and wraps after 20 entries; at level 0 nothing is written.
TEST(OemDevKeypad, KeyHistoryIsWrittenOnlyAboveDebugLevelZeroAndWraps) {
  RunOrvel([&] {
    StartDevices();
    std::memset(kpd_his, 0, sizeof kpd_his);
    kpd_his_idx = 0;
    _SysSetDebugLevel(0);
    OemKeyEventPost(40, KEY_ACTION_PRESS);
    OemKeyEventPost(40, KEY_ACTION_RELEASE);
    EXPECT_EQ(0, kpd_his_idx);
    EXPECT_EQ(0, kpd_his[0].code);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    for (int i = 0; i < 11; ++i) {
      OemKeyEventPost(static_cast<UINT8>(i), KEY_ACTION_PRESS);
      OemKeyEventPost(static_cast<UINT8>(i), KEY_ACTION_RELEASE);
    }
    EXPECT_EQ(2, kpd_his_idx);  // 22 entries: wrapped once
    EXPECT_EQ(10, kpd_his[0].code);
    EXPECT_EQ(KEY_ACTION_PRESS, kpd_his[0].oemact);
    EXPECT_EQ(10, kpd_his[1].code);
    EXPECT_EQ(KEY_ACTION_RELEASE, kpd_his[1].oemact);
    EXPECT_EQ(1, kpd_his[2].code);
  });
}

TEST(OemDevKeypad, SimpleTestKeysFirstRowWins) {
  struct Row {
    UINT16 key;
    UINT16 number;
  };
  const Row rows[] = {{VK_HP_1, 1},     {VK_HP_0, 10},      {VK_HP_END, 12},
                      {VK_HP_UP, 18},   {VK_HP_HOLD, 33},   {VK_HP_Z, 90},
                      {VK_HP_PLUS, 90}, {92, 106},          {VK_HP_INTERNET, 108},
                      {VK_HP_NONE, 0},  {VK_HP_BUTTON4, 0}, {VK_HP_EARSWITCH, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(r.number, OemKeyConvertNIMBKeyToSimpleTestKey(r.key)) << r.key;
  EXPECT_EQ(SIMPLE_TEST_KEY_COUNT,
            static_cast<int>(sizeof simpleTestKeyTable / sizeof simpleTestKeyTable[0]));
}

// The headset button reaches the keypad device as the ear switch.
TEST(OemDevKeypad, HeadsetButtonIsTheEarSwitch) {
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    Script("1000 headset down\n1100 headset up\n");
    PumpUntil(1500);
    trace = Trace();
  });
  EXPECT_EQ((Lines{"1048 EV_KEY_PRESSED VK_HP_EARSWITCH", "1099 EV_KEY_RELEASED VK_HP_EARSWITCH"}),
            trace);
}

// The slide line's set-up, in order, on the GPIO block and its registers.
TEST(OemDevKeypad, SlideLineSetUpSequence) {
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    trace = BoardRegTrace();
  });
  Lines ops;
  for (const std::string& l : trace) ops.push_back(l.substr(l.find(' ') + 1));
  EXPECT_EQ((Lines{"read 0x088ce020 0x00000000", "write 0x088ce020 0x00000000",
                   "read 0x088ce028 0x00000000", "write 0x088ce028 0x00000000",
                   "gpio config-input 0x40000000 0x40000000 0x40000000 0x40000000",
                   "gpio register-isr 30", "gpio enable 30", "gpio clear 30", "gpio enable 30",
                   "gpio config-output 0x00000000"}),
            ops);
}

// The interrupt-configuration registers keep their other bits.
TEST(OemDevKeypad, SlideSetUpClearsOnlyBitThirty) {
  UINT32 r0 = 0, r1 = 0;
  RunOrvel([&] {
    BoardGpioReset();
    BoardRegWrite32(BOARD_GPIO_INT_CONFIG0, 0xFFFFFFFFu);
    BoardRegWrite32(BOARD_GPIO_INT_CONFIG1, 0x40000001u);
    FlipSlide_init();
    r0 = BoardRegRead32(BOARD_GPIO_INT_CONFIG0);
    r1 = BoardRegRead32(BOARD_GPIO_INT_CONFIG1);
  });
  EXPECT_EQ(0xBFFFFFFFu, r0);
  EXPECT_EQ(0x00000001u, r1);
}

// Two interrupts of one opening (a contact bounce) post two messages; the
// handler turns them into one slide-up, and closing gives one slide-down.
TEST(OemDevKeypad, BouncingSlideGivesOneIndicationPerMovement) {
  int isrRuns = 0;
  size_t ups = 0, downs = 0;
  RunOrvel([&] {
    StartDevices();
    Script(
        "500 slide up\n501 slide bounce\n503 slide bounce\n2000 slide down\n2001 slide bounce\n");
    PumpUntil(3000);
    isrRuns = BoardGpioIsrRuns(KEY_SLIDE_GPIO);
    for (const std::string& l : inputtest::KeypadLines()) {
      ups += l == "OemSlideUpInd: Slide is up\n";
      downs += l == "OemSlideDownInd: Slide is down\n";
    }
    EXPECT_TRUE(BoardGpioInterruptEnabled(KEY_SLIDE_GPIO));  // re-enabled by the deferred handler
  });
  EXPECT_EQ(5, isrRuns);
  EXPECT_EQ(1u, ups);
  EXPECT_EQ(1u, downs);
}

// Key messages of the OEM message task carry the driver code in their
// first 16 bits; the task releases every message.
TEST(OemDevKeypad, KeyMessagesOfTheMessageTaskReachTheDevice) {
  Lines trace;
  size_t liveAfter = 1;
  RunOrvel([&] {
    StartDevices();
    const MsgType_t types[] = {MSG_KEY_PRESS_IND, MSG_KEY_LONGPRESS_IND, MSG_KEY_RELEASE_IND};
    for (MsgType_t type : types) {
      InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(type, 2);
      TASK_ASSERT(ASSERT_NE(nullptr, msg));
      static_cast<UINT8*>(msg->dataBuf)[0] = 84;  // volume up
      static_cast<UINT8*>(msg->dataBuf)[1] = 0;
      PostMsgToOem(msg);
      inputtest::PumpFor(100);
    }
    trace = Trace();
    liveAfter = KitLiveInterTaskMsgs();
  });
  EXPECT_EQ((Lines{"97 EV_KEY_PRESSED VK_HP_SIDEUP", "149 EV_KEY_LONGPRESSED VK_HP_SIDEUP",
                   "250 EV_KEY_RELEASED VK_HP_SIDEUP"}),
            trace);
  EXPECT_EQ(0u, liveAfter);
}

TEST(OemDevKeypad, FactoryInjectionIndexTable) {
  struct Row {
    UINT16 index, code;
  };
  const Row rows[] = {{1, 49},   {9, 57},  {10, 48}, {11, 80}, {12, 81},  {13, 35},
                      {14, 42},  {15, 82}, {16, 25}, {17, 26}, {18, 99},  {19, 0},
                      {20, 100}, {21, 83}, {22, 84}, {23, 85}, {24, 101}, {25, 102},
                      {26, 141}, {27, 83}, {28, 91}, {29, 92}, {0, 0},    {30, 0}};
  for (const Row& r : rows) EXPECT_EQ(r.code, __OemKeyIndexToDriverCode(r.index)) << r.index;
}

// Message 0xE309 runs the injection: press, long press when asked, release;
// the index and the long flag are consumed.
TEST(OemDevKeypad, FactoryInjectionPressesLongPressesAndReleases) {
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    InterTaskMsg_t msg;
    std::memset(&msg, 0, sizeof msg);
    msg.msgType = static_cast<MsgType_t>(MSG_AT_KEY_IND);
    mIndex = 22;
    isLongKey = TRUE;
    EXPECT_TRUE(AT_KeyHandler(&msg));
    EXPECT_EQ(0, mIndex);
    EXPECT_FALSE(isLongKey);
    inputtest::PumpFor(100);
    trace = Trace();
  });
  EXPECT_EQ((Lines{"97 EV_KEY_PRESSED VK_HP_SIDEUP", "97 EV_KEY_LONGPRESSED VK_HP_SIDEUP",
                   "97 EV_KEY_RELEASED VK_HP_SIDEUP"}),
            trace);
}

// The power-management driver is switched on only when the light was off.
TEST(OemDevKeypad, BacklightCallsThePowerDriverOnlyOnAChange) {
  Lines pmu;
  RunOrvel([&] {
    StartDevices();
    BoardKeypadReset();
    OemKeySetBacklight(TRUE);
    OemKeySetBacklight(TRUE);
    OemKeySetBacklight(FALSE);
    OemKeySetBacklight(FALSE);
    OemKeySetBacklight(TRUE);
    EXPECT_TRUE(Logged("OemKeypadSetBacklight: setting value is 1\n"));
  });
  // (the record is read after the run: the test thread may read it)
  for (const std::string& c : BoardKeypadCalls())
    if (c.rfind("pmu", 0) == 0) pmu.push_back(c);
  EXPECT_EQ((Lines{"pmu kpdbl on", "pmu kpdbl off", "pmu kpdbl off", "pmu kpdbl on"}), pmu);
}

TEST(OemDevKeypad, BoardAnswers) {
  RunOrvel([&] {
    StartDevices();
    for (UINT16 k : {VK_HP_VOICEREC, VK_HP_SWITCH, VK_HP_CAMERA_MODE, VK_HP_RIGHTEASY})
      EXPECT_TRUE(OemKeyIsSideKey(k)) << k;
    for (UINT16 k : {VK_HP_SIDEUP, VK_HP_A, VK_HP_LEFTEASY}) EXPECT_FALSE(OemKeyIsSideKey(k)) << k;
    EXPECT_EQ(0, OemGetFolderStatus());
    BoardGpioSetLevel(KEY_SLIDE_GPIO, 1);
    EXPECT_EQ(1, OemGetFolderStatus());
    EXPECT_EQ(1, KeyGetFolderStatus());
    _NvTestOverrideInt(NV_SI_TOUCH_LIGHT, 3);
    EXPECT_EQ(3, OemKeyGetTouchCoverState());
    EXPECT_EQ(0, OemKeyGetTouchVersion());
    EXPECT_FALSE(OemKeyIsTouchCoverKey());
    EXPECT_EQ(KEY_MODE_SWITCH_CAMERA, KeyGetModeSwitchStatus());
    KeypadSetMultikeyMode(TRUE);
    EXPECT_TRUE(KeypadGetMultikeyMode());
    const Lines lines = inputtest::KeypadLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("STUB code f:OemKeySetMultikeyMode l:420", 0) == 0;
    }));
    inputtest::PumpFor(10);
  });
}

}  // namespace
