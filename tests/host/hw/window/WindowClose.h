// The request a window manager sends when the user closes a window: the
// WM_DELETE_WINDOW message of the window manager protocols, sent with Xlib
// (kept apart from the tests, whose names Xlib's macros would clash with).
#pragma once

#include <string>

// False when the display cannot be opened or the message not sent.
bool SendCloseRequest(const std::string& display, unsigned long window);
