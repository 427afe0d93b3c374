// Stand-in of the administration application (module 0x111008, "Admin"):
// the service codes the dialler hands it, and its test-mode window, the
// display application of the factory test mode.
//
// What it does:
// - A service code (ADMIN_DISPATCH_SERVICE_CODE: the dialler's input, a
//   UCS-2 text, on every '#' typed) is answered at once, in the caller's
//   context, as the dialler reads the answer: 1 when it is one of the test
//   mode's key strings, 0 for any other text (the dialler then goes on to
//   its own checks). The key strings are "*#" and a test-mode code and "#":
//   "*#0#" for the test mode's main menu, and "*#<code>#" with one of the
//   test mode's direct codes for its hidden screens (TestMode.h).
// - For a key string it opens its test-mode window in its own handler: a
//   plain main window over the screen, on which the test mode's screen
//   service shows the test mode's lines. It starts the test mode
//   (TMStartSig_mode_select, TMStartSig) and sends it the code
//   (TMReceiveCommand), and shows the key string in the window's echo
//   field. From then on the keypad port hands the test mode the hardware
//   keys, and the window's own key pad is the keypad's digits and "#": a
//   digit goes to the test mode as a touched digit (TMReceiveCommand: it
//   extends the code, or chooses an item), "#" is the back button
//   (ReceiveCommandTouchBack), and where a screen asks for a number the
//   digits are collected in the echo field and sent whole on SEND, ENTER or
//   OK. The right soft key, CLEAR or the end key (the application manager's
//   end notification) stops the test mode (TMStopSig) and ends the
//   application. The dialler that typed the key string ends when the test
//   mode opens: leaving the test mode goes back to the idle screen.
// - The factory test SIM's simple factory test (ADMIN_DISPATCH_FACTORY_TEST)
//   and every other request: noted and answered 0.
//
// What it leaves out: the application's settings screens, the pictures of
// its on-screen key pad and back button (the keypad's keys stand in for
// them), the NV and no-SIM codes, and the simple factory test.
//
// Relies on the application framework and manager stand-ins, the widget
// set's main window, the window core, the module manager and the test
// mode's entry points.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DevKeypad.h"
#include "TestMode.h"
#include "WsMainCIF.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsHandler.h"
#include "apps/AppsText.h"
#include "apps/AppsWm.h"
#include "pshdisplay/OemPsh.h"

namespace {

constexpr UINT32 ADMIN_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_APPMGR);
constexpr char kAdminName[] = "Admin";
constexpr int AID_ADMIN = 30;  // the application in the application manager's list
// The test-mode window's own request (to its handler): open and start the
// test mode with the code in param1.
constexpr UINT32 kOpenTestMode = DllModuleAction(DID_ADMIN, 0xF0);
// The dialler's service-code block: UCS-2 characters, zero-filled.
constexpr size_t kServiceCodeChars = 129;
constexpr COLOR kPage = 0xFFFF;

// The test mode's direct codes the key strings may name.
constexpr int kDirectCodes[] = {
    TM_CODE_IMEI,
    TM_CODE_SW_VERSION,
    TM_CODE_VIBRATION,
    TM_CODE_BATTERY,
    TM_CODE_HW_VERSION,
    TM_CODE_ALL_VERSIONS,
    TM_CODE_SLEEP_SIGNALS,
    TM_CODE_FTA_HW_VERSION,
    TM_CODE_FTA_SW_VERSION,
    TM_CODE_RF_MENU,
    TM_CODE_BT_RF_POWER_OFF,
    TM_CODE_MP3,
    TM_CODE_MELODY,
    TM_CODE_NORMAL_USB,
    TM_CODE_MTT_USB,
    TM_CODE_LOOPBACK,
    TM_CODE_UNIQUE_NUMBER,
    TM_CODE_FACTORY_HISTORY,
    TM_CODE_FACTORY_HISTORY_ALIAS,
    TM_CODE_MTT_USB_2,
    TM_CODE_NORMAL_USB_2,
    TM_CODE_DEBUG_FIRST,
    TM_CODE_DEBUG_FIRST + 1,
    TM_CODE_DEBUG_FIRST + 2,
    TM_CODE_DEBUG_FIRST + 3,
    TM_CODE_DEBUG_FIRST + 4,
    TM_CODE_DEBUG_FIRST + 5,
};

class AdminController;

struct AdminState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  AdminController* pController = nullptr;
  HWIN hMain = -1;
  BOOL bTestMode = FALSE;
  BOOL bEnding = FALSE;
};
AdminState gAdmin;

// The test-mode code a key string names; -1 for any other text.
int TestModeCode(const char* text) {
  const size_t n = std::strlen(text);
  if (n < 4 || text[0] != '*' || text[1] != '#' || text[n - 1] != '#') return -1;
  int code = 0;
  for (size_t i = 2; i + 1 < n; ++i) {
    if (text[i] < '0' || text[i] > '9' || i > 8) return -1;
    code = code * 10 + (text[i] - '0');
  }
  if (n == 4 && code == 0) return 0;
  if (text[2] == '0') return -1;  // no leading zeros: one string per code
  for (int c : kDirectCodes)
    if (c == code) return code;
  return -1;
}

void End() {
  if (gAdmin.bEnding) return;
  gAdmin.bEnding = TRUE;
  if (gAdmin.bTestMode) {
    TMStopSig();
    gAdmin.bTestMode = FALSE;
  }
  SysDebugPrintf(ADMIN_DBG, "Admin: ends\n");
  DllExit(DID_ADMIN);
}

// The echo field: the code the test mode builds from the digits, or the
// number being typed for a screen that asks for one.
void Echo(const std::string& text) { OemPshSetEditField(text); }

std::string Decimal(long v) { return std::to_string(v); }

// The window's key pad, as the test mode takes it from the display
// application: a digit is a touched digit (at the menus it goes into the
// code, on a screen that offers items it chooses one), "#" the back
// button; on a screen that asks for a number the digits are collected
// here ("*" first makes it negative) and SEND, ENTER or OK hands the
// number over, "#" gives the entry up (the main menu).
class AdminController : public CMWindowEventController {
 public:
  AdminController() { MapEvent(EV_KEY_PRESSED, &AdminController::OnKeyPressed); }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    const UINT16 key = pEvent->key.keyCode;
    if (key == VK_HP_RIGHTEASY || key == VK_HP_BUTTON2 || key == VK_HP_CLEAR) {
      End();
      return TRUE;
    }
    if (!gAdmin.bTestMode) return TRUE;
    const BOOL number = TMCommand_level == INPUT_KEY_LEVEL;
    if (!number) m_number.clear();
    if (key >= VK_HP_0 && key <= VK_HP_9) {
      const int digit = key - VK_HP_0;
      if (number) {
        if (m_number.size() < kNumberDigits + (m_number.rfind('-', 0) == 0 ? 1 : 0))
          m_number += char('0' + digit);
        Echo(m_number);
        return TRUE;
      }
      TMReceiveCommand(static_cast<unsigned int>(digit));
      Echo(TMCommand_level == SUBMENU_SELECTION_LEVEL ? Decimal(digit)
                                                      : Decimal(TMCommandTouchSave));
      return TRUE;
    }
    if (key == VK_HP_SHARP) {
      if (number) {
        m_number.clear();
        TMReceiveCommand(static_cast<unsigned int>(TM_NO_INPUT));
      } else {
        ReceiveCommandTouchBack();
      }
      Echo(Decimal(TMCommandTouchSave));
      return TRUE;
    }
    if (number && key == VK_HP_ASTERISK && m_number.empty()) {
      m_number = "-";
      Echo(m_number);
      return TRUE;
    }
    if (number && (key == VK_HP_SEND || key == VK_HP_ENTER || key == VK_HP_OK) &&
        !m_number.empty() && m_number != "-") {
      TMReceiveCommand(static_cast<unsigned int>(std::atol(m_number.c_str())));
      m_number.clear();
      Echo("");
    }
    return TRUE;
  }

  static constexpr size_t kNumberDigits = 9;
  std::string m_number;
};

void OpenTestMode(int code) {
  if (!appwm::IsWindowValid(gAdmin.hMain)) {
    const HEventHandler hEH = gAdmin.pHandler->GetHandle();
    if (!AmAddMainAppToAppList(AID_ADMIN, hEH, nullptr, 0)) return;
    if (gAdmin.pController == nullptr) gAdmin.pController = new AdminController();
    if (gAdmin.pController == nullptr) return;
    gAdmin.hMain =
        WsCreateMain(0, 0, CWsLibGetScreenWidth(SCREEN_0), CWsLibGetScreenHeight(SCREEN_0),
                     MAIN_STYLE_NORMAL, SCREEN_0, gAdmin.pController->GetEventMap());
    if (gAdmin.hMain == -1) {
      SysDebugPrintf(ADMIN_DBG, "Admin: the test-mode window cannot be made\n");
      return;
    }
    gAdmin.pController->BindWindow(gAdmin.hMain);
    appwm::SetWindowBgColor(gAdmin.hMain, kPage);
    WsSetMainTheme(gAdmin.hMain, FALSE);
    appwm::DrawWindow(gAdmin.hMain, TRUE);
    appwm::ShowWindow(gAdmin.hMain);
  }
  appwm::SetFocusWindow(gAdmin.hMain);
  SysDebugPrintf(ADMIN_DBG, "Admin: test mode, code %d\n", code);
  TMStartSig_mode_select(0);
  TMStartSig();
  gAdmin.bTestMode = TRUE;
  TMReceiveCommand(static_cast<unsigned int>(code));
  // The key string stands in the echo field until the test mode's first
  // tick draws the screen, and stays under it.
  Echo("*#" + Decimal(code) + "#");
  // The key string was the dialler's input: its work is done, so leaving
  // the test mode goes back to the idle screen, not to the code typed.
  if (DllIsAccessible(DID_DIAL)) DllCallDispatch(DID_DIAL, DIAL_DISPATCH_DESTROY, 0, 0, nullptr);
}

class AdminHandler : public CMEventHandler {
 public:
  AdminHandler() : CMEventHandler(kAdminName) {
    MapEvent(EV_REQUEST, &AdminHandler::OnRequest);
    MapEvent(EV_NOTIFY, &AdminHandler::OnNotify);
  }

 private:
  BOOL OnRequest(WmEvent* pEvent) {
    if (pEvent->control.action == kOpenTestMode) OpenTestMode((int)pEvent->control.param1);
    return TRUE;
  }
  BOOL OnNotify(WmEvent* pEvent) {
    if (apps::IsEndNotify(pEvent->notify.nType)) End();
    return TRUE;
  }
};

BOOL Create() { return apps::CreateState<AdminHandler>(gAdmin, DID_ADMIN, kAdminName); }

BOOL Delete() {
  if (gAdmin.bTestMode) TMStopSig();
  apps::DeleteState(gAdmin, kAdminName);
  return TRUE;
}

// A service code: 1 for a test-mode key string (its window opens in the
// application's own handler), 0 for any other text.
int ServiceCode(ULONG param1, ULONG param2, const void* pParam3) {
  char text[kServiceCodeChars + 1] = {};
  appstext::Narrow(static_cast<const WCHAR*>(pParam3), kServiceCodeChars, text, sizeof text);
  const int code = TestModeCode(text);
  const BOOL known = code >= 0 && gAdmin.pApp != nullptr &&
                     gAdmin.pApp->DispatchEvent(kAdminName, kOpenTestMode, (ULONG)code, 0, nullptr);
  SysDebugPrintf(ADMIN_DBG, "AdminDispatch: service code \"%s\" %s\n", text,
                 known ? "opens the test mode" : "is not known");
  _AppsNoteRequest(DID_ADMIN, ADMIN_DISPATCH_SERVICE_CODE, param1, param2, text, known);
  return known ? 1 : 0;
}

}  // namespace

BOOL AdminDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE:
      return Create();
    case DLL_START:
      return TRUE;
    case DLL_DELETE:
      return Delete();
    case ADMIN_DISPATCH_SERVICE_CODE:
      return ServiceCode(param1, param2, pParam3);
    default:
      _AppsNoteRequest(DID_ADMIN, action, param1, param2, nullptr, FALSE);
      return FALSE;
  }
}
