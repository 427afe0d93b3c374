// The blog client's single model, shared by every screen and the
// application controller: the post being prepared and a post waiting for
// a reserved upload, the network service (made at the first request), the
// album or blog list last received, the last error text from the server,
// the site list of the blog service and small pieces of screen state.
// reqNetSvc is the one entry through which screens start network
// requests; the network service answers with update codes that the model
// passes to every view or to the top screen.
//
// Relies on the application framework, the blog service, the network
// service, the view handler and the blog utilities.
#pragma once

#include <list>

#include "MyBlogDefs.h"
#include "MyBlogUploadData.h"
#include "appfw/CMUi.h"
#include "blogsvc/BlogSvc.h"

class MyBlogNetSvc;

// Request numbers of reqNetSvc (also the high byte of the request ids).
constexpr int MY_BLOG_REQ_LOGIN_CHECK = 14;
constexpr int MY_BLOG_REQ_LOGIN = 15;
constexpr int MY_BLOG_REQ_OAUTH_LOGIN = 16;
constexpr int MY_BLOG_REQ_LOGOUT = 17;
constexpr int MY_BLOG_REQ_SITES = 18;
constexpr int MY_BLOG_REQ_VIEW = 20;
constexpr int MY_BLOG_REQ_BLOGS = 21;
constexpr int MY_BLOG_REQ_ALBUMS = 22;
constexpr int MY_BLOG_REQ_UPLOAD = 23;

constexpr int MY_BLOG_ALBUM_ITEM_MAX = 100;

class MyBlogUiModel : public CMUiMvcModel {
 public:
  struct AlbumItem {
    char* id;
    char* name;
  };

  MyBlogUiModel();
  ~MyBlogUiModel() override;

  // Requests (a, b, c UCS-2; converted to UTF-8 and cut to the request's
  // fields).
  void reqNetSvc(int command, const WCHAR* a, const WCHAR* b, const WCHAR* c);
  void cancelNetSvc();
  BOOL disconnectOtherNetApp(BOOL confirm);
  BOOL isUploadingNow();
  BOOL initNetSvcHandler();
  BOOL isActiveNetSvc() const { return m_netSvc != nullptr; }
  MyBlogNetSvc* GetNetSvc() const { return m_netSvc; }

  void updateViews(int code) { UpdateAllViews(code); }
  // Only the top screen; with none the client exits.
  void updateTopView(int code);

  UploadData* GetUploadData() const { return m_upload; }
  // Takes d (the old data is deleted); NULL is refused.
  BOOL SetUploadData(UploadData* d);
  void EraseUploadData();
  UploadData* GetUploadResvData() const { return m_resv; }
  void SetUploadResvData(UploadData* d);
  BOOL GetResvDataExist() const { return m_resvExist; }
  void SetResvDataExist(BOOL b) { m_resvExist = b ? TRUE : FALSE; }
  BOOL GetMsgBoxExist() const { return m_msgBoxExist; }
  void SetMsgBoxExist(BOOL b) { m_msgBoxExist = b ? TRUE : FALSE; }
  void reqUploadAllstatesToFail();

  BlogSvcBlogList* GetBlogList() { return &m_blogList; }
  // The list version; "0" when none is stored.
  const char* getSiteVer() const;
  void setSiteVer(const char* v) { m_blogList.setVersion(v); }

  void InitAlbumItemList();
  BOOL SaveAlbumItem(const char* id, const char* name);
  const char* GetAlbumID(int i) const;
  const char* GetAlbumName(int i) const;
  int GetAlbumCount() const { return m_albumCount; }

  // The UCS-2 form of a UTF-8 text; NULL clears it.
  void SetErrorMsg(const char* utf8);
  // The text of a string resource as the error message, and update code
  // 24 (NetEvtUnKnownError) to every screen, which shows it: a request the
  // client cannot make ends the waiting screen with its reason.
  void ShowFailure(INT32 stringId);
  const WCHAR* GetErrorMsg() const { return m_errorMsg; }

  void SetFlashFieldID(const char* s);
  const char* GetFlashFieldID() const { return m_flashFieldId; }
  void CleanFlashFieldID() { m_flashFieldId[0] = 0; }
  void SetVeResult(const WCHAR* text);
  const WCHAR* GetVeResult() const { return m_veResult; }
  void CleanVeResult() { m_veResult[0] = 0; }

  // Copies the path and frees the given heap string.
  BOOL SetOAuthDataFilePath(char* path);
  const char* GetOAuthDataFilePath() const { return m_oauthPath[0] != 0 ? m_oauthPath : nullptr; }
  // Parses the saved OAuth answer at the stored path and removes the file.
  void OAuthLoginResponse();
  // The same for the given heap path (freed); the file stays.
  void OAuthLoginResponse(char* path);

  INT32 GetEditFieldInputMode() const { return m_inputMode; }
  void SetEditFieldInputMode(INT32 m) { m_inputMode = m; }
  INT32 GetEditFieldLetterMode() const { return m_letterMode; }
  void SetEditFieldLetterMode(INT32 m) { m_letterMode = m; }
  INT32 GetEditFieldLanguage() const { return m_language; }
  void SetEditFieldLanguage(INT32 l) { m_language = l; }
  INT32 GetMxInst() const { return m_mxInst; }
  void SetMxInst(INT32 h) { m_mxInst = h; }

 private:
  BOOL ParseFile(const char* path);

  BlogSvcBlogList m_blogList;
  UploadData* m_upload;
  UploadData* m_resv;
  MyBlogNetSvc* m_netSvc;
  INT32 m_mxInst;
  char m_flashFieldId[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_veResult[MY_BLOG_NOTE_MAX + 1];
  char m_oauthPath[MY_BLOG_PATH_MAX + 1];
  std::list<AlbumItem> m_albums;
  int m_albumCount;
  BOOL m_resvExist;
  BOOL m_msgBoxExist;
  INT32 m_language;
  INT32 m_inputMode;
  INT32 m_letterMode;
  WCHAR* m_errorMsg;
};
