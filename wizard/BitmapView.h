#pragma once

#include "Surface.h"

#include <QWidget>

namespace quill {

// A picture view that owns a 24-bit bitmap and shows it unscaled from its
// top-left corner; what the bitmap does not cover shows the parent through.
class BitmapView : public QWidget {
    Q_OBJECT
public:
    explicit BitmapView(QWidget* parent);

    Surface& bitmap() { return bitmap_; }
    const Surface& bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Surface bitmap_;
};

} // namespace quill
