#include "Controls/Containers/SlideTabView.h"

#include "Controls/Containers/TabStrip.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPointer>

#include <algorithm>

namespace {
constexpr double kSlideDuration = 0.25;
}

SlideTabView::SlideTabView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    m_tabStrip = TabStrip::make(this);
}

void SlideTabView::resizeEvent(QResizeEvent *)
{
    ViewGeometry::setWidth(m_tabStrip, width());
}

void SlideTabView::setTabTitles(const QStringList &titles)
{
    m_tabTitles = titles;
    setup();
    setSelectedIndex(m_selectedIndex);
}

void SlideTabView::setup()
{
    const qsizetype count = m_tabTitles.size();
    TabStrip::clear(m_tabStrip, m_underline);
    if (count == 0)
        return;
    m_itemWidth = std::max(float(kMinimumItemWidth), float(m_tabStrip->width() - 2 * kStripInset) / float(count));
    for (qsizetype i = 0; i < count; ++i) {
        KRButton *button = buttonForTapAtIndex(quint64(i));
        button->setTitle(m_tabTitles.at(i), KRButton::Normal);
        button->show();
    }
    m_underline = TabStrip::addUnderline(m_tabStrip);
    updateSliderWithAnimated(false);
}

KRButton *SlideTabView::buttonForTapAtIndex(quint64 index)
{
    const int tag = kButtonTagBase + int(index);
    const QRectF frame(double(index) * m_itemWidth + kStripInset, 0, m_itemWidth, m_tabStrip->height());
    KRButton *button = TabStrip::button(m_tabStrip, tag, frame, m_normalColor, m_selectedColor);
    if (!button->property("tabConnected").toBool()) {
        button->setProperty("tabConnected", true);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonClick(button); });
    }
    return button;
}

void SlideTabView::setSelectedIndex(quint64 index)
{
    const quint64 count = quint64(m_tabTitles.size());
    if (m_selectedIndex < count) {
        KRButton *old = buttonForTapAtIndex(m_selectedIndex);
        old->setSelected(false);
        old->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (index < count) {
        KRButton *chosen = buttonForTapAtIndex(index);
        chosen->setSelected(true);
        chosen->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    m_selectedIndex = index;
}

void SlideTabView::updateSliderWithAnimated(bool animated)
{
    if (!m_underline)
        return;
    const QRectF target(double(m_selectedIndex) * m_itemWidth + kStripInset, m_tabStrip->height() - 2, m_itemWidth, 2);
    const QRectF from = m_tabStrip->frameInContent(m_underline);
    QPointer<QWidget> underline = m_underline;
    QPointer<platform::ScrollView> strip = m_tabStrip;
    platform::Animation::animateSteps(m_underline, animated ? kSlideDuration : 0, platform::Animation::Curve::Linear,
                                      [underline, strip, from, target](double t) {
                                          if (!underline || !strip)
                                              return;
                                          strip->setFrameInContent(
                                              underline, QRectF(from.topLeft() + (target.topLeft() - from.topLeft()) * t,
                                                                target.size()));
                                      });
}

void SlideTabView::buttonClick(KRButton *button)
{
    const int index = ViewTags::tag(button) - kButtonTagBase;
    if (index < 0 || quint64(index) == m_selectedIndex)
        return;
    setSelectedIndex(quint64(index));
    updateSliderWithAnimated(false);
    if (m_delegate)
        m_delegate->didSelectedAtIndex(this, quint64(index));
}
