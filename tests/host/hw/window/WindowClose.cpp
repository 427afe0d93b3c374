// The window manager's close request (WindowClose.h).
#include "WindowClose.h"

#include <X11/Xlib.h>

#include <cstring>

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(window);
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  // Format 32 says the data are longs, so the atom and the time go into data.l.
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever events it selected.
  const Status sent = XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
  XSync(x, False);
  XCloseDisplay(x);
  return sent != 0;
}
