/*
 * Sends a _NET_ACTIVE_WINDOW client message for a window to the root window over the toolkit's own
 * xcb connection. It returns quietly at each missing piece: no X11 application interface, a zero
 * window, no connection, an atom that cannot be interned, or no screen.
 */
#include "platform/x11/PagerActivation.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace verbaloom::x11 {

namespace {

// Waits for the server's reply; a failed reply gives XCB_ATOM_NONE, and the reply buffer is
// released with free as xcb requires.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
  auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

void requestActivationAsPager(std::uintptr_t window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || window == 0) return;
  xcb_connection_t* connection = x11->connection();
  if (connection == nullptr) return;
  // Interned once per process: the atom outlives every window.
  static const xcb_atom_t netActiveWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
  if (netActiveWindow == XCB_ATOM_NONE) return;

  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return;

  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = netActiveWindow;
  message.data.data32[0] = 2;  // source indication: pager
  message.data.data32[1] = XCB_CURRENT_TIME;
  message.data.data32[2] = 0;  // no window of ours is active yet
  // Sent to the root with both substructure masks, the way client messages meant for the window
  // manager are delivered; propagate is off.
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // Flushes now instead of waiting for the toolkit's next flush of the shared connection.
  xcb_flush(connection);
}

}  // namespace verbaloom::x11
