#include "PreviewPlacement.h"

#include "MainWindow.h"
#include "PreviewFit.h"

namespace quill {

void fitPreviewToCover(MainWindow& window, int32_t coverWidth, int32_t coverHeight)
{
    const QRect bounds = window.previewView->geometry();
    const QRect outer = window.frameGeometry();
    const PreviewBox box =
        fitPreview({bounds.x(), bounds.y(), bounds.width(), bounds.height()}, coverWidth,
                   coverHeight, outer.width(), outer.height(), window.titleLabel->height());
    window.previewView->setGeometry(box.left, box.top, box.width, box.height);
}

} // namespace quill
