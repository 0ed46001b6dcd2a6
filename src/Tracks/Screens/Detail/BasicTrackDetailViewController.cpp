/*
 * Prepares the texts of a track's details in three lists: main facts, further details, and tags
 * with the description. reloadTrackData rebuilds all three from the track info, and an attached
 * outing replaces the track's own name and times with the outing's. The table methods here report
 * no sections, so filling the lists does not by itself display anything. The page also puts a
 * scrolling title in the navigation bar and keeps it in step with setTitle.
 */
#include "Tracks/Screens/Detail/BasicTrackDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Map/Kit/ToolItems/MarqueeLabel.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"

namespace {

using platform::keytext::text;

// A time of the outing: a date, or seconds since 1970.
QDateTime outingTime(const QVariant &value)
{
    // Other types, such as strings, can also convert to a date, so the exact type is tested. The
    // rest is read as seconds: 1700000000.5 becomes 1700000000500 ms in UTC, fractions included.
    // Text that is not a number, zero and negative values give an invalid date.
    if (value.canConvert<QDateTime>() && value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    return ok && seconds > 0 ? QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC) : QDateTime();
}

// The keys are tried in order and the first non-empty one wins, so "displayName" hides "title".
// The result is empty when none is filled.
QString outingName(const QVariantMap &outing)
{
    for (const char *key : {"displayName", "activityName", "name", "title"}) {
        const QString name = outing.value(QString::fromLatin1(key)).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace

BasicTrackDetailViewController::BasicTrackDetailViewController(QObject *parent)
    : KorvaMapViewController(parent)
{
}

BasicTrackDetailViewController::~BasicTrackDetailViewController() = default;

void BasicTrackDetailViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    auto *label = new MarqueeLabel;
    // The clamp keeps the width from going negative when the view is narrower than the 53 pixel
    // offset.
    label->setGeometry(53, 0, std::max(0, view()->width() - 53), 30);
    QFont font = label->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Picks up a title set before the view was loaded, when setTitle had no label to write to.
    label->setText(title());
    navigationItem()->setTitleView(label);
    m_titleLabel = label;
}

void BasicTrackDetailViewController::setTitle(const QString &text)
{
    // The base class keeps the title in any case, so viewDidLoad can read it back if the label
    // does not exist yet.
    KorvaMapViewController::setTitle(text);
    if (m_titleLabel)
        m_titleLabel->setText(text);
}

// Uses the title as given, so callers pass text that is already translated.
AKTableViewCellDataPtr BasicTrackDetailViewController::cellDataWithTitle(const QString &title, const QString &detail)
{
    AKTableViewCellDataPtr data = AKTableViewCellData::cellDataWithTitle(title, detail, 1, 0);
    data->selectionStyle = 0;
    return data;
}

void BasicTrackDetailViewController::reloadTrackData()
{
    // Cleared before the info is checked, so a missing track leaves the lists empty and not filled
    // with old rows.
    m_trackMainInfo.clear();
    m_trackDetailArray.clear();
    m_trackAdditionalInfoArray.clear();
    const KorvaTrackInfoPtr info = m_trackData;
    if (!info)
        return;
    QString startText, endText;
    // Both times must be valid, otherwise neither is shown. A time at or before the start of 1970
    // counts as not set and leaves its text empty.
    if (info->startTime().isValid() && info->endTime().isValid()) {
        if (info->startTime().toMSecsSinceEpoch() > 0)
            startText = DateUtility::timeDateFormatter(info->startTime(), 13);
        if (info->endTime().toMSecsSinceEpoch() > 0)
            endText = DateUtility::timeDateFormatter(info->endTime(), 13);
    }
    const std::optional<QVariantMap> outing = info->activityInfo();
    // Translates the title, appends the row and returns it, so that the caller can still adjust
    // its look.
    auto add = [](QList<AKTableViewCellDataPtr> &list, const char *title, const QString &value) {
        AKTableViewCellDataPtr row = cellDataWithTitle(text(title), value);
        list.append(row);
        return row;
    };

    AKTableViewCellDataPtr name;
    if (outing) {
        name = add(m_trackMainInfo, "名       称:", text("%1 的轨迹").arg(outingName(*outing)));
        // The appearance is copied before it is changed, so the line limit applies to this row and
        // not to others that may hold the same object.
        name->detailAppearence = name->detailAppearence->copy();
        name->detailAppearence->numberOfLine = 2;
    } else {
        name = add(m_trackMainInfo, "名       称:", info->trackName());
        name->detailAppearence = name->detailAppearence->copy();
        name->detailAppearence->numberOfLine = 0;
    }
    add(m_trackMainInfo, "总  里 程:", StringUtility::formatedStringFromDistance(float(info->totalMileage())));
    if (outing) {
        add(m_trackMainInfo, "活动开始时间:", DateUtility::appDateDescription(outingTime(outing->value(QStringLiteral("startTime")))));
        add(m_trackMainInfo, "活动结束时间:", DateUtility::appDateDescription(outingTime(outing->value(QStringLiteral("endTime")))));
    } else {
        // These rows appear only without an outing, and each is left out when its value is
        // missing, so a track without times shows no zero durations.
        if (info->totalTime() > 0 && info->sourceType() != 1)
            add(m_trackMainInfo, "总  耗 时:", DateUtility::getFormartTimeStringWith(qint64(info->totalTime())));
        if (info->movingTime() != 0)
            add(m_trackMainInfo, "运动耗时", DateUtility::getFormartTimeStringWith(qint64(info->movingTime())));
        if (info->avgSpeed() > 0)
            add(m_trackMainInfo, "平均速度:", StringUtility::formatedStringFromSpeed(float(info->avgSpeed())));
    }
    // Heights read as heights (1234m), not as distances along the way.
    add(m_trackMainInfo, "最高海拔:", StringUtility::formatedStringFromMeterDistance(info->maxElevation()));
    add(m_trackMainInfo, "最低海拔:", StringUtility::formatedStringFromMeterDistance(info->minElevation()));

    if (!info->trackTypeName().isEmpty())
        add(m_trackDetailArray, "分       类:", info->trackTypeName());
    if (!info->startPosName().isEmpty())
        add(m_trackDetailArray, "起点名称:", info->startPosName());
    if (!info->endPosName().isEmpty())
        add(m_trackDetailArray, "终点名称:", info->endPosName());
    // With an outing, its start and end are already in the main list, so the track's own times are
    // left out here.
    if (!outing && !startText.isEmpty())
        add(m_trackDetailArray, "开始时间:", startText);
    if (!outing && !endText.isEmpty())
        add(m_trackDetailArray, "结束时间:", endText);
    add(m_trackDetailArray, "累积爬升:", StringUtility::formatedStringFromDistance(float(info->totalClimbUp())));
    add(m_trackDetailArray, "累积下降:", StringUtility::formatedStringFromDistance(float(info->totalClimbDown())));
    add(m_trackDetailArray, "轨迹点数:", QString::number(info->pointNum()));

    // The tags share one row, joined by commas: "a" and "b" read "a, b".
    if (!info->trackTag().isEmpty())
        add(m_trackAdditionalInfoArray, "标       签:", info->trackTag().join(QStringLiteral(", ")))->style = 3;
    if (!info->trackPs().isEmpty())
        add(m_trackAdditionalInfoArray, "描       述:", info->trackPs())->style = 3;
}

// This class offers no sections, so a table served by it stays empty, and the null cell below is
// not asked for.
int BasicTrackDetailViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return 0;
}

int BasicTrackDetailViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 0;
}

platform::TableViewCell *BasicTrackDetailViewController::cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return nullptr;
}
