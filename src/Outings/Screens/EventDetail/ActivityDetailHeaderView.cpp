/*
 * Draws the head of an event's page and keeps it in step with the clock. setActivityinfo stores
 * the event, paints it and registers for the heartbeat; from then on refreashStatueLabelAndImage
 * works out the state afresh on each beat and switches between the count-down labels and the
 * status image with its text. The two pairs share the same area, so just one of them may be
 * visible at a time. The destructor ends the observation.
 */
#include "Outings/Screens/EventDetail/ActivityDetailHeaderView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Logic/EventDetail/ActivityDetailLogic.h"

#include <QLabel>

namespace {

using platform::keytext::text;

void colourLabel(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name()));
}

const QColor kHeaderGray = Palette::color(PaletteRole::SecondaryTextMid);
const QColor kCountDownRed = Palette::color(PaletteRole::DangerIcon);

} // namespace

ActivityDetailHeaderView *ActivityDetailHeaderView::createViewFromNib(QWidget *parent)
{
    return new ActivityDetailHeaderView(parent);
}

ActivityDetailHeaderView::ActivityDetailHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ActivityDetailHeaderView { background: %1; }").arg(Palette::css(PaletteRole::FillPanel)));
    resize(375, kHeight);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("eventName"));
    m_nameLabel->setFont(KitStyle::boldFont(FontRole::Heading));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setWordWrap(true);
    colourLabel(m_nameLabel, Palette::color(PaletteRole::Text));
    m_statueImageView = new QLabel(this);
    m_statueImageView->setAlignment(Qt::AlignCenter);
    m_statuelabel = new QLabel(this);
    m_statuelabel->setAlignment(Qt::AlignCenter);
    m_statuelabel->setFont(KitStyle::font(FontRole::Title));
    m_countDonwTextLabel = new QLabel(this);
    m_countDonwTextLabel->setAlignment(Qt::AlignCenter);
    m_countDonwTextLabel->setFont(KitStyle::font(FontRole::Text));
    colourLabel(m_countDonwTextLabel, kHeaderGray);
    m_countDownTimeLabel = new QLabel(this);
    m_countDownTimeLabel->setAlignment(Qt::AlignCenter);
    m_countDownTimeLabel->setFont(KitStyle::font(FontRole::Figure));
    colourLabel(m_countDownTimeLabel, kCountDownRed);
}

ActivityDetailHeaderView::~ActivityDetailHeaderView()
{
    // The observer's lambda holds a bare this, so it has to be gone before the view is.
    if (m_observing)
        platform::NotificationCenter::defaultCenter().removeObserver(this, kHeartBeatNote);
}

void ActivityDetailHeaderView::setActivityinfo(const KROutdoorActivityInfoPtr &info)
{
    m_activityinfo = info;
    m_nameLabel->setText(info ? info->name : QString());
    refreashStatueLabelAndImage();
    colourLabel(m_statuelabel, kHeaderGray);
    // One observation at most, however often the event is set.
    auto &center = platform::NotificationCenter::defaultCenter();
    if (m_observing)
        center.removeObserver(this, kHeartBeatNote);
    // Registered for a null event too; the beats then just hide the labels again. The removal
    // above is what keeps a second call from doubling the observer.
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { refreashStatueLabelAndImage(); });
    m_observing = true;
}

void ActivityDetailHeaderView::refreashStatueLabelAndImage()
{
    // Only the four status labels are hidden here. The name label stays visible and is emptied by
    // setActivityinfo.
    if (!m_activityinfo) {
        m_shownState = -1;
        for (QLabel *label : {m_statuelabel, m_statueImageView, m_countDonwTextLabel, m_countDownTimeLabel})
            label->hide();
        return;
    }
    const qint8 state = m_activityinfo->activityGoingStatue();
    // This one flag drives both pairs in opposite directions, so an event that starts while the
    // page is open swaps them at the next beat.
    const bool counting = state == KROutdoorActivityNotStarted;
    m_countDonwTextLabel->setVisible(counting);
    m_countDownTimeLabel->setVisible(counting);
    m_statuelabel->setVisible(!counting);
    m_statueImageView->setVisible(!counting);
    if (counting) {
        m_countDonwTextLabel->setText(text("距离活动开始还有"));
        // Computed from the start time and the current clock on each call, not counted down from
        // the last text, so late or skipped beats add no drift.
        m_countDownTimeLabel->setText(ActivityDetailLogic::countDownText(m_activityinfo->startTime, platform::Clock::now()));
    } else if (state == KROutdoorActivityRunning) {
        m_statueImageView->setPixmap(QPixmap::fromImage(Icons::image(IconId::Praised, 56, Palette::color(PaletteRole::Brand))));
        m_statuelabel->setText(text("活动已开始"));
    } else {
        m_statueImageView->setPixmap(QPixmap::fromImage(Icons::image(IconId::ToolDestination, 56, kHeaderGray)));
        m_statuelabel->setText(text("活动已结束"));
    }
    m_shownState = state;
}

void ActivityDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_nameLabel->setGeometry(20, 24, std::max(0, w - 40), 52);
    // At a width of 375 the image starts at 155 and covers 86 to 150, with its text from 154 to
    // 180. The count-down pair lies at 100 to 124 and 130 to 162, across the same area, which
    // works only because the two pairs are never shown together.
    m_statueImageView->setGeometry((w - 64) / 2, 86, 64, 64);
    m_statuelabel->setGeometry(20, 154, std::max(0, w - 40), 26);
    m_countDonwTextLabel->setGeometry(20, 100, std::max(0, w - 40), 24);
    m_countDownTimeLabel->setGeometry(20, 130, std::max(0, w - 40), 32);
}
