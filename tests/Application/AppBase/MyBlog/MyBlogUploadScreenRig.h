// The rig of the upload and settings screens' tests: on the blog screen
// rig, a main view with the client's main form, an application controller
// that records every command a screen asks of it (and does nothing more),
// its UI model, and the screen under test pushed over the main view.
//
// Relies on the blog screen rig, the application controller, the view
// handler and the widget set's main window.
#pragma once

#include <vector>

#include "CMyBlogView.h"
#include "MyBlogAppController.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"

namespace blogupload {

struct Command {
  unsigned long command;
  int param1;
  int param2;
  void* data;
};

class RecordingController : public MyBlogAppController {
 public:
  RecordingController() : MyBlogAppController(nullptr) {}
  BOOL OnCommand(unsigned long command, int param1, int param2, void* pData) override {
    commands.push_back({command, param1, param2, pData});
    return TRUE;
  }
  // The commands of one number, in order.
  std::vector<Command> Of(unsigned long command) const {
    std::vector<Command> out;
    for (const Command& c : commands)
      if (c.command == command) out.push_back(c);
    return out;
  }
  std::vector<Command> commands;
};

class RigMain : public CMUiMainView {
 public:
  using CMUiMainView::CreateWnd;
  BOOL CreateWnd() override;
};

// The main view, the controller with its model, and one screen on top.
struct ScreenRig {
  RecordingController app;  // the model outlives the views
  RigMain main;
  CMyBlogView* screen = nullptr;
  ScreenRig();
  ~ScreenRig();
  // Creates the screen over the main view, pushes it and makes its windows.
  BOOL Open(CMyBlogView* view);
  MyBlogUiModel* model() { return app.GetModel(); }
  HWIN Frame() { return main.GetWndHandle(); }
};

// A site in the store (and the model's list) with the given rules.
void AddSite(MyBlogUiModel* model, const char* id, const char* name, BOOL preferred);

}  // namespace blogupload
