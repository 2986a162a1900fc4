/*
 * Reads back, through its own xcb connection, what the X server and window manager hold for a
 * window: its opacity property, whether a window manager runs, its screen position and its framed
 * size. Each query sends a request and waits for its reply at once, and each reply is held in an
 * XcbReply so that it is freed on every return path. Property names are turned into atoms through
 * Atom, and the root window comes from the first screen of the connection setup.
 */
#include "x_server_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zelvo::test {

namespace {

// xcb hands out each reply as a block that the caller frees with free, so this deleter lets
// unique_ptr release it.
struct XcbFree {
  void operator()(void* reply) const { free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

}  // namespace

// xcb_connect returns a connection object even when it fails, so Connected checks its error state
// rather than the pointer.
XServerView::XServerView() : connection_(xcb_connect(nullptr, nullptr)) {}
XServerView::~XServerView() { xcb_disconnect(connection_); }

bool XServerView::Connected() const { return xcb_connection_has_error(connection_) == 0; }

// Asks for one 32-bit value of type CARDINAL; a missing property, another type or an unknown atom
// gives a reply with no 4-byte value, so the result is -1.
int XServerView::Opacity(xcb_window_t window) {
  const xcb_atom_t atom = Atom("_NET_WM_WINDOW_OPACITY");
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
  const auto value = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // Scales the full 32-bit range onto 0..255 and rounds: 0xffffffff gives 255 and 0 gives 0.
  return static_cast<int>(std::lround(value / static_cast<double>(0xffffffffu) * 255));
}

// Counts a window manager as running only when the root window holds this property as exactly one
// window id.
bool XServerView::WindowManagerRuns() {
  const xcb_atom_t atom = Atom("_NET_SUPPORTING_WM_CHECK");
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, Root(), atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

// Translates the window's own origin (0, 0) into root coordinates; with no reply the result is
// (-100000, -100000).
QPoint XServerView::ScreenPosition(xcb_window_t window) {
  XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr));
  if (!reply) return {-100000, -100000};
  return {reply->dst_x, reply->dst_y};
}

// Climbs parent by parent until the parent is the root or none, then measures that ancestor. The
// border counts on both sides: 800 x 600 with border 1 gives 802 x 602.
QSize XServerView::OuterSize(xcb_window_t window) {
  // The frame is the window's ancestor that stands directly on the root window.
  const xcb_window_t root = Root();
  for (;;) {
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
    window = tree->parent;
  }
  XcbReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) return {};
  const int border = 2 * geometry->border_width;
  return {geometry->width + border, geometry->height + border};
}

xcb_atom_t XServerView::Atom(const char* name) {
  XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t XServerView::Root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

}  // namespace zelvo::test
