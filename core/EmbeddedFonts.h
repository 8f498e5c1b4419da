#pragma once

namespace quill {

// Registers the Tahoma faces built into the program, so that "Tahoma" renders
// the same on every machine. Needs a QGuiApplication. Returns false when a
// face could not be registered. The faces are the Wine project's, under
// LGPL-2.1-or-later (see core/CMakeLists.txt).
bool registerEmbeddedFonts();

} // namespace quill
