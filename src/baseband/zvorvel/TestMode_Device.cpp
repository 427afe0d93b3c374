// The test mode's device, Bluetooth and logging controls (TestMode.h): the
// vibrator, backlight, key-LED and panel screens, the Bluetooth chip's RF
// test mode, transmit carrier and clock-request choice, the Bluetooth
// address write, the DIAG configuration of AT and log routing over the
// UART and USB, the USB switches of the direct codes and the silent-redial
// switch.
//
// Interactive screens draw their items once (tm_i_2 marks them drawn),
// then act on each selection (level 1) or number (level 2, tm_i_1 counting
// the numbers taken) while the tick calls them again every second.
#include <climits>
#include <cstring>

#include "DevVibrator.h"
#include "DriverNV.h"
#include "ModemNimb.h"
#include "NvBackup.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemBluetoothTestMode.h"
#include "OemDevKeypad.h"
#include "OemDevVibrator.h"
#include "TestMode.h"
#include "Zoze_driver_usb.h"
#include "btchip/BtChip.h"
#include "drvkit/BootKit.h"
#include "drvkit/DrvKit.h"
#include "orvel_hooks.h"
#include "pshdisplay/OemPsh.h"

int tm_bt_carrier_freq_offset = TM_BT_CARRIER_NEVER_SET;
int tm_bt_cnt = 0;
UINT8 tm_bt_clk_req_pmu_ctrl = 0;

namespace {

constexpr int kUartPort = 0;
constexpr int kBaud115k = 6, kBaud921k = 10;
constexpr UINT32 kBdAddrPartMax = 0xFFFFFF;
// The USB class mode in force before USB logging started.
int gUsbModeBeforeLogging = MODEM_SYNCHRONIZER;

void ShowOne(const char* text) {
  TM_ClearBuffer();
  TM_SetLine(0, "%s", text);
  TM_ShowLines(1);
  TM_EndScreen();
}

void Menu(const char* const* lines, int count) {
  TM_ClearBuffer();
  for (int i = 0; i < count; ++i) TM_SetLine(i, "%s", lines[i]);
  TM_ShowLines(count);
  TMCommand = TM_IDLE_CODE;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = tm_i_2 = 0;
}

#define TM_COUNT(a) static_cast<int>(sizeof a / sizeof a[0])

// ---- Vibrator, backlight, key LEDs, panel ----------------------------------------------------
void VibrationTest() {
  static const char* const kLines[] = {"=Vibration Test=", "[1] motor ON", "[2] motor always ON",
                                       "[3] motor OFF"};
  const int selection = TM_SelectionScreen(kLines, TM_COUNT(kLines));
  if (selection == 1 || selection == 2) {
    // The test's own hold keeps other callers off the motor; it is lifted
    // for the restart so that a change of pattern takes effect.
    testmode_motor_status = 0;
    VibStop();
    OSTASK_Sleep(10);
    testmode_motor_status = 1;
    if (selection == 1)
      VibStart(100, 2000, 1000, 0);
    else
      VibStart(100, UINT_MAX, 0, 0);
  } else if (selection == 3) {
    testmode_motor_status = 0;
    VibStop();
  }
}

void LightScreen(const char* const* lines, int count, int onAction, int offAction, bool keyLed) {
  const int selection = TM_SelectionScreen(lines, count);
  if (selection != 1 && selection != 2) return;
  const bool on = selection == 1;
  HAL_LIGHT_BACKLIGHT_T record = {0, static_cast<UINT8>(on && !keyLed ? 1 : 0), 0};
  if (keyLed) OemKeySetBacklightState(on ? TRUE : FALSE);
  HAL_LIGHT_Ctrl(on ? onAction : offAction, &record, nullptr);
}

// ---- Bluetooth -------------------------------------------------------------------------------
void ShowBusy(const char* what) {
  TM_ClearBuffer();
  TM_SetLine(1, "******************");
  TM_SetLine(2, "%s", what);
  TM_SetLine(3, "Please, Retry Again!");
  TM_SetLine(4, "******************");
  TM_ShowLines(5);
}

// ---- DIAG configuration ------------------------------------------------------------------------
const char* Mark(bool on) { return on ? "[*]" : "[  ]"; }

void RouteUsbLoggingOff() {
  ModemusbMode = 0;
  ZozeSelectUsbMode(gUsbModeBeforeLogging, ASK_ON_CONNECTION);
  ZozeUsbSelectLoggingUSB(FALSE);
}

void StartUsbLogging() {
  if (AtcFlag != USB_TRACE_MODE) gUsbModeBeforeLogging = userDefinedusbModel;
  AtcFlag = USB_TRACE_MODE;
  Set_CommMode(USB_TRACE_MODE);
  ModemusbMode = 1;
  ZozeSelectUsbMode(ZOZE_USB_DRIVER, ASK_ON_CONNECTION);
}

void SetBaud(UINT8 setting) {
  uart_baud_rate = setting;
  UART_SetBaudRate(kUartPort, setting == 0 ? kBaud115k : kBaud921k);
}

}  // namespace

// ---- Screens ---------------------------------------------------------------------------------
void baseband_test(int kind) {
  switch (kind) {
    case 0:
      VibrationTest();
      return;
    case 1: {
      static const char* const kLines[] = {"=LCD Test=", "[1] Backlight Test", "[2] LCD Pannel"};
      Menu(kLines, TM_COUNT(kLines));
      return;
    }
    case 3: {
      static const char* const kLines[] = {"=keyLed Test=", "[1] keyLed ON", "[2] keyLed OFF"};
      LightScreen(kLines, TM_COUNT(kLines), LIGHT_ACTION_KEYLED_ON, LIGHT_ACTION_KEYLED_OFF, true);
      return;
    }
    default:  // 2 slide/folder and 4 camera-flash LED: nothing on this board
      return;
  }
}

void backlt_test(int /*param*/) {
  static const char* const kLines[] = {"=Backlight Test=", "[1] Backlight ON", "[2] Backlight OFF"};
  LightScreen(kLines, TM_COUNT(kLines), LIGHT_ACTION_BACKLIGHT_ON, LIGHT_ACTION_BACKLIGHT_OFF,
              false);
}

void pannel_test(int /*param*/) {
  ShowOne(LCD_DRV_GetPanelType() == 1 ? "Giantplus Panel" : "SMD Panel");
}

void bt_rf_control(int param) {
  if (param == 0 || param == 2) {
    UINT8 addr[8] = {};
    if (Flash_Read_NV_Data(addr, NV_BLUETOOTH) != 1) std::memset(addr, 0, sizeof addr);
    if (OemBluetoothIsTestMode() || !OemBluetoothEnableForTestMode(addr)) {
      ShowBusy("BT is BUSY, now.");
    } else {
      TM_ClearBuffer();
      TM_SetLine(0, "BT RF Test Mode is [ON].");
      if (param == 0) TM_SetLine(1, "After Back, Exe Command");
      TM_SetLine(3, "Device Address is");
      TM_SetLine(4, "%02X:%02X:%02X:%02X:%02X:%02X", addr[5], addr[4], addr[3], addr[2], addr[1],
                 addr[0]);
      if (param == 2) TM_SetLine(7, "Power off to exit");
      TM_ShowLines(8);
    }
  } else if (param == 1) {
    if (OemBluetoothIsTestMode() && OemBluetoothDisableTestMode()) {
      TM_ClearBuffer();
      TM_SetLine(0, "BT RF Test mode is [OFF].");
      TM_SetLine(1, "After Back, Exe Command");
      TM_ShowLines(2);
    } else {
      ShowBusy("BUSY or not EDUTM");
    }
  } else {
    TM_ClearBuffer();
    TM_SetLine(0, "[Invalid Test Command]");
    TM_ShowLines(1);
  }
  TM_EndScreen();
}

namespace {

// The carrier in MHz: 2,400 plus the offset, which is any number typed, so
// the sum is taken wider than an int.
long long CarrierMHz() { return 2400LL + tm_bt_carrier_freq_offset; }

}  // namespace

void bt_set_tx_carrier_freq(int /*param*/) {
  if (tm_i_2 == 0) {
    TM_ClearBuffer();
    TM_SetLine(0, " ");
    TM_SetLine(1, "Current Freq.");
    TM_SetLine(2, "[ %lld ]",
               tm_bt_carrier_freq_offset == TM_BT_CARRIER_NEVER_SET ? 0LL : CarrierMHz());
    TM_SetLine(3, " ");
    TM_ShowLines(4);
    OemPshCommandClearEditField();
    tm_i_2 = 1;
    tm_bt_cnt = 0;
  }
  int value = 0;
  if (!TM_NumberArrived(&value)) return;
  tm_bt_carrier_freq_offset = value;
  ++tm_bt_cnt;
  BTC_SetTxCarrierFreq(static_cast<UINT8>(value & 0xFF));
  TM_ClearBuffer();
  TM_SetLine(0, " ");
  TM_SetLine(1, "SET Freq.");
  TM_SetLine(2, "[ %lld ]", CarrierMHz());
  TM_SetLine(3, " ");
  tm_display_buffers(4, testbuffer, 100);
  TM_EndInteractive();
}

void bt_enable_clk_req_pmu_ctrl(int param) {
  tm_bt_clk_req_pmu_ctrl = static_cast<UINT8>(param);
  TM_ClearBuffer();
  TM_SetLine(0, " ");
  TM_SetLine(1, "%s",
             param == 0 ? "BTH ignore PMU_REG_LOPMODCTRL" : "BTH re-write PMU_REG_LOPMODCTRL");
  TM_ShowLines(2);
  TM_EndScreen();
}

void bd_addr_write() {
  static UINT32 part1 = 0, part2 = 0;
  if (tm_i_1 == 0) part1 = part2 = 0;
  OemPshClearAll();
  TM_SetLine(0, "BD Addr Write:");
  TM_SetLine(1, "Input part1(1 ~ 16777214)");
  int value = 0;
  const bool got = tm_i_1 < 2 && TM_NumberArrived(&value);
  if (got) {
    const bool first = tm_i_1 == 1;
    const UINT32 max = first ? kBdAddrPartMax - 1 : kBdAddrPartMax;
    const UINT32 min = first ? 1 : 0;
    if (value < 0 || static_cast<UINT32>(value) < min || static_cast<UINT32>(value) > max) {
      TM_ShowLines(first ? 2 : 5);
      warning_wrong_value_message(first ? 2 : 5);
      TM_EndInteractive();
      return;
    }
    (first ? part1 : part2) = static_cast<UINT32>(value);
  }
  TM_SetLine(2, "Part1: 0x%.6X", part1);
  int lines = 3;
  if (tm_i_1 >= 1) {
    TM_SetLine(3, "BD Addr Write:");
    TM_SetLine(4, "Input part2(0 ~ 16777215)");
    TM_SetLine(5, "Part2: 0x%.6X", part2);
    lines = 6;
  }
  if (tm_i_1 < 2) {
    TM_ShowLines(lines);
    return;
  }
  UINT8 addr[8] = {};
  for (int i = 0; i < 3; ++i) {
    addr[i] = static_cast<UINT8>(part2 >> (8 * i));
    addr[3 + i] = static_cast<UINT8>(part1 >> (8 * i));
  }
  TM_ClearBuffer();
  const int result = Flash_Write_NV_Data(addr, NV_BLUETOOTH);
  if (result == 1)
    TM_SetLine(0, "BD addr writing: OK");
  else
    TM_SetLine(0, "BD addr writing: Error(%d)", result);
  TM_SetLine(1, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", addr[5], addr[4], addr[3], addr[2], addr[1],
             addr[0]);
  TM_ShowLines(2);
  TM_EndInteractive();
}

void TMMenu1(int which) {
  TM_ClearBuffer();
  if (which == TM_MENU1_DIAG) {
    TM_SetLine(0, "[1] UART BUAD RATE -- 115K %s", Mark(uart_baud_rate == 0));
    TM_SetLine(1, "[2] UART BUAD RATE -- 921K %s", Mark(uart_baud_rate == 1));
    TM_SetLine(2, "[3] %s          %s", TM_PC_TOOL_NAME, Mark(logging_tool == 0));
    TM_SetLine(3, "[4] MA \t\t   %s", Mark(logging_tool == 1));
    TM_SetLine(4, "[5] MTT               %s", Mark(logging_tool == 2));
    TM_SetLine(5, "[6] %s+MTT - ON     %s", TM_PC_TOOL_NAME, Mark(winAndlogging == 1));
    TM_SetLine(6, "[7] %s+MTT - OFF    %s", TM_PC_TOOL_NAME, Mark(winAndlogging != 1));
    TM_SetLine(7, "[8] LOGGING MODE - UART   %s", Mark(AtcFlag == UART_TRACE_MODE));
    TM_SetLine(8, "[9] LOGGING MODE - USB     %s", Mark(AtcFlag == USB_TRACE_MODE));
    if (AtcFlag == ATC_MODE)
      TM_SetLine(9, "[0] AT Command MODE - ON [*]");
    else
      TM_SetLine(9, "[10] AT Command MODE - ON [  ]");
    TM_ShowLines(10);
  } else if (which == TM_MENU1_SILENT_REDIAL) {
    const bool on = NvGetInt(NV_SI_SILENT_REDIAL_MODE) == 1;
    TM_SetLine(0, "[1] Silent Redial Enable [%s]", on ? "*" : " ");
    TM_SetLine(1, "[2] Silent Redial Disable [%s]", on ? " " : "*");
    TM_ShowLines(2);
  }
  TMCommand = TM_IDLE_CODE;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = tm_i_2 = 0;
}

void Diag_config_write(int kind) {
  TM_ClearBuffer();
  switch (kind) {
    case 0:
      TM_SetLine(0, "AT COMMAND START");
      Set_CommMode(USB_TRACE_MODE);
      if (AtcFlag == USB_TRACE_MODE) {
        AtcFlag = ATC_MODE;
        Set_CommMode(ATC_MODE);
        RouteUsbLoggingOff();
      } else {
        AtcFlag = ATC_MODE;
        Set_CommMode(ATC_MODE);
      }
      break;
    case 1:
      TM_SetLine(0, "Baudrate change -- 115k");
      SetBaud(0);
      break;
    case 2:
      TM_SetLine(0, "Baudrate change -- 921K");
      SetBaud(1);
      break;
    case 3:
    case 4:
    case 5: {
      static const char* const kNames[] = {TM_PC_TOOL_NAME, "MA", "MTT"};
      TM_SetLine(0, "%s", kNames[kind - 3]);
      logging_tool = static_cast<UINT8>(kind - 3);
      log_format = kind == 5 ? 2 : 1;
      break;
    }
    case 6:
    case 7:
      TM_SetLine(0, "%s+MTT - %s", TM_PC_TOOL_NAME, kind == 6 ? "ON" : "OFF");
      winAndlogging = kind == 6 ? 1 : 0;
      break;
    case 8: {
      TM_SetLine(0, "LOGGING MODE UART START");
      const bool wasUsb = AtcFlag == USB_TRACE_MODE;
      AtcFlag = UART_TRACE_MODE;
      ModemusbMode = 0;
      Set_CommMode(UART_TRACE_MODE);
      if (wasUsb) RouteUsbLoggingOff();
      break;
    }
    case 9:
      TM_SetLine(0, "LOGGING MODE USB START");
      StartUsbLogging();
      break;
    default:
      TM_EndScreen();
      return;
  }
  DriverNvWrite();
  TM_ShowLines(1);
  TM_EndScreen();
}

void SilentRedial_Mode_write(int mode) {
  if (mode != 1 && mode != 2) {
    TM_EndScreen();
    return;
  }
  silent_redial_state = mode == 1 ? 1 : 0;
  NvWriteInt(NV_SI_SILENT_REDIAL_MODE, silent_redial_state);
  ShowOne(mode == 1 ? "Silent Redial Mode Enable" : "Silent Redial Mode Disable");
}

void ChangeMttUSB(int /*param*/) {
  SetBaud(0);
  logging_tool = 2;
  log_format = 2;
  winAndlogging = 1;
  StartUsbLogging();
  DriverNvWrite();
  ShowOne("MTT configured");
}

void ChangeNormalUSB(int /*param*/) {
  SetBaud(0);
  logging_tool = 0;
  log_format = 1;
  winAndlogging = 0;
  Set_CommMode(USB_TRACE_MODE);
  AtcFlag = ATC_MODE;
  Set_CommMode(ATC_MODE);
  ModemusbMode = 0;
  ZozeSelectUsbMode(MODEM_SYNCHRONIZER, ASK_ON_CONNECTION);
  ZozeUsbSelectLoggingUSB(FALSE);
  DriverNvWrite();
  ShowOne("Normal AT CMD Mode configured");
}

void TM_StopDeviceTests() {
  if (OemBluetoothIsTestMode()) {
    OemBluetoothDisableTestMode();
    OSTASK_Sleep(TICKS_ONE_SECOND);
  }
  if (testmode_motor_status == 1) {
    testmode_motor_status = 0;
    VibStop();
  }
}
