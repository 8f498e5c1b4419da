#pragma once

class QWidget;

namespace quill {

// Asks the X window manager to offer `window` closing and moving only, with a
// border, a title bar and its menu: no resizing, no minimising or maximising,
// as befits a dialog-style frame of fixed size. Qt always adds resizing to the
// window's Motif hints, so they are written here, once the native window
// exists and before it is mapped. Elsewhere than on X11 it does nothing.
void askForCloseAndMoveOnly(QWidget& window);

} // namespace quill
