/*
 * Draws one sport record as a list row: steps replace the time for sport type 19, and places are
 * hidden for that type and for hand-entered records. setSportInfo keeps the record, has missing
 * statistics completed through the track store and calls refreshSubViewBySportInfo, which turns
 * the record into texts and icons and ends with a layout. The refresh can write a computed
 * distance back into the shared record.
 */
#include "Sport/Screens/QXSportTableCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Logic/Figures/SportFigures.h"
#include "Controls/Style/KitStyle.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>

namespace {

QLabel *label(QWidget *parent, double size, const QColor &colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setFont(TextSizing::systemFontOfSize(size));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(alignment);
    return l;
}

} // namespace

QXSportTableCell::QXSportTableCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_typeIcon = new platform::ImageView(content);
    m_dateLabel = label(content, KitStyle::fontSize(FontRole::Text), Palette::color(PaletteRole::TextDark));
    m_timeLabel = label(content, KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryText));
    m_totalMileLabel = label(content, 20, Palette::color(PaletteRole::Brand));
    m_mileUnit = label(content, 11, Palette::color(PaletteRole::SecondaryText));
    m_mileUnit->setText(KRLocalizedString(QStringLiteral("公里")));
    m_timeIcon = new platform::ImageView(content);
    m_totalTimeLabel = label(content, KitStyle::fontSize(FontRole::Detail), Palette::color(PaletteRole::FigureText));
    m_totalCaloryLabel = label(content, KitStyle::fontSize(FontRole::Detail), Palette::color(PaletteRole::FigureText), Qt::AlignRight | Qt::AlignVCenter);
    m_positionImage = new platform::ImageView(content);
    m_positionImage->setImage(Icons::image(IconId::SportLocation, 48, PaletteRole::SecondaryText, 1));
    m_positionLabel = label(content, KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryText));
    setBackgroundColor(Qt::white);
}

double QXSportTableCell::rowHeightFor(const KorvaTrackInfo &record, double screenWidth)
{
    // The 20 taken off is the room of the places line, so the condition below must stay in step
    // with hidePlaces in refreshSubViewBySportInfo.
    const double height = screenWidth >= 375 ? 94 : 89;
    return record.sportType() == 19 || record.isSimulationData() ? height - 20 : height;
}

void QXSportTableCell::setSportInfo(const KorvaTrackInfoPtr &record)
{
    // Compared by isEqual and not by pointer, so an equal record loaded anew skips the store
    // lookup. The labels are refreshed in either case.
    const bool same = m_sportInfo && record && m_sportInfo->isEqual(record.get());
    if (!same) {
        m_sportInfo = record;
        // Records read back without their statistics get them from their points once.
        if (record && record->totalMileage() <= 0 && record->sportType() != 19 && !record->isSimulationData())
            if (auto store = TrackDataManager::manager())
                if (auto data = store->trackDataForTrack(record))
                    data->updateTrackInfoWithDataStatistics();
    }
    refreshSubViewBySportInfo(record);
}

void QXSportTableCell::refreshSubViewBySportInfo(const KorvaTrackInfoPtr &record)
{
    if (!record)
        return;
    m_dateLabel->setText(DateUtility::dateStringWithFormat(record->startTime(), KRLocalizedString(QStringLiteral("M月d日"))));
    m_timeLabel->setText(SportFigures::timeSpan(record->startTime(), record->endTime()));
    const bool walk = record->sportType() == 19;
    // A walk without a distance gets one from its steps and the user's height, or 0 as the height
    // when nobody is logged in. It is stored in the record itself, so other holders see it too,
    // and once it is above 0 later refreshes skip this step.
    if (walk && record->totalMileage() <= 0) {
        const auto user = SportAccount::loggedInUserInfo();
        record->setTotalMileage(SportFigures::walkingMileage(record->stepCount(), user ? user->height : 0));
    }
    m_totalMileLabel->setText(SportFigures::kilometreFigure(record->totalMileage()));
    if (walk) {
        m_totalTimeLabel->setText(SportFigures::stepFigure(record->stepCount()));
        m_timeIcon->setImage(Icons::image(IconId::Steps, 48, PaletteRole::Brand, 1));
    } else {
        // Pauses are taken off: 3600 seconds in total with 600 paused are shown as 3000.
        m_totalTimeLabel->setText(SportFigures::timeStringFormTimestamp(record->totalTime() - record->pausedTime()));
        m_timeIcon->setImage(Icons::image(IconId::Time, 48, PaletteRole::Brand, 1));
    }
    QString calories = SportFigures::calorieFigure(record->caloriesExhausted());
    // The unit depends on the identifier the cell was made with, not on the record it shows.
    if (reuseIdentifier() == kSportTableCell)
        calories += KRLocalizedString(QStringLiteral("千卡"));
    m_totalCaloryLabel->setText(calories);
    m_positionLabel->setText(SportFigures::positionText(*record));
    const auto entry = SportHelper::getIconImageTitleWith(record->sportType());
    // A type without an entry sets a null image, since a reused cell would otherwise keep the icon
    // of its previous record.
    m_typeIcon->setImage(entry ? Icons::imageForName(entry->value(QStringLiteral("image")).toString(), 100, 1) : QImage());
    const bool hidePlaces = walk || record->isSimulationData();
    // Set in both directions on each refresh, because a reused cell may have hidden the places for
    // the record before.
    m_positionLabel->setHidden(hidePlaces);
    m_positionImage->setHidden(hidePlaces);
    layoutSubviews();
}

void QXSportTableCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_typeIcon->setGeometry(12, 14, 40, 40);
    m_dateLabel->setGeometry(64, 8, 90, 20);
    // The right-hand texts share one margin of 10: 150 + (w - 160), (w - 110) + 100 and 78 + (w -
    // 88) all come to w - 10.
    m_timeLabel->setGeometry(150, 8, w - 160, 20);
    m_totalMileLabel->setGeometry(64, 32, 80, 26);
    m_mileUnit->setGeometry(64 + 80, 38, 30, 18);
    m_timeIcon->setGeometry(180, 38, 14, 14);
    m_totalTimeLabel->setGeometry(198, 32, 90, 26);
    m_totalCaloryLabel->setGeometry(w - 110, 32, 100, 26);
    m_positionImage->setGeometry(64, 66, 9, 15);
    m_positionLabel->setGeometry(78, 62, w - 88, 22);
}
