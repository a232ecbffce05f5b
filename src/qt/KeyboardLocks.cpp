/*
 * Asks the X server whether the Caps, Num and Scroll Lock indicators are on, through two functions
 * looked up in libX11 at run time. The constructor does all the setting up and stores m_xkb only
 * once the display, the library and both functions are there, so a null m_xkb means that nothing
 * can be read. read() then queries each indicator over Qt's own display connection; the destructor
 * gives back the library but leaves that connection alone.
 */
#include "KeyboardLocks.h"

// Qt
#include <QGuiApplication>

// std
#include <dlfcn.h>

namespace quorvex {

namespace {

// The few XKB entry points used, declared here so no X11 header is needed.
using Display = void;
using Atom = unsigned long;
using XInternAtomFunction = Atom (*)(Display*, const char*, int);
using XkbGetNamedIndicatorFunction = int (*)(Display*, Atom, int*, int*, void*, int*);

} // namespace

struct KeyboardLocks::Xkb {
    void* library = nullptr;
    Display* display = nullptr;
    XInternAtomFunction internAtom = nullptr;
    XkbGetNamedIndicatorFunction getNamedIndicator = nullptr;
    Atom caps = 0, num = 0, scroll = 0;

    // Writes on only on success, so the caller's default of false stays for an indicator the
    // keyboard lacks.
    bool indicator(Atom name, bool& on) const
    {
        int state = 0;
        // False when the keyboard has no indicator of that name.
        if (!getNamedIndicator(display, name, nullptr, &state, nullptr, nullptr))
            return false;
        on = state != 0;
        return true;
    }
};

KeyboardLocks::KeyboardLocks()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    auto* xkb = new Xkb;
    xkb->library = library;
    xkb->display = x11->display();
    xkb->internAtom = reinterpret_cast<XInternAtomFunction>(dlsym(library, "XInternAtom"));
    xkb->getNamedIndicator = reinterpret_cast<XkbGetNamedIndicatorFunction>(dlsym(library, "XkbGetNamedIndicator"));
    if (!xkb->internAtom || !xkb->getNamedIndicator) {
        dlclose(library);
        delete xkb;
        return;
    }
    xkb->caps = xkb->internAtom(xkb->display, "Caps Lock", 0);
    xkb->num = xkb->internAtom(xkb->display, "Num Lock", 0);
    xkb->scroll = xkb->internAtom(xkb->display, "Scroll Lock", 0);
    m_xkb = xkb;
}

KeyboardLocks::~KeyboardLocks()
{
    if (m_xkb) {
        dlclose(m_xkb->library);
        delete m_xkb;
    }
}

std::optional<LockState> KeyboardLocks::read() const
{
    if (!m_xkb)
        return std::nullopt;
    LockState state;
    // Caps Lock decides whether the answer counts: without its indicator the result is empty,
    // which callers can tell from all three locks being off.
    if (!m_xkb->indicator(m_xkb->caps, state.capsLock))
        return std::nullopt;
    // A keyboard without one of the other two indicators just shows it off.
    m_xkb->indicator(m_xkb->num, state.numLock);
    m_xkb->indicator(m_xkb->scroll, state.scrollLock);
    return state;
}

} // namespace quorvex
