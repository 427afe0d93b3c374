// The blog client's model (MyBlogUiModel.h).
//
// Relies on the network service, the view handler, the upload data file,
// the blog service, the memory manager and the blog utilities.
#include "MyBlogUiModel.h"

#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "MyBlogNetFields.h"
#include "MyBlogNetSvc.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogUtil.h"
#include "MyBlogViewHandler.h"

namespace {

char* CopyText(const char* s) {
  const size_t n = std::strlen(s);
  char* out = static_cast<char*>(MemAlloc((UINT32)n + 1));
  if (out != nullptr) std::memcpy(out, s, n + 1);
  return out;
}

// The UTF-8 form of an argument cut to size - 1 bytes.
void Arg(const WCHAR* a, char* buf, int size) { MyBlogConvert2UTF8(a, buf, size); }

}  // namespace

MyBlogUiModel::MyBlogUiModel()
    : m_blogList(),
      m_upload(nullptr),
      m_resv(nullptr),
      m_netSvc(nullptr),
      m_mxInst(-1),
      m_flashFieldId(),
      m_veResult(),
      m_oauthPath(),
      m_albums(),
      m_albumCount(0),
      m_resvExist(FALSE),
      m_msgBoxExist(FALSE),
      m_language(-1),
      m_inputMode(0),
      m_letterMode(1),
      m_errorMsg(nullptr) {
  m_upload = new UploadData();
  if (m_upload != nullptr && !MyBlogConsistUploadData(m_upload, MY_BLOG_UPLOAD_DATA_FILE)) {
    delete m_upload;
    m_upload = nullptr;
  }
}

MyBlogUiModel::~MyBlogUiModel() {
  delete m_netSvc;
  m_netSvc = nullptr;
  if (m_upload != nullptr) {
    m_upload->SetUploadAllStatusToFail();
    MyBlogCreateUploadDataFile(m_upload, MY_BLOG_UPLOAD_DATA_FILE);
    delete m_upload;
  }
  delete m_resv;
  if (m_errorMsg != nullptr) MemFree(m_errorMsg);
  InitAlbumItemList();
}

BOOL MyBlogUiModel::initNetSvcHandler() {
  if (m_netSvc == nullptr) m_netSvc = new MyBlogNetSvc(this);
  return m_netSvc != nullptr;
}

void MyBlogUiModel::reqNetSvc(int command, const WCHAR* a, const WCHAR* b, const WCHAR* c) {
  if (BlogIsOfflineMode() && !BlogIsWiFi()) {
    reqUploadAllstatesToFail();
    updateViews(NetEvtPhsIsOffLineMode);
    return;
  }
  if (BlogIsNoSIMMode()) {
    reqUploadAllstatesToFail();
    updateViews(NetEvtPhsIsNoSim);
    return;
  }
  if (BlogSvcGetAccountHandle() == -1) {
    // The screen that asked waits in its waiting box while the user
    // chooses; the answer of the choice ends the wait (MyBlogEvtHandler). A
    // choice that cannot be opened ends it at once, with the reason.
    if (!BlogShowSelectAccount()) {
      updateTopView(NetEvtRespInvalidSetting);
      ShowFailure(MY_BLOG_STR_NO_ACCOUNT);
    }
    return;
  }
  char gateway[MY_BLOG_GATEWAY_SIZE];
  if (!MyBlogGetGateway(gateway, (int)sizeof gateway)) {
    const char* host = getBlogField(MY_BLOG_FIELD_HOST);
    if (host == nullptr || host[0] == '\0') {
      // Without a gateway no request can be made: the screen says so.
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogUiModel::reqNetSvc : no gateway is set\n");
      reqUploadAllstatesToFail();
      ShowFailure(MY_BLOG_STR_NO_GATEWAY);
      return;
    }
  }
  if (!initNetSvcHandler()) return;
  char site[MY_BLOG_FIELD_MAX + 1];
  switch (command) {
    case MY_BLOG_REQ_LOGIN_CHECK:
      Arg(a, site, (int)sizeof site);
      m_netSvc->reqLoginCheck(site);
      break;
    case MY_BLOG_REQ_LOGIN: {
      char user[384];
      char password[150];
      Arg(a, site, (int)sizeof site);
      Arg(b, user, (int)sizeof user);
      Arg(c, password, (int)sizeof password);
      char* u = MyBlogUtilUrlEncoding(user);
      char* p = MyBlogUtilUrlEncoding(password);
      if (u != nullptr && p != nullptr) m_netSvc->reqLogin(site, u, p);
      if (u != nullptr) MemFree(u);
      if (p != nullptr) {
        std::memset(p, 0, std::strlen(p));
        MemFree(p);
      }
      std::memset(password, 0, sizeof password);
      break;
    }
    case MY_BLOG_REQ_OAUTH_LOGIN: {
      char longSite[384];
      Arg(a, longSite, (int)sizeof longSite);
      m_netSvc->reqLogin(longSite);
      break;
    }
    case MY_BLOG_REQ_LOGOUT:
      Arg(a, site, (int)sizeof site);
      m_netSvc->reqLogout(site);
      break;
    case MY_BLOG_REQ_SITES:
      m_netSvc->reqSites(getSiteVer());
      break;
    case MY_BLOG_REQ_VIEW:
      Arg(a, site, (int)sizeof site);
      m_netSvc->reqView(site);
      break;
    case MY_BLOG_REQ_BLOGS:
      Arg(a, site, (int)sizeof site);
      m_netSvc->reqBlogs(site);
      break;
    case MY_BLOG_REQ_ALBUMS:
      Arg(a, site, (int)sizeof site);
      m_netSvc->reqAlbums(site);
      break;
    case MY_BLOG_REQ_UPLOAD:
      m_netSvc->reqUpload();
      break;
    default:
      break;
  }
}

void MyBlogUiModel::cancelNetSvc() {
  if (m_netSvc == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUiModel::cancelNetSvc() : NetSvc object is null\n");
    return;
  }
  m_netSvc->cancel();
}

BOOL MyBlogUiModel::disconnectOtherNetApp(BOOL confirm) {
  return m_netSvc != nullptr ? m_netSvc->disconnectOtherNetApp(confirm) : FALSE;
}

BOOL MyBlogUiModel::isUploadingNow() {
  return m_netSvc != nullptr ? m_netSvc->isUploadingNow() : FALSE;
}

void MyBlogUiModel::updateTopView(int code) {
  CMUiView* top = MyBlogViewHandler::Instance()->getTopView();
  if (top == nullptr) {
    MyBlogExit();
    return;
  }
  top->Update(code);
}

BOOL MyBlogUiModel::SetUploadData(UploadData* d) {
  if (d == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "SetUploadData: pData is NULL \n");
    return FALSE;
  }
  if (d != m_upload) delete m_upload;
  m_upload = d;
  return TRUE;
}

void MyBlogUiModel::EraseUploadData() {
  delete m_upload;
  m_upload = nullptr;
}

void MyBlogUiModel::SetUploadResvData(UploadData* d) {
  if (d != m_resv) delete m_resv;
  m_resv = d;
}

void MyBlogUiModel::reqUploadAllstatesToFail() {
  if (m_upload == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "Upload data is null\n");
    return;
  }
  m_upload->SetUploadAllStatusToFail();
}

const char* MyBlogUiModel::getSiteVer() const {
  const char* v = m_blogList.getVersion();
  return v != nullptr && v[0] != 0 ? v : "0";
}

void MyBlogUiModel::InitAlbumItemList() {
  for (AlbumItem& item : m_albums) {
    MemFree(item.id);
    MemFree(item.name);
  }
  m_albums.clear();
  m_albumCount = 0;
}

BOOL MyBlogUiModel::SaveAlbumItem(const char* id, const char* name) {
  if (id == nullptr || name == nullptr) return FALSE;
  if (m_albumCount >= MY_BLOG_ALBUM_ITEM_MAX) {
    SysDebugPrintf(MY_BLOG_DBG, "SaveAlbumItem: Album item cnt is max\n");
    return FALSE;
  }
  AlbumItem item{CopyText(id), CopyText(name)};
  if (item.id == nullptr || item.name == nullptr) {
    if (item.id != nullptr) MemFree(item.id);
    if (item.name != nullptr) MemFree(item.name);
    return FALSE;
  }
  m_albums.push_back(item);
  ++m_albumCount;
  return TRUE;
}

const char* MyBlogUiModel::GetAlbumID(int i) const {
  if (i < 0 || i >= m_albumCount) return nullptr;
  auto it = m_albums.begin();
  std::advance(it, i);
  return it->id;
}

const char* MyBlogUiModel::GetAlbumName(int i) const {
  if (i < 0 || i >= m_albumCount) return nullptr;
  auto it = m_albums.begin();
  std::advance(it, i);
  return it->name;
}

void MyBlogUiModel::ShowFailure(INT32 stringId) {
  char text[MY_BLOG_MESSAGE_SIZE];
  MyBlogFormatString(stringId, 0, text, (int)sizeof text);
  SetErrorMsg(text);
  updateViews(NetEvtUnKnownError);
}

void MyBlogUiModel::SetErrorMsg(const char* utf8) {
  if (m_errorMsg != nullptr) MemFree(m_errorMsg);
  m_errorMsg = utf8 != nullptr ? MyBlogConvert2PCode(utf8) : nullptr;
}

void MyBlogUiModel::SetFlashFieldID(const char* s) {
  if (s == nullptr) return;
  MyBlogStrCopy(m_flashFieldId, sizeof m_flashFieldId, s);
}

void MyBlogUiModel::SetVeResult(const WCHAR* text) {
  MyBlogWcsncpy(m_veResult, text, MY_BLOG_NOTE_MAX);
}

BOOL MyBlogUiModel::SetOAuthDataFilePath(char* path) {
  if (path == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUiModel::SetOAuthDataFilePath : Fail to OAuth data file path\n");
    return FALSE;
  }
  MyBlogStrCopy(m_oauthPath, sizeof m_oauthPath, path);
  MemFree(path);
  return TRUE;
}

BOOL MyBlogUiModel::ParseFile(const char* path) {
  if (m_netSvc == nullptr || path == nullptr) return FALSE;
  MyBlogFile file;
  char* content = nullptr;
  UINT32 length = 0;
  if (!file.readFile(path, &content, &length)) return FALSE;
  m_netSvc->parseResponse(content, (int)length - 1);
  MemFree(content);
  return TRUE;
}

void MyBlogUiModel::OAuthLoginResponse() {
  const char* path = GetOAuthDataFilePath();
  if (path == nullptr || !ParseFile(path)) return;
  MyBlogFile file;
  if (file.removeFile(path))
    SysDebugPrintf(MY_BLOG_DBG, "OAuth Tmp file successfully removed \n");
  else
    SysDebugPrintf(MY_BLOG_DBG, "Fail to remove OAuth tmp file\n");
  m_oauthPath[0] = 0;
}

void MyBlogUiModel::OAuthLoginResponse(char* path) {
  if (path == nullptr) return;
  ParseFile(path);
  MemFree(path);
}
