#include "PreviewPlacement.h"

#include "MainForm.h"
#include "PreviewFit.h"

namespace quill {

void fitPreviewToCover(TMainForm& form, int32_t coverWidth, int32_t coverHeight)
{
    const QRect bounds = form.Preview->geometry();
    const QRect outer = form.frameGeometry();
    const PreviewBox box =
        fitPreview({bounds.x(), bounds.y(), bounds.width(), bounds.height()}, coverWidth,
                   coverHeight, outer.width(), outer.height(), form.Caption->height());
    form.Preview->setGeometry(box.left, box.top, box.width, box.height);
}

} // namespace quill
