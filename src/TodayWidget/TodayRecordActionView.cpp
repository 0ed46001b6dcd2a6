/*
 * Shows what is being recorded between two icon buttons. reloadData() reads the track type, the
 * sport type and the recording status, turns the first two into a title and lets the status choose
 * the pause button's picture. Sport names come from a JSON table that is loaded on first use. The
 * current picture's name is kept, so that a resize can make the icon again in the new size.
 */
#include "TodayWidget/TodayRecordActionView.h"

#include "Platform/Foundation/Localization.h"
#include "TodayWidget/Shared/TodayDataHelper.h"
#include "TodayWidget/TodayWidgetLook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QToolButton>

namespace {

using platform::keytext::text;

constexpr int kButtonInset = 15;
constexpr int kStateLabelHeight = 30;
const QString kSportTable = QStringLiteral(":/today/SportType.json");

// The widget's own copy of the application's sport table; it cannot change while we run.
const QJsonArray &sportTable()
{
    // Read once, on first use. A file that cannot be opened or holds no JSON array gives an empty
    // table; sport lookups then find nothing and reloadData() uses its general title.
    static const QJsonArray table = [] {
        QFile file(kSportTable);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }();
    return table;
}

// Two status values lead to the same pause word; any other value counts as not paused.
bool isPaused(quint64 status)
{
    return status == 1 || status == 3;
}

} // namespace

TodayRecordActionView::TodayRecordActionView(QWidget *parent)
    : QWidget(parent)
{
    setupSubViews();
}

void TodayRecordActionView::setupSubViews()
{
    auto button = [this](const QString &objectName) {
        auto *view = new QToolButton(this);
        view->setObjectName(objectName);
        view->setAutoRaise(true);
        view->setCursor(Qt::PointingHandCursor);
        view->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        return view;
    };
    m_addMarkButton = button(QStringLiteral("addMarkButton"));
    m_addMarkButton->setToolTip(text("添加标注"));
    m_pauseButton = button(QStringLiteral("pauseButton"));
    m_stateLabel = new QLabel(this);
    m_stateLabel->setFont(todaylook::systemFont(16));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_stateLabel->palette();
    palette.setColor(QPalette::WindowText, todaylook::colours().text);
    m_stateLabel->setPalette(palette);
    // Must follow the creation of the pause button. The stored name is still empty, so the call
    // does not return early and the tooltip is set too; layoutSubViews() then makes the icon in
    // the laid-out size.
    setPauseImage(QStringLiteral("icon_today_pause"));
    layoutSubViews();
}

void TodayRecordActionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void TodayRecordActionView::layoutSubViews()
{
    // Square buttons as high as the row, 15 from its ends; the state fills the space between.
    const int side = height();
    m_addMarkButton->setGeometry(kButtonInset, 0, side, side);
    m_pauseButton->setGeometry(width() - kButtonInset - side, 0, side, side);
    const int left = m_addMarkButton->geometry().right() + 1;
    // In a narrow row the buttons overlap and the space turns negative: at 100 by 44 the label
    // starts at 59 and the pause button at 41, so the width is held at 0.
    m_stateLabel->setGeometry(left, (height() - kStateLabelHeight) / 2, std::max(0, m_pauseButton->x() - left), kStateLabelHeight);
    const QSize icon(side, side);
    m_addMarkButton->setIconSize(icon);
    m_addMarkButton->setIcon(todaylook::image(QStringLiteral("icon_today_camera"), icon));
    m_pauseButton->setIconSize(icon);
    m_pauseButton->setIcon(todaylook::image(m_pauseImageName, icon));
}

void TodayRecordActionView::setPauseImage(const QString &name)
{
    // Each reload comes through here, so an unchanged picture is not made again.
    if (name == m_pauseImageName)
        return;
    m_pauseImageName = name;
    const QSize icon(height(), height());
    m_pauseButton->setIcon(todaylook::image(name, icon));
    m_pauseButton->setToolTip(name == u"icon_today_pause" ? text("暂停") : text("继续"));
}

std::optional<QString> TodayRecordActionView::titleForTrackType(qint64 trackType)
{
    // Types without a name here give nullopt, which reloadData() replaces with the general title.
    switch (trackType) {
    case 1:
        return text("驾车");
    case 3:
        return text("轮船");
    case 4:
        return text("飞行");
    default:
        return std::nullopt;
    }
}

std::optional<QString> TodayRecordActionView::titleForSportType(qint64 sportType)
{
    if (isPaused(TodayDataHelper::trackRecordingStatus()))
        return text("暂停");
    if (sportType < 0)
        return std::nullopt;
    const QJsonArray &table = sportTable();
    for (const QJsonValue &entry : table) {
        // The number test matters: a missing "type" would convert to 0 and wrongly match sport 0.
        const QJsonValue type = entry.toObject().value(QStringLiteral("type"));
        if (type.isDouble() && qint64(type.toDouble()) == sportType)
            return entry.toObject().value(QStringLiteral("title")).toString();
    }
    // When no entry carries this type, the number serves as a position in the table: sport 2 takes
    // the third entry. Negative values were turned away above, so the index is in range.
    if (sportType < table.size())
        return table.at(sportType).toObject().value(QStringLiteral("title")).toString();
    return std::nullopt;
}

void TodayRecordActionView::reloadData()
{
    std::optional<QString> title;
    const qint64 trackType = TodayDataHelper::trackType();
    const qint64 sportType = TodayDataHelper::sportType();
    // A track type other than 0 decides alone; the sport counts only at 0, and -1 stands for no
    // sport.
    if (trackType != 0)
        title = titleForTrackType(trackType);
    else if (sportType != -1)
        title = titleForSportType(sportType);
    // An entry without a title reads as an empty string, so empty and absent are treated alike.
    if (!title || title->isEmpty())
        title = text("轨迹记录");
    // The title goes in after the pattern is translated, so each language can place it where its
    // grammar needs it.
    m_stateLabel->setText(text("%@中").replace(QStringLiteral("%@"), *title));
    // The same test decides the command in TodayViewController::pauseButtonDidPressed(); change
    // both together, or picture and action will disagree.
    setPauseImage(TodayDataHelper::trackRecordingStatus() == TodayDataHelper::Recording
                      ? QStringLiteral("icon_today_pause")
                      : QStringLiteral("icon_today_stop"));
}
