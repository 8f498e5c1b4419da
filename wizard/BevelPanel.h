#pragma once

#include <QWidget>

namespace quill {

enum class Bevel { None, Raised, Lowered };

// A black page panel with an outer and an inner one-pixel bevel, the inner
// one drawn inside the outer. Its children are placed relative to its
// top-left corner, bevels included.
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    BevelPanel(Bevel outer, Bevel inner, QWidget* parent);

    Bevel outerBevel() const { return outer_; }
    Bevel innerBevel() const { return inner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
};

} // namespace quill
