// The engineering test mode: a numbered text-menu system for service and
// factory staff on its own task "TESTMODE". A screen is chosen by a
// decimal command code (a menu item's code is its parent's code followed by
// the item's number; "[3]" under menu 2 is code 23); the code is looked up
// in one of two command tables and the row's handler draws the screen or
// performs the action. A one-second repeat timer drives the lookup, so an
// interactive screen's handler runs again every second while it waits for
// a selection or a number.
//
// Inputs: hardware keys from the keypad port (TM_key_touch_dispatch, on
// the keypad port's task) and values from the display application
// (TMReceiveCommand and the start, stop and back calls, on its task). They
// share the state below without a lock: every variable is one word or byte
// written whole, and the tick reads TMCommand once per run.
//
// Screens follow one drawing convention: line i is formatted into line i
// of testbuffer, the window is cleared and the lines are shown from line
// 0 (TM_ShowLines). A one-shot screen then sets TMCommand to TM_IDLE_CODE;
// an interactive one leaves it, moving through its stage counters.
//
// The screens are in TestMode_Info.cpp (identity, versions, battery and
// calibration data), TestMode_Device.cpp (device, Bluetooth and logging
// controls) and TestMode_DebugScreen.cpp (protocol-stack debug screens); the codes whose first
// digit is 5 are looked up in the sound table, which the sound calibration menus register
// (TM_SetSoundTable); TestMode_AudioTest.cpp holds the MP3 and melody test screens and the
// test sounds of the porting layer and the factory test screen.
//
// Relies on the chip kit (task, queue, timer, messages), the test-mode
// window's screen service, the NV backup block and the factory records.
#pragma once

#include "SysTypes.h"
#include "atkit/SioPort.h"

// ---- State ---------------------------------------------------------------------------------
enum TMStartStopSig_type : INT8 { TM_NONE = -1, START = 0, STOP = 1 };
enum TMCommand_level_type : UINT8 {
  OPCODE_LEVEL = 0,             // keys and received values build a command code
  SUBMENU_SELECTION_LEVEL = 1,  // they choose an item of an interactive screen
  INPUT_KEY_LEVEL = 2,          // they enter a number
};

constexpr int TM_IDLE_CODE = 100;     // TMCommand: nothing to run
constexpr int TM_NO_SELECTION = 100;  // submenu_selection: nothing chosen
constexpr int TM_NO_INPUT = 999999;   // tm_key_input_temp: no number entered
constexpr int TM_LINES = 50;          // lines of testbuffer
constexpr int TM_LINE_SIZE = 40;      // characters per line, the zero included
constexpr int TM_KEY_DIGITS = 10;     // digits of a number typed on keys

extern TMStartStopSig_type TMStartStopSig;
extern int TMCommand;
extern int old_TMCommand;
extern TMCommand_level_type TMCommand_level;
extern int submenu_selection;
extern int old_submenu_selection;
extern int tm_key_input_temp;
extern unsigned int TMCommandTouchSave;
extern int keybuffer[TM_KEY_DIGITS];
extern int key_count;
extern UINT8 minus_flag;
extern UINT8 key_lock_flag;
extern UINT8 send_key_flag;
extern UINT8 delete_ch_flag;
extern UINT8 window_state;
extern int tm_i, tm_i_1, tm_i_2, tm_i_4;
extern char testbuffer[TM_LINES][TM_LINE_SIZE];

// ---- Command tables --------------------------------------------------------------------------
struct TMCommand_table_type {
  int TMcommand;
  void (*pt2Func)(int);
  int param;
};
extern const TMCommand_table_type TMCommand_table[];
extern const int max_TMCommand_table;
// The sound table (every code whose first digit is 5) of the sound
// calibration menus; none until they register theirs.
void TM_SetSoundTable(const TMCommand_table_type* table, int rows);
extern const TMCommand_table_type* TMCommand_Sound_table;
extern int max_TMCommand_Sound_table;

// Direct codes: the hidden screens the display application sends whole
// (from key strings typed outside the test mode). Four digits, first digit
// not 5, distinct from every menu code; the six debug screens consecutive.
constexpr int TM_CODE_IMEI = 7001;
constexpr int TM_CODE_SW_VERSION = 7002;
constexpr int TM_CODE_VIBRATION = 7003;
constexpr int TM_CODE_BATTERY = 7004;
constexpr int TM_CODE_HW_VERSION = 7005;
constexpr int TM_CODE_ALL_VERSIONS = 7006;
constexpr int TM_CODE_SLEEP_SIGNALS = 7007;
constexpr int TM_CODE_FTA_HW_VERSION = 7008;
constexpr int TM_CODE_FTA_SW_VERSION = 7009;
constexpr int TM_CODE_RF_MENU = 7010;
constexpr int TM_CODE_BT_RF_POWER_OFF = 7011;
constexpr int TM_CODE_MP3 = 7012;
constexpr int TM_CODE_MELODY = 7013;
constexpr int TM_CODE_NORMAL_USB = 7014;
constexpr int TM_CODE_MTT_USB = 7015;
constexpr int TM_CODE_LOOPBACK = 7016;
constexpr int TM_CODE_UNIQUE_NUMBER = 7017;
constexpr int TM_CODE_FACTORY_HISTORY = 7018;
constexpr int TM_CODE_FACTORY_HISTORY_ALIAS = 701818;
constexpr int TM_CODE_MTT_USB_2 = 7019;
constexpr int TM_CODE_NORMAL_USB_2 = 7020;
constexpr int TM_CODE_DEBUG_FIRST = 7021;  // to 7026, the debug menu's items 1 to 6

// ---- Entry points ------------------------------------------------------------------------------
// Creates the queue "TESTMODE" (100 message pointers) and the task
// "TESTMODE" (priority 24, 28,192-byte stack), registers the sound table
// and the keypad hook, and hands the kit's serial-port task the WLAN
// manufacturing parser for the frames it collects. Called once by the
// board glue's client start-up.
void TestMode_Run();
// The display application's start (mode 0 or 1): clears the window,
// resets the state and starts the debug-screen refresh and the repeat
// timer. Nothing is drawn until a code arrives.
void TMStartSig_mode_select(int mode);
void TMStartSig();
// Posts the stop message and stops the debug-screen refresh.
void TMStopSig();
// A value from the display application: a touched digit, a whole code, a
// selection or a number, by the level.
void TMReceiveCommand(unsigned int value);
// The display application's back button.
void ReceiveCommandTouchBack();
// A hardware key press (platform key code), from the keypad port.
void TM_key_touch_dispatch(UINT16 keyCode);
// Installs the keypad port's test-mode hook (TestMode_Run does).
void TM_InstallKeyHook();

// Runs on "TESTMODE": the tick and the stop.
void TestMode_poll();
void TMStop();
// Actions of other screens run by the stop (the Bluetooth test, the sound
// tests, the vibrator); up to TM_STOP_HANDLERS, called in registration
// order.
constexpr int TM_STOP_HANDLERS = 4;
BOOL TM_AddStopHandler(void (*handler)());

// ---- For the screens ---------------------------------------------------------------------------
// Clears the window and shows lines 0 to count-1 of testbuffer.
void TM_ShowLines(int count);
// Writes printf-style into line `line` of testbuffer (cut to 39 characters).
void TM_SetLine(int line, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
// Ends a one-shot screen: TMCommand idle.
void TM_EndScreen();
// Sets the level to 2; 0 while no number has been entered, otherwise the
// number (tm_key_input_temp then resets and tm_i_1 grows).
int TM_input_key_non_display();
// The same, answering TM_NO_INPUT while nothing has been entered.
int TM_input_key_Fmradio();
void warning_wrong_value_message(int line);
// Empties every line of testbuffer.
void TM_ClearBuffer();
// An interactive selection screen: draws `lines` on its first call
// (tm_i_2 marks it drawn), sets the level to 1 and gives the selection
// that arrived (TM_NO_SELECTION when none), consuming it.
int TM_SelectionScreen(const char* const* lines, int count);
// A number at level 2 (TM_input_key_non_display): TRUE and the number once
// one has come in, so 0 counts as an entry.
BOOL TM_NumberArrived(int* value);
// Ends an interactive screen: idle, level 0, no selection, stages 0.
void TM_EndInteractive();
// Clears the window, shows `count` lines of `lines`, then sleeps `mSecs`.
void tm_display_buffers(int count, const char (*lines)[TM_LINE_SIZE], int mSecs);
int tmpow(int a, int n);

// Handlers of this file's screens (the menus and actions of the engine).
void TMMenu(int code);
void TM_DoNothing(int param);
void RemoveCalData(int param);
void MobileRuntimeSimulatorTool(int kind);

// ---- Screens of TestMode_Info.cpp ------------------------------------------------------------
void IMEI_read(int param);
void DisplaySWVersion(int param);
void nv_version_read(int param);
int DisplayHWVersion(int param);
int DisplayCalDate(int param);
void DisplayUniqueNum(int param);
void RF_Cal_Status(int param);
void vatt_info(int param);
void sw_version_info(int param);
void Factory_Process_check_disp(int param);
void bd_addr_info(int param);
// The clients that keep the phone out of deep sleep and the GPIO block's
// registers; an empty window while none does.
void DisplaySleepSignals(int param);
// Code 232: the Bluetooth chip's hardware and software versions and its
// patch file.
void bd_ver_info(int param);
void Flash_BattADC(int param);
void BackupSysparmDep(int param);
void RestoreSysparmDep(int param);
// Code 38: the stored dependent record's flash block checked against the
// NV backup and rewritten from it when they differ.
void CheckBadBlock(int param);
// NAND byte address of the kit's stored dependent calibration record.
constexpr UINT32 TM_SYSPARM_DEP_FLASH_ADDR = 0xF7E0000;
constexpr UINT32 TM_SYSPARM_DEP_SIZE = 6216;
// The FTA version texts (nine characters).
extern const char tm_fta_sw_version[9];
extern const char tm_fta_hw_version[9];

// ---- Screens of TestMode_Device.cpp ---------------------------------------------------------
// The carrier screen's offset from 2,400 MHz (TM_BT_CARRIER_NEVER_SET until
// a number is entered) and the numbers it took; the Bluetooth clock-request
// power-management choice (0 ignore, 1 re-write), read by the Bluetooth
// power code.
constexpr int TM_BT_CARRIER_NEVER_SET = 255;
extern int tm_bt_carrier_freq_offset;
extern int tm_bt_cnt;
extern UINT8 tm_bt_clk_req_pmu_ctrl;
// The handset maker's own PC logging tool as the DIAG screen names it.
#define TM_PC_TOOL_NAME "PC LOGGER"
constexpr int TM_MENU1_DIAG = 97;
constexpr int TM_MENU1_SILENT_REDIAL = 98;
// 0 vibration, 1 the LCD menu, 3 key LEDs; 2 and 4 do nothing.
void baseband_test(int kind);
void backlt_test(int param);
void pannel_test(int param);
// 0 and 2 switch the chip's RF test mode on (2: only power-off ends it),
// 1 off.
void bt_rf_control(int param);
void bt_set_tx_carrier_freq(int param);
void bt_enable_clk_req_pmu_ctrl(int param);
// The Bluetooth address write (bd_addr_info with parameter 1).
void bd_addr_write();
// TM_MENU1_DIAG: the DIAG configuration; TM_MENU1_SILENT_REDIAL.
void TMMenu1(int which);
void Diag_config_write(int kind);
// 1 enable, 2 disable.
void SilentRedial_Mode_write(int mode);
void ChangeMttUSB(int param);
void ChangeNormalUSB(int param);
// The stop's part: the Bluetooth RF test mode off (then a second's pause)
// and the motor off when the vibration test left it running.
void TM_StopDeviceTests();

// ---- Screens of TestMode_Wifi.cpp -----------------------------------------------------------
// The menu's state: idle or the test that runs.
enum : UINT8 {
  TM_WIFI_IDLE = 0,
  TM_WIFI_CONTINUOUS_TX = 1,
  TM_WIFI_CARRIER_WAVE_TX = 2,
  TM_WIFI_PACKET_TX = 3,
  TM_WIFI_RX_PER = 4,
};
constexpr int TM_WIFI_MENU_CODE = 33;
extern UINT8 TMCurrState;
// The menu's settings record (OemWlanTestMode.h).
extern struct OemWlanTmConfigInfoType gTmWifiConfig;
// The defaults (channel 6, 11 Mbit/s, short preamble, 1,024-byte packets,
// 500 frames, default power, 200 us), the phone's MAC address read with
// the WLAN powered for it; a test left running is stopped first.
void TMMenu_Wifi_Init();
// Code 33: the defaults and the menu.
void TMMenu_Wifi(int param);
// 1 to 4 start or stop continuous, carrier-wave, packet transmission or a
// receive run (only from idle, or the running one); 0 only draws.
void TMMenu_Wifi_Main(int kind);
// Steps setting `item` (1 to 7; 0 none) and draws the settings screen.
void TMMenu_Wifi_Settings(int item);

// ---- Screens of TestMode_Sound.cpp ----------------------------------------------------------
// Change marks of the editable sound parameters (set when one is written
// since start-up), and the parameter screen's drawn flag (0: draw at the
// next tick).
constexpr int TM_SOUND_PARAMS = 256;
extern UINT8 TmNvSettingFlag[TM_SOUND_PARAMS];
extern UINT8 audio_cnt;
extern UINT8 LoopBackTestStart;
// The FM test values: the volume, the de-emphasis in force (0 unset, 1
// 50 us, 2 75 us), the programme type of the automatic search (the FM
// driver's) and the chip register address and value of the peek and poke
// screens.
extern UINT16 FM_default_volume;
extern UINT8 Deemphasis;
extern UINT8 gFM_AutoSearchPTYType;
extern unsigned long nRadioAddress;
extern int nRadioValue;
// Builds the sound table (every code whose first digit is 5) and installs
// it in the engine (TestMode_Run does).
void TestMode_Sound_Register();
// The loop-back test screen: 1 receiver, 2 earphone, 3 off.
void LoopBackTestMode(int param);
// The stop's part: the loop-back off when the screen started it.
void TMStop_LoopBackTestMode();

// ---- Sound tests of TestMode_AudioTest.cpp ------------------------------------------------------
// The test files by kind (1 to 9; 0 none): 1 and 8 the built-in 1 kHz
// tone, 2 and 9 the one on the memory card, 3 to 5 the melody on both,
// the left and the right channel, 6 and 7 a music file.
constexpr int TM_TEST_SOUND_KINDS = 10;
#define TM_MMC_TEST_SOUND "/Mount/MMC/1KHz.mp3"
extern const char* const TM_TEST_SOUND_FILES[TM_TEST_SOUND_KINDS];
// Set by the MP3 and melody screens (the stop then ends the sound); which
// output the MP3 screen's sound plays on; the factory screen's last mode.
extern UINT8 MP3TestModeStart;
extern UINT8 bSpeakerPlay;
extern UINT8 bReceiverPlay;
extern UINT8 bEarphonePlay;
extern int PrevMode;
// Kind 0: the output routed off and the player stopped. Otherwise test
// file `kind` plays once (kinds 6 to 9: 100 times) on the route set.
void MP3TestPlay(int kind);
// Routes 1 receiver, 2 loudspeaker, 3 headset (stereo), 4 off.
void MP3TestSetPath(int route);
// The direct codes' screens.
void MP3TestMode(int param);
void MelodyTestMode(int param);
// The stop's part: the sound off when a test screen started one.
void TMStop_MP3TestMode();
// The porting layer's MP3 test: `play` 0 stops; otherwise the headset
// (`earphone`) or the loudspeaker plays the card's tone (`second`) or the
// built-in one.
void MP3TestMode_Simple(int play, int earphone, int second);
// The factory test screen's sound steps: 1 to 3 test sounds on the
// loudspeaker (recording factory steps 25 to 27 as passed), 4 and 9 the
// loop-back, 6 the FM radio on 108.0 MHz on the loudspeaker (step 30), 5
// stops what the previous mode started, 7 switches the FM radio off after
// mode 6.
void MainUiTestSound(int mode);

// ---- The WLAN manufacturing commands (WlanMFGTest.cpp) ----------------------------------------
// The parser's state: the device under test is powered for testing; a
// receive run is being started (WlanMfgRxStartFlag, OemWlanTestMode.h).
extern BOOL bWlanOpen;
// Parses the frame in `buffer` (from its 0x86; only the first 20 bytes are
// read) and writes the response frame over it; the response's length, 0
// when the frame is not understood. The buffer holds at least
// WLAN_MFG_BUFFER_SIZE bytes. The kit's serial-port task calls it with
// each frame it collects and sends the response back (atkit/SioPort.h).
constexpr int WLAN_MFG_BUFFER_SIZE = SIO_MFG_FRAME_SIZE;
int WlanMFGCommandParser(UINT8* buffer);
// CRC-16/X.25 of the frames.
UINT16 WlanMFGCrc16(const UINT8* data, int length);

// ---- Screens of TestMode_DebugScreen.cpp -----------------------------------------------------
void Start_TM_Proto_Refresh();
void Stop_TM_Proto_Refresh();
void DebugScreen_buffer_init();
void XX_Mode_Information(int param);
void DisplayUeCapInformation(int param);
void DisplayAccessStratumInformation(int param);
void DisplayMMInformation(int param);
void DisplayGMMInformation(int param);
void DisplayNeighBourCellInfo(int param);
void DisplayReselectionInfo(int param);
