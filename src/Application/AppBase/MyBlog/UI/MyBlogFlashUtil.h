// The blog client's tools for the screens drawn by the settings-dialog
// Flash movie: answering a row request with its label and value, reading
// an item ("name=value", items joined by "&") or a row rectangle out of a
// request's parameter text, creating the native edit field laid over a
// row, moving the movie's focus, and two small character searches of the
// key and path texts.
//
// Relies on the widget library's Flash window, edit field and time
// editor, the resource manager's strings and the system base's text
// functions.
#pragma once

#include "MyBlogDefs.h"
#include "WsEditFieldCIF.h"
#include "WsEditTimeCIF.h"
#include "WsFlashCIF.h"
#include "appfw/CMApp.h"

// Sizes of the texts the tools work in.
constexpr int MY_BLOG_FLASH_PARSE_TEXT_MAX = 2098;  // bytes of a request text searched
constexpr int MY_BLOG_FLASH_PARSE_KEY_MAX = 50;     // bytes of "key="
constexpr int MY_BLOG_FLASH_NAME_MAX = 202;         // characters of an item name
constexpr int MY_BLOG_FLASH_FOCUS_ARG_MAX = 701;    // characters of a focus argument
constexpr int MY_BLOG_FLASH_RECT_NUMBER_MAX = 10;   // characters of one rectangle value

// Edit-field settings of the row editors.
constexpr WsEditCategory MY_BLOG_EDIT_CATEGORY_TEXT = 623;
constexpr WsEditCategory MY_BLOG_EDIT_CATEGORY_PASSWORD = 609;

// Answers a row request of the movie with the two items "sT" (the label
// string) and "lT" (the value); the widget library's answer.
BOOL MyBlogFlashSetMmiData(int labelStringId, const WCHAR* value, WsFlashEvent* event);

// The value of the item `key` of the text (up to the next "&" or the end)
// into out (at most outSize - 1 bytes and a terminator); 0, with a log
// line, when the text holds no "key=". A plain substring search: a key
// that ends another key matches that one too.
BOOL MyBlogGetFlashParsingItem(const char* text, const char* key, char* out, int outSize);

// The row rectangle of a parameter text: after the second "&", the values
// after the next four "=" signs (each up to the next "&", the last up to
// the end) are x, y, w and h; the names are not examined. Missing values
// read 0.
tagWMRECT MyBlogGetFlashParsingRect(const char* text);

// An edit field (EDITFIELD_STYLE_INPUTBOX in style) or a time editor
// (EDITTIME_STYLE_INPUTBOX) over rect in hParent, sending its events to
// eventMap; an edit field limited to maxLength characters (category 623, or
// for a password field no smart letters, small letters and category 609)
// and holding text when one is given. 1 with the handle in *hEdit; 0 when
// the style names neither or the window cannot be made (the parent is then
// destroyed).
BOOL MyBlogCreateEditField(HWIN hParent, HWIN* hEdit, WmEventMapEntry* eventMap, tagWMRECT rect,
                           int maxLength, const WCHAR* text, int style);

// "setFocus" with the row's index and key.
BOOL SetFlashFocus(HWIN hFlash, const char* rowIndex, const char* rowKey);
// "setFocusByKey" with the browser key number of a navigation key ("" for
// any other key).
BOOL SetFlashFocusByKey(HWIN hFlash, UINT16 key);
// The browser key number of a navigation key; "" for any other.
const char* MyBlogFlashKeyNumber(UINT16 key);

// The 1-based place of the first *ch in text (letters compared without
// case); the length of text + 1 when it does not occur.
int MyBlogCropUk(const char* text, const char* ch);
// The index of the last *ch in path (letters compared without case); -1
// when it does not occur.
int MyBlogCropFilename(const char* path, const char* ch);
// The part of path after its last "/" (the whole path without one).
const char* MyBlogFileNameOf(const char* path);

// Hands an event of a settings-dialog Flash form to the controller bound to
// the form's state record: type 1 to HandleGetDataCommand, 0 to
// HandleSetDataCommand, 2 to HandleGetFileDataCommand; FALSE for others.
template <class Controller>
BOOL MyBlogRouteFlashEvent(WmState* pState, WsFlashEvent* event) {
  Controller* c = static_cast<Controller*>(CMEventReceiver::FromStateRecord(pState));
  if (c == nullptr || event == nullptr) return FALSE;
  switch (event->type) {
    case 1:
      return c->HandleGetDataCommand(event);
    case 0:
      return c->HandleSetDataCommand(event);
    case 2:
      return c->HandleGetFileDataCommand(event);
    default:
      return FALSE;
  }
}
