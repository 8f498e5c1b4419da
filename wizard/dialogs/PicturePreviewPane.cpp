/*
 * Decodes the selected file once, keeps the result in picture_ and draws everything from it.
 * showFile replaces picture_ and then brings the caption, the button and the image into line with
 * it. Resizing scales again from the kept picture, not from the pixmap shown, so a pane that
 * shrinks and grows back loses no detail. The preview window takes the same picture unscaled.
 */
#include "PicturePreviewPane.h"

#include "ModalRun.h"
#include "PictureBytes.h"
#include "QtFormatPicture.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace quill {
namespace {

const QString NoPictureCaption = QStringLiteral("Picture:");
const QString NoPictureText = QStringLiteral("(None)");

QPixmap pixmapOf(const Surface& picture)
{
    return QPixmap::fromImage(picture.image());
}

} // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent) : QWidget(parent)
{
    caption_ = new QLabel(NoPictureCaption, this);
    previewButton_ = new QToolButton(this);
    previewButton_->setToolTip(QStringLiteral("Preview"));
    previewButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    previewButton_->setEnabled(false);
    connect(previewButton_, &QToolButton::clicked, this, &PicturePreviewPane::showPreviewWindow);

    image_ = new QLabel(NoPictureText, this);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameShape(QFrame::StyledPanel);
    image_->setFrameShadow(QFrame::Sunken);
    image_->setMinimumSize(160, 160);
    image_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* top = new QHBoxLayout;
    top->addWidget(caption_, 1);
    top->addWidget(previewButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(image_, 1);
}

void PicturePreviewPane::showFile(const QString& path)
{
    // Dropped first, so that an empty path, a folder or a failed decode cannot leave the previous
    // file's picture on show.
    picture_.reset();
    if (!path.isEmpty() && pathKind(path) == PathKind::RegularFile) {
        // Whatever the file holds, the pane only shows or shows nothing.
        try {
            // Transparent pixels show in the transparent colour a new cover starts with.
            picture_ = openAnyPictureFile(path, [] { return makeColorRef(255, 0, 255); });
        } catch (const std::exception&) {
            picture_.reset();
        }
    }
    if (picture_) {
        caption_->setText(
            QStringLiteral(" (%1x%2)").arg(picture_->width()).arg(picture_->height()));
    } else {
        caption_->setText(NoPictureCaption);
    }
    // A picture with a side of 0 still gets its size in the caption, but there is nothing to open
    // at full size.
    previewButton_->setEnabled(picture_ && picture_->width() > 0 && picture_->height() > 0);
    redrawImage();
}

QString PicturePreviewPane::captionText() const
{
    return caption_->text();
}

QString PicturePreviewPane::imageText() const
{
    return image_->text();
}

QSize PicturePreviewPane::shownSize() const
{
    return image_->pixmap().size();
}

void PicturePreviewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redrawImage();
}

void PicturePreviewPane::redrawImage()
{
    // A QLabel holds either a text or a pixmap, and setting one clears the other. So "(None)" is
    // set after the pixmap is emptied, and below the text is emptied before the pixmap is set.
    if (!picture_) {
        image_->setPixmap(QPixmap());
        image_->setText(NoPictureText);
        return;
    }
    image_->setText(QString());
    const int w = picture_->width(), h = picture_->height();
    if (w <= 0 || h <= 0) {
        image_->setPixmap(QPixmap());
        return;
    }
    // Scaled down to fit, never up, proportions kept.
    const QSize room =
        image_->contentsRect().size().expandedTo(image_->minimumSize() - QSize(4, 4));
    // The room is at least 156x156, even before the label has been laid out. There a 1000x500
    // picture gets min(1, 0.156, 0.312) = 0.156 and is drawn at 156x78. At 2000x3 the height would
    // round to 0, so each side is held to at least 1.
    const double scale = std::min({1.0, double(room.width()) / w, double(room.height()) / h});
    const int fitW = std::max(1, int(std::lround(w * scale)));
    const int fitH = std::max(1, int(std::lround(h * scale)));
    QImage view(fitW, fitH, QImage::Format_BGR888);
    scaledCopy(view, *picture_);
    image_->setPixmap(QPixmap::fromImage(view));
}

void PicturePreviewPane::showPreviewWindow()
{
    if (!picture_ || picture_->width() <= 0 || picture_->height() <= 0)
        return;
    QDialog window(this);
    window.setWindowTitle(QStringLiteral("Preview"));
    auto* view = new QLabel;
    view->setPixmap(pixmapOf(*picture_));
    auto* scroll = new QScrollArea(&window);
    // The scroll area takes ownership of the label and sizes it by its hint, so the pixmap has to
    // be in the label before this call.
    scroll->setWidget(view);
    scroll->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The window opens slightly larger than the picture, but within four fifths of the available
    // screen: at most 1536x832 on 1920x1040. A larger picture is scrolled.
    QSize size = view->sizeHint() + QSize(4, 4);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableSize() * 4 / 5);
    window.resize(size);
    runModal(window);
}

} // namespace quill
