// Asks a window to close the way a window manager's close box does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool badWindow = false;

int NoteError(Display* /*display*/, XErrorEvent* error) {
    if (error->error_code == BadWindow) {
        badWindow = true;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(NoteError);

    const Window window = id;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;

    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XSync(display, False);
    XCloseDisplay(display);

    if (sent == 0 || badWindow) {
        std::fprintf(stderr, "%s: could not send to window %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
