#include "Controls/Containers/UISlideSwitchView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Containers/TabStrip.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"

#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kSlideDuration = 0.25;
constexpr double kHiddenStripTop = -46;
constexpr double kHideThreshold = 10; // points of vertical scrolling that hide or show the strip

// Stops the step animations run on view (not the property animations of its own).
void stopSteps(QObject *view)
{
    for (auto *running : view->findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (running->metaObject() != &QVariantAnimation::staticMetaObject)
            continue;
        running->stop();
        running->deleteLater();
    }
}

} // namespace

UISlideSwitchView::UISlideSwitchView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    auto *strip = TabStrip::make(this);
    strip->setDelegate(this);
    m_tabStrip = strip;

    auto *area = new platform::ScrollView(this);
    ViewGeometry::setFrame(area, QRectF(0, kStripHeight, width(), height() - kStripHeight));
    area->setDelegate(this);
    area->setPagingEnabled(true);
    area->setBounces(false);
    area->setShowsHorizontalScrollIndicator(false);
    area->setShowsVerticalScrollIndicator(false);
    m_pageArea = area;
    // The strip stays above the pages, also when it slides back in.
    strip->raise();
}

UISlideSwitchView::~UISlideSwitchView()
{
    if (m_tabStrip)
        m_tabStrip->setDelegate(nullptr);
    if (m_pageArea)
        m_pageArea->setDelegate(nullptr);
}

void UISlideSwitchView::resizeEvent(QResizeEvent *)
{
    // Flexible width for both, flexible height for the pages.
    ViewGeometry::setWidth(m_tabStrip, width());
    ViewGeometry::setFrame(m_pageArea, QRectF(0, kStripHeight, width(), height() - kStripHeight));
}

void UISlideSwitchView::setup()
{
    const quint64 count = m_dataSouce ? m_dataSouce->numberOfTab(this) : 0;
    if (count == 0)
        return;
    m_tabCount = count;
    m_itemWidth = std::max(float(kMinimumItemWidth), float(m_tabStrip->width() - 2 * kStripInset) / float(count));

    TabStrip::clear(m_tabStrip, m_underline);
    for (quint64 i = 0; i < count; ++i) {
        KRButton *button = buttonForTapAtIndex(i);
        button->setTitle(m_dataSouce->titleOfTab(this, i), KRButton::Normal);
        button->setSelected(i == m_selectedIndex);
        button->show();
    }
    m_underline = TabStrip::addUnderline(m_tabStrip);
    updateSliderWithAnimated(false);

    QList<QWidget *> oldPages;
    for (QWidget *child : m_pageArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (ViewTags::tag(child) >= kPageTagBase)
            oldPages.append(child);
    const double w = m_pageArea->width();
    const double h = m_pageArea->height();
    for (quint64 i = 0; i < count; ++i) {
        QWidget *page = m_dataSouce->indexOfTab(this, i);
        if (!page)
            continue;
        oldPages.removeAll(page);
        ViewTags::setTag(page, kPageTagBase + int(i));
        m_pageArea->addSubviewInContent(page, QRectF(double(i) * w, 0, w, h));
    }
    for (QWidget *old : oldPages) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_pageArea->setContentSize(QSizeF(double(count) * w, h));
}

KRButton *UISlideSwitchView::buttonForTapAtIndex(quint64 index)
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

void UISlideSwitchView::setSelectedIndex(quint64 index)
{
    if (m_tabCount > 0) {
        if (KRButton *old = buttonForTapAtIndex(m_selectedIndex))
            old->setSelected(false);
        if (index < m_tabCount)
            buttonForTapAtIndex(index)->setSelected(true);
    }
    m_selectedIndex = index;
}

void UISlideSwitchView::updateSliderWithAnimated(bool animated)
{
    if (!m_underline)
        return;
    const QRectF target(double(m_selectedIndex) * m_itemWidth + kStripInset, m_tabStrip->height() - 2, m_itemWidth, 2);
    stopSteps(m_underline);
    if (!animated) {
        m_tabStrip->setFrameInContent(m_underline, target);
        return;
    }
    const QRectF from = m_tabStrip->frameInContent(m_underline);
    QPointer<QWidget> underline = m_underline;
    QPointer<platform::ScrollView> strip = m_tabStrip;
    platform::Animation::animateSteps(m_underline, kSlideDuration, platform::Animation::Curve::Linear,
                                      [underline, strip, from, target](double t) {
                                          if (underline && strip)
                                              strip->setFrameInContent(underline, Interpolation::lerp(from, target, t));
                                      });
}

void UISlideSwitchView::buttonClick(KRButton *button)
{
    const int index = ViewTags::tag(button) - kButtonTagBase;
    if (index < 0)
        return;
    setSelectedIndex(quint64(index));
    updateSliderWithAnimated(false);
    m_pageArea->setContentOffset(QPointF(double(index) * m_pageArea->width(), 0), false);
    if (m_delegate)
        m_delegate->didSelectedTab(this, quint64(index));
}

QWidget *UISlideSwitchView::viewAtIndex(quint64 index) const
{
    const int tag = kPageTagBase + int(index);
    for (QWidget *child : m_pageArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (ViewTags::tag(child) == tag)
            return child;
    return nullptr;
}

void UISlideSwitchView::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    // The strip itself has no content to scroll; only the pages move the underline.
    if (scrollView != m_pageArea || !m_underline || scrollView->width() <= 0)
        return;
    const double w = scrollView->width();
    const double sel = double(m_selectedIndex);
    stopSteps(m_underline);
    const double progress = (scrollView->contentOffset().x() - sel * w) / w;
    QRectF frame = m_tabStrip->frameInContent(m_underline);
    frame.moveLeft(sel * m_itemWidth + kStripInset + m_itemWidth * progress);
    m_tabStrip->setFrameInContent(m_underline, frame);
}

void UISlideSwitchView::settleOnPage()
{
    if (m_pageArea->width() <= 0)
        return;
    const quint64 index = quint64(std::max(0.0, m_pageArea->contentOffset().x()) / m_pageArea->width());
    setSelectedIndex(index);
    updateSliderWithAnimated(true);
    if (m_delegate)
        m_delegate->didSelectedTab(this, index);
    showTopViewWithAnimated(false, false);
}

void UISlideSwitchView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    if (scrollView == m_pageArea)
        settleOnPage();
}

void UISlideSwitchView::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    // Released exactly on a page there is no deceleration to end; the tab follows all the same.
    if (scrollView == m_pageArea && !willDecelerate)
        settleOnPage();
}

void UISlideSwitchView::updateScrollViewWillBeginDragging(platform::ScrollView *)
{
    m_dragging = true;
}

void UISlideSwitchView::updateScrollViewWillEndDragging(platform::ScrollView *)
{
    m_dragging = false;
}

void UISlideSwitchView::updateScrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (!scrollView)
        return;
    const QPointF offset = scrollView->contentOffset();
    if (m_dragging && scrollView->contentSize().height() > scrollView->height() + m_tabStrip->height()) {
        const double moved = offset.y() - m_lastContentOffset.y();
        if (moved > kHideThreshold)
            showTopViewWithAnimated(true, true);
        else if (moved < -kHideThreshold)
            showTopViewWithAnimated(true, false);
    }
    m_lastContentOffset = offset;
}

void UISlideSwitchView::showTopViewWithAnimated(bool animated, bool hide)
{
    const double top = hide ? kHiddenStripTop : 0;
    QPointer<platform::ScrollView> strip = m_tabStrip;
    const double from = m_tabStrip->y();
    platform::Animation::animateSteps(m_tabStrip, animated ? kSlideDuration : 0, platform::Animation::Curve::EaseInOut,
                                      [strip, from, top](double t) {
                                          if (strip)
                                              ViewGeometry::setTop(strip, from + (top - from) * t);
                                      });
}

void UISlideSwitchView::updateSliderViewPosition(const QPointF &point)
{
    ViewGeometry::setOrigin(m_tabStrip, point);
}
