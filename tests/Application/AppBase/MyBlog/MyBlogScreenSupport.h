// The blog client's screen rig: the widget test rig (window system, image
// volumes with the string files, RAM volume) with the blog store emptied,
// "/User" made and the client's layout forms registered; probes of the
// main view's boxes (their texts against the string files) and key and
// time drivers, and events to hand a controller straight.
//
// Relies on the widget test rig, the blog service, the application
// framework and the widget set's message box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MyBlogAppController.h"
#include "MyBlogEvtHandler.h"
#include "WsTestRig.h"
#include "appfw/CMUi.h"

namespace blogscreen {

// Runs body on the rig after the set-up above; the stop reason.
KnStopReason BlogRig(std::function<void()> body);
// The same with the module manager and the client entered as a module
// (executed before the body, ended after it when it still runs).
KnStopReason BlogAppRig(std::function<void()> body);

// The requests the settings application received (the account choice).
std::vector<UINT32> SettingsRequests();

// ---- The running client ----
bool Running();
MyBlogEvtHandler* Handler();
MyBlogAppController* Controller();
CMUiView* Top();
// Runs fn as code of the client's module (its own exit is checked against
// the caller).
void AsClient(const std::function<void()>& fn);
// A dispatch call to the client, then 50 virtual ms of the event loop.
void Dispatch(UINT32 action, ULONG param1 = 0, ULONG param2 = 0, void* pParam3 = nullptr);
// Stores a site in the blog service (and reloads the model's list when
// the client runs).
void AddSite(const char* id, const char* name, BOOL preferred, int loginType = 1);

// The text of a string id, narrowed ("" when none).
std::string Str(int stringId);
// The text and icon style of a box window ("" and -1 for none).
std::string BoxText(int hBox);
int BoxIcon(int hBox);
// A box's button text (0 left, 1 middle, 2 right); "" when none.
std::string BoxButton(int hBox, int button);

// The client's debug lines that contain `text`, in order.
std::vector<std::string> Lines(const std::string& text);

void Press(UINT16 key);
void Advance(UINT32 ms);
// A key pressed on `target`, and a notice of `type` from it, as events a
// screen's controller is handed straight.
WmEvent KeyEvent(HWIN target, UINT16 key);
WmEvent NotifyEvent(HWIN target, UINT16 type, ULONG param2);

}  // namespace blogscreen
