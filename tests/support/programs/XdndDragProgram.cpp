// A file dragged onto a window by another program, as a file manager drags it: the drag source
// side of the XDND protocol (version 5) on plain Xlib. It offers one file as text/uri-list,
// enters the window that takes drops under the given point of the screen, moves over the point,
// drops there when the window accepts, hands over the file's address when asked for it, and ends
// once the window says it has finished.
//
//   tessiv_xdnd_drag FILE X Y
//
// Exit status: 0 dropped and finished; 2 no window that takes drops under the point; 3 the window
// refused the drag; 4 the window did not answer in time; 1 anything else. What happened goes to
// standard output, one line a step.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long xdndVersion = 5;

struct Atoms
{
    Atom aware, enter, position, status, drop, finished, leave, selection, actionCopy, uriList, typeList;
};

// The address of a local file as text/uri-list gives it: "file://" and the path, every byte
// outside the unreserved ones and "/" written as %XX, ended by CR LF.
std::string uriOf(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c) != nullptr)
            uri += (char) c;
        else
        {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    return uri + "\r\n";
}

// The XDND version a window announces, or 0 when it takes no drops.
long awareVersion(Display* d, Window w, const Atoms& a)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(d, w, a.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 1 && format == 32)
        version = *(long*) data;
    if (data != nullptr)
        XFree(data);
    return version;
}

// The deepest window under (x, y) that announces XDND, walking down from the root as the
// pointer would: the window manager's frame first, then the client's own windows.
Window targetAt(Display* d, Window root, int x, int y, const Atoms& a, long& version)
{
    Window found = 0, at = root;
    for (;;)
    {
        if (at != root)
            if (const long v = awareVersion(d, at, a); v > 0)
            {
                found = at;
                version = v;
            }
        int cx = 0, cy = 0;
        Window child = 0;
        if (! XTranslateCoordinates(d, root, at, x, y, &cx, &cy, &child) || child == 0)
            return found;
        at = child;
    }
}

void sendTo(Display* d, Window target, Atom message, const long (&l)[5])
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = message;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        e.xclient.data.l[i] = l[i];
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// Hands the file's address (or the list of types) to whoever asks for the drag's selection.
void answerSelection(Display* d, const XSelectionRequestEvent& r, const Atoms& a, const std::string& uri)
{
    XEvent reply;
    std::memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    const Atom property = r.property != 0 ? r.property : r.target;
    reply.xselection.property = 0;
    if (r.selection == a.selection && r.target == a.uriList)
    {
        XChangeProperty(d, r.requestor, property, a.uriList, 8, PropModeReplace, (const unsigned char*) uri.data(), (int) uri.size());
        reply.xselection.property = property;
        std::printf("selection: %s asked, given\n", "text/uri-list");
    }
    else if (r.selection == a.selection && r.target == XInternAtom(d, "TARGETS", False))
    {
        const Atom targets[] { a.uriList };
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace, (const unsigned char*) targets, 1);
        reply.xselection.property = property;
        std::printf("selection: TARGETS asked, given\n");
    }
    else
    {
        char* name = XGetAtomName(d, r.target);
        std::printf("selection: %s asked, refused\n", name != nullptr ? name : "?");
        if (name != nullptr)
            XFree(name);
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s FILE X Y\n", argv[0]);
        return 1;
    }
    const std::string uri = uriOf(argv[1]);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
    {
        std::printf("no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    Atoms a {};
    a.aware = XInternAtom(d, "XdndAware", False);
    a.enter = XInternAtom(d, "XdndEnter", False);
    a.position = XInternAtom(d, "XdndPosition", False);
    a.status = XInternAtom(d, "XdndStatus", False);
    a.drop = XInternAtom(d, "XdndDrop", False);
    a.finished = XInternAtom(d, "XdndFinished", False);
    a.leave = XInternAtom(d, "XdndLeave", False);
    a.selection = XInternAtom(d, "XdndSelection", False);
    a.actionCopy = XInternAtom(d, "XdndActionCopy", False);
    a.uriList = XInternAtom(d, "text/uri-list", False);
    a.typeList = XInternAtom(d, "XdndTypeList", False);

    // The drag's source: a window of its own that owns the drag's selection and takes the
    // target's answers. It is never mapped.
    const Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const long ourVersion = xdndVersion;
    XChangeProperty(d, source, a.aware, XA_ATOM, 32, PropModeReplace, (const unsigned char*) &ourVersion, 1);
    XChangeProperty(d, source, a.typeList, XA_ATOM, 32, PropModeReplace, (const unsigned char*) &a.uriList, 1);
    XSetSelectionOwner(d, a.selection, source, CurrentTime);
    if (XGetSelectionOwner(d, a.selection) != source)
    {
        std::printf("the drag's selection could not be taken\n");
        return 1;
    }

    long version = 0;
    const Window target = targetAt(d, root, x, y, a, version);
    if (target == 0)
    {
        std::printf("no window takes drops at %d,%d\n", x, y);
        return 2;
    }
    if (version > xdndVersion)
        version = xdndVersion;
    std::printf("target: 0x%lx, version %ld\n", (unsigned long) target, version);

    sendTo(d, target, a.enter, { (long) source, version << 24, (long) a.uriList, 0, 0 });
    sendTo(d, target, a.position, { (long) source, 0, ((long) x << 16) | (long) y, CurrentTime, (long) a.actionCopy });
    std::printf("entered and moved over %d,%d\n", x, y);

    // Answers come as the window's message loop turns; a window that has said nothing for this
    // long is not going to.
    const auto patience = std::chrono::seconds(30);
    auto deadline = std::chrono::steady_clock::now() + patience;
    bool dropped = false;
    for (;;)
    {
        while (XPending(d) == 0)
        {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
            {
                std::printf("no answer from the window\n");
                if (! dropped)
                    sendTo(d, target, a.leave, { (long) source, 0, 0, 0, 0 });
                return 4;
            }
            const int fd = ConnectionNumber(d);
            fd_set in;
            FD_ZERO(&in);
            FD_SET(fd, &in);
            timeval wait { 0, 100000 };
            select(fd + 1, &in, nullptr, nullptr, &wait);
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest)
            answerSelection(d, e.xselectionrequest, a, uri);
        else if (e.type == ClientMessage && e.xclient.message_type == a.status && ! dropped)
        {
            const bool accepts = (e.xclient.data.l[1] & 1) != 0;
            std::printf("status: %s\n", accepts ? "accepts" : "refuses");
            if (! accepts)
            {
                sendTo(d, target, a.leave, { (long) source, 0, 0, 0, 0 });
                return 3;
            }
            sendTo(d, target, a.drop, { (long) source, 0, CurrentTime, 0, 0 });
            dropped = true;
            deadline = std::chrono::steady_clock::now() + patience;
            std::printf("dropped\n");
        }
        else if (e.type == ClientMessage && e.xclient.message_type == a.finished)
        {
            std::printf("finished\n");
            std::fflush(stdout);
            XCloseDisplay(d);
            return 0;
        }
    }
}
