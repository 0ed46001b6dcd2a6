#pragma once

#include "Base/Text/AttributedText.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// What the track share pictures show and share, without widgets: the card's five figures,
// its date, the panels' figures, and the share text, link and content.
class TrackSharePicLogic
{
public:
    // One figure of the card: a value and its unit text (the caption after a line break in the
    // upper row). Slot 2 is a plain title: its value alone, no unit.
    struct Statistic
    {
        QString value;
        QString unit;
    };

    // Slots 0 and 1 (upper row: distance, moving time), 2 (the track type, or the sport with
    // the sport flag) and 3 and 4 (chosen by the track and sport type); nothing past 4.
    static std::optional<Statistic> statisticForSlot(const KorvaTrackInfo &info, quint64 slot, bool isSportShare);
    // The calories of slot 3: the record's own, or worked out from its sport, speed and time.
    static double calories(const KorvaTrackInfo &info);
    // "yyyy-MM-dd" of the creation time, else the end time, else the last point's time.
    static QString dateText(const KorvaTrackData &data);
    // "运动分享" for a sport record, else "轨迹分享".
    static QString title(bool isSportShare);

    // The share text with the track's name, distance, moving time and link.
    static QString shareText(const KorvaTrackInfo &info, const QString &link);
    // The content of the share screen: the picture itself, the track's name as title, the
    // link and the text; the feed row posts the picture.
    static ShareDataPtr shareData(const KorvaTrackInfo &info, const QImage &picture);

    // The panel's distance value: kilometres with one decimal above 999 m, else whole metres.
    static QString mileageWith(qint64 metres);
    // The panel's statistic of `tag` (value labels 1 to 9): value and unit; nothing else.
    static std::optional<Statistic> panelStatistic(const KorvaTrackInfo &info, int tag);
    // The panel's title of value label `tag` (1 to 9), localised.
    static QString panelTitle(int tag);

    // The entries of page `index` (0 to 2) of the full-screen statistics, in the order shown:
    // title, then value; nothing above 2.
    using Entries = QList<QPair<QString, AttributedText>>;
    static std::optional<Entries> infoEntriesOfPage(const KorvaTrackInfo &info, quint64 index, const QFont &valueFont,
                                                    const QFont &unitFont);
};
