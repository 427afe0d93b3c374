// The layout forms of the upload and settings screens (the client's form
// set 143): their items in both orientations, entered into the client's
// form tables with MY_BLOG_UPLOAD_FORMS_P and MY_BLOG_UPLOAD_FORMS_L.
// Items sit in the client area of the frame (under its title, over its
// soft keys); a list's item lies over its simple form.
//
// Relies on the resource manager's form macros.
#pragma once

#include "MyBlogRsrc.h"

namespace myblogrsrc {

constexpr RsrcFormSeq_t kW = FORM_CLIENT_W(0);  // the parent's client width
constexpr RsrcFormSeq_t kH = FORM_CLIENT_H(0);  // the parent's client height

// A simple form over the client area with a list (or Flash form) over it.
// The simple form is the layout itself (item 0), so the layout is the
// client area: a screen-sized layout under the title would run past the
// screen's bottom over the soft keys.
inline const RsrcFormSeq_t kListScreen[] = {
    FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(0, 0, 0, kW, kH) FORM_ITEM(1, 0, 0, kW, kH) FORM_END};
// The same for the one-column lists (the settings and image-size lists, the
// album and sub-blog lists), which are their own item form: the row's one
// cell spans the screen's width in the list's font. A list given an item
// form takes its cell widths only from it, so without this cell its rows
// would draw no text.
inline const RsrcFormSeq_t kListScreenP[] = {FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(
    0, 0, 0, kW, kH) FORM_ITEM(1, 0, 0, kW, kH) FORM_DATA8(0, 240, -1, 0, 0, 0, 0, 0, 0) FORM_END};
inline const RsrcFormSeq_t kListScreenL[] = {FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(
    0, 0, 0, kW, kH) FORM_ITEM(1, 0, 0, kW, kH) FORM_DATA8(0, 320, -1, 0, 0, 0, 0, 0, 0) FORM_END};
// The upload detail (items are element ids, one above the FORM_ITEM
// index; item 0, the screen form, is the layout): item 1 the inner form,
// 2 the title image, 3 the status line, 4 the file count, 5 the progress
// bar, 6 the list frame and 7 the list. The form is the list's item form
// too: a row's two cells (width, font (-1 the list's), the picture's place
// normal and focused, the sub-window's place), the file's state icon
// (24 x 24, centred in the row's height) and its name.
inline const RsrcFormSeq_t kDetailP[] = {
    FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(0, 0, 0, kW, kH) FORM_ITEM(1, 0, 0, kW, 40)
        FORM_ITEM(2, 4, 42, 232, 22) FORM_ITEM(3, 4, 64, 232, 22) FORM_ITEM(4, 10, 90, 220, 10)
            FORM_ITEM(5, 0, 104, kW, 120) FORM_ITEM(6, 0, 0, kW, 120) FORM_DATA8(
                0, 40, -1, 8, 13, 8, 13, 0, 0) FORM_DATA8(1, 200, -1, 0, 0, 0, 0, 0, 0) FORM_END};
inline const RsrcFormSeq_t kDetailL[] = {
    FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(0, 0, 0, kW, kH) FORM_ITEM(1, 0, 0, kW, 40)
        FORM_ITEM(2, 4, 42, 312, 20) FORM_ITEM(3, 4, 62, 312, 20) FORM_ITEM(4, 10, 84, 300, 8)
            FORM_ITEM(5, 0, 94, kW, 60) FORM_ITEM(6, 0, 0, kW, 60) FORM_DATA8(
                0, 40, -1, 8, 9, 8, 9, 0, 0) FORM_DATA8(1, 280, -1, 0, 0, 0, 0, 0, 0) FORM_END};

// The upload editor. A window's item number is its element's id, which is
// one above the FORM_ITEM index (item 0 is the layout): the screen form
// (the layout, over the client area), item 1 the inner form at the top and
// the title label in it, item 4 the Flash container under the title and
// item 5 the Flash form filling it, item 6 the new-album popup and item 7
// its name field.
inline const RsrcFormSeq_t kEditorP[] = {
    FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(0, 0, 0, kW, 40)
        FORM_ITEM(3, 0, 40, kW, FORM_CLIENT_H(-40)) FORM_ITEM(4, 0, 0, kW, kH)
            FORM_ITEM(5, 10, 80, 220, 120) FORM_ITEM(6, 10, 40, 200, 24) FORM_END};
inline const RsrcFormSeq_t kEditorL[] = {
    FORM_LAYOUT_RECT(0, 0, kW, kH) FORM_ITEM(0, 0, 0, kW, 40)
        FORM_ITEM(3, 0, 40, kW, FORM_CLIENT_H(-40)) FORM_ITEM(4, 0, 0, kW, kH)
            FORM_ITEM(5, 40, 40, 240, 120) FORM_ITEM(6, 20, 40, 200, 24) FORM_END};

// The text input's own main form (the whole screen).
inline const RsrcFormSeq_t kVirtualEditP[] = {FORM_LAYOUT_RECT(0, 0, 240, 320) FORM_END};
inline const RsrcFormSeq_t kVirtualEditL[] = {FORM_LAYOUT_RECT(0, 0, 320, 240) FORM_END};

}  // namespace myblogrsrc

#define MY_BLOG_UPLOAD_FORMS_P                                                          \
  {FORM_MY_BLOG_UPLOAD_EDITOR, "FORM_MY_BLOG_UPLOAD_EDITOR", myblogrsrc::kEditorP},     \
      {FORM_MY_BLOG_SETTING, "FORM_MY_BLOG_SETTING", myblogrsrc::kListScreenP},         \
      {FORM_MY_BLOG_UPLOAD_DETAIL, "FORM_MY_BLOG_UPLOAD_DETAIL", myblogrsrc::kDetailP}, \
      {FORM_MY_BLOG_ALBUM_LIST, "FORM_MY_BLOG_ALBUM_LIST", myblogrsrc::kListScreenP},   \
      {FORM_MY_BLOG_VIRTUAL_EDIT, "FORM_MY_BLOG_VIRTUAL_EDIT", myblogrsrc::kVirtualEditP},
#define MY_BLOG_UPLOAD_FORMS_L                                                          \
  {FORM_MY_BLOG_UPLOAD_EDITOR, "FORM_MY_BLOG_UPLOAD_EDITOR", myblogrsrc::kEditorL},     \
      {FORM_MY_BLOG_SETTING, "FORM_MY_BLOG_SETTING", myblogrsrc::kListScreenL},         \
      {FORM_MY_BLOG_UPLOAD_DETAIL, "FORM_MY_BLOG_UPLOAD_DETAIL", myblogrsrc::kDetailL}, \
      {FORM_MY_BLOG_ALBUM_LIST, "FORM_MY_BLOG_ALBUM_LIST", myblogrsrc::kListScreenL},   \
      {FORM_MY_BLOG_VIRTUAL_EDIT, "FORM_MY_BLOG_VIRTUAL_EDIT", myblogrsrc::kVirtualEditL},
