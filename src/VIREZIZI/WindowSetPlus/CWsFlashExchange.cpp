// The vector-animation window's exchange with its content (CWsFlash.h):
// the media engine's callbacks, the notifications to the application,
// interface sounds and vibrations, the replies the window makes itself,
// texts and events handed to the content and their encodings.
//
// Relies on the widget conventions, the event manager (current handler,
// caller module), the phone status, the application sound service and the
// media engine's players.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CWsFlash.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The vector-animation window a callback parameter names, when its player
// is the event's and its event handler exists.
CWsFlash* FlashOf(uint32_t hWin, int32_t hPlayer) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow((HWIN)hWin);
  if (w == nullptr || w->GetWindowType() != WINDOW_FLASH) return nullptr;
  CWsFlash* f = dynamic_cast<CWsFlash*>(w);
  if (f == nullptr || f->GetPlayerHandle() != hPlayer) return nullptr;
  if (!WmIsEventHandlerValid(f->VEZU::CWmWindow::GetEventHandler())) return nullptr;
  return f;
}

bool ContainsNoCase(const char* s, const char* sub) {
  const size_t n = strlen(sub);
  for (; *s != 0; ++s) {
    size_t i = 0;
    for (; i < n && s[i] != 0; ++i) {
      const char a = s[i] >= 'a' && s[i] <= 'z' ? (char)(s[i] - 32) : s[i];
      const char b = sub[i] >= 'a' && sub[i] <= 'z' ? (char)(sub[i] - 32) : sub[i];
      if (a != b) break;
    }
    if (i == n) return true;
  }
  return false;
}

// Runs the application's code with the window's event handler current and
// the module of its owner as caller.
class HandlerScope {
 public:
  explicit HandlerScope(const CWsFlash* f) : m_old(WmGetCurrentEventHandler()) {
    WmSetCurrentEventHandler(f->VEZU::CWmWindow::GetEventHandler());
  }
  ~HandlerScope() { WmSetCurrentEventHandler(m_old); }

 private:
  HEventHandler m_old;
};

// ---- Interface sounds and vibrations ----------------------------------------------------------
enum SoundVibKind { SV_NONE, SV_SOUND, SV_VIB, SV_SOUND_THEN_VIB, SV_FALSE };
struct SoundVibAction {
  SoundVibKind kind;
  INT32 sound;
  INT32 vib;
};
struct SoundVibRow {
  const char* type;
  SoundVibAction soundVib, sound, vib;  // for the states "SoundVib", "Sound", "Vib"
};
constexpr SoundVibAction S(INT32 id) { return {SV_SOUND, id, 0}; }
constexpr SoundVibAction V(INT32 id) { return {SV_VIB, 0, id}; }
constexpr SoundVibAction SV(INT32 s, INT32 v) { return {SV_SOUND_THEN_VIB, s, v}; }
constexpr SoundVibAction NONE = {SV_NONE, 0, 0};
constexpr SoundVibAction REFUSE = {SV_FALSE, 0, 0};
constexpr SoundVibRow kSoundVib[] = {
    {"1", S(46), S(46), V(0)},    {"2", NONE, NONE, NONE},        {"3", V(4), V(4), V(4)},
    {"4", V(4), V(4), V(4)},      {"5", V(10), V(10), V(10)},     {"6", S(71), S(71), V(6)},
    {"7", NONE, NONE, NONE},      {"8", S(52), S(52), V(0)},      {"9", S(67), S(67), V(12)},
    {"10", NONE, NONE, REFUSE},   {"11", SV(83, 4), S(83), V(4)}, {"12", SV(55, 6), S(55), V(6)},
    {"13", S(31), S(31), REFUSE},
};

// ---- Theme line colours ------------------------------------------------------------------------
constexpr int kThemeStyleMax = 10;  // larger values count as 10
struct ThemeLine {
  int style;
  const char* name;
  int nvColor1, nvColor2;  // NV items of the two line colours
  int opacity2;
};
constexpr ThemeLine kThemeLines[] = {
    {0, "green", 457, 465, 20},  {1, "red", 468, 468, 100},      {2, "black", 457, 465, 20},
    {3, "youth", 457, 465, 20},  {4, "graffiti", 616, 616, 100}, {5, "retro hexa", 599, 599, 100},
    {7, "warmth", 457, 465, 20}, {8, "space", 457, 465, 20},     {9, "white", 457, 465, 20},
};

// "r;g;b" of a colour NV item (RGB565, widened).
void ColorText(int nvItem, char* out, size_t size) {
  const UINT32 c = (UINT32)NvGetInt(nvItem) & 0xFFFF;
  const UINT32 rgb = ((c & 0xF800) << 8) | ((c & 0x07E0) << 5) | ((c & 0x1F) << 3);
  snprintf(out, size, "%d;%d;%d", (int)((rgb >> 16) & 0xFF), (int)((rgb >> 8) & 0xFF),
           (int)(rgb & 0xFF));
}

// ---- Texts -----------------------------------------------------------------------------------
int Len8(const char* s) { return (int)strlen(s); }
int Len16(const MCHAR* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// The report texts of a conversion's argument checks.
struct ConvertNames {
  const char* in;
  const char* out;
  const char* size;
};
constexpr ConvertNames kEncodeNames = {"mszInCode", "pmszOutCode",
                                       "(outBufSize >= requiredBufSize)"};
constexpr ConvertNames kDecodeNames = {"pSrcString", "pDestString",
                                       "(outBufSize >= requiredBufSize )"};
constexpr ConvertNames kFormNames = {"pSrcString", "pDestString",
                                     "(outBufSize >= requiredBufSize)"};

// The checks every conversion makes first: both buffers given and room for
// perChar bytes a character of the input plus extra.
template <class C>
bool ConvertArgsOk(const C* in, const void* out, int outBufSize, int perChar, int extra,
                   const ConvertNames& names) {
  if (in == nullptr) {
    REQUIRE_TEXT(FALSE, names.in);
    return false;
  }
  if (out == nullptr) {
    REQUIRE_TEXT(FALSE, names.out);
    return false;
  }
  int n = 0;
  while (in[n] != 0) ++n;
  const int requiredBufSize = perChar * n + extra;
  if (outBufSize < requiredBufSize) {
    REQUIRE_TEXT(FALSE, names.size);
    return false;
  }
  return true;
}

template <class C>
bool Escape(const C* in, C* out, int outChars) {
  int o = 0;
  for (const C* p = in; *p != 0; ++p) {
    const char* rep = *p == '&' ? "%26" : *p == '+' ? "%2B" : *p == '%' ? "%25" : nullptr;
    if (rep == nullptr) {
      if (o + 1 >= outChars) return false;
      out[o++] = *p;
    } else {
      if (o + 3 >= outChars) return false;
      for (int i = 0; i < 3; ++i) out[o++] = (C)rep[i];
    }
  }
  out[o] = 0;
  return true;
}

template <class C>
bool FormEncode(const C* in, C* out, int outChars) {
  static const char kHex[] = "0123456789abcdef";
  int o = 0;
  for (const C* p = in; *p != 0; ++p) {
    const unsigned v = (unsigned)*p;
    const bool plain = (v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') ||
                       v == '@' || v == '.';
    if (plain || v >= 0x100) {
      // UCS-2 characters from 0x100 on stay as they are (one character of
      // the three reserved for each).
      if (o + 1 >= outChars) return false;
      out[o++] = *p;
    } else if (v == ' ') {
      if (o + 1 >= outChars) return false;
      out[o++] = '+';
    } else {
      if (o + 3 >= outChars) return false;
      out[o++] = '%';
      out[o++] = (C)kHex[(v >> 4) & 0xF];
      out[o++] = (C)kHex[v & 0xF];
    }
  }
  out[o] = 0;
  return true;
}

// A growing UCS-2 text on the platform heap.
class Text16 {
 public:
  ~Text16() { MemFree(m_p); }
  bool Append(const MCHAR* s, int n) {
    if (m_len + n + 1 > m_cap) {
      const int cap = (m_len + n + 1) * 2;
      MCHAR* p = static_cast<MCHAR*>(MemAlloc((UINT32)cap * sizeof(MCHAR)));
      if (p == nullptr) return false;
      if (m_p != nullptr) memcpy(p, m_p, (size_t)m_len * sizeof(MCHAR));
      MemFree(m_p);
      m_p = p;
      m_cap = cap;
    }
    memcpy(m_p + m_len, s, (size_t)n * sizeof(MCHAR));
    m_len += n;
    m_p[m_len] = 0;
    return true;
  }
  bool Append8(const char* s) {
    MCHAR w[64];
    for (int n = Len8(s), i = 0; i < n;) {
      int k = 0;
      for (; k < 64 && i < n; ++k, ++i) w[k] = (MCHAR)(unsigned char)s[i];
      if (!Append(w, k)) return false;
    }
    return Append(w, 0);
  }
  void DropLast() {
    if (m_len > 0) m_p[--m_len] = 0;
  }
  const MCHAR* Get() {
    static const MCHAR kEmpty[1] = {0};
    return m_p != nullptr ? m_p : kEmpty;
  }

 private:
  MCHAR* m_p = nullptr;
  int m_len = 0;
  int m_cap = 0;
};

// The piece of a text to the content whose memory ran out, named as the
// failure lines name it.
enum class TextPiece { kNone, kReturnString, kValue, kName, kEntry };
const char* PieceName(TextPiece p) {
  switch (p) {
    case TextPiece::kValue:
      return "pszValue";
    case TextPiece::kName:
      return "pmszName";
    case TextPiece::kEntry:
      return "pmszEntry";
    default:
      return "pmszReturnString";
  }
}

// The escaped value of one entry, appended: the escaped copy first
// (kValue when it cannot be had), then the entry's text (kEntry).
TextPiece AppendValue(Text16& text, WsFlashCodeType codeType, const void* value) {
  if (value == nullptr) return TextPiece::kNone;
  if (codeType == FLASH_CODE_LCODE) {
    const char* v = static_cast<const char*>(value);
    const int size = 3 * Len8(v) + 1;
    char* out = static_cast<char*>(MemAlloc((UINT32)size));
    if (out == nullptr || !CWsFlash::Convert2CodeByLCode(v, out, size)) {
      MemFree(out);
      return TextPiece::kValue;
    }
    const bool ok = text.Append8(out);
    MemFree(out);
    return ok ? TextPiece::kNone : TextPiece::kEntry;
  }
  const MCHAR* v = static_cast<const MCHAR*>(value);
  const int size = 6 * Len16(v) + 2;
  MCHAR* out = static_cast<MCHAR*>(MemAlloc((UINT32)size));
  if (out == nullptr || !CWsFlash::Convert2CodeByPCode(v, out, size)) {
    MemFree(out);
    return TextPiece::kValue;
  }
  const bool ok = text.Append(out, Len16(out));
  MemFree(out);
  return ok ? TextPiece::kNone : TextPiece::kEntry;
}

TextPiece AppendName(Text16& text, WsFlashCodeType codeType, const void* name) {
  if (name == nullptr) return TextPiece::kNone;
  bool ok = false;
  if (codeType == FLASH_CODE_LCODE) {
    ok = text.Append8(static_cast<const char*>(name));
  } else {
    const MCHAR* n = static_cast<const MCHAR*>(name);
    ok = text.Append(n, Len16(n));
  }
  return ok ? TextPiece::kNone : TextPiece::kName;
}

TextPiece AppendMark(Text16& text, MCHAR mark) {
  return text.Append(&mark, 1) ? TextPiece::kNone : TextPiece::kReturnString;
}

void LogNoMemory(const char* op, TextPiece p) {
  SysDebugPrintf(WS_CODE_ERR, "%s: Memory allocation for %s is failed!\n", op, PieceName(p));
}
}  // namespace

// ---- Notifications ----------------------------------------------------------------------------

BOOL CWsFlash::NotifyApp(UINT16 code, ULONG param1, ULONG param2, void* pParam3) {
  const HWIN h = GetHandle();
  {
    HandlerScope scope(this);
    pWindowManager->NotifyWindowEx(h, h, EM_NOTIFY_FOR_WINDOW, code, param1, param2, pParam3,
                                   FALSE);
  }
  return pWindowManager->IsWindowValid(h);
}

int CWsFlash::NotifyCallback(WmePlayerEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  CWsFlash* f = FlashOf(pEvent->param2, pEvent->hPlayer);
  if (f == nullptr) return FALSE;
  UINT16 code = 0;
  switch (pEvent->type) {
    case WME_FLASH_NOTIFY_GET_DEVICE_TEXT:
      code = FLASH_NOTIFY_GET_TEXT_INPUT;
      break;
    case WME_FLASH_NOTIFY_ERROR_HIGH:
      code = FLASH_NOTIFY_ERROR_HIGH;
      break;
    case WME_FLASH_NOTIFY_ERROR_MEDIUM:
      code = FLASH_NOTIFY_ERROR_MEDIUM;
      break;
    case WME_FLASH_NOTIFY_ERROR_LOW:
      code = FLASH_NOTIFY_ERROR_LOW;
      break;
    default:
      return TRUE;
  }
  return f->NotifyApp(code, pEvent->param1, 0, pEvent->pParam3);
}

int CWsFlash::EventCallback(WmePlayerEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  CWsFlash* f = FlashOf(pEvent->param2, pEvent->hPlayer);
  if (f == nullptr) return FALSE;
  // Arguments beyond the count the content gave are absent.
  const uint32_t argc = pEvent->pParam3 != nullptr ? pEvent->param1 : 0;
  auto arg = [&](uint32_t i) -> const char* { return i < argc ? pEvent->pParam3[i] : nullptr; };
  bool bookkeeping = true;
  switch (pEvent->type) {
    case FLASH_EVENT_SET_DATA: {
      const char* a0 = arg(0);
      if (a0 != nullptr && (ContainsNoCase(a0, "Sound") || ContainsNoCase(a0, "Vib"))) {
        if (f->PlayUISoundVib(a0, arg(2))) return TRUE;
        bookkeeping = false;
        break;
      }
      if (a0 != nullptr && strcmp(a0, "DropdownPopup") == 0) {
        const char* a2 = arg(2);
        f->m_bFlashFirstDepth = a2 != nullptr && strcmp(a2, "0") == 0;
        return TRUE;
      }
      break;
    }
    case FLASH_EVENT_GET_DATA: {
      const char* a0 = arg(0);
      const char* a1 = arg(1);
      if (a0 != nullptr && strcmp(a0, "Theme") == 0) return f->SetThemeLineColor();
      if (a0 != nullptr && strcmp(a0, "Common") == 0 && a1 != nullptr && strcmp(a1, "lcdType") == 0)
        return f->SetLCDType();
      break;
    }
    case FLASH_EVENT_LAUNCH:
      if ((f->GetWindowStyle() & FLASH_STYLE_LAUNCH_CALLBACK) == 0) {
        const char* a0 = arg(0);
        const ULONG number = argc == 1 && a0 != nullptr ? (ULONG)strtol(a0, nullptr, 10) : 0;
        return f->NotifyApp(FLASH_NOTIFY_LAUNCH, argc, number, pEvent->pParam3);
      }
      break;
    default:
      break;
  }
  if (f->m_eventCallback == nullptr) return FALSE;
  WsFlashEvent event = {pEvent->type,  f->GetHandle(),   argc, 0, pEvent->pParam3,
                        pEvent->pData, pEvent->dataCount};
  WsFlashEventCallback callback = f->m_eventCallback;
  WmState* pState = f->GetWmState();
  HandlerScope scope(f);
  if (!bookkeeping) return callback(pState, &event);
  WmEventHandlerInfo* pInfo = WmGetEventHandlerInfo(f->VEZU::CWmWindow::GetEventHandler());
  _OsPushCallerDID(pInfo != nullptr ? pInfo->did : 0);
  const UINT32 start = SysGetTick();
  const BOOL result = callback(pState, &event);
  if (WmeGetFlashPerfTestStatus() == 1)
    SysDebugPrintf(WS_CODE_INFO, "FlashEventCallback: time = %d\n", (int)(SysGetTick() - start));
  _OsPopCallerDID();
  return result;
}

int CWsFlash::HttpRequestCallback(int32_t hPlayer, const char* url) {
  WmeFlashInfo* pInfo = WmeGetFlashInfo(hPlayer);
  if (pInfo == nullptr) {
    REQUIRE_TEXT(FALSE, "pWmeFlashInfo");
    return FALSE;
  }
  CWsFlash* f = FlashOf(pInfo->httpRequestParam, hPlayer);
  if (f == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "__WsFlashHttpRequestCallback: pFlashWindow is NULL\n");
    return FALSE;
  }
  if (f->m_httpRequestCallback == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsFlashHttpRequestCallback: m_httpRequestCallback is not registerd\n");
    return TRUE;
  }
  HandlerScope scope(f);
  return f->m_httpRequestCallback(f->GetHandle(), url);
}

BOOL CWsFlash::SetEventCallback(WsFlashEventCallback callback) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH && m_contentType != FLASH_CONTENT_TYPE_SVG) {
    SysDebugPrintf(WS_CODE_ERR, "SetEventCallback: Invalid content type! [%d]\n", m_contentType);
    return FALSE;
  }
  m_eventCallback = callback;
  return TRUE;
}

BOOL CWsFlash::SetNotifyCallback(WmePlayerCallback callback) {
  const uint32_t param = (uint32_t)GetHandle();
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    return WmeSetFlashNotifyCallback(m_hPlayer, callback, param);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    return WmeSetSvgNotifyCallback(m_hPlayer, callback, param);
  SysDebugPrintf(WS_CODE_ERR, "SetNotifyCallback: Invalid content type! [%d]\n", m_contentType);
  return FALSE;
}

BOOL CWsFlash::SetASExtensionCallback(WsFlashASExtensionCallback callback) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    m_asExtensionCallback = callback;
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_ERR,
                 m_contentType == FLASH_CONTENT_TYPE_SVG
                     ? "SetASExtensionCallback: SVG not support! [%d]\n"
                     : "SetASExtensionCallback: Invalid content type! [%d]\n",
                 (int)GetHandle());
  return FALSE;
}

BOOL CWsFlash::SetHttpRequestCallback(WsFlashHttpRequestCallback callback) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    m_httpRequestCallback = callback;
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_ERR,
                 m_contentType == FLASH_CONTENT_TYPE_SVG
                     ? "SetASExtensionCallback: SVG not support! [%d]\n"
                     : "SetASExtensionCallback: Invalid content type! [%d]\n",
                 (int)GetHandle());
  return FALSE;
}

// ---- Replies ---------------------------------------------------------------------------------

BOOL CWsFlash::PlayUISoundVib(const char* state, const char* type) {
  if (state == nullptr) return TRUE;
  int which;
  if (strcmp(state, "SoundVib") == 0)
    which = 0;
  else if (strcmp(state, "Sound") == 0)
    which = 1;
  else if (strcmp(state, "Vib") == 0)
    which = 2;
  else
    return TRUE;
  if (type == nullptr) return FALSE;
  for (const SoundVibRow& row : kSoundVib) {
    if (strcmp(row.type, type) != 0) continue;
    const SoundVibAction& a = which == 0 ? row.soundVib : which == 1 ? row.sound : row.vib;
    const BOOL flag = which == 0 ? TRUE : FALSE;
    switch (a.kind) {
      case SV_NONE:
        return TRUE;
      case SV_SOUND:
        __AppSndPlayEffectSound(a.sound, nullptr, nullptr, flag);
        return TRUE;
      case SV_VIB:
        AppSndPlayVib(a.vib);
        return TRUE;
      case SV_SOUND_THEN_VIB:
        __AppSndPlayEffectSound(a.sound, nullptr, nullptr, FALSE);
        AppSndPlayVib(a.vib);
        return TRUE;
      case SV_FALSE:
        return FALSE;
    }
  }
  return FALSE;
}

BOOL CWsFlash::SetThemeLineColor() {
  if (GetWindowType() != WINDOW_FLASH) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", (int)GetHandle(), (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_FLASH");
    return FALSE;
  }
  int style = NvGetInt(NV_SI_MY_THEME_STYLE);
  if (style > kThemeStyleMax) style = kThemeStyleMax;
  const ThemeLine* line = nullptr;
  for (const ThemeLine& t : kThemeLines)
    if (t.style == style) line = &t;
  if (line == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "setThemeLineColor: themeStyle is invalid !\n");
    return FALSE;
  }
  char c1[16], c2[16], text[128];
  ColorText(line->nvColor1, c1, sizeof c1);
  ColorText(line->nvColor2, c2, sizeof c2);
  snprintf(text, sizeof text,
           "Style=%s&Line_color1=%s&Line_color2=%s&Line_opacity1=%d&Line_opacity2=%d", line->name,
           c1, c2, 100, line->opacity2);
  MCHAR wide[128];
  int i = 0;
  for (; text[i] != 0; ++i) wide[i] = (MCHAR)(unsigned char)text[i];
  wide[i] = 0;
  ReturnString(wide);
  return TRUE;
}

BOOL CWsFlash::SetLCDType() {
  char text[12];
  snprintf(text, sizeof text, "%d", (int)PhsGetStatus(PS_LCDTYPE));
  MCHAR wide[12];
  int i = 0;
  for (; text[i] != 0; ++i) wide[i] = (MCHAR)(unsigned char)text[i];
  wide[i] = 0;
  ReturnString(wide);
  return TRUE;
}

// ---- Texts and events to the content -------------------------------------------------------

BOOL CWsFlash::ReturnString(const MCHAR* text) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "ReturnString: not support! \n");
    return FALSE;
  }
  return WmeReturnFlashString(m_hPlayer, text);
}

BOOL CWsFlash::ReturnEncodedString(const MCHAR* text) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsReturnFlashEncodedString: not support! \n");
    return FALSE;
  }
  return WmeReturnFlashEncodedString(m_hPlayer, text);
}

BOOL CWsFlash::SendKeyEventByString(char c) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsSendFlashKeyEventByString: not support! \n");
    return FALSE;
  }
  return WmeSendFlashKeyEventByString(m_hPlayer, c);
}

BOOL CWsFlash::InitInputText(const MCHAR* text) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsInitFlashInputText: not support! \n");
    return FALSE;
  }
  return WmeInitFlashDeviceText(m_hPlayer, text);
}

int CWsFlash::GetInputTextMaxLength() {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "getInputTextMaxLength: not support! \n");
    return 0;
  }
  return WmeGetFlashDeviceTextMaxLength(m_hPlayer);
}

BOOL CWsFlash::GetInputText(MCHAR* buf, int size) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsGetFlashInputText: not support! \n");
    return FALSE;
  }
  if (buf == nullptr || size <= 0) return FALSE;
  uint32_t style = 0;
  if (!WmeGetFlashDeviceText(m_hPlayer, buf, size, &style)) return FALSE;
  m_nTextStyle = style;
  return TRUE;
}

BOOL CWsFlash::SetDeviceTextStrokeColor(COLOR color) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) return FALSE;
  return WmeSetFlashDeviceTextStrokeColor(m_hPlayer, color);
}

BOOL CWsFlash::SetString(WsFlashCodeType codeType, USHORT argc, void** argv) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsSendFlashString: not support! \n");
    return FALSE;
  }
  Text16 text;
  if (codeType != FLASH_CODE_LCODE && codeType != FLASH_CODE_PCODE) {
    SysDebugPrintf(WS_CODE_ERR, "WsSetFlashString: codeType is Invalid!\n");
    ReturnString(text.Get());
    return FALSE;
  }
  for (USHORT i = 0; i < argc && argv != nullptr; ++i) {
    TextPiece failed = AppendValue(text, codeType, argv[i]);
    if (failed == TextPiece::kNone) failed = AppendMark(text, '&');
    if (failed != TextPiece::kNone) {
      LogNoMemory("WsSetFlashString", failed);
      return FALSE;
    }
  }
  text.DropLast();
  return ReturnString(text.Get());
}

BOOL CWsFlash::SetStringEx(WsFlashCodeType codeType, USHORT argc, const WsFlashMmiData* argv) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsSendFlashStringEx: not support! \n");
    return FALSE;
  }
  Text16 text;
  if (codeType != FLASH_CODE_LCODE && codeType != FLASH_CODE_PCODE) {
    SysDebugPrintf(WS_CODE_ERR, "WsSendFlashStringEx: codeType is Invalid!\n");
    ReturnString(text.Get());
    return FALSE;
  }
  for (USHORT i = 0; i < argc && argv != nullptr; ++i) {
    TextPiece failed = AppendName(text, codeType, argv[i].pName);
    if (failed == TextPiece::kNone) failed = AppendMark(text, '=');
    if (failed == TextPiece::kNone) failed = AppendValue(text, codeType, argv[i].pValue);
    if (failed == TextPiece::kNone) failed = AppendMark(text, '&');
    if (failed != TextPiece::kNone) {
      LogNoMemory("WsSendFlashStringEx", failed);
      return FALSE;
    }
  }
  text.DropLast();
  return ReturnString(text.Get());
}

BOOL CWsFlash::SendEvent(const char* name, USHORT argc, const MCHAR* const* argv) {
  return SendEventEx(name, argc, argv, TRUE);
}

BOOL CWsFlash::SendEventEx(const char* name, USHORT argc, const MCHAR* const* argv, BOOL bShow) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsSendFlashEvent: not support! \n");
    return FALSE;
  }
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (!pWindowManager->IsWindowValid(hMain)) return FALSE;
  const bool invisible = !pWindowManager->IsVisibleWindow(hMain);
  if (invisible) WmeSetOverlayStartFlag(m_hPlayer, 0, 0);
  const int r = WmeSendFlashEventEx(m_hPlayer, name, argc, argv, m_bDraw ? bShow : 0);
  if (invisible) WmeSetOverlayStartFlag(m_hPlayer, 0, 1);
  return r != 0;
}

BOOL CWsFlash::SendAsyncEventEx(const char* name, USHORT argc, const MCHAR* const* argv,
                                BOOL bShow) {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (!pWindowManager->IsWindowValid(hMain)) {
    SysDebugPrintf(WS_CODE_ERR, "WsSendFlashAsyncEventEx: WsGetMainWindow is failed! [%d, %d]\n",
                   (int)GetHandle(), (int)hMain);
    return FALSE;
  }
  if (name == nullptr || (argc > 0 && argv == nullptr)) return FALSE;
  // One block: the record, the argument table, the arguments, the name.
  size_t bytes = sizeof(WmeFlashAsyncEventData) + (size_t)argc * sizeof(uint16_t*);
  for (USHORT i = 0; i < argc; ++i)
    bytes += (size_t)(argv[i] != nullptr ? Len16(argv[i]) + 1 : 1) * sizeof(MCHAR);
  bytes += strlen(name) + 1;
  UINT8* block = static_cast<UINT8*>(MemAlloc((UINT32)bytes));
  if (block == nullptr) return FALSE;
  WmeFlashAsyncEventData* pData = reinterpret_cast<WmeFlashAsyncEventData*>(block);
  UINT8* next = block + sizeof(WmeFlashAsyncEventData);
  pData->hPlayer = m_hPlayer;
  pData->argc = argc;
  pData->argv = reinterpret_cast<uint16_t**>(next);
  next += (size_t)argc * sizeof(uint16_t*);
  for (USHORT i = 0; i < argc; ++i) {
    const int n = argv[i] != nullptr ? Len16(argv[i]) : 0;
    uint16_t* copy = reinterpret_cast<uint16_t*>(next);
    if (n > 0) memcpy(copy, argv[i], (size_t)n * sizeof(MCHAR));
    copy[n] = 0;
    pData->argv[i] = copy;
    next += (size_t)(n + 1) * sizeof(MCHAR);
  }
  pData->pszEvent = reinterpret_cast<char*>(next);
  memcpy(pData->pszEvent, name, strlen(name) + 1);
  pData->bShow = bShow;
  pData->bVisibleState = pWindowManager->IsVisibleWindow(hMain);
  pData->bDrawState = m_bDraw;
  WmEvent e;
  memset(&e, 0, sizeof e);
  e.notify.type = EV_NOTIFY;
  e.notify.id = WmGetNextEventID();
  e.notify.hDestEventHandler = WmGetEventHandlerByName("GWESME");
  e.notify.nType = WME_FLASH_NOTIFY_SEND_EVENT_ASYNC;
  e.notify.pParam3 = pData;
  // The receiver frees the record; one that never left is freed here.
  if (!WmIsEventHandlerValid(e.notify.hDestEventHandler) || !WmSendEvent(&e)) {
    SysDebugPrintf(WS_CODE_ERR, "WsSendFlashAsyncEventEx: the event could not be sent! [%d]\n",
                   (int)GetHandle());
    MemFree(block);
    return FALSE;
  }
  return TRUE;
}

BOOL CWsFlash::ReturnStreamData(const WsFlashStreamData* pData) {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsReturnFlashStreamData: not support! \n");
    return FALSE;
  }
  if (pData == nullptr) return FALSE;
  return WmeReturnFlashStreamData(m_hPlayer, pData->streamID, pData->dataType, pData->pStreamData,
                                  (uint32_t)pData->dataSize) != 0;
}

// ---- Encodings (sizes in bytes) ----------------------------------------------------------------

BOOL CWsFlash::Convert2CodeByLCode(const char* in, char* out, int outBufSize) {
  if (!ConvertArgsOk(in, out, outBufSize, 3, 1, kEncodeNames)) return FALSE;
  return Escape(in, out, outBufSize);
}

BOOL CWsFlash::Convert2CodeByPCode(const MCHAR* in, MCHAR* out, int outBufSize) {
  if (!ConvertArgsOk(in, out, outBufSize, 6, 2, kEncodeNames)) return FALSE;
  return Escape(in, out, outBufSize / 2);
}

BOOL CWsFlash::ConvertCode2PCode(const MCHAR* in, MCHAR* out, int outBufSize) {
  if (!ConvertArgsOk(in, out, outBufSize, 2, 2, kDecodeNames)) return FALSE;
  const int n = Len16(in);
  int o = 0;
  for (int i = 0; i < n;) {
    if (in[i] == '%' && i + 2 < n) {
      const MCHAR a = in[i + 1], b = in[i + 2];
      MCHAR c = 0;
      if (a == '2' && b == '6') c = '&';
      if (a == '2' && (b == 'B' || b == 'b')) c = '+';
      if (a == '2' && b == '5') c = '%';
      if (c != 0) {
        out[o++] = c;
        i += 3;
        continue;
      }
    }
    out[o++] = in[i++];
  }
  out[o] = 0;
  return TRUE;
}

BOOL CWsFlash::ConvertLCode2UCode(const char* in, char* out, int outBufSize) {
  if (!ConvertArgsOk(in, out, outBufSize, 3, 1, kFormNames)) return FALSE;
  // Bytes, not signed characters: 0xE9 is "%e9".
  const unsigned char* u = reinterpret_cast<const unsigned char*>(in);
  static const char kHex[] = "0123456789abcdef";
  int o = 0;
  for (; *u != 0; ++u) {
    const unsigned v = *u;
    if ((v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || v == '@' ||
        v == '.') {
      out[o++] = (char)v;
    } else if (v == ' ') {
      out[o++] = '+';
    } else {
      out[o++] = '%';
      out[o++] = kHex[v >> 4];
      out[o++] = kHex[v & 0xF];
    }
  }
  out[o] = 0;
  return TRUE;
}

BOOL CWsFlash::ConvertPCode2UCode(const MCHAR* in, MCHAR* out, int outBufSize) {
  if (!ConvertArgsOk(in, out, outBufSize, 6, 2, kFormNames)) return FALSE;
  return FormEncode(in, out, outBufSize / 2);
}

BOOL CWsFlash::ConvertUrlCode2LCode(const char* in, char* out, int outBufSize) {
  if (!REQUIRE_TEXT(in != nullptr, "pSrcString") || !REQUIRE_TEXT(out != nullptr, "pDestString"))
    return FALSE;
  if (WmeConvertFlashUrlString(in, out, outBufSize) == 0) {
    SysDebugPrintf(WS_CODE_ERR, "WsConvertFlashUrlCode2LCode failed!\n");
    return FALSE;
  }
  return TRUE;
}

// The engine's answer is passed back: a text that did not fit is not
// reported as converted.
BOOL CWsFlash::ConvertPCode2MBCS(char* out, int outBufSize, const MCHAR* in) {
  return WmeConvertFlashPCode2MBCS(in, out, outBufSize) != 0;
}

BOOL CWsFlash::ConvertMBCS2PCode(MCHAR* out, int outBufSize, const char* in) {
  return WmeConvertFlashMbcs2PCode(in, out, outBufSize) != 0;
}
