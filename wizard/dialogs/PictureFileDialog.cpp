#include "PictureFileDialog.h"

#include "DialogMemory.h"
#include "ErrorBox.h"
#include "ModalRun.h"
#include "PictureFileTypes.h"
#include "PicturePreviewPane.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>

namespace quill {

namespace {

// Qt's file dialog reads its remembered state while it is being made, so the
// run's own settings folder must be in place before then.
QWidget* afterKeepingDialogMemoryForThisRun(QWidget* parent)
{
    keepDialogMemoryForThisRun();
    return parent;
}

} // namespace

PictureFileDialog::PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
    : QFileDialog(afterKeepingDialogMemoryForThisRun(parent))
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
    setFileMode(QFileDialog::AnyFile);
    setSizeGripEnabled(true);
    const QStringList types =
        mode == QFileDialog::AcceptSave ? coverFileTypes() : pictureFileTypes();
    setNameFilters(types);
    selectNameFilter(types.front());
    applyFileTypePatterns();
    addPreviewPane();

    // Qt splits a type's patterns at blanks only, so a type listing several
    // patterns joined by ';' would match nothing: after every change of type
    // the file list gets the patterns one by one.
    connect(this, &QFileDialog::filterSelected, this, &PictureFileDialog::applyFileTypePatterns);

    // In a save dialog the chosen type's extension goes on the name typed,
    // which says the format the cover is written in. Qt would leave a name
    // without an extension as it is, and it reads a type's patterns only
    // where blanks part them.
    auto* typeBox = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (mode == QFileDialog::AcceptSave && typeBox != nullptr && name != nullptr) {
        // The combo reports the new index before Qt rewrites the name.
        connect(typeBox, &QComboBox::currentIndexChanged, this,
                [this, name] { nameBeforeTypeChange_ = name->text(); });
        connect(this, &QFileDialog::filterSelected, this, [name, this](const QString& type) {
            name->setText(withExtensionOfFileType(nameBeforeTypeChange_, type));
        });
    }
}

void PictureFileDialog::proposeName(const QString& name)
{
    selectFile(withExtensionOfFileType(name, selectedNameFilter()));
}

void PictureFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // A folder's name is Qt's to open; the check is for the file taken.
    if (acceptMode() == QFileDialog::AcceptSave && check_ && !chosen.isEmpty() &&
        !QFileInfo(chosen.front()).isDir()) {
        const QString refusal = check_(chosen.front());
        if (!refusal.isEmpty()) {
            runModal(*makeErrorBox(this, refusal));
            return;
        }
    }
    QFileDialog::accept();
}

void PictureFileDialog::applyFileTypePatterns()
{
    if (auto* model = findChild<QFileSystemModel*>())
        model->setNameFilters(patternsOfFileType(selectedNameFilter()));
}

void PictureFileDialog::addPreviewPane()
{
    preview_ = new PicturePreviewPane(this);
    connect(this, &QFileDialog::currentChanged, preview_, &PicturePreviewPane::showFile);
    // Qt's dialog lays itself out on a grid: the pane takes a column of its
    // own to the right, over all rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
}

} // namespace quill
