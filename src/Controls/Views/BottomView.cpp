/*
 * Shows three picture buttons over a translucent backdrop and passes their clicks to the delegate.
 * The constructor makes the children once; layoutButtons then recomputes the backdrop and button
 * frames from the current size on each resize.
 */
#include "Controls/Views/BottomView.h"

#include "Controls/Buttons/KRWebImageButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Window.h"

#include <QLabel>

// The backdrop is the first child, so widgets added later lie above it.
BottomView::BottomView(const QRect &frame, QWidget *parent) : QWidget(parent), m_backdrop(new QWidget(this))
{
    setGeometry(frame);
    const double h = frame.height();
    m_backdrop->setAutoFillBackground(true);
    QPalette palette = m_backdrop->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::DimmingDeep));
    m_backdrop->setPalette(palette);

    ViewDrawing::drawLineFromPoint(this, QPointF(0, h / 2), QPointF(platform::screenSize().width(), h / 2), 5, Qt::white);

    m_left = makeButton();
    m_center = makeButton();
    m_right = makeButton();
    m_center->setStyleSheet(QStringLiteral("border: 0.5px solid %1;").arg(Palette::css(PaletteRole::Brand)));
    m_center->setProperty("borderWidth", 0.5);
    m_center->setProperty("borderColor", Palette::color(PaletteRole::Brand));
    layoutButtons();
}

void BottomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Owners often make the bar before their view has its final width.
    layoutButtons();
}

// Buttons are squares a sixth of the width, with side margins of a twelfth: at 360 wide they
// measure 60 and start at 30, 150 and 270.
void BottomView::layoutButtons()
{
    const double w = width();
    const double d = w / 6;
    const double y = (height() - d) / 2;
    m_backdrop->setGeometry(rect());
    m_left->setFrame(QRectF(w / 12, y, d, d));
    m_center->setFrame(QRectF(5 * w / 12, y, d, d));
    m_right->setFrame(QRectF(9 * w / 12, y, d, d));
    // The pictures fill their buttons.
    for (KRWebImageButton *button : {m_left, m_center, m_right})
        button->setIconSize(button->size());
}

KRWebImageButton *BottomView::makeButton()
{
    auto *button = new KRWebImageButton(this);
    connect(button, &KRWebImageButton::clicked, this, [this, button] {
        // Read at click time, so the delegate may be set after construction.
        if (m_delegate)
            m_delegate->buttonClickWith(button);
    });
    return button;
}

void BottomView::refreshTitle(const QVariantMap &userInfo)
{
    // A deleted label reads as null and is skipped; a map without a title clears the text.
    if (m_titleLab)
        m_titleLab->setText(userInfo.value(QStringLiteral("title")).toString());
}
