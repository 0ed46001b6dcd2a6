#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

// The shop search screen's decisions, without widgets: its sections, the history of search
// words, the hot-word buttons' flow and the web search address.
class QXEquipmentSearchLogic
{
public:
    // Cache entries shared by every instance of the screen (and every account on the device).
    static inline const QString kHotSearchKeysCacheKey = QStringLiteral("equipmenthotSearchkeys");
    static inline const QString kSearchHistoryCacheKey = QStringLiteral("equipmentSearchHistory");
    // The history keeps the newest words only, so the list and its cache cannot grow forever.
    static constexpr int kMaxSearchHistoryCount = 20;

    enum class Section { HotKeys = 0, History = 1 };
    // One section for the hot words when there are any, then one for the history when there is any.
    static QList<Section> sections(bool hasHotKeys, bool hasHistory);

    // The word moved (or added) to the front, equal words dropped, cut to the newest
    // kMaxSearchHistoryCount; an empty word changes nothing.
    static QStringList historyByAdding(const QStringList &history, const QString &word);
    // A cached history as stored by any version: its words in order, without empty or repeated
    // ones, cut to the bound.
    static QStringList historyFromCache(const QVariant &cached);
    // The words of a "hotSearchs" reply or cache: its texts in order; anything else is left out.
    static QStringList hotWordsFrom(const QVariant &value);

    // webBase + "store/mall_search.htm?key=" + the word percent-encoded as a query value.
    static QString searchResultURL(const QString &webBase, const QString &word);

    // The hot-word buttons in rows from (10, 10): a button is its title's width + 10 wide, at
    // most the screen's width − 20, and starts a new row 30 lower when it would come closer
    // than 10 to the right edge.
    static constexpr double kHotKeyMargin = 10;
    static constexpr double kHotKeyButtonHeight = 25;
    static constexpr double kHotKeyRowPitch = 30;
    static double hotKeyButtonWidth(double titleWidth, double screenWidth);
    struct HotKeysLayout
    {
        QList<QRectF> frames;
        // The last row's y + 25 + 10; 0 without buttons.
        double height = 0;
    };
    static HotKeysLayout layoutHotKeys(const QList<double> &buttonWidths, double screenWidth);
};
