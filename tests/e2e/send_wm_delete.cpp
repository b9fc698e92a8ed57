// Asks a window to close the way a window manager's close box does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// Whether the X server answered that the window does not exist. Xlib's error
// handler is a plain function with no place for a context of its own.
bool& BadWindowSeen() {
    static bool seen = false;
    return seen;
}

int NoteError(Display* /*display*/, XErrorEvent* error) {
    if (error->error_code == BadWindow) {
        BadWindowSeen() = true;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", arguments[0]);
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(arguments[1], &end, 0);
    if (errno != 0 || end == arguments[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "%s: not a window id: %s\n", arguments[0], arguments[1]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open display\n", arguments[0]);
        return 1;
    }
    XSetErrorHandler(NoteError);

    const Window window = id;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): format 32 makes the data longs
    const std::span<long> data(event.xclient.data.l);
    data[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    data[1] = CurrentTime;

    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XSync(display, False);
    XCloseDisplay(display);

    if (sent == 0 || BadWindowSeen()) {
        std::fprintf(stderr, "%s: could not send to window %s\n", arguments[0], arguments[1]);
        return 1;
    }
    return 0;
}
