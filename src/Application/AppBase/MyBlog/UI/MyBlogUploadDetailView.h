// The upload detail screen: the destination's title image, the status
// line, the count of uploaded files against the total, a progress bar by
// bytes and the files with a state icon each. Its soft key stops a running
// upload, closes the screen when every file went up, or sends again the
// files that failed (the retry record of MyBlogUploadProgress.h).
//
// Relies on the blog view base, the application controller, the UI model
// with its upload record, the blog service's title images and the widget
// library's labels, progress bar and list.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogScreenController.h"
#include "MyBlogUploadData.h"
#include "graphics/WmGrpCore.h"

constexpr int MY_BLOG_DETAIL_STATE_ICONS = 4;

class MyBlogUploadDetailView : public CMyBlogView {
 public:
  MyBlogUploadDetailView();
  ~MyBlogUploadDetailView() override;

  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;

  UploadData* GetRetryUploadData() const { return m_retry; }
  void InitRetryUploadData() { m_retry = nullptr; }
  HWIN GetList() const { return m_hList; }
  HWIN GetStatusLabel() const { return m_hStatus; }
  HWIN GetCountLabel() const { return m_hCount; }
  HWIN GetProgress() const { return m_hProgress; }
  HWIN Frame() const;
  // The soft key's action on the current upload record.
  void SoftKey();
  // Places the title image for the slide's state.
  void PlaceTitleImage();

 private:
  void LoadList(UploadData* post);
  void FreeBitmaps();
  WmBitmap* m_icons[MY_BLOG_DETAIL_STATE_ICONS];
  HWIN m_hForm;
  HWIN m_hInner;
  HWIN m_hStatus;
  HWIN m_hTitle;
  HWIN m_hCount;
  HWIN m_hProgress;
  HWIN m_hListFrame;
  HWIN m_hList;
  WmBitmap* m_pTitleImage;
  UploadData* m_retry;
};

class MyBlogUploadDetailController : public MyBlogScreenController {
 public:
  MyBlogUploadDetailController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  BOOL OnMenuCommand(int) { return TRUE; }

 private:
  MyBlogUploadDetailView* View() const;
};
