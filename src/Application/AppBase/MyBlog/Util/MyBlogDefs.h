// The blog client's shared names: its module, application and handler
// ids, the modules it reaches, the network-application statuses of its
// indicator, the UI update codes the network service and the model send
// to the screens, the debug code of its lines and the sizes of its texts.
//
// Relies on the system base (types, debug codes) and the module catalogue.
#pragma once

#include "DllModuleIds.h"
#include "SysBase.h"

// ---- The client -----------------------------------------------------------------------------
constexpr int AID_MY_BLOG = 74;  // the client in the application manager
constexpr const char* MY_BLOG_EH_NAME = "MyBlog";
constexpr const char* MY_BLOG_PROTO_EH_NAME = "BlogProto";
constexpr UINT32 MY_BLOG_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_MY_BLOG);

// ---- Modules it reaches ------------------------------------------------------------------------
// Its module id (DID_MY_BLOG), its requests (MyBlogDispathType), the
// settings application and the browser (DID_SETTING, DID_BROWSER, and
// BR_DISPATCH_GO_URL: open a URL, BrDataInfo) are rows of the module
// catalogue (DllModuleIds.h).

// The browser's request block: only the URL is set by the client.
struct BrDataInfo {
  char* szUrl;
  char* szReferer;
  INT32 reserved;
};

// ---- Network-application statuses of the indicator ---------------------------------------------
constexpr UINT8 MY_BLOG_PSV_NO_TRANSMIT = 0;
constexpr UINT8 MY_BLOG_PSV_TX_RX_DATA = 3;
constexpr UINT8 MY_BLOG_PSV_OFFLINE_PROCESSING = 8;
constexpr UINT8 MY_BLOG_PSV_OFFLINE_IDLE = 9;
constexpr UINT8 MY_BLOG_PSV_CONNECTED = 10;
constexpr UINT8 MY_BLOG_PSV_EX_SYNC_MODE = 16;

// ---- UI update codes ---------------------------------------------------------------------------
enum MyBlogNetEvent : int {
  NetEvtUpdateNoItem = 1,
  NetEvtUpdateComplete = 2,
  NetEvtUploadStart = 3,
  NetEvtUploadCancel = 4,
  NetEvtUploadFinished = 5,
  NetEvtUploadUpdateState = 6,
  NetEvtAlbumListComplete = 7,
  NetEvtBlogListComplete = 8,
  NetEvtDiconnected = 10,
  NetEvtUnKnownErrorAlike = 11,  // handled as NetEvtUnKnownError by the screens
  NetEvtConnectFail = 12,
  NetEvtReqTimeOut = 13,
  NetEvtUserCancel = 14,
  NetEvtRespInvalidSetting = 15,
  NetEvtOtherAppIsUsingProto = 16,
  NetEvtFDNEnabled = 17,
  NetEvtLoginRequired = 18,
  NetEvtValidAcct = 19,
  NetEvtLoginSuccess = 20,
  NetEvtLoginFailed = 21,
  NetEvtLogoutSuccess = 22,
  NetFailedRespond = 23,
  NetEvtUnKnownError = 24,
  NetEvtGoBrowsingForOAuth = 25,
  NetEvtPhsIsOffLineMode = 26,
  NetEvtPhsIsNoSim = 27,
};

// Codes the controller sends to the top screen.
constexpr int MY_BLOG_UPDATE_LOGIN_DONE = 20;  // the login screen closed after a login
constexpr int MY_BLOG_UPDATE_TEXT_INPUT_CLOSED = 29;
constexpr int MY_BLOG_UPDATE_LIST_UPDATED = 31;
constexpr int MY_BLOG_UPDATE_UPLOAD_COMPLETED = 33;
constexpr int MY_BLOG_UPDATE_ACCOUNT_SELECTED = 35;

// ---- Sizes -------------------------------------------------------------------------------------
constexpr int MY_BLOG_PATH_MAX = 256;        // bytes of a file path
constexpr int MY_BLOG_FIELD_MAX = 50;        // characters of a title, tag, id or name
constexpr int MY_BLOG_NOTE_MAX = 2048;       // characters of a post's text
constexpr int MY_BLOG_MEDIA_COUNT_MAX = 10;  // files of one post
constexpr int MY_BLOG_URL_MAX = 1024;
constexpr int MY_BLOG_GATEWAY_SIZE = 128;  // bytes of the gateway's host name and port
constexpr int MY_BLOG_MESSAGE_SIZE = 256;  // bytes of a message composed for the screens

// Messages of the client's own failures (strings of module 72, the
// client's): no data account chosen, no gateway set, an answer of the
// gateway other than success (its HTTP status in place of "%d"), a
// certificate the phone does not trust, a connection refused, one closed
// before its answer.
constexpr INT32 MY_BLOG_STR_NO_ACCOUNT = (72 << 16) | 440;
constexpr INT32 MY_BLOG_STR_NO_GATEWAY = (72 << 16) | 441;
constexpr INT32 MY_BLOG_STR_SERVER_ANSWERED = (72 << 16) | 442;
constexpr INT32 MY_BLOG_STR_UNTRUSTED = (72 << 16) | 443;
constexpr INT32 MY_BLOG_STR_REFUSED = (72 << 16) | 444;
constexpr INT32 MY_BLOG_STR_DROPPED = (72 << 16) | 445;

// The files of the client.
constexpr const char* MY_BLOG_UPLOAD_DATA_FILE = "/User/Blog/Tmp/UploadData.xml";
constexpr const char* MY_BLOG_UPLOAD_RESV_FILE = "/User/Blog/Tmp/UploadResvData.xml";
