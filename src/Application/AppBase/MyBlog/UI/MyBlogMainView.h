// The blog client's frame: the one main form on which every other blog
// screen draws its title, soft keys and list, and which owns the message
// and confirm boxes of all of them. It also shows the upload progress
// popup of a foreground upload and reacts to the network events of that
// upload; its controller lets the user cancel it.
//
// Relies on the application framework, the application controller, the
// UI model, the view handler, the blog service's images, the application
// manager and the widget set's main form, popup, label and animation.
#pragma once

#include "CMyBlogView.h"
#include "CWsAnimation.h"
#include "appfw/CMUi.h"

class MyBlogMainViewController;
class MyBlogUiModel;
class MyBlogAppController;

constexpr int MY_BLOG_ANI_SCENES = 4;      // frames of the progress animation
constexpr int MY_BLOG_ANI_FRAME_MS = 200;  // time of one frame
constexpr int MY_BLOG_ANI_FIRST_BITMAP = 136;
constexpr ULONG MY_BLOG_MAIN_MSGBOX_MS = 2000;  // the main view's own warning box
constexpr int MY_BLOG_MAIN_STYLE = 0x4000C0;
constexpr int MY_BLOG_DISPLAY_DIRECTION = 9;
constexpr int MY_BLOG_LABEL_FONT = 84;
constexpr UINT16 MY_BLOG_MAIN_BG_COLOR = 0x0000;  // RGB565 black

// One scene of the progress animation: the widget set's {bitmap, time},
// kept by the animation for its life (the table lives with the popup).
typedef WsAniScene MyBlogAniScene;

class UploadData;

// Pieces the main view's upload popup shares with the priority popups:
// the four progress scenes (null after a logged failure; `who` names the
// caller in the lines), their release, the site's title image placed on a
// popup (x centred on 145 with the slide open, 105 closed; y 11) and the
// "(%d/%d)" count of uploaded against selected files in a label.
MyBlogAniScene* MyBlogLoadProgressScenes(const char* who);
void MyBlogFreeProgressScenes(MyBlogAniScene* scenes);
void MyBlogPlaceTitleImage(HWIN hPopup, WmBitmap* image);
// The size the site's title image is scaled to for every screen and popup
// that shows it (it stands in a 24-pixel band above their first line).
constexpr int MY_BLOG_TITLE_IMAGE_W = 120;
constexpr int MY_BLOG_TITLE_IMAGE_H = 24;
void MyBlogDrawFileCount(HWIN hLabel, UploadData* data);

class MyBlogMainView : public CMUiMainView {
 public:
  MyBlogMainView();
  ~MyBlogMainView() override;

  using CMUiMainView::CreateWnd;
  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  BOOL Create(CMUiWnd* pParent, CMUiMvcModel* pModel, CMAppController* pAppController) override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;

  using CMUiMainView::Show;
  // Shows the main form; 0 without a window.
  BOOL Show(BlogWinEffectType effect);

  // A message: with `own` 1 the main view's own warning box over the
  // topmost main window, which ends the client when it closes; otherwise
  // the framework's box with the icon style, answering to the controller.
  // Only on top of the screen stack.
  BOOL CreateMsgPopup(int stringId, int own, WsMessageBoxIconStyle style);
  BOOL CreateMsgPopup(WCHAR* text, int own, WsMessageBoxIconStyle style);
  BOOL DestroyMsgPopup();
  // The upload progress popup; 1 when it opened (a partly built one stays
  // until DestroyUploadPopup).
  BOOL CreateUploadPopup();
  // 1 when a popup existed.
  BOOL DestroyUploadPopup();
  BOOL IsUploadPopupShown() const { return m_hUploadPopup != -1; }
  void SetTitleImage();
  void DrawFileCnt();

  HWIN GetOwnMsgBox() const { return m_hMsgBox; }
  HWIN GetUploadPopup() const { return m_hUploadPopup; }
  HWIN GetFileCountLabel() const { return m_hFileCnt; }
  HWIN GetProgressLabel() const { return m_hProgressText; }
  HWIN GetAnimation() const { return m_hAni; }
  MyBlogUiModel* GetBlogModel() const;
  MyBlogAppController* GetBlogController() const;

  // The own warning box's notifications.
  BOOL OnOwnMsgBoxNotify(WmEvent* pEvent);

 private:
  // The own box's listener: a receiver of its own, so the box keeps out
  // of the main form's controller.
  class OwnBoxListener : public CMWindowEventController {
   public:
    explicit OwnBoxListener(MyBlogMainView* pOwner);
    BOOL OnNotify(WmEvent* pEvent);

   private:
    MyBlogMainView* m_pOwner;
  };

  void FreeUploadPopupArt();

  OwnBoxListener m_ownBox;
  HWIN m_hMsgBox;
  HWIN m_hUploadPopup;
  HWIN m_hProgressText;
  HWIN m_hFileCnt;
  HWIN m_hAni;
  WmBitmap* m_pTitleImage;
  MyBlogAniScene* m_pAniScene;
};

// Cancels the foreground upload from its popup.
class MyBlogMainViewController : public CMyBlogViewController {
 public:
  MyBlogMainViewController();
  ~MyBlogMainViewController() override = default;

  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  BOOL OnMenuCommand(int command);

 private:
  MyBlogMainView* View() const;
};
