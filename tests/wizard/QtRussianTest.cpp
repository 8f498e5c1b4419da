/*
 * Checks that Qt's own dialog texts come out in Russian while the program's own texts stay as
 * written. The fixture installs the translations once for the suite; the first test asks the
 * catalogue directly, and the later ones build a dialog through the program's class or factory and
 * read its titles, labels and buttons. No dialog is run: the widgets are inspected straight after
 * construction. The expected text is either spelled out or fetched from the loaded catalogue under
 * the same key.
 */
#include "QtRussian.h"

#include "ColorPicker.h"
#include "ErrorBox.h"
#include "PictureFileDialog.h"
#include "PictureFileTypes.h"
#include "PicturePreviewPane.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quill;

namespace {

// The search covers the whole widget tree, so buttons nested in a button box are found too.
// Callers look for a text with contains() and so do not depend on the order.
QStringList buttonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

QStringList labelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class QtRussian : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, and what it installs stays in place for the
    // tests after it.
    static void SetUpTestSuite()
    {
        // Whatever the system's locale says.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(installQtRussian());
    }
};

} // namespace

TEST_F(QtRussian, IsLoadedOnceFromQtsTranslations)
{
    // The set-up has already installed the catalogue, so this is a repeated call, which must still
    // report success.
    EXPECT_TRUE(installQtRussian());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Перейти к:");
}

TEST_F(QtRussian, FileDialogsSpeakRussianAndKeepOurOwnTexts)
{
    PictureFileDialog open(nullptr, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.windowTitle(), "Открыть");
    EXPECT_EQ(open.findChild<QLabel*>("lookInLabel")->text(), "Перейти к:");
    // The ampersand marks the keyboard mnemonic and is part of text(), so it is compared as well.
    EXPECT_EQ(open.findChild<QLabel*>("fileNameLabel")->text(), "&Имя файла:");
    const auto* buttons = open.findChild<QDialogButtonBox*>("buttonBox");
    // Stops the test on a missing box, since the next lines dereference the pointer.
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), "&Открыть");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Отмена");

    PictureFileDialog save(nullptr, QFileDialog::AcceptSave);
    EXPECT_EQ(save.windowTitle(), "Сохранить как");
    EXPECT_EQ(
        save.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->text(),
        "&Сохранить");

    // The program's own texts are not looked up in Qt's catalogue.
    EXPECT_EQ(open.nameFilters(), pictureFileTypes());
    EXPECT_EQ(open.previewPane()->captionText(), "Picture:");
    EXPECT_EQ(open.previewPane()->imageText(), "(None)");
    EXPECT_EQ(open.previewPane()->previewButton()->toolTip(), "Preview");
}

TEST_F(QtRussian, ColorDialogSpeaksRussian)
{
    const auto dialog = makeColorDialog(nullptr);
    EXPECT_TRUE(labelTexts(*dialog).contains("&Основные цвета"));
    EXPECT_TRUE(labelTexts(*dialog).contains("&Пользовательские цвета"));
    EXPECT_TRUE(buttonTexts(*dialog).contains("Отмена"));
    EXPECT_TRUE(buttonTexts(*dialog).contains("&Добавить к пользовательским цветам"));
}

TEST_F(QtRussian, FailureBoxKeepsItsTitleAndTextAndTakesItsButtonFromTheCatalogue)
{
    const auto box = makeErrorBox(nullptr, "Bitmap image is not valid.");
    EXPECT_EQ(box->windowTitle(), "Quillbox");
    EXPECT_EQ(box->text(), "Bitmap image is not valid.");
    // Qt's Russian catalogue keeps "OK" as it is.
    EXPECT_EQ(box->okButton()->text(), QCoreApplication::translate("QPlatformTheme", "OK"));
}

TEST_F(QtRussian, QuestionAnswersYesOrNoInRussianNoFirst)
{
    const auto box = makeQuestionBox(nullptr, QStringLiteral("Выйти без сохранения?"));
    EXPECT_EQ(box->windowTitle(), "Quillbox");
    EXPECT_EQ(box->text(), QStringLiteral("Выйти без сохранения?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(),
              QCoreApplication::translate("QPlatformTheme", "&Yes"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(),
              QCoreApplication::translate("QPlatformTheme", "&No"));
    // translate() returns its source text when the catalogue has no entry, so the comparison with
    // it above would also pass untranslated. This line rules that out.
    EXPECT_NE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    // Enter and Escape both answer no.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
}
