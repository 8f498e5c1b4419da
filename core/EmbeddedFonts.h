#pragma once

namespace quill {

// Registers the Tahoma faces built into the program, so that "Tahoma" renders
// the same on every machine. Needs a QGuiApplication. Returns false when a
// face could not be registered.
bool registerEmbeddedFonts();

} // namespace quill
