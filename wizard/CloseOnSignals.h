#pragma once

namespace quill {

class MainWindow;

// SIGINT, SIGTERM and SIGHUP close the window as "Выход" does, but without
// asking anything, even about an unsaved cover: the event loop ends as usual
// and everything the run keeps in temporary folders is removed on the way
// out. The signal only writes a byte to a pipe; the
// window is closed by the event loop, on its own thread. Call once, with the
// window that ends the run.
void closeOnTerminationSignals(MainWindow& window);

} // namespace quill
