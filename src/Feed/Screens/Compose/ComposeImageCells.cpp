/*
 * Two cells of a picture grid: a button that asks for more media, and a painted picture with a
 * delete button and an optional video overlay. The picture cell draws the image, start mark and
 * dark strip itself, while the button and the time label are child widgets lying above that
 * painting. Taps and deletions go to the cell's block first and then to its delegate, and either
 * may be unset.
 */
#include "Feed/Screens/Compose/ComposeImageCells.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Also sets the corner radius of the delete button: half of 22 is 11, which turns the square into
// a disc.
constexpr int kComposeCellDeleteSide = 22;

} // namespace

ComposeAddImageCell::ComposeAddImageCell(QWidget *parent) : QWidget(parent)
{
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("composeAddButton"));
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; }")
                                .arg(Palette::css(PaletteRole::FillWhisper), Palette::css(PaletteRole::DividerSoft)));
    // The delegate is read at the click, so it may be set or changed after construction.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->addImageAtCell(this);
    });
}

void ComposeAddImageCell::resizeEvent(QResizeEvent *)
{
    m_button->setGeometry(rect());
    // The icon takes a third of the width but at least 16: a width of 90 gives 30, a width of 30
    // gives 16. It is made anew here because its size follows the cell's.
    const int side = std::max(16, width() / 3);
    m_button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ComposeAdd, side))));
    m_button->setIconSize(QSize(side, side));
}

ComposeImageCell::ComposeImageCell(QWidget *parent) : QWidget(parent)
{
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("composeDeleteButton"));
    m_deleteButton->setFlat(true);
    // A white disc behind the mark keeps it readable on a red or busy photo.
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; border-radius: %2px; }")
                                      .arg(Palette::css(PaletteRole::OnBrand))
                                      .arg(kComposeCellDeleteSide / 2));
    m_deleteButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ComposeDelete, kComposeCellDeleteSide))));
    m_deleteButton->setIconSize(QSize(kComposeCellDeleteSide, kComposeCellDeleteSide));
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        // The cell is still used after the block returns, so a block that discards the cell must
        // do so with deleteLater, not delete it at once.
        if (deletActionBlock)
            deletActionBlock(this);
        if (m_delegate)
            m_delegate->deleteImageAtCell(this);
    });
    m_videoTimeLabel = new QLabel(this);
    m_videoTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_videoTimeLabel->setStyleSheet(QStringLiteral("QLabel { color: %2; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::OnBrand)));
    m_videoTimeLabel->hide();
}

void ComposeImageCell::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ComposeImageCell::hideDeleteButton(bool hidden)
{
    m_deleteButton->setVisible(!hidden);
}

// The mark and the strip are painted from the flag, while the time text is a widget; both are
// switched here so they appear together.
void ComposeImageCell::hiddenVideoStartImage(bool hidden)
{
    m_showsVideoStart = !hidden;
    m_videoTimeLabel->setVisible(!hidden);
    update();
}

void ComposeImageCell::click()
{
    if (clickActionBlock)
        clickActionBlock(this);
    if (m_delegate)
        m_delegate->clickImageAtCell(this);
}

void ComposeImageCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    if (m_image.isNull()) {
        painter.fillRect(rect(), Palette::color(PaletteRole::FillWhisper));
    } else {
        // Aspect fill: the shorter side fills the cell, the rest is clipped.
        const QSizeF filled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        // Negative offsets centre the overflow: a 200 × 100 picture in a 100 × 100 cell is drawn
        // at x = -50 and loses 50 on either side.
        painter.drawImage(QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled), m_image);
    }
    if (m_showsVideoStart) {
        const int side = std::max(20, width() / 3);
        const QImage mark = Icons::image(IconId::VideoPlay, side);
        painter.drawImage(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), mark);
        // The strip's height of 20 matches the time label's in resizeEvent; change both together.
        painter.fillRect(QRect(0, height() - 20, width(), 20), Palette::color(PaletteRole::DimmingChip));
    }
}

void ComposeImageCell::resizeEvent(QResizeEvent *)
{
    m_deleteButton->setGeometry(width() - kComposeCellDeleteSide, 0, kComposeCellDeleteSide, kComposeCellDeleteSide);
    m_videoTimeLabel->setGeometry(4, height() - 20, width() - 8, 20);
}

// Only a left release inside the cell counts, so dragging off it cancels the tap.
void ComposeImageCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}
