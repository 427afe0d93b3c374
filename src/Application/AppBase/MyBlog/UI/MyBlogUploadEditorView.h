// The upload editor: the screen on which the user composes one post for
// one site (files, title, text, tags, privacy, album or sub-blog) in the
// settings-dialog Flash movie, and sends it, or in the reservation mode
// stores it for a scheduled upload. The movie asks the view for its rows
// and their values and reports taps; the rows follow the site's item rules
// (MyBlogUploadEditorForm.h). Text rows are typed in the full-screen text
// input, or with the slide open in an edit field laid over the row. The
// album and sub-blog rows open radio lists of the site's albums and
// sub-blogs fetched by the network service; where the site allows it a new
// album is named in a popup over the album list. Sending checks the post
// against the rules, stores it in the UI model and asks the network
// service to check the account first; the update codes carry the editor
// through the login to the upload.
//
// Relies on the blog view base, the application controller, the UI model
// with its requests, the Flash dialog tools, the media explorer, the blog
// service's site records and the widget library's Flash window, lists,
// popup and edit field.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogScreenController.h"
#include "MyBlogUploadEditorForm.h"
#include "appfw/CMUiFlash.h"

// Editor modes (the first argument of CreateWnd).
constexpr int EDITOR_NORMAL = 0;
constexpr int EDITOR_RESV = 1;
constexpr int EDITOR_FORM_OTHER_APP = 2;
constexpr int EDITOR_FROM_MEDIA_BROWSER = 3;
constexpr int EDITOR_FORM_WIDGET = 4;

// The inline edit types.
constexpr signed char MY_BLOG_EDIT_NONE = 0;
constexpr signed char MY_BLOG_EDIT_TITLE = 1;
constexpr signed char MY_BLOG_EDIT_TEXT = 2;
constexpr signed char MY_BLOG_EDIT_TAGS = 3;

constexpr int MY_BLOG_ALBUM_NAME_MAX = 200;  // units of the new album's name buffer

class MyBlogUploadEditorView : public CMyBlogView {
 public:
  MyBlogUploadEditorView();
  ~MyBlogUploadEditorView() override;

  using CMyBlogView::CreateWnd;
  // The editor of `mode` for the site (a BlogSvcBlogInfo); 0 when a form
  // cannot be made.
  BOOL CreateWnd(int mode, void* site);
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;

  using CMyBlogView::Show;
  BOOL CreateConfirmPopup(int stringId) override;
  using CMyBlogView::CreateConfirmPopup;
  BOOL CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style) override;
  // Shows the text without marking the model's message box.
  BOOL CreateMsgPopup(WCHAR* text, int param, WsMessageBoxIconStyle style) override;

  // Attaches a file (the heap path is taken over) and adds its row.
  void updateFlash(char* path);
  // In the reservation mode, the files of the model's reservation post.
  void AddResvFileToFlash();
  // Checks the post and stores it in the model (reserve 1: for the
  // reservation, in its file); 0 after showing why not.
  BOOL saveUploadData(int reserve);
  // The send key: the post checked and stored, then the account checked.
  void SendPost();

  // The movie's requests.
  BOOL AnswerRows(WsFlashEvent* ev);
  BOOL AnswerRow(WsFlashEvent* ev, const char* type, const char* key);
  BOOL Tap(WsFlashEvent* ev);

  // ---- Inline editing (slide open) ----
  BOOL CreateEdit(signed char type, tagWMRECT rect);
  // Stores the field's text in its row and closes it; 0 without a field.
  BOOL SaveEdit();
  // 1 without a field; closes an empty field and answers 1; else 0.
  BOOL IsEditEmpty();

  // ---- Input options (soft key 2 on an inline field) ----
  BOOL OpenInputMenu();
  BOOL OpenLanguageMenu();
  void CloseInputMenus();
  void CloseLanguageMenu();

  // ---- Album and sub-blog lists ----
  void BuildAlbumList();
  void BuildBlogList();
  // Soft key 1 on a list: the marked item into the site and its row.
  void ChooseAlbum();
  void ChooseBlog();
  void CloseAlbumList();
  void CloseBlogList();
  // The new-album popup over the album list.
  BOOL OpenAlbumPopup();
  // Soft key 1 on the popup; FALSE (not consumed) with no album list.
  BOOL TakeAlbumPopup();
  void CloseAlbumPopup();
  // A released touch on the popup's field with the slide closed: the name
  // typed in the text input.
  void TypeAlbumNameInTextInput();

  BlogSvcBlogInfo* GetDestBlogInfo() const { return m_site; }
  int GetAddedfileCnt() const { return m_files.Count(); }
  const MyBlogAttachments& GetFiles() const { return m_files; }
  int GetMode() const { return m_mode; }
  int GetPendingReq() const { return m_pendingReq; }
  void setPendingReq(int req) { m_pendingReq = req; }
  HWIN GetFlash() const { return m_hFlash; }
  HWIN GetAlbumList() const { return m_hAlbumList; }
  HWIN GetAlbumPopup() const { return m_hAlbumPopup; }
  HWIN GetAlbumField() const { return m_hAlbumField; }
  HWIN GetBlogList() const { return m_hBlogList; }
  HWIN GetEdit() const { return m_hEdit; }
  HWIN GetInputMenu() const { return m_hMenu; }
  HWIN GetLanguageMenu() const { return m_hSubMenu; }
  signed char GetEditType() const { return m_editType; }
  HWIN Frame() const;
  const WCHAR* GetTitle() const { return m_title; }
  const WCHAR* GetText() const { return m_text; }
  const WCHAR* GetTags() const { return m_tags; }
  const WCHAR* GetNewAlbumName() const { return m_newAlbumName; }
  int GetPrivacy() const { return m_privacy; }
  int GetNewAlbumIsCreated() const { return m_newAlbum; }
  void SetPrivacy(int p) { m_privacy = p ? 1 : 0; }
  void SetNewAlbumIsCreated(int b) { m_newAlbum = b ? 1 : 0; }
  void SetAlbumID(const WCHAR* id);
  void SetLastAlbumName(const WCHAR* name);
  void SetSubBlogID(const WCHAR* id);
  void SetLastSubBlogName(const WCHAR* name);
  // The text input's result for the row the model names (or, with the
  // album popup open, the new album's name).
  void ApplyTextInputResult();
  // Draws and shows the editor when it is the top screen.
  void Redraw();
  BOOL IsTop();

 private:
  BOOL OpenExplorer();
  void SendChangeSet(const char* type, const char* key, const WCHAR* text);
  void CloseWaitingBox();
  const BlogSvcItem& Rules() const;
  void SetSoftkey();
  void SetFocusWin();
  void PlaceTitleImage();
  void LoadBackground();
  // A radio list of the model's album names on the frame with the title.
  BOOL BuildList(HWIN* hFrame, HWIN* hList, INT32 titleId);
  void SetNewAlbumName(const WCHAR* name);

  BlogSvcBlogInfo* m_site;
  int m_mode;
  HWIN m_hTitle;
  int m_pendingReq;
  HWIN m_hForm;
  HWIN m_hInner;
  HWIN m_hFlashBox;
  HWIN m_hFlash;
  HWIN m_hAlbumFrame;
  HWIN m_hAlbumList;
  HWIN m_hAlbumPopup;
  HWIN m_hAlbumField;
  int m_newAlbum;
  HWIN m_hEdit;
  HWIN m_hMenu;
  HWIN m_hSubMenu;
  signed char m_editType;
  WCHAR m_newAlbumName[MY_BLOG_ALBUM_NAME_MAX + 1];
  HWIN m_hBlogFrame;
  HWIN m_hBlogList;
  WCHAR m_title[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_text[MY_BLOG_NOTE_MAX + 1];
  WCHAR m_tags[MY_BLOG_FIELD_MAX + 1];
  int m_privacy;
  WmBitmap* m_pTitleImage;
  WmBitmap* m_pBackground;
  MyBlogAttachments m_files;
};

class MyBlogUploadEditorController : public MyBlogScreenController,
                                     public CMUiFlashCallbackHandler {
 public:
  MyBlogUploadEditorController();
  void OnConfirmBoxSelect(int action) override;
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnTouchPressed(WmEvent* pEvent);
  BOOL OnTouchReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  BOOL HandleGetDataCommand(WsFlashEvent* pEvent) override;
  BOOL HandleGetFileDataCommand(WsFlashEvent* pEvent) override;
  BOOL HandleSetDataCommand(WsFlashEvent* pEvent) override;

  // The Flash window's callback: the event to the controller whose state
  // record the window holds.
  static BOOL UploadFlashDlgCallback(WmState* pState, WsFlashEvent* pEvent);

 private:
  MyBlogUploadEditorView* View() const;
  BOOL SoftKey1(MyBlogUploadEditorView* v, HWIN target);
  BOOL Back(MyBlogUploadEditorView* v, HWIN target);
  // Closes the menu the key is meant for, then redraws; FALSE for no menu.
  BOOL CloseMenu(MyBlogUploadEditorView* v, HWIN target);
};
