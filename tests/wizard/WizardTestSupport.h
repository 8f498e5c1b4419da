#pragma once

// A wizard run on the offscreen platform driven with QTest input and scripted
// dialogs, a patterned picture file to open, and covers composed directly by
// a Composer with the same field texts to compare the window's cover with.

#include "Fields.h"
#include "ScriptedDialogs.h"
#include "Surface.h"
#include "TestFiles.h"
#include "WizardRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quill::test {

// The window's component with that objectName, found as UI automation finds
// it; a test that asks for one the window lacks fails there.
template <class Widget> Widget* part(const MainWindow& window, const char* name)
{
    Widget* const found = window.findChild<Widget*>(QLatin1String(name));
    if (found == nullptr) {
        ADD_FAILURE() << "the window has no " << name;
        throw std::logic_error(name);
    }
    return found;
}

// A page in failure messages: its number in the sequence and its name.
void PrintTo(Page page, std::ostream* os);

// What a direct composition runs after readPicture and applySize.
enum class Step { Background, Shadow, Reflection, Credit };

// The cover a Composer over `fields` makes from the picture file at `path`,
// opened the way the open button does it, after readPicture, applySize, the
// picture moved by (dx, dy) from the centre as a drag moves it, and `steps`.
Surface composedCover(const FieldValues& fields, const QString& path,
                      const std::vector<Step>& steps, int32_t dx = 0, int32_t dy = 0);

// The preview image showPreview makes from `cover` for a preview of `size`.
QImage scaledPreview(const Surface& cover, QSize size);

// The texts of the window's fields.
FieldValues fieldValuesOf(const MainWindow& window);

// A shown window with a run behind it, scripted dialogs, and a folder for files.
class WizardFixture : public ::testing::Test {
protected:
    WizardFixture();
    void TearDown() override;

    // Writes a patterned picture as a BMP file into the folder.
    QString writePicture(const QString& name, int32_t width, int32_t height);
    // Writes a file that is no picture, long enough for a bitmap's header.
    QString writeJunk(const QString& name);
    // Answers the open dialog with `path` and clicks "Открыть изображение".
    void openPicture(const QString& path);
    // Writes and opens a 200 × 150 picture.
    void openDefaultPicture();
    void forward();
    void back();
    // Clicks "Далее >" until the current page is `target` (forward only).
    void forwardTo(Page target);
    // Sets a field's text.
    void type(Field field, const QString& text);
    // Sets each field's text, given in UTF-8.
    void type(std::initializer_list<std::pair<Field, const char*>> texts);

    Page page() { return run.sequence().currentPage(); }
    const Surface& cover() { return *run.composer().cover.bitmap; }
    const ImageRecord& picture() { return run.composer().picture; }
    // The direct composition with the window's current field texts.
    Surface expectedCover(const std::vector<Step>& steps, int32_t dx = 0, int32_t dy = 0);
    // The window's preview of the cover.
    PreviewView* previewView() { return part<PreviewView>(window, "Preview"); }
    // The pages' panels that are visible.
    QList<QWidget*> visiblePanels();
    // Puts an odd colour into the preview's top-left pixel, to tell a redraw.
    void markPreview();
    bool previewMarked();

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    WizardRun run{dialogs};
    MainWindow& window = run.window();
    QString picturePath;
};

} // namespace quill::test
