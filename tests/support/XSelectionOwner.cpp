// For the end-to-end harness: prints the window that owns an X selection (say
// _NET_SYSTEM_TRAY_S0, which a tray host takes once it docks icons) and succeeds, or fails when
// the selection has no owner or the display cannot be opened.
#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x-selection-owner SELECTION\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Atom selection = XInternAtom(display, argv[1], False);
    const Window owner = XGetSelectionOwner(display, selection);
    XCloseDisplay(display);
    if (owner == None)
        return 1;
    std::printf("0x%lx\n", owner);
    return 0;
}
