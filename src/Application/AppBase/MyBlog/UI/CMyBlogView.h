// The base of the blog client's screens (every one but the main view and
// the text input): the client's common reaction to the network events of
// the UI model, its own message and confirm popups on the main view, and
// the guard that only the screen on top of the client's screen stack may
// open a popup.
//
// Relies on the application framework, the UI model, the application
// controller and the widget set's message box and main window.
#pragma once

#include "WsMessageBoxCIF.h"
#include "appfw/CMUi.h"

class MyBlogUiModel;
class MyBlogAppController;

// The effect a screen is shown with (only logged).
typedef int BlogWinEffectType;

// The base of the blog screens' controllers: a closed message box clears
// the model's mark that one is shown.
class CMyBlogViewController : public CMUiEventController {
 public:
  void OnMessageBoxDestroy() override;

 protected:
  MyBlogUiModel* BlogModel() const;
};

class CMyBlogView : public CMUiView {
 public:
  CMyBlogView() = default;
  ~CMyBlogView() override = default;

  // The default reaction to the UI model's update codes; screens pass the
  // codes they do not handle themselves on to it.
  void Update(int code) override;

  using CMUiView::Show;
  // Shows the frame window; 0 (with a log line) when there is none.
  virtual BOOL Show(BlogWinEffectType effect);
  // The string forms load the string and call the text forms through
  // their slots, so that a screen's own text form is used.
  virtual BOOL CreateConfirmPopup(int stringId);
  // The waiting box of a running request: a cancel button and the text,
  // answering to the screen's controller. Only on top (else 0).
  virtual BOOL CreateConfirmPopup(WCHAR* text);
  virtual BOOL CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style);
  // A message box with the icon style, no title, the text and the flag
  // `param`, answering to the screen's controller; marks the model's
  // message box shown. Only on top (else 0, the mark unchanged).
  virtual BOOL CreateMsgPopup(WCHAR* text, int param, WsMessageBoxIconStyle style);

  MyBlogUiModel* GetBlogModel() const;
  MyBlogAppController* GetBlogController() const;
  // Asks the application controller to close the top screen (nothing
  // without a controller).
  void CloseScreen() const;

 protected:
  // Whether this screen is the top of the screen stack; logs `what` when not.
  BOOL IsTopView(const char* what);
  // Closes the main view's waiting box.
  void CloseConfirm();
  // A warning with a string.
  void Warn(int stringId);
  // A warning with the words the network service gave the failure (the
  // model's error text), or with the string when it gave none.
  void WarnFailure(int stringId);
};
