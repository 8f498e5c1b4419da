#include "PreviewPlacement.h"

#include "MainWindow.h"
#include "PreviewFit.h"

namespace quill {

void fitPreviewToCover(MainWindow& window, int32_t coverWidth, int32_t coverHeight)
{
    // A preview that an empty cover side collapsed would stay collapsed for
    // ever, fits accumulating: a cover that can be shown starts again from
    // the window's own picture area.
    QRect bounds = window.preview()->geometry();
    if ((bounds.width() <= 0 || bounds.height() <= 0) && coverWidth > 0 && coverHeight > 0)
        bounds = window.initialPreviewBox();
    const QRect outer = window.frameGeometry();
    const PreviewBox box =
        fitPreview({bounds.x(), bounds.y(), bounds.width(), bounds.height()}, coverWidth,
                   coverHeight, outer.width(), outer.height(), window.titleLineHeight());
    window.preview()->setGeometry(box.left, box.top, box.width, box.height);
}

} // namespace quill
