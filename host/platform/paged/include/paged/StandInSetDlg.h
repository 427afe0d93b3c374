// The common settings-dialog movie ("/System/Rsrc/Flash/Common/
// FlashWinSetDlg.swf") as a content of the Flash player's stand-in
// (paged/WmePlayer.h): a list of labelled rows that an application fills
// through the player's events, as its screens (the blog client's login and
// upload editor) expect the movie to behave.
//
// What the content does, on the player of that movie:
// - Once it plays, on the next turn of the event loop of the handler that
//   started it, it asks the application for its rows (a get-data event
//   "Settings", "listUp", answered "sCnt=N&idx0=<type>&uK0=<key>&..."),
//   then for each row its label and value ("Settings", type, key, answered
//   "sT=<label>&lT=<value>", "bT=<button text>" or a combo's
//   "sT=<label>&cStep=<n>&step=<a>,<b>"), and draws its window again.
// - It draws into the player's graphics context, over the player's
//   rectangle: one row of kStandInSetDlgRowHeight pixels each, its label
//   above its value (a password row, type "207", shows one '*' a
//   character), the focused row marked.
// - A tap on a row (the touch's release over it) is the row's set-data
//   event: "Settings", the row's type and the parameter text
//   "uK=<key>&lStr=<value>&x=<x>&y=<y>&w=<w>&h=<h>" (the row's rectangle
//   in the window; the value percent-encoded as the movie's URL coding
//   is); a file row ("208") gives "uK=<key>&btype=3", a combo ("501") the
//   next step as "uK=<key>&stat=<n>", and shows that step's text. The up and down keys move the
//   focus, OK and ENTER tap the focused row.
// - The application's events change it: "settingChangeSet" (type, key,
//   "lT=<value>") a row's value, "settingInsert" (type, key, "lUK=<parent>",
//   "sT=<label>", "lT=<value>", ...) a row after its parent's rows,
//   "settingDelete" (type, key) a row's removal, "setFocus" (type, key) and
//   "setFocusByKey" (a key number: 38 up, 40 down) the focus; each draws the
//   window again.
//
// What it leaves out: animation, themes, scrolling beyond the rows that fit
// (rows past the rectangle are not drawn) and every other movie.
//
// Relies on the player stand-in, the graphics core (drawing into the
// player's context), the event manager (its timer) and the window core
// (drawing the player's window again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kStandInSetDlgRowHeight = 40;

struct StandInSetDlgRow {
  std::string type;  // "202", "207", "112", "208", "501", ...
  std::string key;   // the row's key (uK)
  std::u16string label;
  std::u16string value;
};

// Whether a movie path is the settings dialog's.
bool StandInSetDlgIsMovie(const std::string& path);
// The rows the content shows for a player (none for another player).
std::vector<StandInSetDlgRow> StandInSetDlgRows(int32_t h);
// The focused row, -1 for none.
int StandInSetDlgFocus(int32_t h);

// Internal: the player stand-in's calls into the content.
void _StandInSetDlgOnPlay(int32_t h);
void _StandInSetDlgOnDraw(int32_t h);
void _StandInSetDlgOnWindowEvent(int32_t h, const void* pEvent, uint32_t size);
void _StandInSetDlgOnAppEvent(int32_t h, const std::string& name,
                              const std::vector<std::u16string>& args);
void _StandInSetDlgOnDestroy(int32_t h);
void _StandInSetDlgReset();
