#pragma once

class QDialog;

namespace quill {

// Runs `dialog` modally (exec) and, once it has closed, hides whatever window
// of it still shows: open popups, such as its file name box's completion
// list, and its own child windows. Returns exec's result.
//
// Under a real window manager focus moves asynchronously: when Enter in the
// file name box accepts a file dialog while the box's completion list shows,
// the box still has the focus as the dialog hides, so Qt leaves the list up
// over the main window, where its pointer grab swallows the next click.
int runModal(QDialog& dialog);

} // namespace quill
