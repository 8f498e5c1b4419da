#include "PreviewPlacement.h"

#include "MainWindow.h"
#include "PreviewFit.h"

namespace quill {

void fitPreviewToCover(MainWindow& window, int32_t coverWidth, int32_t coverHeight)
{
    // Fitted from the last fit, the preview would shrink with every change
    // of proportions and never grow back.
    const QRect area = window.initialPreviewBox();
    const QRect outer = window.frameGeometry();
    const PreviewBox box =
        fitPreview({area.x(), area.y(), area.width(), area.height()}, coverWidth, coverHeight,
                   outer.width(), outer.height(), window.titleLineHeight());
    window.preview()->setGeometry(box.left, box.top, box.width, box.height);
}

} // namespace quill
