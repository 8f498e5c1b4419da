#include "ErrorBox.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace quill {

namespace {

// The client width of the program's window, for a box without a parent.
constexpr int ProgramWindowWidth = 640;
// Narrower boxes look like a misplaced tooltip.
constexpr int MinTextWidth = 200;

// The height of the view's text laid out `width` pixels wide, margins
// included: measured on a copy, since the view lays its own document out at
// its width of the moment.
int textHeight(const QTextEdit& view, int width)
{
    const std::unique_ptr<QTextDocument> copy(view.document()->clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

} // namespace

MessageBox::MessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& text)
    : QDialog(parent), icon_(icon)
{
    setWindowTitle(QStringLiteral("Quillbox"));

    auto* iconLabel = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QStyle::StandardPixmap pixmap = icon == QMessageBox::Critical
                                              ? QStyle::SP_MessageBoxCritical
                                              : QStyle::SP_MessageBoxInformation;
    iconLabel->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(iconSize));
    iconLabel->setAlignment(Qt::AlignTop);

    // A text view rather than a label: a label wraps at blanks only, so a
    // long word would run past the box's edge.
    textView_ = new QTextEdit(this);
    textView_->setObjectName(QStringLiteral("messageText"));
    textView_->setReadOnly(true);
    textView_->setAcceptRichText(false);
    textView_->setPlainText(text);
    textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->setLineWrapMode(QTextEdit::WidgetWidth);
    textView_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView_->viewport()->setAutoFillBackground(false);
    textView_->setFocusPolicy(Qt::StrongFocus);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(textView_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setHorizontalSpacing(12);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The text takes the width its longest line needs, within what the
    // window leaves beside the icon, and the height it then needs.
    const QMargins margins = grid->contentsMargins();
    const int room = widthLimit(parent) - margins.left() - margins.right() - iconSize -
                     grid->horizontalSpacing();
    const QFontMetrics metrics(textView_->document()->defaultFont());
    int natural = 0;
    for (const QString& line : text.split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line));
    natural += int(std::ceil(2 * textView_->document()->documentMargin())) + 1;
    const int width = std::max(std::min(natural, room), std::min(MinTextWidth, room));
    const QScreen* screen = parent != nullptr ? parent->screen() : this->screen();
    const int tallest = screen != nullptr ? screen->availableGeometry().height() * 2 / 3 : 600;
    const int height = textHeight(*textView_, width);
    if (height > tallest)
        textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView_->setFixedSize(width, std::min(height, tallest));
    okButton_->setFocus();
}

QString MessageBox::text() const
{
    return textView_->toPlainText();
}

int MessageBox::widthLimit(const QWidget* parent)
{
    if (parent == nullptr)
        return ProgramWindowWidth;
    // A box over a dialog of the window is held to the window, not the dialog.
    const QWidget* outermost = parent->window();
    while (outermost->parentWidget() != nullptr)
        outermost = outermost->parentWidget()->window();
    return outermost->width();
}

std::unique_ptr<MessageBox> makeErrorBox(QWidget* parent, const QString& text)
{
    return std::make_unique<MessageBox>(QMessageBox::Critical, parent, text);
}

std::unique_ptr<MessageBox> makeNoteBox(QWidget* parent, const QString& text)
{
    return std::make_unique<MessageBox>(QMessageBox::Information, parent, text);
}

std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const QString& question)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Quillbox"),
                                             question, QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

} // namespace quill
