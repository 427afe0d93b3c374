// The dialler's test rig, peers and drivers (DialTestSupport.h).
#include "DialTestSupport.h"

#include <cstdio>
#include <cstring>

#include "CWsRotate.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "NvMgr.h"
#include "PseudoDlls.h"
#include "appmgr/AppMgr.h"
#include "calllog/ClogSearch.h"
#include "callsvc/CallSvc.h"

namespace dialtest {

namespace {

// Tests change this through Peers and the peers read it at each call, so a change holds from the
// next call on. DialRig resets it before every run.
PeerSettings gDialPeers;
std::vector<PeerCall> gDialCalls;

// Every block the dialler hands over is a terminated byte string but for
// the records named in DialPeerDispatch.
std::string DialPeerText(void* p) {
  // A null block reads as an empty text. At most 512 bytes are looked at, so a block without a
  // terminator cannot make the read endless.
  if (p == nullptr) return "";
  const char* s = static_cast<const char*>(p);
  return std::string(s, strnlen(s, 512));
}

// The same for 16-bit text: it stops at the zero or after 300 characters, and null gives an empty
// vector.
std::vector<UINT16> DialPeerWide(void* p) {
  std::vector<UINT16> w;
  if (p == nullptr) return w;
  const UINT16* s = static_cast<const UINT16*>(p);
  for (int i = 0; i < 300 && s[i] != 0; ++i) w.push_back(s[i]);
  return w;
}

// The contacts' answers: the status word, the quick search.
int DialPeerContacts(UINT32 action, void* pParam3) {
  if (action == CT_DISPATCH_STATUS && pParam3 != nullptr) {
    *static_cast<UINT16*>(pParam3) = gDialPeers.ctStatus;
    return 1;
  }
  if (action == CT_DISPATCH_QUICK_SEARCH && pParam3 != nullptr) {
    // The parts of the request used here are the digits at its start, the result count at byte 84
    // and the pointer to the results at byte 88. They are copied with memcpy because the block is
    // handled as plain bytes.
    UINT8* req = static_cast<UINT8*>(pParam3);
    if (!gDialPeers.rawResults.empty()) {
      const std::string& raw = gDialPeers.rawResults;
      // Only whole entries count: 244 bytes make one, and 500 bytes make two with the rest
      // ignored.
      const INT32 count = (INT32)(raw.size() / 244);
      std::memcpy(req + 84, &count, sizeof count);
      // The results go out in a heap block of their own. The peer keeps no pointer to it, so
      // releasing it is up to the receiver.
      UINT8* results = static_cast<UINT8*>(MemAlloc(raw.size()));
      std::memcpy(results, raw.data(), raw.size());
      std::memcpy(req + 88, &results, sizeof results);
      return gDialPeers.ctSearchAnswers ? 1 : 0;
    }
    // The whole list goes back whatever digits were asked for, so a test must choose contacts that
    // fit what it types.
    const int n = (int)gDialPeers.contacts.size();
    INT32 count = n;
    std::memcpy(req + 84, &count, sizeof count);
    // Without contacts the answer is a count of 0 and a null pointer, not an empty block.
    UINT8* results = nullptr;
    if (n > 0) {
      results = static_cast<UINT8*>(MemAlloc((size_t)n * 244));
      std::memset(results, 0, (size_t)n * 244);
      for (int i = 0; i < n; ++i) {
        // An entry is 244 bytes: the name at 0, the number at 151 and the two values at 236 and
        // 240. snprintf always terminates both texts, cutting a name to 150 characters and a
        // number to 84.
        UINT8* r = results + (size_t)i * 244;
        std::snprintf(reinterpret_cast<char*>(r), 151, "%s", gDialPeers.contacts[i].name.c_str());
        std::snprintf(reinterpret_cast<char*>(r + 151), 85, "%s",
                      gDialPeers.contacts[i].number.c_str());
        std::memcpy(r + 236, &gDialPeers.contacts[i].value1, 4);
        std::memcpy(r + 240, &gDialPeers.contacts[i].value2, 4);
      }
    }
    std::memcpy(req + 88, &results, sizeof results);
    // With ctSearchAnswers off, the count and the results are still filled in and only the return
    // value reports failure.
    return gDialPeers.ctSearchAnswers ? 1 : 0;
  }
  return 1;
}

// A dispatch function is not told which module it was called for, so each module gets its own
// instance with its id built in.
template <DID kDid>
BOOL DialPeerDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  // Actions up to this bound are the module framework's own. They succeed and are not recorded, so
  // Calls holds only what was asked of the peers.
  if (action <= DLL_DISPATCH_USER) return TRUE;
  // The text is copied now because the block may be gone when the test looks; the stored pointer
  // then serves as an address only. The status call passes a word to be filled in, not a string,
  // so it is recorded with an empty text.
  PeerCall c{kDid,
             action,
             param1,
             param2,
             action == CT_DISPATCH_STATUS ? "" : DialPeerText(pParam3),
             pParam3 != nullptr,
             pParam3,
             action == ADMIN_DISPATCH_SERVICE_CODE || action == SUB_SHELL_DISPATCH_TEXT
                 ? DialPeerWide(pParam3)
                 : std::vector<UINT16>{}};
  if (action == MESSENGER_DISPATCH_COMPOSE && pParam3 != nullptr) {
    // A compose block begins with a pointer to its text, so the text read above from the block's
    // own bytes is replaced. This has to happen before the block is freed.
    const char* text = nullptr;
    std::memcpy(&text, pParam3, sizeof text);
    c.text = text != nullptr ? text : "";
    // Handed over without a length: the messenger's to free.
    if (!gDialPeers.keepCompose) MemFree(pParam3);
  }
  // Recorded before the answer is worked out, so a request that the peer refuses is listed as
  // well.
  gDialCalls.push_back(c);
  if (kDid == DID_CT) return DialPeerContacts(action, pParam3);
  if (kDid == DID_ADMIN && action == ADMIN_DISPATCH_SERVICE_CODE) return gDialPeers.adminResult;
  return TRUE;
}

// Registering makes the modules known but starts none of them; DialRig starts the contacts
// separately when a test wants them running.
void DialRegisterPeers() {
  testsupport::AddPseudoDll(DID_PHONE_SHELL, DialPeerDispatch<DID_PHONE_SHELL>);
  testsupport::AddPseudoDll(DID_SUB_SHELL, DialPeerDispatch<DID_SUB_SHELL>);
  testsupport::AddPseudoDll(DID_PHONE_LOCK, DialPeerDispatch<DID_PHONE_LOCK>);
  testsupport::AddPseudoDll(DID_ADMIN, DialPeerDispatch<DID_ADMIN>);
  testsupport::AddPseudoDll(DID_SETTING, DialPeerDispatch<DID_SETTING>);
  testsupport::AddPseudoDll(DID_CT, DialPeerDispatch<DID_CT>);
  testsupport::AddPseudoDll(DID_MESSENGER, DialPeerDispatch<DID_MESSENGER>);
  testsupport::AddPseudoDll(DID_VOICE_CALL_APP, DialPeerDispatch<DID_VOICE_CALL_APP>);
  testsupport::AddPseudoDll(DID_VIDEO_CALL_APP, DialPeerDispatch<DID_VIDEO_CALL_APP>);
  testsupport::AddPseudoDll(DID_CALL_LOG_APP, DialPeerDispatch<DID_CALL_LOG_APP>);
  testsupport::AddPseudoDll(DID_CALL_SETTING, DialPeerDispatch<DID_CALL_SETTING>);
}

// Colours of the pad, the cursor, the keypad and the balloon.
void DialSetColours() {
  // Written before the dialler starts, so the golden pictures do not depend on settings left in
  // the store.
  NvWriteInt(NV_DIAL_PAD_BG_COLOR, 0xFFFF);
  NvWriteInt(NV_DIAL_CURSOR_COLOR, 0x001F);
  NvWriteInt(NV_DIAL_KEYPAD_COLOR, 0x2104);
  NvWriteInt(NV_SI_DIALING_BACKGROUND_COLOR, NV_DIAL_KEYPAD_COLOR);
  NvWriteInt(NV_DIAL_BALLOON_BG_COLOR, 0xFFE0);
}

}  // namespace

// To be changed inside the body given to DialRig, since whatever was set before the rig started is
// reset.
PeerSettings& Peers() { return gDialPeers; }
// Returns a copy, so a list taken earlier does not grow when the dialler makes more calls.
std::vector<PeerCall> Calls() { return gDialCalls; }
std::vector<PeerCall> CallsOf(UINT32 action) {
  std::vector<PeerCall> out;
  for (const PeerCall& c : gDialCalls)
    if (c.action == action) out.push_back(c);
  return out;
}
void ClearCalls() { gDialCalls.clear(); }

// Compares addresses only and never reads through the pointer, so it can be asked about a block
// that was already freed. It matches the start of a block, not a place inside one.
bool AppBlockIsLive(const void* p) {
  struct Find {
    const void* p;
    bool found;
  } f{p, false};
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void* ctx) -> BOOL {
        Find* f = static_cast<Find*>(ctx);
        if (b->pMem == f->p) f->found = true;
        // TRUE carries the walk on to the next block; the answer is collected in Find because a
        // plain callback cannot capture.
        return TRUE;
      },
      &f);
  return f.found;
}

namespace {
std::vector<ClogEntry> gCallLog;

// The call log's source: the rig's entries that hold the digits.
int CallLogSource(const char* digits, ClogEntry* out, int max) {
  // A match may lie anywhere in the number, not just at its start, and entries come out in the
  // order they were added, at most max of them. Tests that care about the order must therefore add
  // them in that order.
  int n = 0;
  for (const ClogEntry& e : gCallLog)
    if (n < max && std::strstr(e.number, digits) != nullptr) out[n++] = e;
  return n;
}
}  // namespace

// Call it inside the rig's body, as DialRig empties the log first. Longer texts are cut to the
// entry's fields, and the new entry counts from the next search on.
void AddCallLogEntry(const char* number, const char* name) {
  ClogEntry e{};
  std::snprintf(e.number, sizeof e.number, "%s", number);
  std::snprintf(e.name, sizeof e.name, "%s", name);
  gCallLog.push_back(e);
}

KnStopReason DialRig(std::function<void()> body, RigOptions options) {
  // Everything the tests share at file level is put back first, so no run sees the peers, calls or
  // log entries of the one before.
  gDialPeers = PeerSettings{};
  gDialCalls.clear();
  AmReset();
  gCallLog.clear();
  ClogSetSearchSource(CallLogSource);
  ClogResetSearchCount();
  CallSetSimEccNumbers(nullptr, 0);
  CallSetCphs42Supported(FALSE);
  return wstest::RunWidgetRig([body, options] {
    harness::ExpectHeapBlocksLeft();
    // Switches on all debug cases of this module; Lines and Messages read the captured debug
    // output and would otherwise miss messages.
    gSysDebugConfig.diagnoseInfo[MID_PSH].debugCases = 0xFFFF;
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_DIAL, DialDispatch)));
    if (options.registerPeers) DialRegisterPeers();
    DialSetColours();
    // Pad type, panel type and SIM state are set before the dialler starts, so that it comes up
    // with them already in place.
    NvWriteInt(NV_SI_DIALING_FONT_TYPE, options.padType);
    PhsSetStatus(PS_LCDTYPE, options.landscape ? 1 : 0);
    PhsSetStatus(PS_SIMMODE, options.noSim ? 1 : 0);
    if (options.landscape) CWsRotate::SetQwertySlideUp(TRUE);
    // Started before the dialler, so the contacts are already accessible when it first looks for
    // them.
    if (options.contactsRunning) TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_CT, DID_ORVEL_BUILT_IN)));
    if (options.startDialler) TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_DIAL, DID_ORVEL_BUILT_IN)));
    wstest::AdvanceMs(10);
    body();
    // The dialler ends itself, as on the phone: its windows and objects go.
    if (Running()) Dispatch(DIAL_DISPATCH_DESTROY);
  });
}

void Advance(UINT32 ms) { wstest::AdvanceMs(ms); }

// Runs fn with the dialler as the calling module. A failed ASSERT inside fn only returns from fn,
// so the caller is still popped afterwards.
void AsDialler(const std::function<void()>& fn) {
  _OsPushCallerDID(DID_DIAL);
  fn();
  _OsPopCallerDID();
}

void Restart() {
  // What a modal box's time left in the queue (a module's release) first.
  wstest::AdvanceMs(10);
  if (!Running()) {
    EXPECT_TRUE(DllExecute(DID_DIAL, DID_ORVEL_BUILT_IN));
    wstest::AdvanceMs(10);
  }
  // An empty string, not null: the dialler is opened with an empty number.
  Open("");
}

void Dispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  DllCallDispatch(DID_DIAL, action, param1, param2, pParam3);
  wstest::AdvanceMs(50);
}

// Null opens the dialler without any number block. Otherwise the length includes the terminator,
// so "5551234" is passed with 8 and "" with 1.
void Open(const char* number) {
  if (number == nullptr)
    Dispatch(DIAL_DISPATCH_NORMAL_DIAL);
  else
    Dispatch(DIAL_DISPATCH_NORMAL_DIAL, 0, std::strlen(number) + 1, const_cast<char*>(number));
}

void Press(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::AdvanceMs(20);
}

// Sends the long-press event alone; a complete long press needs Press before it and Release after
// it.
void LongPress(UINT16 key) {
  wstest::Key(EV_KEY_LONGPRESSED, key);
  wstest::AdvanceMs(20);
}

void Release(UINT16 key) {
  wstest::Key(EV_KEY_RELEASED, key);
  wstest::AdvanceMs(20);
}

void Tap(UINT16 key) {
  Press(key);
  Release(key);
}

void Type(const std::string& keys) {
  // Each character serves as its own key code except the plus, which has a special one. Every key
  // is pressed and released, so 40 virtual ms pass for each character, which matters beside
  // running timers.
  for (char ch : keys) Tap(ch == '+' ? (UINT16)VK_HP_PLUS : (UINT16)(unsigned char)ch);
}

void SetImsi(const char* mcc, const char* mnc) {
  // The SIM device's record as the card reported it (the device itself is
  // not started on this rig).
  static const EDevSIM kDialNoSimTable = {};
  // The table is static because the device keeps a pointer to it, and it is installed only when
  // there is none yet.
  if (devSIM.pVtblEDevSIM == nullptr) devSIM.pVtblEDevSIM = &kDialNoSimTable;
  SimImsiInfo& imsi = devSIM.simDeviceCxt.imsiInfo;
  imsi = SimImsiInfo{};
  // A null mcc stands for a card whose identity was not read: the record is marked invalid and its
  // texts are empty.
  imsi.bValid = mcc != nullptr;
  std::snprintf(imsi.mcc, sizeof imsi.mcc, "%s", mcc != nullptr ? mcc : "");
  std::snprintf(imsi.mnc, sizeof imsi.mnc, "%s", mnc != nullptr ? mnc : "");
}

void ArmArrows() { Tap(VK_HP_RIGHT); }

namespace {
wminput::Gesture gDialFinger;
}  // namespace

void FingerDown(int x, int y) {
  // A new gesture for each touch, so nothing is left over from the one before. FingerLong and
  // FingerUp continue this same gesture and must come after FingerDown.
  gDialFinger = wminput::Gesture();
  gDialFinger.Down((INT16)x, (INT16)y);
  gDialFinger.Press((INT16)x, (INT16)y);
  wstest::AdvanceMs(20);
}

void FingerLong(int x, int y) {
  gDialFinger.LongPress((INT16)x, (INT16)y);
  wstest::AdvanceMs(20);
}

void FingerUp(int x, int y) {
  gDialFinger.Up((INT16)x, (INT16)y);
  wstest::AdvanceMs(20);
}

void FingerTap(int x, int y) {
  FingerDown(x, y);
  FingerUp(x, y);
}

void NotifyMain(UINT16 code, ULONG param1) {
  // The main view must exist, as its window is both the sender and the receiver of the
  // notification.
  const HWIN hMain = View()->GetWndHandle();
  wstest::Mgr()->NotifyWindow(hMain, hMain, code, param1, 0, nullptr);
  wstest::AdvanceMs(20);
}

namespace {
// Sends the event to the dialler's handler, then 50 virtual ms pass.
void SendToDialler(WmEvent& ev) {
  // The events are addressed to the handler by name and their window is -1, so they reach the
  // handler itself and not one of its windows.
  ev.any.hDestEventHandler = WmGetEventHandlerByName(DIAL_EH_NAME);
  WmSendEvent(&ev);
  wstest::AdvanceMs(50);
}
}  // namespace

void Answer(UINT32 action, int kind, int retCode, void* pParam3) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_RESPONSE;
  ev.control.hDestWindow = -1;
  ev.control.action = action;
  // The kind travels in param2 and the result in retCode; the cleared event leaves every other
  // field at zero.
  ev.control.param2 = (ULONG)kind;
  ev.control.pParam3 = pParam3;
  ev.control.retCode = retCode;
  SendToDialler(ev);
}

void NotifyHandler(UINT16 type) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestWindow = -1;
  ev.notify.nType = type;
  SendToDialler(ev);
}

CDialEventHandler* Handler() {
  CDialCApp* app = CDialCApp::GetInstance();
  // This and the getters below form a chain from the application down to the pad. Each gives null
  // when the step before it is missing, so they can be called after the dialler has ended.
  return app != nullptr ? static_cast<CDialEventHandler*>(app->__GetEHInst(DIAL_EH_NAME)) : nullptr;
}

CDialAppController* Controller() {
  CDialEventHandler* h = Handler();
  return h != nullptr ? h->GetAppController() : nullptr;
}

CDialMainView* View() {
  CDialAppController* c = Controller();
  return c != nullptr ? c->GetMainView() : nullptr;
}

CDialPadView* PadFrame() {
  CDialMainView* v = View();
  return v != nullptr ? v->GetDiaPadView() : nullptr;
}

CDialSvcNativePadView* NativePad() {
  CDialPadView* p = PadFrame();
  return p != nullptr ? p->GetNativePad() : nullptr;
}

// An empty string stands for an empty pad and also for a dialler that is not there; use Running to
// tell them apart.
std::string Digits() {
  CDialPadView* p = PadFrame();
  if (p == nullptr) return "";
  char buf[DIAL_INPUT_BUF_SIZE] = {};
  if (!p->GetDialInputString(buf, sizeof buf)) return "";
  return buf;
}

int Cursor() {
  CDialPadView* p = PadFrame();
  // Minus one cannot be mistaken for a cursor at position 0.
  return p != nullptr ? p->GetCursorPos() : -1;
}

bool Running() {
  // All three must hold, since the application object, its event handler and the module's state
  // are separate things and one may be gone before the others.
  return CDialCApp::GetInstance() != nullptr && WmGetEventHandlerByName(DIAL_EH_NAME) != -1 &&
         DllIsAccessible(DID_DIAL);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  // Finds the text anywhere in a message, but only in lines of the dialler's own debug module,
  // oldest first.
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.module == MID_PSH && l.message.find(text) != std::string::npos) out.push_back(l.message);
  return out;
}

std::vector<int> Messages() {
  std::vector<int> out;
  const std::string head = "CDialUtil::CreateMessageBox: string 0x";
  for (const std::string& l : Lines(head)) {
    // The head ends in "0x", so the hexadecimal digits of the string id follow it directly:
    // "string 0x1A2" gives 418. strtol stops at the first character that is not such a digit.
    const size_t at = l.find(head);
    out.push_back((int)std::strtol(l.c_str() + at + head.size(), nullptr, 16));
  }
  return out;
}

}  // namespace dialtest
