/*
 * Listens to the raw X11 events of the application and picks out a close request for one window
 * while a modal box blocks it. The constructor looks up the two atoms and installs the filter, and
 * the destructor takes it out again. A matching event calls the request function and stops there;
 * other events go on to the toolkit. The window is kept as a plain pointer, so it must outlive the
 * filter.
 */
#include "desktop/boxes/ModalCloseFilter.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(ZABEL_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace zabel::app {

struct ModalCloseFilter::Impl : QAbstractNativeEventFilter {
  QWidget* window = nullptr;
  std::function<void()> request;
#if defined(ZABEL_HAVE_XCB)
  xcb_atom_t protocols = XCB_ATOM_NONE;
  xcb_atom_t deleteWindow = XCB_ATOM_NONE;

  static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed lookup gives XCB_ATOM_NONE, and free() accepts the null reply.
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
  }
#endif

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if defined(ZABEL_HAVE_XCB)
    // Off the xcb platform deleteWindow stays XCB_ATOM_NONE, so the filter lets everything pass.
    if (type != "xcb_generic_event_t" || deleteWindow == XCB_ATOM_NONE) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as a window manager's are: 0xA1 masked
    // with 0x7F is 0x21, the client message code 33.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // WM_PROTOCOLS messages carry several kinds of request; the first data word tells which one
    // this is.
    if (m->format != 32 || m->type != protocols || m->data.data32[0] != deleteWindow) return false;
    if (!window->testAttribute(Qt::WA_WState_Created) || m->window != static_cast<xcb_window_t>(window->winId()))
      return false;
    // Without a box the toolkit delivers it as an ordinary close event.
    if (!window->windowHandle() || !QGuiApplication::modalWindow() ||
        QGuiApplication::modalWindow() == window->windowHandle())
      return false;
    // Runs inside event dispatch, with the box still open. Returning true afterwards keeps the
    // toolkit from handling the event as well.
    request();
    return true;
#else
    (void)type;
    (void)message;
    return false;
#endif
  }
};

ModalCloseFilter::ModalCloseFilter(QWidget* window, std::function<void()> request) : impl_(new Impl) {
  impl_->window = window;
  impl_->request = std::move(request);
#if defined(ZABEL_HAVE_XCB)
  auto* x11 = qApp && QGuiApplication::platformName() == QLatin1String("xcb")
                  ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                  : nullptr;
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) {
    impl_->protocols = Impl::Atom(c, "WM_PROTOCOLS");
    impl_->deleteWindow = Impl::Atom(c, "WM_DELETE_WINDOW");
  }
#endif
  if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(impl_.get());
}

// Defined here because unique_ptr needs the complete Impl to delete it. The filter is removed in
// the body, before impl_ is destroyed.
ModalCloseFilter::~ModalCloseFilter() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(impl_.get());
}

}  // namespace zabel::app
