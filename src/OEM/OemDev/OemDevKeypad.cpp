// The OEM keypad port (OemDevKeypad.h): the key-position table, the key
// history, the driver callback, the OEM message task's key and slide
// handlers, the slide line's interrupt and deferred handler, the keypad
// backlight, the board answers and the factory key injection.
//
// Relies on the keypad device's indications, the flip and slide device,
// the OEM message task, the chip kit and the host board's drivers.
#include "OemDevKeypad.h"

#include "DevFlip.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemMessageHandler.h"
#include "board/BoardGpio.h"
#include "board/BoardKeypad.h"

const UINT16 KeyCodeValue[KEY_CODE_VALUE_COUNT] = {
    266, 271, 280, 283, 257, 276, 102, 258, 263, 254,  // 0-9
    255, 256, 272, 273, 268, 101, 99,  269, 270, 264,  // 10-19
    265, 267, 284, 274, 275, 261, 277, 279, 259, 281,  // 20-29
    286, 100, 260, 287, 253, 82,  282, 288, 262, 141,  // 30-39
    85,  84,  252, 143, 80,  92,  255,                 // 40-46
};

KpdHistory kpd_his[KPD_HISTORY_COUNT];
int kpd_his_idx = 0;

const SimpleTestKey simpleTestKeyTable[SIMPLE_TEST_KEY_COUNT] = {
    {VK_HP_1, 1},
    {VK_HP_2, 2},
    {VK_HP_3, 3},
    {VK_HP_4, 4},
    {VK_HP_5, 5},
    {VK_HP_6, 6},
    {VK_HP_7, 7},
    {VK_HP_8, 8},
    {VK_HP_9, 9},
    {VK_HP_0, 10},
    {VK_HP_SEND, 11},
    {VK_HP_END, 12},
    {VK_HP_SHARP, 13},
    {VK_HP_ASTERISK, 14},
    {VK_HP_CLEAR, 15},
    {VK_HP_UP, 18},
    {VK_HP_DOWN, 20},
    {VK_HP_SIDEUP, 22},
    {VK_HP_SIDEDOWN, 23},
    {VK_HP_LEFT, 24},
    {VK_HP_RIGHT, 25},
    {VK_HP_CAMERA, 26},
    {VK_HP_OK, 27},
    {VK_HP_LEFTEASY, 28},
    {VK_HP_RIGHTEASY, 29},
    {VK_HP_END, 30},
    {VK_HP_SWITCH, 31},
    {VK_HP_HOME, 32},
    {VK_HP_HOLD, 33},
    {VK_HP_A, 65},
    {VK_HP_B, 66},
    {VK_HP_C, 67},
    {VK_HP_D, 68},
    {VK_HP_E, 69},
    {VK_HP_F, 70},
    {VK_HP_G, 71},
    {VK_HP_H, 72},
    {VK_HP_I, 73},
    {VK_HP_J, 74},
    {VK_HP_K, 75},
    {VK_HP_L, 76},
    {VK_HP_M, 77},
    {VK_HP_N, 78},
    {VK_HP_O, 79},
    {VK_HP_P, 80},
    {VK_HP_Q, 81},
    {VK_HP_R, 82},
    {VK_HP_S, 83},
    {VK_HP_T, 84},
    {VK_HP_U, 85},
    {VK_HP_V, 86},
    {VK_HP_W, 87},
    {VK_HP_X, 88},
    {VK_HP_Y, 89},
    {VK_HP_Z, 90},
    {VK_HP_PLUS, 90},
    {VK_HP_SPACE, 97},
    {VK_HP_CAPSLOCK, 98},
    {VK_HP_FN, 99},
    {VK_HP_ENTER, 100},
    {VK_HP_POINT, 101},
    {VK_HP_BACKSPACE, 102},
    {VK_HP_COMMA, 103},
    {VK_HP_SYM, 105},
    {92, 106},
    {VK_HP_MAIL, 107},
    {VK_HP_INTERNET, 108},
    {VK_HP_NONE, 0},
};

UINT16 mIndex = 0;
BOOL isLongKey = FALSE;

namespace {

BOOL s_bKeyBacklightOn = FALSE;
Hisr_t s_flipHisr = nullptr;
const OemKeyTestModeHook* s_testMode = nullptr;

BOOL TestModeHookOpen() {
  return s_testMode != nullptr && s_testMode->isOpen != nullptr && s_testMode->isOpen();
}

// The first 16 bits of a key message's payload: the driver code.
UINT16 PayloadCode(const InterTaskMsg_t* msg) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < sizeof(UINT16)) return 0;
  const UINT8* p = static_cast<const UINT8*>(msg->dataBuf);
  return static_cast<UINT16>(p[0] | (p[1] << 8));
}

// Factory injection index -> driver code; rows as (index, driver code).
struct InjectRow {
  UINT16 index;
  UINT16 code;
};
constexpr InjectRow kInjectRows[] = {
    {1, 49},  {2, 50},   {3, 51},   {4, 52},   {5, 53},   {6, 54},  {7, 55},
    {8, 56},  {9, 57},   {10, 48},  {11, 80},  {12, 81},  {13, 35}, {14, 42},
    {15, 82}, {16, 25},  {17, 26},  {18, 99},  {20, 100}, {21, 83}, {22, 84},
    {23, 85}, {24, 101}, {25, 102}, {26, 141}, {27, 83},  {28, 91}, {29, 92},
};

}  // namespace

void _OemKeySetTestModeHook(const OemKeyTestModeHook* hook) { s_testMode = hook; }

// ---- Start-up ------------------------------------------------------------------------------
void FlipSlide_init() {
  // The deferred handler posts to the OEM message task and cannot make it:
  // the task exists before the interrupt is first enabled.
  VaziZezTask_Run();
  if (s_flipHisr == nullptr)
    s_flipHisr = OSHISR_CreateDebug(FlipSlide_HISR_func, "FLIP_H", FLIP_HISR_PRIORITY,
                                    FLIP_HISR_STACK_SIZE, __FILE__, __LINE__);
  BoardRegWrite32(BOARD_GPIO_INT_CONFIG0,
                  BoardRegRead32(BOARD_GPIO_INT_CONFIG0) & ~KEY_SLIDE_GPIO_MASK);
  BoardRegWrite32(BOARD_GPIO_INT_CONFIG1,
                  BoardRegRead32(BOARD_GPIO_INT_CONFIG1) & ~KEY_SLIDE_GPIO_MASK);
  GPIO_ConfigInput(KEY_SLIDE_GPIO_MASK, KEY_SLIDE_GPIO_MASK, KEY_SLIDE_GPIO_MASK,
                   KEY_SLIDE_GPIO_MASK);
  GPIO_RegisterIsr(KEY_SLIDE_GPIO, FlipSlide_ISR);
  GPIO_EnableInterrupt(KEY_SLIDE_GPIO);
}

BOOL OemKeypadInit() {
  FlipSlide_init();
  GPIO_ClearInterrupt(KEY_SLIDE_GPIO);
  GPIO_EnableInterrupt(KEY_SLIDE_GPIO);
  GPIO_ConfigOutput(0);
  KPD_DRV_Register(OemKeyEventPost);
  HAL_Accessory_RegisterEventCB(HAL_Accessory_Button_Press, __OemKeyEarButtonPress);
  HAL_Accessory_RegisterEventCB(HAL_Accessory_Button_Release, __OemKeyEarButtonRelease);
  return TRUE;
}

// ---- Keys ------------------------------------------------------------------------------------
void OemKeyEventPost(UINT8 position, UINT8 action) {
  if (_SysGetDebugLevel() != 0) {
    int i = kpd_his_idx;
    if (i < 0 || i >= KPD_HISTORY_COUNT) i = 0;
    kpd_his[i].code = position;
    kpd_his[i].oemact = action;
    kpd_his_idx = i + 1 >= KPD_HISTORY_COUNT ? 0 : i + 1;
  }
  UINT16 code = position;
  if (position != KEY_POSITION_END && position != KEY_POSITION_EARSWITCH) {
    // The table has no entry beyond position 46: such a position is a
    // driver fault, and reading past the table would invent a key.
    if (position >= KEY_CODE_VALUE_COUNT) {
      SysDebugPrintf(KEY_CODE_EXCEPT,
                     "OemKeyEventPost: key position %u out of the key table, ignored\n",
                     static_cast<unsigned>(position));
      return;
    }
    code = KeyCodeValue[position];
  }
  switch (action) {
    case KEY_ACTION_PRESS:
      if (TestModeHookOpen() && code != KEY_DRIVER_CODE_NO_TEST) s_testMode->dispatch(code);
      OemKeyPressInd(code);
      break;
    case KEY_ACTION_RELEASE:
      OemKeyReleaseInd(code);
      break;
    case KEY_ACTION_LONGPRESS:
      OemKeyLongPressInd(code);
      break;
    default:
      break;
  }
}

BOOL PlatMsgKeyPressIndHandler(InterTaskMsg_t* msg) {
  OemKeyPressInd(PayloadCode(msg));
  return TRUE;
}

BOOL PlatMsgKeyReleaseIndHandler(InterTaskMsg_t* msg) {
  OemKeyReleaseInd(PayloadCode(msg));
  return TRUE;
}

BOOL PlatMsgKeyLongPressIndHandler(InterTaskMsg_t* msg) {
  OemKeyLongPressInd(PayloadCode(msg));
  return TRUE;
}

void __OemKeyEarButtonPress() { OemKeyPressInd(KEY_DRIVER_CODE_EARSWITCH); }
void __OemKeyEarButtonRelease() { OemKeyReleaseInd(KEY_DRIVER_CODE_EARSWITCH); }

// ---- Slide line ---------------------------------------------------------------------------------
BOOL IsFlipOn() { return GPIO_ReadPin(KEY_SLIDE_GPIO) != 0; }

void FlipSlide_ISR() {
  GPIO_DisableInterrupt(KEY_SLIDE_GPIO);
  GPIO_ClearInterrupt(KEY_SLIDE_GPIO);
  if (s_flipHisr != nullptr) OSHISR_Activate(s_flipHisr);
}

void FlipSlide_HISR_func() {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(static_cast<MsgType_t>(MSG_FLIP_SLIDE_IND), 0);
  if (msg != nullptr) PostMsgToOem(msg);
  GPIO_EnableInterrupt(KEY_SLIDE_GPIO);
}

BOOL PlatMsgFlipSlideIndHandler(InterTaskMsg_t* /*msg*/) {
  const BOOL open = IsFlipOn();
  if (open && !SlideIsUp())
    OemSlideUpInd();
  else if (!open && SlideIsUp())
    OemSlideDownInd();
  return TRUE;
}

// ---- Backlight and board answers
// --------------------------------------------------------------------
void OemKeySetBacklight(BOOL bOn) {
  if (!bOn) {
    PMU_DRV_TurnOffKpdBL();
  } else if (!s_bKeyBacklightOn) {
    PMU_DRV_TurnOnKpdBL();
  }
  s_bKeyBacklightOn = bOn ? TRUE : FALSE;
  SysDebugPrintf(KEY_CODE, "OemKeypadSetBacklight: setting value is %d\n", s_bKeyBacklightOn);
}

void OemKeySetBacklightState(BOOL bOn) { s_bKeyBacklightOn = bOn ? TRUE : FALSE; }

BOOL OemKeyIsSideKey(UINT16 code) {
  return code == VK_HP_VOICEREC || code == VK_HP_SWITCH || code == VK_HP_CAMERA_MODE ||
         code == VK_HP_RIGHTEASY;
}

UINT16 OemKeyConvertNIMBKeyToSimpleTestKey(UINT16 code) {
  for (const SimpleTestKey& row : simpleTestKeyTable)
    if (row.keyCode == code) return row.testKey;
  return 0;
}

int OemGetFolderStatus() { return IsFlipOn(); }
int OemKeyGetTouchCoverState() { return NvGetInt(NV_SI_TOUCH_LIGHT); }
int OemKeyGetTouchVersion() { return 0; }
BOOL OemKeyIsTouchCoverKey() { return FALSE; }
int OemKeyGetModeSwitchStatus() { return KEY_MODE_SWITCH_CAMERA; }

void OemKeySetMultikeyMode() {
  SysDebugPrintf(KEY_CODE, "STUB code f:%s l:%d", "OemKeySetMultikeyMode", 420);
}

void OemKeypadDestroy() {}
void run_key_data() {}
void WsKeyCallback() {}

// ---- Factory key injection
// -------------------------------------------------------------------------
UINT16 __OemKeyIndexToDriverCode(UINT16 index) {
  for (const InjectRow& row : kInjectRows)
    if (row.index == index) return row.code;
  return 0;
}

void doAction() {
  const UINT16 code = __OemKeyIndexToDriverCode(mIndex);
  OemKeyPressInd(code);
  if (isLongKey) OemKeyLongPressInd(code);
  mIndex = 0;
  OemKeyReleaseInd(code);
  isLongKey = FALSE;
}

BOOL AT_KeyHandler(InterTaskMsg_t* msg) {
  if (msg != nullptr && msg->msgType == MSG_AT_KEY_IND) doAction();
  return TRUE;
}
