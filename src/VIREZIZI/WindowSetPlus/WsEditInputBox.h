// The edit field's input-box look, shared with the time editor: the colour
// ids of the four states (focused, unfocused, disabled, selected), nine
// colours each in the order of WsEditColorInfo, and the input-box frame of
// eight pieces of the edit page's window bitmap file.
//
// Depends on the abstract editor's colour record, the widget set's colour
// catalogue and the graphics core.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

struct WsEditStateColorIds {
  INT32 borderBg, borderLine, titleText, inputBoxBg, inputBoxLine, lineTop, lineMiddle, lineBottom,
      inputText;
};

inline constexpr WsEditStateColorIds kWsEditFocusColorIds = {
    WS_COLOR_EDITFIELD_FOCUS_BORDER_BG,
    WS_COLOR_EDITFIELD_FOCUS_BORDER_LINE,
    WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT,
    WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG,
    WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE,
    WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP,
    WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_MIDDLE,
    WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_BOTTOM,
    WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT};
inline constexpr WsEditStateColorIds kWsEditNoFocusColorIds = {
    WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG,
    WS_COLOR_EDITFIELD_NOFOCUS_BORDER_LINE,
    WS_COLOR_EDITFIELD_NOFOCUS_TITLE_TEXT,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_BG,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_TOP,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_MIDDLE,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUTBOX_LINE_BOTTOM,
    WS_COLOR_EDITFIELD_NOFOCUS_INPUT_TEXT};
inline constexpr WsEditStateColorIds kWsEditDisableColorIds = {
    WS_COLOR_EDITFIELD_DISABLE_BORDER_BG,
    WS_COLOR_EDITFIELD_DISABLE_BORDER_LINE,
    WS_COLOR_EDITFIELD_DISABLE_TITLE_TEXT,
    WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_BG,
    WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE,
    WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_TOP,
    WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_MIDDLE,
    WS_COLOR_EDITFIELD_DISABLE_INPUTBOX_LINE_BOTTOM,
    WS_COLOR_EDITFIELD_DISABLE_INPUT_TEXT};
inline constexpr WsEditStateColorIds kWsEditSelectColorIds = {
    WS_COLOR_EDITFIELD_SELECT_BORDER_BG,
    WS_COLOR_EDITFIELD_SELECT_BORDER_LINE,
    WS_COLOR_EDITFIELD_SELECT_TITLE_TEXT,
    WS_COLOR_EDITFIELD_SELECT_INPUTBOX_BG,
    WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE,
    WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE_TOP,
    WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE_MIDDLE,
    WS_COLOR_EDITFIELD_SELECT_INPUTBOX_LINE_BOTTOM,
    WS_COLOR_EDITFIELD_SELECT_INPUT_TEXT};

// Frame piece ids in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right: the enabled frame of a landscape
// screen and the frame used otherwise.
inline constexpr INT32 kWsEditFrameLandscape[8] = {21, 25, 22, 26, 27, 23, 28, 24};
inline constexpr INT32 kWsEditFrameDisabled[8] = {6, 8, 10, 12, 14, 16, 18, 20};

// Frames r of the GC with the eight pieces ids of the edit page's window
// bitmap file, the interior (inside the top-left corner's size) cleared
// with the state's box colour: edges tiled along the sides, corners last.
// Without the pieces the frame is drawn in the state's line colours when
// bLinesWithoutPieces is set. The pieces are freed again after drawing.
// TRUE when the pieces were drawn.
BOOL WsDrawEditFrame(HGC hGC, const WmRect& r, const INT32 (&ids)[8], const WsEditColorInfo& c,
                     BOOL bLinesWithoutPieces = TRUE);
