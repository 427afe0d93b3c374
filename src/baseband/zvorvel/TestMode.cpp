// The test mode's task, messages and repeat timer, the command state and
// levels, the command tables and their lookup, the input rules of keys and
// received values with the input locks of the direct screens, and the menu
// screens (TestMode.h).
#include "TestMode.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "NvBackup.h"
#include "OemDevKeypad.h"
#include "atkit/SioPort.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitMsg.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"
#include "pshdisplay/OemPsh.h"

// ---- State -------------------------------------------------------------------------------------
TMStartStopSig_type TMStartStopSig = TM_NONE;
int TMCommand = TM_IDLE_CODE;
int old_TMCommand = 0;
TMCommand_level_type TMCommand_level = OPCODE_LEVEL;
int submenu_selection = TM_NO_SELECTION;
int old_submenu_selection = 0;
int tm_key_input_temp = TM_NO_INPUT;
unsigned int TMCommandTouchSave = 0;
int keybuffer[TM_KEY_DIGITS];
int key_count = 0;
UINT8 minus_flag = 0;
UINT8 key_lock_flag = 0;
UINT8 send_key_flag = 0;
UINT8 delete_ch_flag = 0;
UINT8 window_state = 0;
int tm_i = 0, tm_i_1 = 0, tm_i_2 = 0, tm_i_4 = 0;
char testbuffer[TM_LINES][TM_LINE_SIZE];

const TMCommand_table_type* TMCommand_Sound_table = nullptr;
int max_TMCommand_Sound_table = 0;

namespace {

constexpr MsgType_t MSG_TM_TICK = static_cast<MsgType_t>(0xF800);
constexpr MsgType_t MSG_TM_STOP = static_cast<MsgType_t>(0xF801);
constexpr TPriority_t kTaskPriority = 24;
constexpr UInt32 kTaskStack = 28192;
constexpr UInt32 kQueueEntries = 100;
constexpr Ticks_t kTickPeriod = 1024;

// Platform key codes the test mode reads.
constexpr UINT16 kKeyStar = 42, kKeySharp = 35;
constexpr UINT16 kKeyDelete = 82, kKeyEnter = 91, kKeyBack = 92;
constexpr UINT16 kKeyUp1 = 84, kKeyUp2 = 99, kKeyDown1 = 85, kKeyDown2 = 100;
constexpr UINT16 kKeyHold = 80, kKeyRelease = 141;

Queue_t gQueue = nullptr;
Task_t gTask = nullptr;
Timer_t gTimer = nullptr;
void (*gStopHandlers[TM_STOP_HANDLERS])() = {};

// ---- Input locks of the direct screens ------------------------------------------------------
enum : UINT8 {
  LOCK_DIGITS = 1,
  LOCK_BACK = 2,
  LOCK_UP = 4,
  LOCK_DOWN = 8,
  LOCK_ALL = 16,  // keys and received values are ignored
};
struct ScreenLock {
  int code;
  UINT8 locks;
};
constexpr UINT8 kBackUpDown = LOCK_BACK | LOCK_UP | LOCK_DOWN;
constexpr UINT8 kDebugLocks = LOCK_DIGITS | LOCK_BACK;
constexpr ScreenLock kScreenLocks[] = {
    {TM_CODE_IMEI, LOCK_ALL},
    {TM_CODE_SW_VERSION, LOCK_ALL},
    {TM_CODE_VIBRATION, kBackUpDown},
    {TM_CODE_BATTERY, LOCK_ALL},
    {TM_CODE_HW_VERSION, LOCK_ALL},
    {TM_CODE_ALL_VERSIONS, LOCK_ALL},
    {TM_CODE_SLEEP_SIGNALS, LOCK_ALL},
    {TM_CODE_FTA_HW_VERSION, LOCK_ALL},
    {TM_CODE_FTA_SW_VERSION, LOCK_ALL},
    {TM_CODE_RF_MENU, kBackUpDown},
    {TM_CODE_RF_MENU * 10 + 1, LOCK_UP | LOCK_DOWN},
    {TM_CODE_RF_MENU * 10 + 2, LOCK_UP | LOCK_DOWN},
    {TM_CODE_BT_RF_POWER_OFF, LOCK_ALL},
    {TM_CODE_MP3, kBackUpDown},
    {TM_CODE_MELODY, kBackUpDown},
    {TM_CODE_NORMAL_USB, kBackUpDown},
    {TM_CODE_MTT_USB, kBackUpDown},
    {TM_CODE_LOOPBACK, kBackUpDown},
    {TM_CODE_UNIQUE_NUMBER, LOCK_ALL},
    {TM_CODE_DEBUG_FIRST, kDebugLocks | LOCK_UP},
    {TM_CODE_DEBUG_FIRST + 1, kDebugLocks},
    {TM_CODE_DEBUG_FIRST + 2, kDebugLocks},
    {TM_CODE_DEBUG_FIRST + 3, kDebugLocks},
    {TM_CODE_DEBUG_FIRST + 4, kDebugLocks},
    {TM_CODE_DEBUG_FIRST + 5, kDebugLocks | LOCK_DOWN},
};

UINT8 LocksOf(int code) {
  for (const ScreenLock& l : kScreenLocks)
    if (l.code == code) return l.locks;
  return 0;
}
bool Locked(UINT8 what) {
  const UINT8 locks = LocksOf(old_TMCommand);
  return (locks & (what | LOCK_ALL)) != 0;
}
bool InputLocked() { return (LocksOf(old_TMCommand) & LOCK_ALL) != 0; }

// ---- Messages ----------------------------------------------------------------------------------
void Post(MsgType_t type) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(type, 0);
  OSStatus_t status = OSSTATUS_FAILURE;
  if (msg != nullptr) status = OSQUEUE_PostDebug(gQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__);
  if (status != OSSTATUS_SUCCESS) __xassert("status == OSSTATUS_SUCCESS", __FILE__, __LINE__);
}

void TimerEntry(UInt32 /*id*/) { Post(MSG_TM_TICK); }

void TestModeProcess() {
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (OSQUEUE_PendDebug(gQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;
    if (msg == nullptr) continue;
    if (msg->msgType == MSG_TM_TICK) TestMode_poll();
    if (msg->msgType == MSG_TM_STOP) TMStop();
    FreeInterTaskMsg(msg);
  }
}

// The first decimal digit of a code up to 999,999,999 (-1 above).
int FirstDigit(int code) {
  if (code < 0 || code > 999999999) return -1;
  while (code >= 10) code /= 10;
  return code;
}

void NotExist(int code) {
  std::memset(testbuffer, 0, sizeof testbuffer);
  TM_SetLine(0, "Press Back Key");
  TM_SetLine(1, "or # key");
  TM_SetLine(2, "TMCommand:%ld", static_cast<long>(code));
  TM_ShowLines(3);
  key_lock_flag = 1;
  TMCommand = TM_IDLE_CODE;
}

void BackKey() {
  TMCommandTouchSave /= 10;
  TMCommand = old_TMCommand = static_cast<int>(TMCommandTouchSave);
  tm_i_1 = tm_i_2 = tm_i_4 = 0;
  submenu_selection = TM_NO_SELECTION;
  old_submenu_selection = 0;
}

// At level 0 a key sets the code to run; the back key then goes to the
// parent of the code on show, so the touch path's code follows.
void SetCodeFromKey(int code) {
  TMCommand = old_TMCommand = code;
  if (code >= 0) TMCommandTouchSave = static_cast<unsigned int>(code);
}

// The number the typed digits form, with its sign.
long long TypedNumber() {
  long long n = 0;
  for (int i = 0; i < key_count; ++i) n = n * 10 + keybuffer[i];
  return minus_flag ? -n : n;
}

void NumberEntryKey(UINT16 keyCode) {
  if (keyCode >= '0' && keyCode <= '9') {
    if (key_count >= TM_KEY_DIGITS) return;
    // Ten digits can leave the range of an int: a digit that would carry
    // the number past it is ignored, as one beyond the tenth is.
    keybuffer[key_count++] = keyCode - '0';
    const long long n = TypedNumber();
    if (n < INT_MIN || n > INT_MAX) --key_count;
    return;
  }
  switch (keyCode) {
    case kKeyDelete:
      if (key_count > 0) --key_count;
      return;
    case kKeyEnter: {
      const long long n = TypedNumber();
      minus_flag = 0;
      tm_key_input_temp = static_cast<int>(n);
      key_count = 0;
      return;
    }
    case kKeySharp:
    case kKeyBack:
      if (!Locked(LOCK_BACK)) BackKey();
      return;
    case kKeyStar:
      if (key_count == 0) minus_flag = 1;
      return;
    default:
      return;
  }
}

void OtherKey(UINT16 keyCode) {
  switch (keyCode) {
    case kKeySharp:
    case kKeyBack:
      if (window_state)
        window_state = 0;
      else if (!Locked(LOCK_BACK))
        BackKey();
      return;
    case kKeyHold:
      TMCommand = TM_IDLE_CODE;
      key_lock_flag = send_key_flag = 1;
      return;
    case kKeyRelease:
      if (send_key_flag) {
        key_lock_flag = send_key_flag = 0;
        TMCommand = old_TMCommand;
      }
      return;
    default:
      return;
  }
}

// `base` times `scale` plus `add` into `out`; false (and `out` kept) when
// the result leaves the range of an int: a received code or selection can
// be anywhere in that range, and a key that would carry it past the end
// does nothing.
bool KeyStep(int base, int scale, int add, int* out) {
  const long long v = static_cast<long long>(base) * scale + add;
  if (v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// Level 0 and 1 keys while the keys are not held; false when the key is
// not one of them.
bool MenuKey(UINT16 keyCode) {
  const bool up = keyCode == kKeyUp1 || keyCode == kKeyUp2;
  const bool down = keyCode == kKeyDown1 || keyCode == kKeyDown2;
  if (up || down) {
    if (Locked(up ? LOCK_UP : LOCK_DOWN)) return true;
    const int step = up ? -1 : 1;
    int next = 0;
    if (TMCommand_level == OPCODE_LEVEL) {
      if (KeyStep(TMCommand == TM_IDLE_CODE ? old_TMCommand : TMCommand, 1, step, &next))
        SetCodeFromKey(next);
    } else if (KeyStep(
                   submenu_selection == TM_NO_SELECTION ? old_submenu_selection : submenu_selection,
                   1, step, &next)) {
      submenu_selection = old_submenu_selection = next;
    }
    return true;
  }
  if (keyCode >= '0' && keyCode <= '9') {
    const int digit = keyCode - '0';
    if (!Locked(LOCK_DIGITS)) {
      int next = 0;
      if (TMCommand_level != OPCODE_LEVEL)
        submenu_selection = digit;
      else if (KeyStep(TMCommand == TM_IDLE_CODE ? old_TMCommand : TMCommand, 10, digit, &next))
        SetCodeFromKey(next);
    }
    delete_ch_flag = 1;
    return true;
  }
  return false;
}

// ---- Menus
// ---------------------------------------------------------------------------------------
struct MenuScreen {
  int code;
  const char* const* lines;
  int count;
};
const char* const kMenu0[] = {"[1] Debug Screen", "[2] Version Information",
                              "[3] RF Test",      "[4] Base Band",
                              "[5] Audio",        "[6] Common"};
const char* const kMenu1[] = {"[1] Basic Mode Information",
                              "[2] UE Capabilty Information",
                              "[3] Access Stratum Information",
                              "[4] MM Information",
                              "[5] GMM Information",
                              "[6] NeighborCell Information",
                              "[7] Reselection Information",
                              "[8] Phone control"};
const char* const kMenu2[] = {"[1] IMEI, SW_VER", "[2] HW_VER, Rf_Cal_date",
                              "[3] Bluetooth Information"};
const char* const kMenu3[] = {
    "[1] Remove Cal data",      "[2] bluetooth test",           "[3] Wifi Test",
    "[4] Set 8bit Battery ADC", "[5] RF Calibration Status",    "[6] RF Cal data Backup",
    "[7] RF Cal data Restore",  "[8] #27 block Bad block check"};
const char* const kMenu4[] = {"[1] Vibration Test ", "[2] LCD Test", "[3] Slide/Folder Test",
                              "[4] KeyLed Test", "[5] CamFlashLed Test"};
const char* const kMenu6[] = {"[1] Batt, Temp", "[2] Version Info", "[3] USB Configuration",
                              "[4] DIAG Configuration", "[5] Silent Redial"};
const char* const kMenu18[] = {"[ ] Drx [  ]",     "[ ] Fake Security [  ]", "[ ] NAS Control",
                               "[ ] Change State", "[ ] Thermister [   ]",   "[ ] Upload Funct. ",
                               "[7] Runtime Simul"};
const char* const kMenu21[] = {"[1] Read IMEI", "[2] Read SW VER", "[3] Read FTA SW VER",
                               "[4] Read ALL VER"};
const char* const kMenu22[] = {"[1] Read HW VER", "[2] Read FTA HW VER", "[3] Read CAL DATE"};
const char* const kMenu23[] = {"[1] BD address", "[2] Bluetooth Version"};
const char* const kMenu231[] = {"[1] Read BD address", "[2] Write BD address"};
const char* const kMenu32[] = {"[1] BT Test On",
                               "[2] BT Test Off",
                               "[3] BT Power Control",
                               "[4] BT SCO Control",
                               "[5] BT TX carrier set",
                               "[6] BT Disable CLK_REQ_PMU_CTL",
                               "[7] BT Enable CLK_REQ_PMU_CTL"};
const char* const kMenu187[] = {"[1] ZAZU assert", "[2] SW WDog",        "[3] HW WDog",
                                "[4] Data Abort",  "[5] Prefetch Abort", "[6] Undefined Abort",
                                "[7] SWI ",        "[8] Divide by Zero", "[9] Soft Reset"};
#define TM_MENU(code, lines) \
  { code, lines, static_cast<int>(sizeof lines / sizeof lines[0]) }
const MenuScreen kMenus[] = {
    TM_MENU(0, kMenu0),     TM_MENU(1, kMenu1),   TM_MENU(2, kMenu2),     TM_MENU(3, kMenu3),
    TM_MENU(4, kMenu4),     TM_MENU(6, kMenu6),   TM_MENU(18, kMenu18),   TM_MENU(21, kMenu21),
    TM_MENU(22, kMenu22),   TM_MENU(23, kMenu23), TM_MENU(231, kMenu231), TM_MENU(32, kMenu32),
    TM_MENU(187, kMenu187),
};
#undef TM_MENU

}  // namespace

// ---- Command tables ----------------------------------------------------------------------------
// The menu codes and leaves of the screens, then the direct codes.
#define TM_RF_SUB(a)                                           \
  {TM_CODE_RF_MENU * 100 + (a)*10 + 1, TM_DoNothing, 0},       \
      {TM_CODE_RF_MENU * 100 + (a)*10 + 2, TM_DoNothing, 0},   \
      {TM_CODE_RF_MENU * 100 + (a)*10 + 3, TM_DoNothing, 0},   \
      {TM_CODE_RF_MENU * 100 + (a)*10 + 4, TM_DoNothing, 0}, { \
    TM_CODE_RF_MENU * 100 + (a)*10 + 5, TM_DoNothing, 0        \
  }
const TMCommand_table_type TMCommand_table[] = {
    {0, TMMenu, 0},
    {1, TMMenu, 1},
    {2, TMMenu, 2},
    {3, TMMenu, 3},
    {4, TMMenu, 4},
    {6, TMMenu, 6},
    {11, XX_Mode_Information, 0},
    {12, DisplayUeCapInformation, 0},
    {13, DisplayAccessStratumInformation, 0},
    {14, DisplayMMInformation, 0},
    {15, DisplayGMMInformation, 0},
    {16, DisplayNeighBourCellInfo, 0},
    {17, DisplayReselectionInfo, 0},
    {18, TMMenu, 18},
    {174, TM_DoNothing, 0},
    {175, TM_DoNothing, 0},
    {176, TM_DoNothing, 0},
    {187, TMMenu, 187},
    {1871, MobileRuntimeSimulatorTool, 0},
    {1872, MobileRuntimeSimulatorTool, 1},
    {1873, MobileRuntimeSimulatorTool, 2},
    {1874, MobileRuntimeSimulatorTool, 3},
    {1875, MobileRuntimeSimulatorTool, 4},
    {1876, MobileRuntimeSimulatorTool, 5},
    {1877, MobileRuntimeSimulatorTool, 6},
    {1878, MobileRuntimeSimulatorTool, 7},
    {1879, MobileRuntimeSimulatorTool, 8},
    {21, TMMenu, 21},
    {211, IMEI_read, 0},
    {212, DisplaySWVersion, 1},
    {213, nv_version_read, 6},
    {214, nv_version_read, 4},
    {22, TMMenu, 22},
    {221, [](int p) { DisplayHWVersion(p); }, 0},
    {222, nv_version_read, 7},
    {223, [](int p) { DisplayCalDate(p); }, 0},
    {23, TMMenu, 23},
    {231, TMMenu, 231},
    {2311, bd_addr_info, 0},
    {2312, bd_addr_info, 1},
    {232, bd_ver_info, 0},
    {31, RemoveCalData, 0},
    {32, TMMenu, 32},
    {321, bt_rf_control, 0},
    {322, bt_rf_control, 1},
    {323, TM_DoNothing, 0},
    {324, TM_DoNothing, 0},
    {3241, TM_DoNothing, 0},
    {3242, TM_DoNothing, 0},
    {325, bt_set_tx_carrier_freq, 0},
    {326, bt_enable_clk_req_pmu_ctrl, 0},
    {327, bt_enable_clk_req_pmu_ctrl, 1},
    {33, TMMenu_Wifi, 0},
    {330, TMMenu_Wifi_Settings, 0},
    {331, TMMenu_Wifi_Main, 1},
    {332, TMMenu_Wifi_Main, 2},
    {333, TMMenu_Wifi_Main, 3},
    {334, TMMenu_Wifi_Main, 4},
    {3300, TMMenu_Wifi_Main, 0},
    {3301, TMMenu_Wifi_Settings, 1},
    {3302, TMMenu_Wifi_Settings, 2},
    {3303, TMMenu_Wifi_Settings, 3},
    {3304, TMMenu_Wifi_Settings, 4},
    {3305, TMMenu_Wifi_Settings, 5},
    {3306, TMMenu_Wifi_Settings, 6},
    {3307, TMMenu_Wifi_Settings, 7},
    {34, Flash_BattADC, 0},
    {35, RF_Cal_Status, 0},
    {36, BackupSysparmDep, 0},
    {37, RestoreSysparmDep, 0},
    {38, CheckBadBlock, 0},
    {41, baseband_test, 0},
    {42, baseband_test, 1},
    {421, backlt_test, 0},
    {422, pannel_test, 0},
    {43, baseband_test, 2},
    {431, TM_DoNothing, 0},
    {432, TM_DoNothing, 0},
    {44, baseband_test, 3},
    {45, baseband_test, 4},
    {61, vatt_info, 0},
    {62, sw_version_info, 0},
    {63, TM_DoNothing, 0},
    {631, TM_DoNothing, 0},
    {632, TM_DoNothing, 0},
    {634, TM_DoNothing, 0},
    {64, TMMenu1, TM_MENU1_DIAG},
    {640, Diag_config_write, 0},
    {641, Diag_config_write, 1},
    {642, Diag_config_write, 2},
    {643, Diag_config_write, 3},
    {644, Diag_config_write, 4},
    {645, Diag_config_write, 5},
    {646, Diag_config_write, 6},
    {647, Diag_config_write, 7},
    {648, Diag_config_write, 8},
    {649, Diag_config_write, 9},
    {65, TMMenu1, TM_MENU1_SILENT_REDIAL},
    {651, SilentRedial_Mode_write, 1},
    {652, SilentRedial_Mode_write, 2},
    {TM_CODE_IMEI, IMEI_read, 0},
    {TM_CODE_SW_VERSION, DisplaySWVersion, 0},
    {TM_CODE_SLEEP_SIGNALS, DisplaySleepSignals, 0},
    {TM_CODE_VIBRATION, baseband_test, 0},
    {TM_CODE_BATTERY, vatt_info, 0},
    {TM_CODE_HW_VERSION, [](int p) { DisplayHWVersion(p); }, 0},
    {TM_CODE_ALL_VERSIONS, nv_version_read, 9},
    {TM_CODE_FTA_HW_VERSION, nv_version_read, 7},
    {TM_CODE_FTA_SW_VERSION, nv_version_read, 6},
    {TM_CODE_RF_MENU, TMMenu, 3},
    {TM_CODE_RF_MENU * 10 + 1, RemoveCalData, 0},
    {TM_CODE_RF_MENU * 10 + 2, TMMenu, 32},
    {TM_CODE_RF_MENU * 10 + 3, TM_DoNothing, 0},
    {TM_CODE_BT_RF_POWER_OFF, bt_rf_control, 2},
    {TM_CODE_NORMAL_USB, ChangeNormalUSB, 1},
    {TM_CODE_MTT_USB, ChangeMttUSB, 2},
    {TM_CODE_MP3, MP3TestMode, 0},
    {TM_CODE_MELODY, MelodyTestMode, 0},
    {TM_CODE_LOOPBACK, LoopBackTestMode, 0},
    {TM_CODE_MTT_USB_2, ChangeMttUSB, 0},
    {TM_CODE_NORMAL_USB_2, ChangeNormalUSB, 0},
    TM_RF_SUB(1),
    TM_RF_SUB(2),
    TM_RF_SUB(3),
    TM_RF_SUB(4),
    TM_RF_SUB(5),
    {TM_CODE_UNIQUE_NUMBER, DisplayUniqueNum, 0},
    {TM_CODE_FACTORY_HISTORY, Factory_Process_check_disp, 0},
    {TM_CODE_FACTORY_HISTORY_ALIAS, Factory_Process_check_disp, 0},
    {TM_CODE_DEBUG_FIRST, XX_Mode_Information, 0},
    {TM_CODE_DEBUG_FIRST + 1, DisplayUeCapInformation, 0},
    {TM_CODE_DEBUG_FIRST + 2, DisplayAccessStratumInformation, 0},
    {TM_CODE_DEBUG_FIRST + 3, DisplayMMInformation, 0},
    {TM_CODE_DEBUG_FIRST + 4, DisplayGMMInformation, 0},
    {TM_CODE_DEBUG_FIRST + 5, DisplayNeighBourCellInfo, 0},
};
#undef TM_RF_SUB
const int max_TMCommand_table =
    static_cast<int>(sizeof TMCommand_table / sizeof TMCommand_table[0]);

void TM_SetSoundTable(const TMCommand_table_type* table, int rows) {
  TMCommand_Sound_table = table;
  max_TMCommand_Sound_table = table != nullptr ? rows : 0;
}

// ---- Task --------------------------------------------------------------------------------------
void TestMode_Run() {
  if (gTask != nullptr) return;
  gQueue = OSQUEUE_CreateDebug(kQueueEntries, sizeof(InterTaskMsg_t*), OSSUSPEND_FIFO, __FILE__,
                               __LINE__);
  OSQUEUE_ChangeName(gQueue, "TESTMODE");
  gTimer =
      OSTIMER_CreateDebug("TMTimer", TimerEntry, 0, kTickPeriod, kTickPeriod, __FILE__, __LINE__);
  gTask = OSTASK_Create(TestModeProcess, "TESTMODE", kTaskPriority, kTaskStack);
  TestMode_Sound_Register();
  TM_InstallKeyHook();
  SIO_SetMfgFrameHandler(WlanMFGCommandParser);
}

void TM_InstallKeyHook() {
  static const OemKeyTestModeHook hook = {[]() -> BOOL { return TMStartStopSig == START; },
                                          TM_key_touch_dispatch};
  _OemKeySetTestModeHook(&hook);
}

BOOL TM_AddStopHandler(void (*handler)()) {
  for (auto& h : gStopHandlers)
    if (h == nullptr) {
      h = handler;
      return TRUE;
    }
  return FALSE;
}

void TMStartSig_mode_select(int mode) {
  OemPshClearAll();
  TMStartStopSig = START;
  tm_i = mode;
  TMCommand_level = OPCODE_LEVEL;
  old_TMCommand = 0;
  submenu_selection = TM_NO_SELECTION;
  old_submenu_selection = 0;
  tm_i_1 = tm_i_2 = 0;
  DebugScreen_buffer_init();
  Start_TM_Proto_Refresh();
  if (gTimer != nullptr) OSTIMER_Start(gTimer);
}

void TMStartSig() { TMCommandTouchSave = 0; }

void TMStopSig() {
  Post(MSG_TM_STOP);
  Stop_TM_Proto_Refresh();
}

void TMStop() {
  if (gTimer != nullptr) OSTIMER_Stop(gTimer);
  OemPshClearAll();
  TMStartStopSig = STOP;
  TMCommand = TM_IDLE_CODE;
  old_TMCommand = 0;
  TMCommand_level = OPCODE_LEVEL;
  tm_i = tm_i_1 = tm_i_2 = tm_i_4 = 0;
  submenu_selection = TM_NO_SELECTION;
  TM_StopDeviceTests();
  TMStop_LoopBackTestMode();
  TMStop_MP3TestMode();
  for (auto h : gStopHandlers)
    if (h != nullptr) h();
  TMCommandTouchSave = 0;
}

// ---- Tick
// ----------------------------------------------------------------------------------------
void TestMode_poll() {
  if (TMStartStopSig != START) return;
  if (TMCommand_level != INPUT_KEY_LEVEL && delete_ch_flag == 1) OemPshCommandClearEditField();
  const int code = TMCommand;
  if (code == TM_IDLE_CODE) return;
  const bool sound = FirstDigit(code) == 5;
  const TMCommand_table_type* table = sound ? TMCommand_Sound_table : TMCommand_table;
  const int rows = sound ? max_TMCommand_Sound_table : max_TMCommand_table;
  for (int i = 0; i < rows; ++i)
    if (table[i].TMcommand == code) {
      table[i].pt2Func(table[i].param);
      key_lock_flag = 0;
      return;
    }
  NotExist(code);
}

// ---- Inputs
// --------------------------------------------------------------------------------------
void TMReceiveCommand(unsigned int value) {
  if (InputLocked()) return;
  switch (TMCommand_level) {
    case OPCODE_LEVEL:
      if (Locked(LOCK_DIGITS)) return;
      if (value < 10) {
        // A touched digit that would carry the code past the int range is
        // ignored, as a key's is: past it the code would turn negative or
        // wrap round to the code of another screen or action.
        const unsigned long long next = TMCommandTouchSave * 10ULL + value;
        if (next > static_cast<unsigned long long>(INT_MAX)) return;
        TMCommandTouchSave = static_cast<unsigned int>(next);
      } else if (value != TM_IDLE_CODE)
        TMCommandTouchSave = value;
      TMCommand = old_TMCommand =
          value == TM_IDLE_CODE ? TM_IDLE_CODE : static_cast<int>(TMCommandTouchSave);
      return;
    case SUBMENU_SELECTION_LEVEL:
      submenu_selection = old_submenu_selection = static_cast<int>(value);
      return;
    case INPUT_KEY_LEVEL:
      tm_key_input_temp = static_cast<int>(value);
      if (value == TM_NO_INPUT) {
        TMCommand = 0;
        TMCommand_level = OPCODE_LEVEL;
      }
      return;
  }
}

// A screen locked for everything is left only by a stop and a new start,
// so the back button is ignored there too.
void ReceiveCommandTouchBack() {
  if (InputLocked()) return;
  TMCommandTouchSave /= 10;
  TMCommand = old_TMCommand = static_cast<int>(TMCommandTouchSave);
}

void TM_key_touch_dispatch(UINT16 keyCode) {
  DebugScreen_buffer_init();
  if (InputLocked()) return;
  if (TMCommand_level == INPUT_KEY_LEVEL) {
    NumberEntryKey(keyCode);
    return;
  }
  if (!key_lock_flag && MenuKey(keyCode)) return;
  OtherKey(keyCode);
}

// ---- Screen helpers ----------------------------------------------------------------------------
void TM_SetLine(int line, const char* format, ...) {
  if (line < 0 || line >= TM_LINES) return;
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(testbuffer[line], TM_LINE_SIZE, format, ap);
  va_end(ap);
}

void TM_ShowLines(int count) {
  OemPshClearAll();
  for (int i = 0; i < count && i < TM_LINES; ++i) OemPshDisplayString(1, i, testbuffer[i]);
}

void TM_EndScreen() { TMCommand = TM_IDLE_CODE; }

int TM_input_key_non_display() {
  TMCommand_level = INPUT_KEY_LEVEL;
  if (tm_key_input_temp == TM_NO_INPUT) return 0;
  const int v = tm_key_input_temp;
  tm_key_input_temp = TM_NO_INPUT;
  ++tm_i_1;
  return v;
}

int TM_input_key_Fmradio() {
  TMCommand_level = INPUT_KEY_LEVEL;
  if (tm_key_input_temp == TM_NO_INPUT) return TM_NO_INPUT;
  const int v = tm_key_input_temp;
  tm_key_input_temp = TM_NO_INPUT;
  ++tm_i_1;
  return v;
}

void warning_wrong_value_message(int line) {
  TM_SetLine(line, "This value is Wrong");
  TM_SetLine(line + 1, "After back, Retry");
  OemPshDisplayString(1, line, testbuffer[line]);
  if (line + 1 < TM_LINES) OemPshDisplayString(1, line + 1, testbuffer[line + 1]);
}

void TM_ClearBuffer() { std::memset(testbuffer, 0, sizeof testbuffer); }

int TM_SelectionScreen(const char* const* lines, int count) {
  if (tm_i_2 == 0) {
    TM_ClearBuffer();
    for (int i = 0; i < count; ++i) TM_SetLine(i, "%s", lines[i]);
    TM_ShowLines(count);
    tm_i_2 = 1;
  }
  TMCommand_level = SUBMENU_SELECTION_LEVEL;
  const int selection = submenu_selection;
  submenu_selection = TM_NO_SELECTION;
  return selection;
}

BOOL TM_NumberArrived(int* value) {
  const int before = tm_i_1;
  const int v = TM_input_key_non_display();
  if (tm_i_1 == before) return FALSE;
  *value = v;
  return TRUE;
}

void TM_EndInteractive() {
  TMCommand = TM_IDLE_CODE;
  TMCommand_level = OPCODE_LEVEL;
  submenu_selection = TM_NO_SELECTION;
  tm_i_1 = tm_i_2 = tm_i_4 = 0;
}

void tm_display_buffers(int count, const char (*lines)[TM_LINE_SIZE], int mSecs) {
  if (count == 0 || lines == nullptr) return;
  OemPshClearAll();
  for (int i = 0; i < count && i < TM_LINES; ++i) OemPshDisplayString(1, i, lines[i]);
  if (mSecs != 0) OSTASK_Sleep(static_cast<Ticks_t>(mSecs) * TICKS_ONE_SECOND / 1000);
}

int tmpow(int a, int n) {
  int r = 1;
  for (int i = 0; i < n; ++i) r *= a;
  return r;
}

// ---- Menus and actions -------------------------------------------------------------------------
void TMMenu(int code) {
  for (const MenuScreen& m : kMenus) {
    if (m.code != code) continue;
    std::memset(testbuffer, 0, sizeof testbuffer);
    for (int i = 0; i < m.count; ++i) TM_SetLine(i, "%s", m.lines[i]);
    TM_ShowLines(m.count);
    if (code == 0) window_state = 1;
    if (code == 1 || code == 2 || code == 4 || code == 6) window_state = 0;
    break;
  }
  TMCommand = TM_IDLE_CODE;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = tm_i_2 = 0;
}

void TM_DoNothing(int /*param*/) {}

void RemoveCalData(int /*param*/) {
  const UINT16 zero = 0;
  std::memset(testbuffer, 0, sizeof testbuffer);
  TM_SetLine(0, Flash_Write_NV_Data(&zero, NV_SYSPARM_CHECKSUM) == 1
                    ? "RF calibration data remove success."
                    : "RF calibration data remove fail.");
  TM_ShowLines(1);
  TM_EndScreen();
}

void MobileRuntimeSimulatorTool(int kind) {
  // An address no region of the memory map holds.
  constexpr uint32_t kNowhere = 0xDEAD0000u;
  uint32_t word = 0;
  switch (kind) {
    case 0:
      __xassert("FALSE", __FILE__, __LINE__);
    case 1:  // the task never gives the CPU back: the software watchdog fires
      for (;;) KnBurn(1000);
    case 2: {  // nothing runs at all: the hardware watchdog fires
      KnDisableInterrupts();
      for (;;) KnBurn(1000);
    }
    case 3:
      CpuLoad32(kNowhere, &word);
      break;
    case 4:
      CpuFetch(kNowhere, &word, sizeof word);
      break;
    case 5:
      // The host's processor model decodes no instructions: a branch to
      // where no code lies is a fetch that the memory map refuses.
      CpuFetch(kNowhere + 4, &word, sizeof word);
      break;
    case 6:
      CpuSwi(0, 0, 0);
      break;
    case 8:
      CpuFetch(0, &word, sizeof word);
      break;
    default:  // 7, the divide-by-zero entry, and anything else
      break;
  }
  TM_EndScreen();
}
