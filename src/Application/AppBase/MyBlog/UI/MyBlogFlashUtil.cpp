// The blog client's Flash dialog tools (MyBlogFlashUtil.h).
//
// Relies on the widget library's Flash, edit-field and time-editor flat
// functions, the window core, the resource manager's strings and the
// system base's number parsing.
#include "MyBlogFlashUtil.h"

#include <cstdio>
#include <cstring>

#include "AcNumber.h"
#include "DevKeypad.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUtil.h"
#include "RsrcMgr.h"
#include "WsEditCIF.h"

namespace {

// A UCS-2 copy of an 8-bit text, at most max characters.
void Widen(const char* s, MCHAR* out, int max) {
  // A null source gives an empty text. out must have room for max + 1 characters, and the cast
  // through UINT8 keeps a byte above 0x7F from being sign-extended.
  int i = 0;
  for (; s != nullptr && s[i] != 0 && i < max; ++i) out[i] = (MCHAR)(UINT8)s[i];
  out[i] = 0;
}

// Maps A to Z and passes all other bytes unchanged, so the searches ignore case for ASCII letters
// alone.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Copies the characters of from up to the next "&" (or its end), at most
// max, into out.
void CopyUntilAmp(const char* from, char* out, int max) {
  // out needs max + 1 bytes. From "10&y=20" with max 10 it takes "10"; a longer value is cut at
  // max.
  int n = 0;
  while (from[n] != 0 && from[n] != '&' && n < max) ++n;
  std::memcpy(out, from, (size_t)n);
  out[n] = 0;
}

}  // namespace

BOOL MyBlogFlashSetMmiData(int labelStringId, const WCHAR* value, WsFlashEvent* event) {
  if (!REQUIRE(event != NULL)) return FALSE;
  MCHAR nameLabel[MY_BLOG_FLASH_NAME_MAX];
  MCHAR nameValue[MY_BLOG_FLASH_NAME_MAX];
  Widen("sT", nameLabel, MY_BLOG_FLASH_NAME_MAX - 1);
  Widen("lT", nameValue, MY_BLOG_FLASH_NAME_MAX - 1);
  // Stands in for a missing label or value, so both items carry a valid text pointer.
  static const MCHAR kEmpty[1] = {0};
  const MCHAR* label = RsrcLoadString(labelStringId);
  WsFlashMmiData items[2] = {
      {FLASH_CODE_PCODE, nameLabel, const_cast<MCHAR*>(label != nullptr ? label : kEmpty)},
      {FLASH_CODE_PCODE, nameValue, const_cast<MCHAR*>(value != nullptr ? value : kEmpty)},
  };
  return WsSetFlashStringEx(event->hDestWindow, FLASH_CODE_PCODE, 2, items);
}

BOOL MyBlogGetFlashParsingItem(const char* text, const char* key, char* out, int outSize) {
  // An outSize of 1 leaves room for the terminator alone; anything smaller is refused because
  // outSize - 1 is used as the copy limit.
  if (text == nullptr || key == nullptr || out == nullptr || outSize <= 0) return FALSE;
  char copy[MY_BLOG_FLASH_PARSE_TEXT_MAX];
  MyBlogStrCopy(copy, sizeof copy, text);
  char pattern[MY_BLOG_FLASH_PARSE_KEY_MAX];
  // The buffer holds a key of up to 48 characters with its "=" and the terminator. For
  // "type=1&name=ab" and key "name", the pattern "name=" is found at "name=ab", and skipping its
  // five characters leaves "ab".
  std::snprintf(pattern, sizeof pattern, "%s=", key);
  const char* at = std::strstr(copy, pattern);
  if (at == nullptr) {
    // out is left untouched on this path, so a caller may keep a default in it.
    SysDebugPrintf(MY_BLOG_DBG, "PshSetCommonGetFlashParsingItem: %s => %s=? failed\n", copy, key);
    return FALSE;
  }
  out[0] = 0;
  CopyUntilAmp(at + std::strlen(pattern), out, outSize - 1);
  return TRUE;
}

tagWMRECT MyBlogGetFlashParsingRect(const char* text) {
  tagWMRECT rect = {0, 0, 0, 0};
  if (text == nullptr) return rect;
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogGetFlashParsingRect : %s \n", text);
  // "a&b&x=10&y=20&w=100&h=30" gives x 10, y 20, w 100 and h 30: two "&" are skipped, then each
  // "=" starts a value.
  const char* p = text;
  for (int amps = 0; amps < 2 && p != nullptr; ++amps) {
    p = std::strchr(p, '&');
    if (p != nullptr) ++p;
  }
  INT32* fields[4] = {&rect.x, &rect.y, &rect.w, &rect.h};
  for (INT32* field : fields) {
    // With fewer than two "&", p is already null here and the rectangle stays all zero.
    if (p == nullptr) break;
    // p still stands at the start of the previous value, so this search runs over the rest of that
    // value and the next name.
    p = std::strchr(p, '=');
    if (p == nullptr) break;
    ++p;
    char number[MY_BLOG_FLASH_RECT_NUMBER_MAX + 1];
    CopyUntilAmp(p, number, MY_BLOG_FLASH_RECT_NUMBER_MAX);
    *field = AcAtoi(number);
  }
  return rect;
}

BOOL MyBlogCreateEditField(HWIN hParent, HWIN* hEdit, WmEventMapEntry* eventMap, tagWMRECT rect,
                           int maxLength, const WCHAR* text, int style) {
  // *hEdit is written on success alone; after a 0 the caller's handle has its old value.
  if (!REQUIRE(hEdit != NULL)) return FALSE;
  // The edit-field bit is tested first and wins if a style carries both bits.
  const bool field = (style & EDITFIELD_STYLE_INPUTBOX) != 0;
  HWIN h = -1;
  if (field) {
    h = WsCreateEditField(hParent, style, rect.x, rect.y, rect.w, rect.h, eventMap);
  } else if ((style & EDITTIME_STYLE_INPUTBOX) != 0) {
    h = WsCreateEditTime(hParent, style, rect.x, rect.y, rect.w, rect.h, eventMap);
  } else {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateEditField style missed\n");
    return FALSE;
  }
  if (h == -1) {
    // Unlike the missing style above, which leaves the parent alone, this failure takes it down,
    // so the caller must not go on using hParent.
    blogscr::DestroyWindow(hParent);
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateEditField : pWnd Create Error!! \n");
    return FALSE;
  }
  *hEdit = h;
  // A time editor is finished here: maxLength and text have no effect on it.
  if (!field) return TRUE;
  WsSetEditFieldLimitLengthType(h, EDITFIELD_LIMITLENGTH_CHAR);
  WsSetEditFieldLimitLength(h, maxLength);
  if ((style & EDITFIELD_STYLE_PASSWORD) != 0) {
    WsSetEditSmartLetterMode(h, EDIT_SMART_LETTERMODE_NONE);
    WsSetEditFieldInputAlphabetMode(h, EDIT_LETTERMODE_SMALL);
    WsSetEditFieldCategory(h, MY_BLOG_EDIT_CATEGORY_PASSWORD, TRUE);
  } else {
    WsSetEditFieldCategory(h, MY_BLOG_EDIT_CATEGORY_TEXT, TRUE);
  }
  // The text goes in last, once the length limit and category are in place.
  if (text != nullptr) WsSetEditFieldText(h, const_cast<MCHAR*>(text));
  return TRUE;
}

BOOL SetFlashFocus(HWIN hFlash, const char* rowIndex, const char* rowKey) {
  MCHAR index[MY_BLOG_FLASH_FOCUS_ARG_MAX + 1];
  MCHAR key[MY_BLOG_FLASH_FOCUS_ARG_MAX + 1];
  Widen(rowIndex, index, MY_BLOG_FLASH_FOCUS_ARG_MAX);
  Widen(rowKey, key, MY_BLOG_FLASH_FOCUS_ARG_MAX);
  MCHAR* argv[2] = {index, key};
  char name[] = "setFocus";
  return WsSendFlashEventEx(hFlash, name, 2, argv, FALSE);
}

const char* MyBlogFlashKeyNumber(UINT16 key) {
  // The numbers are texts because SetFlashFocusByKey widens them into a movie argument; an unknown
  // key still yields a valid empty text.
  switch (key) {
    case VK_HP_LEFT:
      return "37";
    case VK_HP_UP:
      return "38";
    case VK_HP_RIGHT:
      return "39";
    case VK_HP_DOWN:
      return "40";
    case VK_HP_SIDEUP:
      return "187";
    case VK_HP_SIDEDOWN:
      return "189";
    default:
      return "";
  }
}

BOOL SetFlashFocusByKey(HWIN hFlash, UINT16 key) {
  MCHAR number[8];
  Widen(MyBlogFlashKeyNumber(key), number, 7);
  MCHAR* argv[1] = {number};
  char name[] = "setFocusByKey";
  return WsSendFlashEventEx(hFlash, name, 1, argv, FALSE);
}

int MyBlogCropUk(const char* text, const char* ch) {
  // A null argument gives 0, which no real text returns: "a=b" with "=" gives 2, and "abc" without
  // a match gives 4.
  if (text == nullptr || ch == nullptr) return 0;
  const char c = Lower(*ch);
  int i = 0;
  for (; text[i] != 0; ++i)
    if (Lower(text[i]) == c) return i + 1;
  return i + 1;
}

int MyBlogCropFilename(const char* path, const char* ch) {
  if (path == nullptr || ch == nullptr) return -1;
  const char c = Lower(*ch);
  // An empty path starts the loop at -1, so it is never entered and -1 is returned.
  for (int i = (int)std::strlen(path) - 1; i >= 0; --i)
    if (Lower(path[i]) == c) return i;
  return -1;
}

const char* MyBlogFileNameOf(const char* path) {
  if (path == nullptr) return "";
  // In "/a/b.jpg" the last slash is at 2, so the result starts at 3, "b.jpg". The result points
  // into path and lives no longer than it; a path ending in "/" gives an empty name.
  const int slash = MyBlogCropFilename(path, "/");
  return slash < 0 ? path : path + slash + 1;
}
