// Shared pieces of the dialler's tests: the rig (the widget test rig with
// the module manager, the dialler entered as a pseudo module and recording
// peers in place of the applications it asks), the peers' record and
// answers, key and touch drivers, and views of the dialler's state.
//
// Peers: every module the dialler reaches (contacts, voice and video call,
// messaging, settings, phone lock, administration, call log, sub-shell,
// idle shell) is a pseudo module whose dispatch entry records each request
// (its action, parameters and the text or bytes it carries) and answers
// what the test set: the contacts' status word and quick-search results,
// the administration's service-code result. The messenger frees the compose
// request handed to it (or keeps it when the test says so).
//
// Relies on the widget test rig, the module manager, the dialler, the
// application manager and sound stand-ins, the call log and call service
// stand-ins, the phone status and the NV items.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CDialAppController.h"
#include "CDialMainView.h"
#include "CDialPadView.h"
#include "CDialSvcNativePadView.h"
#include "DialApp.h"
#include "WsTestRig.h"

namespace dialtest {

// ---- Peers -----------------------------------------------------------------------------------
struct PeerCall {
  DID did;
  UINT32 action;
  ULONG param1;
  ULONG param2;
  std::string text;          // pParam3 as a byte string (a null pointer: empty; the
                             // quick search's digits)
  bool hasBlock;             // pParam3 was not null
  void* block;               // pParam3 itself
  std::vector<UINT16> wide;  // pParam3 as UCS-2 up to its terminator (for UCS-2 blocks)
};

struct PeerContact {
  std::string name;
  std::string number;
  INT32 value1;
  INT32 value2;
};

struct PeerSettings {
  UINT16 ctStatus = 0;                // the contacts status word
  int adminResult = 0;                // the service-code answer
  std::vector<PeerContact> contacts;  // quick-search results, in merge order
  bool ctSearchAnswers = true;        // the search returns 1
  // When not empty: the result array is exactly these bytes (entries of
  // 244 bytes as the contacts module lays them out, terminators or not)
  // and the count is their number of whole entries; contacts is unused.
  std::string rawResults;
  // The messenger keeps a compose request (the block of its call) instead of
  // freeing it at once, as a receiver does that takes it up later.
  bool keepCompose = false;
};

PeerSettings& Peers();
// Every request the peers received, oldest first (DLL_ actions left out).
std::vector<PeerCall> Calls();
// The requests of one action.
std::vector<PeerCall> CallsOf(UINT32 action);
void ClearCalls();
// Whether a block of the application heap is still allocated.
bool AppBlockIsLive(const void* p);
// An entry of the call log the quick search reads (the rig's call log,
// which DialRig empties).
void AddCallLogEntry(const char* number, const char* name);

// ---- Rig ---------------------------------------------------------------------------------------
struct RigOptions {
  bool startDialler = true;      // DllExecute the dialler before the body
  bool registerPeers = true;     // the recording peers as pseudo modules
  int padType = 0;               // NV_SI_DIALING_FONT_TYPE
  bool landscape = false;        // PS_LCDTYPE 1
  bool noSim = false;            // PS_SIMMODE 1
  bool contactsRunning = false;  // the contacts peer executed (its quick search reachable)
};

// Runs body on the widget rig after the set-up above; the stop reason.
KnStopReason DialRig(std::function<void()> body, RigOptions options = {});

// ---- Driving
// -------------------------------------------------------------------------------------- A dispatch
// call to the dialler, then 50 virtual ms of the event loop.
void Dispatch(UINT32 action, ULONG param1 = 0, ULONG param2 = 0, void* pParam3 = nullptr);
// DIAL_DISPATCH_NORMAL_DIAL with the number (copied by the dialler) or none.
void Open(const char* number = nullptr);
void Press(UINT16 key);
void LongPress(UINT16 key);
void Release(UINT16 key);
// Pressed and released.
void Tap(UINT16 key);
// Every character as a tap of the key with its code ('+' is VK_HP_PLUS).
void Type(const std::string& keys);
// The SIM's IMSI as the SIM device holds it (null: no IMSI information).
void SetImsi(const char* mcc, const char* mnc);
// The window system takes the first navigation key after start-up as the
// switch to key focus; this spends it (RIGHT, harmless at the input's end).
void ArmArrows();
// A finger on the panel (screen coordinates): down (the indication and the
// press), a long press, up (the release), each followed by 20 ms; and a tap.
void FingerDown(int x, int y);
void FingerLong(int x, int y);
void FingerUp(int x, int y);
void FingerTap(int x, int y);
// A notification to the main window.
void NotifyMain(UINT16 code, ULONG param1);
// An answer of another application to the dialler (EV_RESPONSE).
void Answer(UINT32 action, int kind, int retCode, void* pParam3 = nullptr);
// A notification of the application manager to the dialler's handler.
void NotifyHandler(UINT16 type);
void Advance(UINT32 ms);

// Runs fn as code of the dialler's module (the module manager checks the
// caller of its requests).
void AsDialler(const std::function<void()>& fn);
// Starts the dialler again when it has ended (the module executed anew)
// and opens it empty.
void Restart();

// ---- Views
// -------------------------------------------------------------------------------------------
CDialEventHandler* Handler();
CDialAppController* Controller();
CDialMainView* View();
CDialPadView* PadFrame();
CDialSvcNativePadView* NativePad();
// The typed characters ("" without a pad).
std::string Digits();
int Cursor();
// The dialler's module, handler and application exist.
bool Running();
// Debug lines of the dialler (MID_PSH) holding `text`.
std::vector<std::string> Lines(const std::string& text = "");
// The string ids of the warning boxes shown, in order.
std::vector<int> Messages();

}  // namespace dialtest
