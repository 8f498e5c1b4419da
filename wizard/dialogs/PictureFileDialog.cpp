#include "PictureFileDialog.h"

#include "DialogMemory.h"
#include "PictureFileTypes.h"
#include "PicturePreviewPane.h"

#include <QComboBox>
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
    setNameFilters(pictureFileTypes());
    selectNameFilter(pictureFileTypes().front());
    applyFileTypePatterns();
    addPreviewPane();

    // Qt splits a type's patterns at blanks only, so a type listing several
    // patterns joined by ';' would match nothing: after every change of type
    // the file list gets the patterns one by one.
    connect(this, &QFileDialog::filterSelected, this, &PictureFileDialog::applyFileTypePatterns);

    // In a save dialog Qt puts the chosen type's extension on the typed name;
    // the name the user typed is the one written, so it is put back.
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (mode == QFileDialog::AcceptSave && types != nullptr && name != nullptr) {
        // The combo reports the new index before Qt rewrites the name.
        connect(types, &QComboBox::currentIndexChanged, this,
                [this, name] { nameBeforeTypeChange_ = name->text(); });
        connect(this, &QFileDialog::filterSelected, this, [this, name] {
            if (name->text() != nameBeforeTypeChange_)
                name->setText(nameBeforeTypeChange_);
        });
    }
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
