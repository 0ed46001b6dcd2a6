/*
 * Draws a map pin with a speech bubble above it that names the sender of a distress record and
 * offers a clear button. The constructor builds the bubble's child widgets once, and
 * setupViewWithSosData fills in the title, so a view can be reused for another record. The bubble
 * widget's visibility is the shared state: setSelected changes it and paintEvent reads it to
 * decide whether to paint the plate behind the widgets. A tap on the clear button goes to the
 * delegate.
 */
#include "Safety/Screens/SOSViews/SosAnnotationView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Safety/Screens/SafetyStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

using platform::keytext::text;

} // namespace

SosAnnotationView::SosAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier)
    : platform::AnnotationView(annotation, reuseIdentifier)
{
    resize(kWidth, kHeight);
    setCanShowCallout(false);
    // Moves the view up by half its height, 41 of 82, so the pin's foot at the bottom edge marks
    // the coordinate instead of the view's middle.
    setCenterOffset(QPointF(0, -kHeight / 2.0));
    m_titleBubbleView = new QWidget(this);
    m_titleBubbleView->setGeometry(0, 0, kWidth, 50);
    m_titleBubbleView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_titleLabel = new QPushButton(m_titleBubbleView);
    m_titleLabel->setGeometry(5, 5, kWidth - 5 - 5 - 40, 50 - 5 - 9);
    m_titleLabel->setFlat(true);
    m_titleLabel->setFont(KitStyle::font(FontRole::Caption));
    m_titleLabel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; text-align: left; border: none; }").arg(Palette::css(PaletteRole::TextDarkGrey)));
    m_clearButton = new QPushButton(text("清除"), m_titleBubbleView);
    m_clearButton->setGeometry(kWidth - 37, 1, 37, 43);
    m_clearButton->setFont(KitStyle::font(FontRole::Caption));
    m_clearButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
    connect(m_clearButton, &QPushButton::clicked, this, &SosAnnotationView::clearButtonTapped);
    m_titleBubbleView->show();
}

void SosAnnotationView::setupViewWithSosData(const std::shared_ptr<AprsHelp> &record)
{
    // A null record leaves the name empty; the rest of the title still shows.
    const QString name = record ? record->nickName : QString();
    const QString title = text("%@的求救位置").replace(QStringLiteral("%@"), name);
    // Two lines at most, cut in the middle when longer.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(title, Qt::ElideMiddle, m_titleLabel->width() * 2 - 10));
    update();
}

void SosAnnotationView::setSelected(bool selected, bool)
{
    // The base class is told to animate whatever the caller asked for.
    platform::AnnotationView::setSelected(selected, true);
    m_titleBubbleView->setVisible(selected);
}

void SosAnnotationView::clearButtonTapped()
{
    if (m_delegate)
        m_delegate->sosAnnotationViewClearButtonTapped(this);
}

void SosAnnotationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_titleBubbleView->isVisible()) {
        // The bubble: a white plate with an arrow down to the pin, the clear part dark.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.5, 0.5, kWidth - 1, 43), 6, 6);
        QPainterPath arrow;
        arrow.moveTo(kWidth / 2.0 - 6, 43);
        arrow.lineTo(kWidth / 2.0, 50);
        arrow.lineTo(kWidth / 2.0 + 6, 43);
        arrow.closeSubpath();
        // Plate and arrow overlap between y 43 and 43.5; uniting them fills one shape, with no
        // seam.
        painter.fillPath(bubble.united(arrow), SafetyStyle::sosPinBubble());
        QPainterPath clear;
        // Painted after the plate to lie over its right end: it runs from x 143 to 179.5, where
        // the plate ends too.
        clear.addRoundedRect(QRectF(kWidth - 37, 0.5, 36.5, 43), 6, 6);
        painter.fillPath(clear, Palette::color(PaletteRole::DangerIcon));
    }
    const QImage pin = Icons::image(IconId::InterestPin, 32);
    painter.drawImage(QRectF((kWidth - 34) / 2.0, kHeight - 32, 34, 32), pin);
}
