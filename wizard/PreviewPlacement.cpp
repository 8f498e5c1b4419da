#include "PreviewPlacement.h"

#include "MainWindow.h"
#include "PreviewFit.h"

namespace quill {

void fitPreviewToCover(MainWindow& form, int32_t coverWidth, int32_t coverHeight)
{
    const QRect bounds = form.previewView->geometry();
    const QRect outer = form.frameGeometry();
    const PreviewBox box =
        fitPreview({bounds.x(), bounds.y(), bounds.width(), bounds.height()}, coverWidth,
                   coverHeight, outer.width(), outer.height(), form.titleLabel->height());
    form.previewView->setGeometry(box.left, box.top, box.width, box.height);
}

} // namespace quill
