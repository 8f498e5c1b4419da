#pragma once

namespace quill {

// Qt's own texts in Russian, like the rest of the window: the file and colour
// dialogs' labels and the standard buttons ("Отмена" for "Cancel"). Loads
// qtbase_ru.qm from Qt's translations folder whatever the system's locale,
// once per run; the program's own texts are not looked up, so they stay as
// they are. Needs a QCoreApplication. Returns false when the catalogue is
// missing, and Qt's texts then stay in English.
bool installQtRussian();

} // namespace quill
