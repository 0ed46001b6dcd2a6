/*
 * Builds the list of validities a leader can pick from, ticks the one in force and turns typed
 * hours into a custom choice. makeItems puts the presets first and the custom entry last, and
 * markSelection relies on that order. Typed text goes through customHours, which turns away
 * anything not positive, and then customChoice, which stores minutes.
 */
#include "Teams/Logic/Command/EffectiveTimeData.h"

#include "Core/Setting/BroadcastSettingPList.h"
#include "Platform/Foundation/Localization.h"

#include <limits>

QList<EffectiveTimeData> EffectiveTimeChoices::makeItems(const QString &presetList)
{
    QList<EffectiveTimeData> items;
    BroadcastSettingPList list(presetList);
    const QStringList titles = list.titles();
    for (int i = 0; i < titles.size(); ++i) {
        EffectiveTimeData preset;
        preset.text = titles.at(i);
        preset.time = list.valueAtIndex(quint64(i));
        items.append(preset);
    }
    EffectiveTimeData custom;
    custom.isUserDefine = true;
    items.append(custom);
    return items;
}

void EffectiveTimeChoices::markSelection(QList<EffectiveTimeData> &items, const std::optional<EffectiveTimeData> &current)
{
    if (!current || items.isEmpty())
        return;
    // Old ticks go first, so a current choice whose minutes match no preset leaves the list with
    // nothing ticked.
    for (EffectiveTimeData &item : items)
        item.isSelected = false;
    if (current->isUserDefine) {
        EffectiveTimeData &custom = items.last();
        custom.text = current->text;
        custom.time = current->time;
        custom.isSelected = true;
        return;
    }
    // Stops at the first match, so of two presets with equal minutes just the earlier one is
    // ticked.
    for (EffectiveTimeData &item : items) {
        if (!item.isUserDefine && item.time == current->time) {
            item.isSelected = true;
            return;
        }
    }
}

QString EffectiveTimeChoices::rowTitle(const EffectiveTimeData &item)
{
    if (!item.isUserDefine)
        return item.text;
    if (item.text.isEmpty())
        return KRLocalizedString(QStringLiteral("自定义时间"));
    return KRLocalizedString(QStringLiteral("自定义时间（%@）")).replace(QLatin1String("%@"), item.text);
}

qint64 EffectiveTimeChoices::integerValue(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tests before multiplying, as signed overflow is undefined. With 922337203685477580 read
        // so far, a 7 still fits and gives the maximum, while an 8 saturates. Once saturated,
        // later digits keep it there.
        if (value > (kMax - digit) / 10) {
            value = kMax;
            continue;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<qint64> EffectiveTimeChoices::customHours(const QString &typed)
{
    const qint64 hours = integerValue(typed);
    if (hours <= 0)
        return std::nullopt;
    return hours;
}

EffectiveTimeData EffectiveTimeChoices::customChoice(qint64 hours)
{
    // Minutes must stay countable in milliseconds after now: beyond this the expiry would wrap.
    constexpr qint64 kMostHours = std::numeric_limits<qint64>::max() / 3600000 / 2;
    // The cap is 1281023894007 hours. Zero and negative hours pass through unchanged, so callers
    // filter them with customHours first.
    hours = std::min(hours, kMostHours);
    EffectiveTimeData custom;
    custom.isUserDefine = true;
    custom.isSelected = true;
    // 2 hours are stored as 120 minutes, the unit the presets are matched in.
    custom.time = hours * 60;
    custom.text = KRLocalizedString(QStringLiteral("%zd小时")).replace(QLatin1String("%zd"), QString::number(hours));
    return custom;
}
