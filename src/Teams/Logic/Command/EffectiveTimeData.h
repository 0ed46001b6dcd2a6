#pragma once

#include <QList>
#include <QString>

#include <optional>

// One validity a leader may give a published track or point.
struct EffectiveTimeData
{
    qint64 time = 0; // minutes
    QString text;
    bool isSelected = false;
    bool isUserDefine = false;
};

// The validity list: the presets of an option list, then the custom number of hours.
class EffectiveTimeChoices
{
public:
    static constexpr const char *kPresetList = "TeamLeaderSettingTimes";

    static QList<EffectiveTimeData> makeItems(const QString &presetList = QString::fromLatin1(kPresetList));
    // Ticks the entry matching the caller's current choice: the custom entry takes a custom
    // choice over, a preset is found by its minutes.
    static void markSelection(QList<EffectiveTimeData> &items, const std::optional<EffectiveTimeData> &current);
    static QString rowTitle(const EffectiveTimeData &item);
    // The typed hours read as an integer (leading blanks, a sign, the leading digits; 0 when
    // none); none when they are 0 or less, which would publish something already expired.
    static std::optional<qint64> customHours(const QString &typed);
    static EffectiveTimeData customChoice(qint64 hours);
    // The platform's integer reading of a text, saturating instead of wrapping.
    static qint64 integerValue(const QString &text);
};
