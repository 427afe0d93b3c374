// The blog client's layout resources (MyBlogRsrc.h): the main form covering
// the screen and the forms of the list screens, the login, the popups, the
// disclaimer and the scheduled upload (its pickers in item 1).
//
// Relies on the resource manager's form macros.
#include "MyBlogRsrc.h"

#include "MyBlogUploadRsrc.h"

namespace {

const RsrcFormSeq_t kMainP[] = {FORM_LAYOUT_RECT(0, 0, 240, 320) FORM_END};
const RsrcFormSeq_t kMainL[] = {FORM_LAYOUT_RECT(0, 0, 320, 240) FORM_END};

// The list screens: the simple form over the main window's client area
// and the list filling it.
// Its item form: the cells of a row (width, font (-1 the list's), the
// picture's place normal and focused, the sub-window's place): the site's
// icon, its name, the preferred mark.
const RsrcFormSeq_t kListP[] = {
    FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
        FORM_ITEM(0, 0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
            FORM_DATA8(0, 44, -1, 6, 9, 6, 9, 0, 0) FORM_DATA8(1, 156, -1, 0, 0, 0, 0, 0, 0)
                FORM_DATA8(2, 40, -1, 12, 17, 12, 17, 0, 0) FORM_END};
const RsrcFormSeq_t kListL[] = {
    FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
        FORM_ITEM(0, 0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
            FORM_DATA8(0, 44, -1, 6, 5, 6, 5, 0, 0) FORM_DATA8(1, 236, -1, 0, 0, 0, 0, 0, 0)
                FORM_DATA8(2, 40, -1, 12, 13, 12, 13, 0, 0) FORM_END};
// The login: the simple form and the Flash dialog over it.
const RsrcFormSeq_t kLoginP[] = {FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                     FORM_ITEM(0, 0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                         FORM_END};
const RsrcFormSeq_t kLoginL[] = {FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                     FORM_ITEM(0, 0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                         FORM_END};
// The popups: the popup, the text and count labels and the animation of
// the progress popup, the text and count labels of the result popup.
const RsrcFormSeq_t kPopupP[] = {FORM_LAYOUT_RECT(10, 70, 220, 180) FORM_ITEM(0, 10, 40, 200, 24)
                                     FORM_ITEM(1, 10, 66, 200, 22) FORM_ITEM(2, 90, 92, 40, 40)
                                         FORM_ITEM(3, 10, 44, 200, 40) FORM_ITEM(4, 10, 88, 200, 22)
                                             FORM_END};
const RsrcFormSeq_t kPopupL[] = {FORM_LAYOUT_RECT(40, 20, 240, 170) FORM_ITEM(0, 20, 40, 200, 24)
                                     FORM_ITEM(1, 20, 66, 200, 22) FORM_ITEM(2, 100, 90, 40, 40)
                                         FORM_ITEM(3, 20, 44, 200, 40) FORM_ITEM(4, 20, 88, 200, 22)
                                             FORM_END};
const RsrcFormSeq_t kLargePopupP[] = {FORM_LAYOUT_RECT(10, 50, 220, 200)
                                          FORM_ITEM(0, 10, 40, 200, 100) FORM_END};
const RsrcFormSeq_t kLargePopupL[] = {FORM_LAYOUT_RECT(40, 10, 240, 190)
                                          FORM_ITEM(0, 20, 40, 200, 90) FORM_END};
// The disclaimer's label over the simple form.
const RsrcFormSeq_t kDisclaimerP[] = {FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                          FORM_ITEM(0, 4, 4, FORM_CLIENT_W(-8), FORM_CLIENT_H(-8))
                                              FORM_END};
const RsrcFormSeq_t kDisclaimerL[] = {FORM_LAYOUT_RECT(0, 0, FORM_CLIENT_W(0), FORM_CLIENT_H(0))
                                          FORM_ITEM(0, 4, 4, FORM_CLIENT_W(-8), FORM_CLIENT_H(-8))
                                              FORM_END};

}  // namespace

const RsrcForm_t MyBlogRsrcForm240x320[] = {
    FORM_FIRST,
    {FORM_MY_BLOG_MAIN, "FORM_MY_BLOG_MAIN", kMainP},
    {FORM_MY_BLOG_LIST, "FORM_MY_BLOG_LIST", kListP},
    {FORM_MY_BLOG_LOGIN, "FORM_MY_BLOG_LOGIN", kLoginP},
    {FORM_MY_BLOG_POPUP, "FORM_MY_BLOG_POPUP", kPopupP},
    {FORM_MY_BLOG_LARGE_POPUP, "FORM_MY_BLOG_LARGE_POPUP", kLargePopupP},
    {FORM_MY_BLOG_DISCLAIMER, "FORM_MY_BLOG_DISCLAIMER", kDisclaimerP},
    {FORM_MY_BLOG_UPLOAD_RESERVATION, "FORM_MY_BLOG_UPLOAD_RESERVATION", myblogrsrc::kListScreen},
    MY_BLOG_UPLOAD_FORMS_P FORM_LAST,
};

const RsrcForm_t MyBlogRsrcForm320x240[] = {
    FORM_FIRST,
    {FORM_MY_BLOG_MAIN, "FORM_MY_BLOG_MAIN", kMainL},
    {FORM_MY_BLOG_LIST, "FORM_MY_BLOG_LIST", kListL},
    {FORM_MY_BLOG_LOGIN, "FORM_MY_BLOG_LOGIN", kLoginL},
    {FORM_MY_BLOG_POPUP, "FORM_MY_BLOG_POPUP", kPopupL},
    {FORM_MY_BLOG_LARGE_POPUP, "FORM_MY_BLOG_LARGE_POPUP", kLargePopupL},
    {FORM_MY_BLOG_DISCLAIMER, "FORM_MY_BLOG_DISCLAIMER", kDisclaimerL},
    {FORM_MY_BLOG_UPLOAD_RESERVATION, "FORM_MY_BLOG_UPLOAD_RESERVATION", myblogrsrc::kListScreen},
    MY_BLOG_UPLOAD_FORMS_L FORM_LAST,
};

const RsrcInt32_t MyBlogRInt240x320[] = {
    RINT_FIRST,
    RINT_VAL(MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 7),
    RINT_VAL(MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT_NOSOFTKEY, 8),
    RINT_VAL(MY_BLOG_RINT_MYBLOGSETTINGVIEW_LISTCOUNT, 3),
    RINT_VAL(MY_BLOG_RINT_MYBLOGUPLOADEDITOR_ALBUM, 2),
    RINT_VAL(MY_BLOG_RINT_MYBLOGUPLOADEDITOR_PRIVACY, 2),
    RINT_VAL(MY_BLOG_RINT_ALBUM_LIST_CNT, 7),
    RINT_VAL(MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT, 50),
    RINT_LAST,
};

const RsrcInt32_t MyBlogRInt320x240[] = {
    RINT_FIRST,
    RINT_VAL(MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 3),
    RINT_VAL(MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT_NOSOFTKEY, 4),
    RINT_VAL(MY_BLOG_RINT_MYBLOGSETTINGVIEW_LISTCOUNT, 3),
    RINT_VAL(MY_BLOG_RINT_MYBLOGUPLOADEDITOR_ALBUM, 3),
    RINT_VAL(MY_BLOG_RINT_MYBLOGUPLOADEDITOR_PRIVACY, 3),
    RINT_VAL(MY_BLOG_RINT_ALBUM_LIST_CNT, 3),
    RINT_VAL(MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT, 43),
    RINT_LAST,
};

void MyBlogRegisterRsrc() {
  RsrcFormInit(MID_MY_BLOG, "FORM_ID_MY_BLOG", MyBlogRsrcForm240x320, MyBlogRsrcForm320x240,
               SCREEN_MAIN);
  RsrcInt32Init(MID_MY_BLOG, "FORM_ID_MY_BLOG", MyBlogRInt240x320, MyBlogRInt320x240, SCREEN_MAIN);
}
