#pragma once
// A second connection to the X display: it sees only what the program has sent to the
// server, and what the window manager has done with it.
#include <xcb/xcb.h>

#include <QPoint>
#include <QSize>

namespace zelvo::test {

class XServerView {
 public:
  XServerView();
  ~XServerView();
  XServerView(const XServerView&) = delete;
  XServerView& operator=(const XServerView&) = delete;

  bool Connected() const;

  // The window's opacity as the server holds it, from 0 to 255; -1 when it has none (opaque).
  int Opacity(xcb_window_t window);

  // True when a window manager that follows the desktop conventions manages the screen.
  bool WindowManagerRuns();

  // Where the window's own area (without the manager's frame) stands on the screen.
  QPoint ScreenPosition(xcb_window_t window);

  // The size of the window with the frame the window manager put around it.
  QSize OuterSize(xcb_window_t window);

 private:
  xcb_atom_t Atom(const char* name);
  xcb_window_t Root() const;

  xcb_connection_t* connection_;
};

}  // namespace zelvo::test
