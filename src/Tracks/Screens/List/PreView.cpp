/*
 * Slides a white bar with one button between its resting frame and a place one bar height lower,
 * and tells the caller when the slide has ended.
 */
#include "Tracks/Screens/List/PreView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"

#include <QPushButton>

PreView::PreView(const QRect &frame, QWidget *parent) : QWidget(parent), m_resting(frame)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_lineView = new QWidget(this);
    m_lineView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DisabledText)));
    m_preButton = new QPushButton(KRLocalizedString(QStringLiteral("上一层")), this);
    m_preButton->setFlat(true);
    m_preButton->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; border: none; }").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Brand)));
    // Places the line and button at once instead of waiting for Qt's first resize event. The null
    // is allowed only because the handler never reads its argument.
    resizeEvent(nullptr);
}

void PreView::resizeEvent(QResizeEvent *)
{
    m_lineView->setGeometry(0, 0, width(), 1);
    m_preButton->setGeometry(rect());
}

void PreView::showAnimated(bool animated, std::function<void(bool)> completion)
{
    // Set before the slide starts, so isShown() tells where the bar is heading, not whether it has
    // arrived.
    m_shown = true;
    show();
    raise();
    platform::Animation::animate(this, "geometry", m_resting, animated ? 0.25 : 0, platform::Animation::Curve::EaseOut,
                                 [completion](bool) {
                                     if (completion)
                                         completion(true);
                                 });
}

void PreView::hideAnimated(bool animated, std::function<void(bool)> completion)
{
    m_shown = false;
    // The widget is moved, not hidden: a bar resting at y 500 with height 50 ends at 550 and is
    // out of sight only if its parent ends there.
    platform::Animation::animate(this, "geometry", m_resting.translated(0, m_resting.height()), animated ? 0.25 : 0,
                                 platform::Animation::Curve::EaseOut, [completion](bool) {
                                     if (completion)
                                         completion(true);
                                 });
}
