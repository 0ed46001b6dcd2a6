/*
 * Computes the search screen's sections, word lists, button frames and result address from plain
 * values. Cached history passes through hotWordsFrom, which keeps only non-empty texts, before it
 * is freed of repeats and cut. The history runs from newest to oldest, so cutting its end drops
 * the oldest words.
 */
#include "Shop/Logic/Search/QXEquipmentSearchLogic.h"

#include <QUrl>

#include <algorithm>

QList<QXEquipmentSearchLogic::Section> QXEquipmentSearchLogic::sections(bool hasHotKeys, bool hasHistory)
{
    QList<Section> result;
    if (hasHotKeys)
        result.append(Section::HotKeys);
    if (hasHistory)
        result.append(Section::History);
    return result;
}

QStringList QXEquipmentSearchLogic::historyByAdding(const QStringList &history, const QString &word)
{
    if (word.isEmpty())
        return history;
    QStringList result = history;
    // Removing before prepending makes a repeated search move its word: adding "b" to "a", "b"
    // gives "b", "a", and the list does not grow.
    result.removeAll(word);
    result.prepend(word);
    if (result.size() > kMaxSearchHistoryCount)
        result.resize(kMaxSearchHistoryCount);
    return result;
}

QStringList QXEquipmentSearchLogic::historyFromCache(const QVariant &cached)
{
    QStringList result;
    for (const QString &word : hotWordsFrom(cached)) {
        // The first occurrence wins, which is the word's most recent place.
        if (result.contains(word))
            continue;
        result.append(word);
        if (result.size() == kMaxSearchHistoryCount)
            break;
    }
    return result;
}

QStringList QXEquipmentSearchLogic::hotWordsFrom(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return {};
    QStringList words;
    for (const QVariant &element : value.toList()) {
        // Checked by type and not by conversion, so a number in the list does not turn into a
        // word.
        if (element.typeId() != QMetaType::QString)
            continue;
        const QString word = element.toString();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QString QXEquipmentSearchLogic::searchResultURL(const QString &webBase, const QString &word)
{
    // Everything but the unreserved characters is escaped, so "&", "#", "+" and spaces stay
    // inside the one value.
    return webBase + QStringLiteral("store/mall_search.htm?key=") + QString::fromLatin1(QUrl::toPercentEncoding(word));
}

double QXEquipmentSearchLogic::hotKeyButtonWidth(double titleWidth, double screenWidth)
{
    // A title 300 wide on a screen of 320 gives min(310, 300) = 300. The lower bound matters on
    // screens narrower than 20.
    return std::max(0.0, std::min(titleWidth + kHotKeyMargin, screenWidth - 2 * kHotKeyMargin));
}

QXEquipmentSearchLogic::HotKeysLayout QXEquipmentSearchLogic::layoutHotKeys(const QList<double> &buttonWidths,
                                                                              double screenWidth)
{
    HotKeysLayout layout;
    if (buttonWidths.isEmpty())
        return layout;
    double x = kHotKeyMargin, y = kHotKeyMargin;
    for (double width : buttonWidths) {
        // With a screen of 100 and two widths of 40, the first button sits at (10, 10). The second
        // would need 60 + 40 + 10 = 110, so it goes to (10, 40) and the height becomes 75. Widths
        // should come from hotKeyButtonWidth: a wider first button would wrap at once and leave
        // the first row empty.
        if (screenWidth < x + width + kHotKeyMargin) {
            y += kHotKeyRowPitch;
            x = kHotKeyMargin;
        }
        layout.frames.append(QRectF(x, y, width, kHotKeyButtonHeight));
        x += width + kHotKeyMargin;
    }
    layout.height = y + kHotKeyButtonHeight + kHotKeyMargin;
    return layout;
}
