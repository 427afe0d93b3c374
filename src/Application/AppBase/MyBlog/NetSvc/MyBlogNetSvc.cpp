// The blog client's protocol with its gateway (MyBlogNetSvc.h).
//
// Relies on the transfer manager, the request messages and bodies, the
// answer parser, the blog fields, the UI model, the application, the blog
// and MIME services, the file manager and the blog utilities.
#include "MyBlogNetSvc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "FileMgr.h"
#include "MyBlogApp.h"
#include "MyBlogDefs.h"
#include "MyBlogNetFields.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "blogsvc/BlogSvc.h"
#include "mimesvc/MimeSvc.h"

namespace {

// The field numbers are used in two ways: MyBlogField(n) gives the id stored in a header or form
// part, while getBlogField(n) gives the text itself for a URL or query parameter.
constexpr int kFieldTitle = 26;
constexpr int kFieldContent = 27;
constexpr int kFieldTags = 28;
constexpr int kFieldAlbumId = 29;
constexpr int kFieldAlbumName = 30;
constexpr int kFieldBlogId = 31;
constexpr int kFieldPhoto = 34;
constexpr int kFieldVideo = 35;
constexpr int kFieldType = 36;
constexpr int kFieldGroupKey = 38;
constexpr int kFieldGroupCnt = 39;
constexpr int kFieldGroupItemNum = 40;
constexpr int kFieldPrivacy = 42;
constexpr int kFieldMimeType = 43;
constexpr int kFieldSiteVer = 47;
// A UCS-2 unit takes at most three bytes in UTF-8, so this holds a note of MY_BLOG_NOTE_MAX units
// and its terminator. AddUploadFields passes the other texts of a post through the same buffer.
constexpr int kUtf8Max = MY_BLOG_NOTE_MAX * 3 + 1;

// Lets "Text/XML; charset=utf-8" match "text/xml", parameters and case aside. The inner loop stops
// at the terminator of text, so a word longer than what is left cannot match.
bool ContainsNoCase(const char* text, const char* word) {
  const size_t n = std::strlen(word);
  for (const char* p = text; *p != 0; ++p) {
    size_t i = 0;
    while (i < n && p[i] != 0 &&
           std::tolower((unsigned char)p[i]) == std::tolower((unsigned char)word[i]))
      ++i;
    if (i == n) return true;
  }
  return false;
}

// A field id holding the decimal text of n: a temporary slot when one is
// free, else a run-time string (both freed once written), so that a post
// of many files still gets every length.
UINT32 NumberField(long n) {
  const int slot = copyData(n);
  if (slot >= 0) return MyBlogTempField(slot);
  char text[24];
  std::snprintf(text, sizeof text, "%ld", n);
  return MyBlogAddExtEntityString(text);
}

// A site id as a query or form value, percent-encoded: the ids come from
// the gateway's site list, and an '&', '=' or '#' in one would otherwise
// add a parameter or end the query. Null when memory is short (freed with
// MemFree).
char* SiteValue(const char* site) {
  // A null site is encoded as an empty value, so the request still goes out with its parameter. A
  // null result therefore means that the encoding failed, and callers give up the request.
  char* value = MyBlogUtilUrlEncoding(site != nullptr ? site : "");
  if (value == nullptr) SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc: no memory for the site id\n");
  return value;
}

// The form's values, encoded for a query already, with the bytes a query
// carries escaped by the HTTP client (beyond ASCII, control bytes)
// percent-encoded as well: the body goes as it is written, and a server
// decodes a form as it decodes a query. `out` holds 3 * n + 1 bytes; the
// length written.
int FormEscape(const char* form, int n, char* out) {
  // Printable ASCII, '%' included, passes unchanged, so escapes already in the form are not
  // escaped twice. A space becomes "%20" and the byte 0xC3 becomes "%C3", three bytes for one at
  // worst.
  static const char kHex[] = "0123456789ABCDEF";
  char* w = out;
  for (int i = 0; i < n; ++i) {
    const UINT8 c = (UINT8)form[i];
    if (c > 0x20 && c < 0x7F) {
      *w++ = (char)c;
    } else {
      *w++ = '%';
      *w++ = kHex[c >> 4];
      *w++ = kHex[c & 0x0F];
    }
  }
  *w = '\0';
  return (int)(w - out);
}

// The caller frees the result with MemFree and must allow for null.
WCHAR* Ucs2Of(const char* utf8) { return MyBlogConvert2PCode(utf8 != nullptr ? utf8 : ""); }

void CopyRule(BlogSvcItemRule* r, const MyBlogLimit& l) {
  r->required = l.required;
  r->maxLength = l.maxLength;
  r->minLength = l.minLength;
}

}  // namespace

// The service does not own the transfer manager: it only registers itself as the receiver of its
// answers. Without an application or a manager the object still exists, and Send then drops what
// it is given.
MyBlogNetSvc::MyBlogNetSvc(MyBlogUiModel* model)
    : m_transfer(nullptr), m_model(model), m_resps(), m_reqCount(0) {
  MyBlogApp* app = MyBlogApp::Instance();
  if (app != nullptr) {
    NetSvcEvtHandlerFactory factory(MY_BLOG_EH_NAME);
    if (app->CreateEventHandler(MY_BLOG_PROTO_EH_NAME, &factory) != nullptr) {
      m_transfer = factory.getNetEventHandler();
    } else {
      // The handler outlives a previous network service of the application.
      m_transfer = dynamic_cast<TransferMgr*>(app->GetEventHandler(MY_BLOG_PROTO_EH_NAME));
    }
  }
  if (m_transfer != nullptr)
    m_transfer->setRespondObj(this);
  else
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc: no transfer manager\n");
  // Two kinds of field are served from here on: the blog's own, by BlogFieldHandler, and run-time
  // values in temporary slots, by TempArray, such as the lengths and file names of uploads.
  MyBlogAddExtField(MyBlogFieldId(MY_BLOG_NS_BLOG_FIELD, 0), BlogFieldHandler);
  MyBlogAddExtField(MyBlogFieldId(MY_BLOG_NS_TEMP, 0), TempArray);
  createCommonHeader();
  // The gateway's host name is a setting (kept by the settings service);
  // one put into the field already stays.
  const char* host = getBlogField(MY_BLOG_FIELD_HOST);
  char gateway[MY_BLOG_GATEWAY_SIZE];
  if ((host == nullptr || host[0] == '\0') && MyBlogGetGateway(gateway, (int)sizeof gateway))
    addBlogFieldV(MY_BLOG_FIELD_HOST, gateway);
}

MyBlogNetSvc::~MyBlogNetSvc() {
  // The transfer manager can outlive this object, so it is detached first; otherwise a late answer
  // would call into a destroyed receiver. After that, the bodies of half-collected answers are
  // freed.
  if (m_transfer != nullptr) m_transfer->setRespondObj(nullptr);
  for (auto& entry : m_resps)
    if (entry.second.body != nullptr) MemFree(entry.second.body);
  m_resps.clear();
  deleteCommonHeader();
}

// An id counts as an upload while the group key stays below 65536 and the file index below 256:
// group 5, file 2 gives 0x17000502, whose high byte is 0x17 and whose low byte is the index. The
// id -1 is used by logout and by a post without files, which are not tied to a file.
BOOL MyBlogNetSvc::IsUploadReq(long reqId) {
  return reqId != -1 && ((reqId >> 24) & 0xFF) == (MY_BLOG_REQID_UPLOAD >> 24);
}

// The message is stored before the views are told, so that a view reading it during the update
// finds the one that belongs to this code. A disconnect also turns power saving back on.
void MyBlogNetSvc::Notify(int code, const char* message) {
  if (m_model == nullptr) return;
  m_model->SetErrorMsg(message);
  m_model->updateViews(code);
  if (code == NetEvtDiconnected) BlogSetPowerSaveMode(TRUE);
}

// Same order as Notify, but through updateTopView: for events meant for the screen on top, such as
// a finished login or an account problem.
void MyBlogNetSvc::NotifyTop(int code, const char* message) {
  if (m_model == nullptr) return;
  m_model->SetErrorMsg(message);
  m_model->updateTopView(code);
  if (code == NetEvtDiconnected) BlogSetPowerSaveMode(TRUE);
}

// ---- Requests ---------------------------------------------------------------------------------

void MyBlogNetSvc::setCommonHeader(HTTPReqMsg* msg) {
  if (msg == nullptr) return;
  msg->setHeader(MIME_FIELD_HOST, MyBlogField(MY_BLOG_FIELD_HOST), MIME_FIELD_NONE);
  // Header names and values sit in neighbouring fields, the name at n and its value at n + 1,
  // hence the step of two. A field inserted between USERNO and USER_AGENT must come as a pair, or
  // the later names and values swap roles.
  for (int name = MY_BLOG_FIELD_USERNO; name <= MY_BLOG_FIELD_USER_AGENT; name += 2)
    msg->setHeader(MyBlogField(name), MyBlogField(name + 1), MIME_FIELD_NONE);
}

// Gives a request with URL, method, id and common headers set, or null with nothing left to free.
// The caller owns it until it is passed to Send.
HTTPReqMsg* MyBlogNetSvc::NewRequest(int pathField, HttpMethod method, long reqId) {
  auto* msg = new HTTPReqMsg();
  if (msg == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc: no memory for a request\n");
    return nullptr;
  }
  if (!msg->setURL(getBlogField(MY_BLOG_FIELD_HOST), getBlogField(pathField))) {
    delete msg;
    return nullptr;
  }
  msg->setMethod(method);
  msg->setReqMsgID(reqId);
  setCommonHeader(msg);
  return msg;
}

// Takes over the request in both cases, handing it to the transfer manager or deleting it, so
// callers must not touch it afterwards.
void MyBlogNetSvc::Send(HTTPReqMsg* msg) {
  if (msg == nullptr) return;
  if (m_transfer == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc: no transfer manager for the request\n");
    delete msg;
    return;
  }
  m_transfer->httpReq(msg);
}

// The common path of the GET requests that name a site: login check, browser login, logout and the
// two lists. A null type leaves that parameter out.
void MyBlogNetSvc::SiteRequest(int pathField, long reqId, const char* site, const char* type) {
  char* value = SiteValue(site);
  if (value == nullptr) return;
  HTTPReqMsg* msg = NewRequest(pathField, HTTP_METHOD_GET, reqId);
  if (msg == nullptr) {
    MemFree(value);
    return;
  }
  msg->setParam(getBlogField(MY_BLOG_FIELD_SITE), value);
  MemFree(value);
  if (type != nullptr) msg->setParam(getBlogField(kFieldType), type);
  // The count is set, not raised: this request replaces whatever was still counted as pending.
  m_reqCount = 1;
  Send(msg);
}

// A null site is turned away here, while the other site requests send it as an empty value.
void MyBlogNetSvc::reqLoginCheck(const char* site) {
  if (site == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "reqLoginCheck : blogID is NULL!!!\n");
    return;
  }
  SiteRequest(MY_BLOG_FIELD_PATH_LOGINCHECK, MY_BLOG_REQID_LOGIN_CHECK, site, nullptr);
}

// The browser login shares its request id with the password login. parseResponse tells them apart
// by the answer: one with a callback URL opens the browser, one without it is a finished login.
void MyBlogNetSvc::reqLogin(const char* site) {
  SiteRequest(MY_BLOG_FIELD_PATH_OAUTH_LOGIN, MY_BLOG_REQID_LOGIN, site, nullptr);
}

// User and password go into the form as they come, and FormEscape leaves '&', '=' and '%' alone,
// so the caller must pass both already encoded for a query.
void MyBlogNetSvc::reqLogin(const char* site, const char* user, const char* password) {
  HTTPReqMsg* msg = NewRequest(MY_BLOG_FIELD_PATH_LOGIN, HTTP_METHOD_POST, MY_BLOG_REQID_LOGIN);
  if (msg == nullptr) return;
  char* s = SiteValue(site);
  const char* u = user != nullptr ? user : "";
  const char* p = password != nullptr ? password : "";
  // The fixed parts of the form take 23 characters, within the 32 allowed. With lengths 4, 3 and 5
  // a third is 44 and the block 133 bytes: the plain text starts at offset 88 and has 35
  // characters, and its escaped form needs 105 bytes at most, plus the terminator.
  const int size =
      s != nullptr ? 3 * (int)(std::strlen(s) + std::strlen(u) + std::strlen(p) + 32) + 1 : 0;
  char* form = s != nullptr ? static_cast<char*>(MemAlloc((UINT32)size)) : nullptr;
  auto* doc = form != nullptr ? new DocObject() : nullptr;
  if (form == nullptr || doc == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "reqLogin : no memory for the form\n");
    if (s != nullptr) MemFree(s);
    if (form != nullptr) MemFree(form);
    delete msg;
    return;
  }
  // Composed in the block's last third, escaped into its start.
  const int third = (size - 1) / 3;
  char* plain = form + size - third - 1;
  const int n = std::snprintf(plain, (size_t)third + 1, "site=%s&userId=%s&password=%s", s, u, p);
  // Source and target share the block. Writing advances up to three bytes for each one read, but
  // the source starts two thirds in and is at most a third long, so the writer never reaches a
  // byte that is still to be read.
  const int len = FormEscape(plain, n, form);
  MemFree(s);
  doc->setContent(form, (unsigned long)len);
  // The form holds the password: wiped before the block goes back.
  std::memset(form, 0, (size_t)size);
  MemFree(form);
  msg->setEntityExHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_FORM_URLENCODED);
  // The length is that of the escaped text, which is what goes out, not that of the plain form.
  msg->setContentLength(NumberField(len));
  msg->setBody(doc);
  m_reqCount = 1;
  Send(msg);
}

// Forgets the album remembered for a site and saves the change through the blog list. The album's
// name goes as well only when `name` is set; an upload into a new album keeps it. An unknown site
// changes nothing.
void MyBlogNetSvc::ClearSiteAlbum(const char* site, BOOL name) {
  if (m_model == nullptr || site == nullptr) return;
  BlogSvcBlogList* list = m_model->GetBlogList();
  BlogSvcBlogInfo* info = list->getBlogInfo(site);
  if (info == nullptr) return;
  info->setAlbumID(nullptr);
  if (name) info->setAlbumName(nullptr);
  list->saveBlogInfo(info);
}

// The album is forgotten before the request leaves, whatever the gateway answers. The answer is
// recognised by its content, so the request needs no id of its own.
void MyBlogNetSvc::reqLogout(const char* site) {
  ClearSiteAlbum(site, TRUE);
  SiteRequest(MY_BLOG_FIELD_PATH_LOGOUT, -1, site, nullptr);
}

void MyBlogNetSvc::reqSites(const char* version) {
  HTTPReqMsg* msg = NewRequest(MY_BLOG_FIELD_PATH_SITES, HTTP_METHOD_GET, MY_BLOG_REQID_SITES);
  if (msg == nullptr) return;
  // Without a stored version the parameter goes out as "0", so it is not sent empty.
  msg->setParam(getBlogField(kFieldSiteVer), version != nullptr && version[0] != 0 ? version : "0");
  m_reqCount = 1;
  Send(msg);
}

void MyBlogNetSvc::reqBlogs(const char* site) {
  SiteRequest(MY_BLOG_FIELD_PATH_BLOGS, MY_BLOG_REQID_BLOGS, site, "B");
}

void MyBlogNetSvc::reqAlbums(const char* site) {
  SiteRequest(MY_BLOG_FIELD_PATH_ALBUMS, MY_BLOG_REQID_ALBUMS, site, "P");
}

// Nothing goes through the transfer manager here: the address is put together and handed to the
// browser, so the request count is untouched. An address longer than the buffer is cut by
// snprintf.
void MyBlogNetSvc::reqView(const char* site) {
  char* value = SiteValue(site);
  if (value == nullptr) return;
  char url[MY_BLOG_URL_MAX];
  std::snprintf(url, sizeof url, "%s%s?%s=%s", getBlogField(MY_BLOG_FIELD_HOST),
                getBlogField(MY_BLOG_FIELD_PATH_VIEW), getBlogField(MY_BLOG_FIELD_SITE), value);
  MemFree(value);
  MyBlogLaunchBr(url);
}

// A post becomes one request per file, each repeating the post's texts along with the group key,
// the file count and its own item number. The start is announced before the data is looked at.
void MyBlogNetSvc::reqUpload() {
  Notify(NetEvtUploadStart);
  UploadData* data = m_model != nullptr ? m_model->GetUploadData() : nullptr;
  if (data == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc::reqUpload : UploadData is NULL!!!!!\n");
    return;
  }
  const int n = data->GetFileCount();
  // A post of text alone still needs one request; index -1 stands for it.
  if (n == 0) {
    m_reqCount = 1;
    upload(-1);
    return;
  }
  // The count must be set before the loop, because upload() lowers it at once for a file that
  // cannot be sent. With three files and one unreadable it goes from 3 to 2, and the two answers
  // bring it to 0.
  m_reqCount = n;
  for (int i = 0; i < n; ++i) upload(i);
}

// Takes one file out of the running post: it lowers the count, marks the file and updates the
// views. The guard keeps the count from going negative when a report arrives after the count was
// cleared. Callers test for 0 afterwards to see whether the post has ended.
void MyBlogNetSvc::FailFile(int index) {
  if (m_reqCount > 0) --m_reqCount;
  UploadData* data = m_model != nullptr ? m_model->GetUploadData() : nullptr;
  if (data != nullptr) data->SetUploadStatus(index, UPLOAD_STATUS_FAILED);
  Notify(NetEvtUploadUpdateState);
}

// Writes the form parts that do not depend on the file's type. The model must be present, which
// upload() has checked. FALSE means that the conversion buffer could not be had.
BOOL MyBlogNetSvc::AddUploadFields(MultipartFormDoc* doc, int index) {
  UploadData* data = m_model->GetUploadData();
  char* utf = static_cast<char*>(MemAlloc(kUtf8Max));
  if (utf == nullptr) return FALSE;
  // One buffer serves the fields in turn. An empty text adds no part at all, so the gateway sees
  // an absent field rather than an empty one.
  auto text = [&](int field, const WCHAR* value) {
    MyBlogConvert2UTF8(value, utf, kUtf8Max);
    if (utf[0] != 0) doc->setNameDispos(MyBlogField(field), utf);
  };
  char site[MY_BLOG_FIELD_MAX * 3 + 1];
  MyBlogConvert2UTF8(data->GetBlogID(), site, (int)sizeof site);
  text(MY_BLOG_FIELD_SITE, data->GetBlogID());
  text(kFieldTitle, data->GetTitle());
  text(kFieldContent, data->GetNote());
  text(kFieldTags, data->GetTag());
  const WCHAR* albumId = data->GetAlbumID();
  // An existing album is named by its id. For a new one, or when no id is known, the id is cleared
  // and the album's name sent instead; the cleared id is what lets setUploadState take over the
  // one in the gateway's answer.
  if (!data->GetNewAlbumIsCreated() && albumId[0] != 0) {
    text(kFieldAlbumId, albumId);
  } else {
    ClearSiteAlbum(site, FALSE);
    data->SetAlbumID(nullptr);
    data->SetAlbumIDByChar(nullptr);
    text(kFieldAlbumName, data->GetAlbumName());
  }
  text(kFieldBlogId, data->GetSubBlogID());
  MemFree(utf);

  char number[24];
  std::snprintf(number, sizeof number, "%d", data->GetGkey());
  doc->setNameDispos(MyBlogField(kFieldGroupKey), number);
  std::snprintf(number, sizeof number, "%d", data->GetFileCount());
  doc->setNameDispos(MyBlogField(kFieldGroupCnt), number);
  // Item numbers start at 1 on the wire: index 0 is sent as 1 and index 4 as 5, and setUploadState
  // subtracts the 1 again. A post without files sends item 1 with a file count of 0.
  std::snprintf(number, sizeof number, "%d", index < 0 ? 1 : index + 1);
  doc->setNameDispos(MyBlogField(kFieldGroupItemNum), number);
  doc->setNameDispos(MyBlogField(kFieldPrivacy), data->GetPrivacy() ? "true" : "false");
  return TRUE;
}

// Builds and sends one request of a post: a file at `index`, or the text alone for -1. Where a
// file cannot be sent, the message and document are deleted and FailFile takes it out of the
// count.
void MyBlogNetSvc::upload(int index) {
  UploadData* data = m_model != nullptr ? m_model->GetUploadData() : nullptr;
  if (data == nullptr) return;
  const char* path = nullptr;
  if (index >= 0) {
    path = data->GetFilePath(index);
    FmFileAttribute attr;
    std::memset(&attr, 0, sizeof attr);
    // The file is checked before anything is built, since it may have been removed after it was
    // chosen.
    if (path == nullptr || !FmGetFileAttributes(path, &attr)) {
      FailFile(index);
      return;
    }
  }
  // The id starts as -1 and a file's request gets its own below. A text-only post keeps -1, so a
  // refusal or abort of it is handled as that of an ordinary request, not of one file.
  HTTPReqMsg* msg = NewRequest(MY_BLOG_FIELD_PATH_UPLOAD, HTTP_METHOD_POST, -1);
  auto* doc = new MultipartFormDoc(getBlogField(MY_BLOG_FIELD_BOUNDARY));
  if (msg == nullptr || doc == nullptr || !AddUploadFields(doc, index)) {
    delete doc;
    delete msg;
    if (index >= 0) FailFile(index);
    return;
  }
  msg->setHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_MULTIPART_FORM_DATA, MIME_FIELD_NONE);
  // The header must carry the same boundary field the document was built with, or the server
  // cannot find the parts in the body.
  msg->appendHeader(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_BOUNDARY,
                    MyBlogField(MY_BLOG_FIELD_BOUNDARY));

  BOOL convert = FALSE;
  if (index < 0) {
    doc->setNameDispos(MyBlogField(kFieldType), "B");
  } else {
    // The file name is kept in a temporary slot until the file part is written. On the paths where
    // no such part comes about, the slot has to be released by hand.
    const int slot = copyFileName(path);
    if (slot < 0) {
      SysDebugPrintf(MY_BLOG_DBG, "upload : copyFileName failed\n");
      delete doc;
      delete msg;
      // The file can never be answered for: it fails now, so the post ends.
      FailFile(index);
      return;
    }
    // From here on the id carries group key and index, so that an answer, abort or time-out finds
    // its file again.
    msg->setReqMsgID(MyBlogUploadReqId(data->GetGkey(), index));
    const int mime = MimeGetMimeFromPathInt(path);
    const int mainType = MimeGetMainTypeInt(mime);
    const char* type = "";
    // Images are sent as "P", video and audio both as "V". Other files keep an empty type: the
    // request still goes out with its texts, but without a file part.
    if (mainType == MIME_MAINTYPE_IMAGE)
      type = "P";
    else if (mainType == MIME_MAINTYPE_VIDEO || mainType == MIME_MAINTYPE_AUDIO)
      type = "V";
    doc->setNameDispos(MyBlogField(kFieldType), type);
    const char* mimeText = BlogSvcGetMimeFromPath(path);
    doc->setNameDispos(MyBlogField(kFieldMimeType), mimeText != nullptr ? mimeText : "");
    if (type[0] == 0) {
      clearFileName(slot);  // no file part writes (and frees) it
    } else {
      // Only JPEG photos are marked for conversion; other pictures go as they are. The flag also
      // decides below whether the length can be stated now.
      convert = type[0] == 'P' && (mime == MIME_IMAGE_JPEG || mime == MIME_IMAGE_JPG);
      if (!doc->setFileDispos(MyBlogField(type[0] == 'P' ? kFieldPhoto : kFieldVideo),
                              MyBlogTempField(slot), path, convert)) {
        clearFileName(slot);
        delete doc;
        delete msg;
        FailFile(index);
        return;
      }
    }
  }
  msg->setBody(doc);
  // A photo resized at send time gets its length from the HTTP service.
  if (!convert) msg->setContentLength(NumberField((long)doc->getDocSize()));
  Send(msg);
}

void MyBlogNetSvc::cancel() {
  if (m_transfer == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc::cancel : no transfer manager\n");
    return;
  }
  // The count and the file states are set after the manager has cancelled, so they end the same
  // whatever is reported back during the call.
  m_transfer->cancelAllReq();
  m_reqCount = 0;
  setUploadAllStatesToFail();
}

// Confirming clears the request count even when there is no transfer manager. Only a result of
// exactly 1 from the manager counts as success.
BOOL MyBlogNetSvc::disconnectOtherNetApp(BOOL confirm) {
  if (confirm) m_reqCount = 0;
  if (m_transfer == nullptr) return FALSE;
  return m_transfer->disconnectOtherNetApp(confirm) == 1 ? TRUE : FALSE;
}

// The count covers other requests too, so a pending login or list request also makes this true.
BOOL MyBlogNetSvc::isUploadingNow() const {
  return (m_transfer != nullptr && m_transfer->isUploading()) || m_reqCount > 0;
}

void MyBlogNetSvc::setUploadAllStatesToFail() {
  UploadData* data = m_model != nullptr ? m_model->GetUploadData() : nullptr;
  if (data != nullptr) data->SetUploadAllStatusToFail();
}

// ---- Answers ----------------------------------------------------------------------------------

void MyBlogNetSvc::TransferIdle() {
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
  BlogSetPowerSaveMode(TRUE);
}

// The common end of answers that came whole and of those collected in pieces. The count is lowered
// before the parsing, because setUploadState and the views told from there look at it to see
// whether anything is still pending.
void MyBlogNetSvc::AnswerEnded(const char* body, INT32 length, BOOL isXml) {
  if (m_reqCount > 0) --m_reqCount;
  if (m_reqCount < 1) TransferIdle();
  if (isXml) {
    parseResponse(body, (int)length);
  } else {
    SysDebugPrintf(MY_BLOG_DBG, "We do not support this type\n");
    Notify(NetEvtUnKnownError);
  }
}

BOOL MyBlogNetSvc::IsSuccessStatus(UINT8 status) {
  return status >= MY_BLOG_HTTP_STATUS_OK_FIRST && status <= MY_BLOG_HTTP_STATUS_OK_LAST;
}

// The high four bits choose the hundred and the low four add to it: 0x20 is 200, 0x44 is 404, 0x60
// is 500. Four bits reach only to 415, so group 5 carries on from 416 (0x51 is 417), with 0x53 set
// apart for 449.
int MyBlogNetSvc::HttpStatusCode(UINT8 status) {
  const int group = status >> 4;
  const int rest = status & 0x0F;
  if (group == 6) return 500 + rest;
  if (group == 5) return status == 0x53 ? 449 : 416 + rest;
  if (group == 4) return 400 + rest;
  return group * 100 + rest;
}

BOOL MyBlogNetSvc::IsChunkedAnswer(const char* szHeaders, INT32 bodyLen) {
  if (szHeaders == nullptr) return FALSE;
  BOOL chunked = FALSE;
  const char* end = szHeaders;
  if (bodyLen == 0 || MHeaders::findHeadField(szHeaders, "Content-Length", &end) == nullptr) {
    int lines = 0;
    // `end` marks where the next search resumes, so repeated lines are visited in order. If
    // "chunked" stands only in the third line, an answer without a body counts as chunked, while
    // one with a body does not, as its search stops after two.
    for (const char* v = MHeaders::findHeadField(szHeaders, "Transfer-Encoding", &end);
         v != nullptr && !chunked && (bodyLen == 0 || lines < 2);
         v = MHeaders::findHeadField(end, "Transfer-Encoding", &end), ++lines)
      chunked = AcStrnicmp(v, "chunked", 7) == 0 ? TRUE : FALSE;
  }
  return chunked;
}

void MyBlogNetSvc::RequestRefused(long reqId, UINT8 status) {
  const int code = HttpStatusCode(status);
  SysDebugPrintf(MY_BLOG_DBG, "httpRespond : the server answered %d to request 0x%lx\n", code,
                 (unsigned long)reqId);
  // With the count already at 0, after a cancel for instance, a late refusal takes the general
  // path below.
  if (IsUploadReq(reqId) && m_reqCount >= 1) {
    // One file of a post: it fails alone, as when its request breaks off.
    TransferIdleWhenDone();
    FailFile((int)(reqId & 0xFF));
    if (m_reqCount == 0) Notify(NetEvtUploadFinished);
    return;
  }
  // Other requests have no partner to wait for: the count is cleared and the user is shown the
  // status as an HTTP number.
  m_reqCount = 0;
  TransferIdle();
  setUploadAllStatesToFail();
  char text[MY_BLOG_MESSAGE_SIZE];
  MyBlogFormatString(MY_BLOG_STR_SERVER_ANSWERED, code, text, (int)sizeof text);
  Notify(NetEvtUnKnownError, text);
}

// To be called while the failing request is still counted: 1 then means that it is the last one.
void MyBlogNetSvc::TransferIdleWhenDone() {
  if (m_reqCount <= 1) TransferIdle();
}

// Takes the first, often only, part of an answer. A complete one is handled at once; one with
// pieces to follow is stored under its handle until httpChunkedInd sees the end.
void MyBlogNetSvc::httpRespond(HHttpTr hTr, long reqId, UINT8 status, char* szHeaders, char* pBody,
                               INT32 bodyLen) {
  // Only a successful answer carries what was asked for: an error page of
  // the server, even one with an XML body, is the request's failure.
  if (!IsSuccessStatus(status)) {
    if (pBody != nullptr && bodyLen > 0) {
      // Pieces of its body may still follow; they are dropped with it.
      RespTable t{hTr, reqId, nullptr, 0, FALSE, 0, TRUE};
      // The initialiser leaves the status at its default, a success. Without this line the end of
      // the pieces would be treated as a good answer.
      t.status = status;
      auto old = m_resps.find(hTr);
      if (old != m_resps.end()) {
        if (old->second.body != nullptr) MemFree(old->second.body);
        m_resps.erase(old);
      }
      if (IsChunkedAnswer(szHeaders, bodyLen)) {
        m_resps.emplace(hTr, t);
        return;
      }
    } else if (IsChunkedAnswer(szHeaders, 0)) {
      RespTable t{hTr, reqId, nullptr, 0, FALSE, 0, TRUE};
      t.status = status;
      m_resps.emplace(hTr, t);
      return;
    }
    RequestRefused(reqId, status);
    return;
  }
  char type[100] = "";
  if (szHeaders != nullptr)
    MHeaders::findHeadValue(szHeaders, "Content-type", type, (int)sizeof type);
  // Only text/xml is accepted, with or without parameters after it; "application/xml" is reported
  // as an unknown error.
  const BOOL isXml = ContainsNoCase(type, "text/xml") ? TRUE : FALSE;
  if (bodyLen < 0 || pBody == nullptr) bodyLen = 0;
  // Whether pieces follow, as the HTTP client decides it: an answer it hands
  // over without a body is chunked when any Transfer-Encoding line says so
  // (to a long answer that it passes on in pieces it adds a line of its own
  // after the server's); one with a body only when the server's own
  // chunking governs it: no Content-Length line, and "chunked" in one of
  // the first two Transfer-Encoding lines.
  if (IsChunkedAnswer(szHeaders, bodyLen)) {
    // The capacity is one more than the length, for the terminator kept behind the text.
    RespTable t{hTr, reqId, nullptr, bodyLen, isXml, bodyLen + 1, FALSE};
    t.status = status;
    t.body = static_cast<char*>(MemAlloc((UINT32)bodyLen + 1));
    if (t.body == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, "httpRespond : no memory for the answer\n");
      return;
    }
    if (bodyLen > 0) std::memcpy(t.body, pBody, (size_t)bodyLen);
    t.body[bodyLen] = 0;
    // emplace leaves an existing entry in place, so an older answer under the same handle must be
    // freed and removed first, or the new body would be lost.
    auto old = m_resps.find(hTr);
    if (old != m_resps.end()) {
      if (old->second.body != nullptr) MemFree(old->second.body);
      m_resps.erase(old);
    }
    m_resps.emplace(hTr, t);
    return;
  }
  AnswerEnded(pBody, bodyLen, isXml);
}

// Adds a piece to the answer stored for this handle. A call without data marks the end, upon which
// the answer is processed and its entry dropped.
void MyBlogNetSvc::httpChunkedInd(HHttpTr hTr, long /*reqId*/, char* pData, INT32 len) {
  auto it = m_resps.find(hTr);
  if (it == m_resps.end()) {
    REQUIRE_TEXT(FALSE, "resp");
    return;
  }
  RespTable& t = it->second;
  if (pData != nullptr && len > 0) {
    if (t.lost) return;
    // Computed in 64 bits, since the sum of two INT32 lengths could overflow.
    const INT64 need = (INT64)t.length + len + 1;
    if (need > t.capacity) {
      // The block grows by half again at least, so that an answer in many
      // small pieces is not copied whole for each of them.
      INT64 room = (INT64)t.capacity + t.capacity / 2;
      if (room < need) room = need;
      if (room > 0x7FFFFFFF) room = need;
      char* grown = need <= 0x7FFFFFFF ? static_cast<char*>(MemAlloc((UINT32)room)) : nullptr;
      if (grown == nullptr) {
        // A piece missing from the middle would leave a different answer.
        SysDebugPrintf(MY_BLOG_DBG, "httpChunkedInd : no memory for the answer\n");
        t.lost = TRUE;
        MemFree(t.body);
        t.body = nullptr;
        t.length = 0;
        t.capacity = 0;
        return;
      }
      std::memcpy(grown, t.body, (size_t)t.length);
      MemFree(t.body);
      t.body = grown;
      t.capacity = (INT32)room;
    }
    std::memcpy(t.body + t.length, pData, (size_t)len);
    t.length += len;
    t.body[t.length] = 0;
    return;
  }
  // The entry is copied and erased before it is processed, because the calls below reach the views
  // and may lead to new requests. `t` is invalid after the erase; `done` now holds the only
  // pointer to the body.
  RespTable done = t;
  m_resps.erase(it);
  if (!IsSuccessStatus(done.status)) {
    RequestRefused(done.reqId, done.status);
    return;
  }
  // A lost answer is passed on as null, so the request still leaves the count and, if it was XML,
  // parseResponse reports an error. The body is freed only after the parsing that reads it.
  AnswerEnded(done.lost ? nullptr : done.body, done.length, done.isXml);
  if (done.body != nullptr) MemFree(done.body);
}

void MyBlogNetSvc::parseResponse(const char* text, int length) {
  if (text == nullptr || length <= 0) {
    Notify(NetEvtUnKnownError);
    return;
  }
  MyBlogParse* parse = MyBlogResponseParse(text, length);
  if (parse == nullptr) {
    Notify(NetEvtUnKnownError);
    return;
  }
  // The answer's own kind decides, not the request id, which is why requests can share an id or go
  // without one.
  switch (parse->getKind()) {
    case MY_BLOG_RESP_LOGIN:
      if (parse->getCallBackUrl() != nullptr && parse->getCallBackUrl()[0] != 0) {
        Notify(NetEvtGoBrowsingForOAuth);
        MyBlogLaunchBr(parse->getCallBackUrl());
      } else {
        NotifyTop(NetEvtLoginSuccess);
      }
      break;
    case MY_BLOG_RESP_LOGINCHECK:
      Notify(NetEvtValidAcct);
      break;
    case MY_BLOG_RESP_LOGOUT:
      Notify(NetEvtLogoutSuccess);
      break;
    case MY_BLOG_RESP_SITES:
      Notify(saveSitesInfo(parse));
      break;
    case MY_BLOG_RESP_HISTORY:
      break;
    case MY_BLOG_RESP_BLOGS:
    case MY_BLOG_RESP_ALBUMS: {
      const bool blogs = parse->getKind() == MY_BLOG_RESP_BLOGS;
      // Blogs and albums fill the same list in the model, so it is set up anew for either and the
      // update code tells the screens which of the two it holds.
      m_model->InitAlbumItemList();
      parse->first();
      for (;;) {
        if (blogs) {
          const _MyBlogBlog* b = parse->getCurrentBlog();
          if (b == nullptr) break;
          m_model->SaveAlbumItem(b->id, b->name);
        } else {
          const _MyBlogAlbum* a = parse->getCurrentAlbum();
          if (a == nullptr) break;
          m_model->SaveAlbumItem(a->id, a->name);
        }
        if (!parse->next()) break;
      }
      Notify(blogs ? NetEvtBlogListComplete : NetEvtAlbumListComplete);
      break;
    }
    case MY_BLOG_RESP_UPLOAD:
      Notify(setUploadState(parse));
      break;
    case MY_BLOG_RESP_NONE:
      // An answer of no known kind is an error report when its status is 0. With another status
      // nothing is told to the screens.
      if (parse->getResponseStatus() == 0)
        errorHandle(parse->getErrorCode(), parse->getErrorMessage());
      break;
    default:
      Notify(NetEvtUnKnownError);
      break;
  }
  // Deleted last, since the cases above still read texts that they get from it.
  delete parse;
}

void MyBlogNetSvc::errorHandle(const char* code, const char* message) {
  // A null code, or one that does not start with a number, becomes 0 and ends as the unknown
  // error. The gateway's message is passed on in either case.
  const long n = code != nullptr ? std::strtol(code, nullptr, 10) : 0;
  int result = NetEvtUnKnownError;
  switch (n) {
    case 101:
      result = NetEvtLoginFailed;
      break;
    case 202:
    case 205:
    case 206:
    case 998:
      result = NetFailedRespond;
      break;
    case 901:
    case 903:
      result = NetEvtLoginRequired;
      break;
    default:
      break;
  }
  Notify(result, message);
}

// Replaces the stored sites with those of the answer and returns the update code for parseResponse
// to announce. An answer without a version changes nothing.
int MyBlogNetSvc::saveSitesInfo(MyBlogParse* parse) {
  const char* version = parse->getSitesVersion();
  if (version == nullptr || version[0] == 0) return NetEvtUnKnownError;
  // Compared as numbers, since as text "9" would rank above "10". An equal version also counts as
  // nothing new.
  if (std::strtol(m_model->getSiteVer(), nullptr, 10) >= std::strtol(version, nullptr, 10))
    return NetEvtUpdateNoItem;
  // The version is stored once every site is: a power cut on the way then
  // leaves the old version, so the next fetch brings the whole list again
  // instead of finding nothing newer than a list half stored.
  BlogSvcDAO* dao = BlogSvcDAO::GetSelf();
  dao->DeleteBlog(nullptr);
  parse->first();
  for (const _MyBlogSite* s = parse->getCurrentSite(); s != nullptr;
       s = parse->next() ? parse->getCurrentSite() : nullptr) {
    auto* info = new BlogSvcBlogInfo();
    if (info == nullptr) break;
    WCHAR* id = Ucs2Of(s->id);
    WCHAR* name = Ucs2Of(s->name);
    info->setID(id);
    info->setName(name);
    if (id != nullptr) MemFree(id);
    if (name != nullptr) MemFree(name);
    info->setPreferredFlag(FALSE);
    info->SetViewerURL(s->viewerUrl);
    info->SetIcon(s->icon2File);
    info->SetTitleImage(s->iconFile);
    info->setLoginType(s->loginType);
    BlogSvcItem item;
    // Zeroed first, so that members not assigned below hold 0 rather than leftovers from the
    // stack.
    std::memset(&item, 0, sizeof item);
    CopyRule(&item.title, s->title);
    CopyRule(&item.content, s->content);
    CopyRule(&item.tag, s->tag);
    item.privacy.required = s->privacy.required;
    // For privacy only the required flag is taken from the answer; the length is fixed here.
    item.privacy.maxLength = 2;
    item.album.required = s->album.required;
    item.album.type = s->album.type;
    item.album.generatable = s->album.generatable;
    item.album.maxLength = s->album.maxLength;
    item.album.minLength = s->album.minLength;
    item.photo.required = s->photo.required;
    item.photo.maxLength = s->photo.maxLength;
    item.video.required = s->video.required;
    item.video.maxLength = s->video.maxLength;
    item.subBlog.required = s->blog.required;
    item.subBlog.maxLength = s->blog.maxLength;
    item.subBlog.minLength = s->blog.minLength;
    item.subBlog.draft = s->blog.draft;
    info->setItem(item);
    // A newly stored site starts without a remembered album or media name.
    info->setAlbumID(nullptr);
    info->setAlbumName(nullptr);
    info->setLastMediaName(nullptr);
    dao->InsertBlog(info);
    delete info;
  }
  m_model->setSiteVer(version);
  // The list is refreshed only now, when the sites and the version are stored.
  m_model->GetBlogList()->updateList();
  return NetEvtUpdateComplete;
}

// Records the outcome of one uploaded file. AnswerEnded has already taken the request out of the
// count.
int MyBlogNetSvc::setUploadState(MyBlogParse* parse) {
  UploadData* data = m_model->GetUploadData();
  if (data == nullptr) return NetEvtUnKnownError;
  parse->first();
  const _MyBlogAction* action = parse->getCurrentAction();
  if (action == nullptr) return NetEvtUnKnownError;
  // Only while the post has no album id: the first answer that brings one sets it, so later
  // answers of the same post skip this. The id is also kept with the site, for later posts.
  if (data->GetAlbumIDByChar()[0] == 0) {
    char site[MY_BLOG_FIELD_MAX * 3 + 1];
    MyBlogConvert2UTF8(data->GetBlogID(), site, (int)sizeof site);
    BlogSvcBlogList* list = m_model->GetBlogList();
    BlogSvcBlogInfo* info = list->getBlogInfo(site);
    if (action->albumId != nullptr && action->albumId[0] != 0) {
      SysDebugPrintf(MY_BLOG_DBG, "Set Album ID to uploaddata\n");
      WCHAR* id = Ucs2Of(action->albumId);
      data->SetAlbumID(id);
      data->SetAlbumIDByChar(action->albumId);
      if (info != nullptr) {
        info->setAlbumID(id);
        list->saveBlogInfo(info);
      }
      if (id != nullptr) MemFree(id);
    } else {
      ClearSiteAlbum(site, TRUE);
    }
  }
  // The item number is the server's: one below 1 (the lowest int among
  // them) names no file, and one less than it would not be an int.
  const int index = action->groupItemNum >= 1 ? action->groupItemNum - 1 : -1;
  // Only a result of 1 counts as uploaded. Item number 3 marks index 2.
  data->SetUploadStatus(index, action->result == 1 ? UPLOAD_STATUS_UPLOADED : UPLOAD_STATUS_FAILED);
  if (m_reqCount < 1) TransferIdle();
  return NetEvtUploadUpdateState;
}

// The end of a request without an answer. A file of a running post fails alone and the rest goes
// on; otherwise the count is cleared and the screens are told why.
void MyBlogNetSvc::httpAbortInd(HHttpTr /*hTr*/, long reqId, INT32 reason) {
  const bool upload = IsUploadReq(reqId);
  const int index = (int)(reqId & 0xFF);
  if (reason == MY_BLOG_ABORT_TIMEOUT) {
    TransferIdle();
    if (upload && m_reqCount >= 1) {
      FailFile(index);
      // A post reports the time-out only once its last file is out of the count; before that, only
      // the file's state changes.
      if (m_reqCount == 0) Notify(NetEvtReqTimeOut);
    } else {
      if (upload) setUploadAllStatesToFail();
      m_reqCount = 0;
      Notify(NetEvtReqTimeOut);
    }
    return;
  }
  // The files are not marked here: cancel() does that itself after stopping the requests.
  if (reason == MY_BLOG_ABORT_USER) {
    TransferIdle();
    m_reqCount = 0;
    Notify(NetEvtUserCancel);
    return;
  }
  if (upload && m_reqCount >= 1) {
    FailFile(index);
    // When the last file of a post breaks off, the post is reported as finished, not as a failed
    // connection, because earlier files may have arrived.
    if (m_reqCount == 0) Notify(NetEvtUploadFinished);
    return;
  }
  m_reqCount = 0;
  setUploadAllStatesToFail();
  // The screens show the failure's own words where the reason has them,
  // the general "connection failed" otherwise.
  INT32 words = 0;
  if (reason == MY_BLOG_ABORT_CERTIFICATE)
    words = MY_BLOG_STR_UNTRUSTED;
  else if (reason == MY_BLOG_ABORT_REFUSED)
    words = MY_BLOG_STR_REFUSED;
  else if (reason == MY_BLOG_ABORT_CONNECTION || reason == MY_BLOG_ABORT_TRUNCATED)
    words = MY_BLOG_STR_DROPPED;
  char text[MY_BLOG_MESSAGE_SIZE] = "";
  if (words != 0) MyBlogFormatString(words, 0, text, (int)sizeof text);
  // An empty text, from a reason without words of its own or a string that came out empty, is
  // passed as null.
  Notify(NetEvtConnectFail, text[0] != 0 ? text : nullptr);
}

// What `value` means depends on `kind`: a request id for a time-out, the protocol state for
// MY_BLOG_STATE_PROTO, and an update code, passed on as it is, for a bearer error.
void MyBlogNetSvc::setState(int kind, long value) {
  switch (kind) {
    case MY_BLOG_STATE_SENT:
      break;
    case MY_BLOG_STATE_PROTO:
      // With the bearer stopped no answer can arrive, so nothing may stay counted as pending;
      // isUploadingNow would otherwise remain true.
      if (value == PROTO_BEARER_STOPPED) m_reqCount = 0;
      break;
    case MY_BLOG_STATE_NO_ACCOUNT:
      NotifyTop(NetEvtRespInvalidSetting);
      BlogShowSelectAccount();
      break;
    case MY_BLOG_STATE_OTHERS_WORKING:
      NotifyTop(NetEvtOtherAppIsUsingProto);
      break;
    case MY_BLOG_STATE_TIMEOUT:
      // A timed-out file only leaves its post, found by the low byte of the id; other requests
      // report the time-out to the views.
      if (IsUploadReq(value))
        FailFile((int)(value & 0xFF));
      else
        Notify(NetEvtReqTimeOut);
      break;
    case MY_BLOG_STATE_USER_CANCEL:
      NotifyTop(NetEvtUserCancel);
      break;
    case MY_BLOG_STATE_BEARER_ERROR:
      NotifyTop((int)value);
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogNetSvc::setState : kind %d is not handled\n", kind);
      break;
  }
}
