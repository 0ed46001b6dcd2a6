/*
 * A bar that shares its width equally among its buttons, with a separator between neighbours and a
 * thin line along the top edge. The setters store their input and then call layoutSubviews, as
 * does every resize, so all geometry is computed in that one place from the buttons, the separator
 * image and the scale.
 */
#include "Tracks/Screens/Import/ImportBottomView.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

void fill(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Without this a plain child widget does not paint its palette's background colour.
    view->setAutoFillBackground(true);
}

} // namespace

ImportBottomView::ImportBottomView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    if (!frame.isNull())
        setGeometry(frame.toRect());
    fill(this, Qt::white);
    m_hairline = new QWidget(this);
    fill(m_hairline, Palette::color(PaletteRole::DividerSoft));
    // layoutSubviews uses m_hairline without a null check, so the line has to be created first.
    layoutSubviews();
}

void ImportBottomView::setScreenScale(double scale)
{
    m_screenScale = scale;
    layoutSubviews();
}

void ImportBottomView::setButtons(const QList<QWidget *> &buttons)
{
    for (QWidget *old : std::as_const(m_buttons)) {
        // A button missing from the new list is deleted by the bar, but only once control returns
        // to the event loop, so it may still be handling its own click.
        if (old && !buttons.contains(old))
            old->deleteLater();
        if (old)
            old->setParent(nullptr);
    }
    for (platform::ImageView *separator : std::as_const(m_seperateImageViews))
        delete separator;
    m_seperateImageViews.clear();

    m_buttons = buttons;
    for (QWidget *button : buttons) {
        button->setParent(this);
        // setParent hides a widget, so buttons kept from the old list also need showing again.
        button->show();
    }
    // Starts at 1 to make one separator fewer than buttons; none for an empty list or a single
    // button.
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        auto *separator = new platform::ImageView(m_seperateImage, this);
        fill(separator, Palette::color(PaletteRole::PlaceholderLight));
        separator->show();
        m_seperateImageViews.append(separator);
    }
    layoutSubviews();
    // Buttons and separators added later would otherwise be stacked above the line.
    m_hairline->raise();
}

void ImportBottomView::setSeperateImage(const QImage &image)
{
    m_seperateImage = image;
    for (platform::ImageView *separator : std::as_const(m_seperateImageViews))
        separator->setImage(image);
    layoutSubviews();
}

void ImportBottomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ImportBottomView::layoutSubviews()
{
    const double width = this->width();
    const double height = this->height();
    double separatorWidth = 0.5;
    double separatorHeight = height;
    if (!m_seperateImage.isNull()) {
        double scale = m_screenScale;
        // A scale of zero or less means the primary screen's pixel ratio, or 1 when there is no
        // screen.
        if (scale <= 0)
            scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
        separatorWidth = m_seperateImage.width() / scale;
        separatorHeight = m_seperateImage.height() / scale;
    }
    // An image taller than the bar shrinks in proportion: 80 high in a bar of 40 halves its width
    // too.
    if (separatorHeight > height && separatorHeight > 0) {
        separatorWidth *= height / separatorHeight;
        separatorHeight = height;
    }
    const qsizetype n = m_buttons.size();
    const qsizetype m = m_seperateImageViews.size();
    if (n > 0) {
        // With width 201, two buttons and a separator 1 wide, each button gets 100: they start at
        // 0 and 101, with the separator at 100.
        const double buttonWidth = (width - separatorWidth * double(m)) / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            const double x = double(i) * (separatorWidth + buttonWidth);
            m_buttons[i]->setGeometry(QRectF(x, 0, buttonWidth, height).toRect());
            // Keeps the exact fractional frame, since the widget geometry is rounded to whole
            // pixels.
            m_buttons[i]->setProperty("frame", QRectF(x, 0, buttonWidth, height));
            if (i < m) {
                const QRectF frame(x + buttonWidth, (height - separatorHeight) / 2, separatorWidth, separatorHeight);
                m_seperateImageViews[i]->setGeometry(frame.toAlignedRect());
                m_seperateImageViews[i]->setProperty("frame", frame);
            }
        }
    }
    // toAlignedRect grows the half-unit height to a full pixel, so the line stays visible.
    m_hairline->setGeometry(QRectF(0, 0, width, 0.5).toAlignedRect());
    m_hairline->setProperty("frame", QRectF(0, 0, width, 0.5));
}
