#include "WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quill {
namespace {

// The Motif window manager hints: which fields count, then the functions and
// decorations offered.
constexpr uint32_t HintsFunctions = 1u << 0;
constexpr uint32_t HintsDecorations = 1u << 1;
constexpr uint32_t FunctionMove = 1u << 2;
constexpr uint32_t FunctionClose = 1u << 5;
constexpr uint32_t DecorationBorder = 1u << 1;
constexpr uint32_t DecorationTitle = 1u << 3;
constexpr uint32_t DecorationMenu = 1u << 4;

} // namespace

void askForCloseAndMoveOnly(QWidget& window)
{
    // Other platforms may offer the X11 interface too (offscreen does, with
    // no connection): only windows on the xcb platform are X windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const xcb_window_t id = xcb_window_t(window.winId());

    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (atom == nullptr)
        return;
    // Flags, functions, decorations, input mode, status.
    const std::array<uint32_t, 5> hints = {
        HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
        DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32,
                        uint32_t(hints.size()), hints.data());
    xcb_flush(connection);
    std::free(atom);
}

} // namespace quill
