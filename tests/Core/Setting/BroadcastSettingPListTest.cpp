/*
 * Checks named lists that pair values with titles. The bundled lists must contain the values that
 * the settings start with, and lookups between value, index and title must follow fixed fallback
 * rules. Most checks go from a value to its index and back, or compare a title with its place in
 * the list. The last test shows what a list name without data yields.
 */
#include "support/PendariTest.h"

#include "Core/Setting/BroadcastSettingPList.h"

class BroadcastSettingPListTest : public PendariTest
{
};

TEST_F(BroadcastSettingPListTest, TheBundledListsHoldTheSettingDefaults)
{
    struct Case { const char *list; QList<qint64> mustHold; const char *why; };
    const Case cases[] = {
        {"SportBroadcastDistances", {1000}, "metres"},
        {"SportBroadcastTimes", {600}, "seconds"},
        {"DepartureRouteDistances", {100}, "metres"},
        {"LabelDistances", {20, 50, 100}, "metres"},
        {"LabelTypes", {-1, 0, 1, 2}, "attachment types"},
        {"JingweiduFormat", {0, 1, 2, 3}, "the stored index selects the format"},
        {"TrackRecordMiniDistances", {}, "present"},
        {"TrackRecordMiniTimes", {}, "present"},
        {"TeamMiniShareDistances", {}, "present"},
        {"TeamMiniShareTimes", {}, "present"},
        {"DisplayMemberTimeRange", {720}, "hours; the team default"},
        {"TeamLeaderSettingTimes", {}, "present"},
    };
    for (const Case &c : cases) {
        BroadcastSettingPList list(QString::fromLatin1(c.list));
        // Rows with an empty mustHold rest on this check alone, since the loop below then has
        // nothing to run.
        ASSERT_FALSE(list.titles().isEmpty()) << c.list;
        for (qint64 v : c.mustHold) {
            // An absent value gets index 0, so reading that index back yields the first item's
            // value and the comparison fails. The cast turns -1 into the largest quint64; it must
            // still find the item holding -1.
            const quint64 index = list.indexOfValue(quint64(v));
            EXPECT_EQ(list.valueAtIndex(index), v) << c.list << " " << c.why;
        }
    }
    EXPECT_EQ(BroadcastSettingPList(QStringLiteral("JingweiduFormat")).titles().size(), 4);
}

TEST_F(BroadcastSettingPListTest, LookupsAnswerTheFirstMatchAndFallBackToTheFirstItem)
{
    BroadcastSettingPList list(QStringLiteral("LabelDistances"));
    const QStringList titles = list.titles();
    EXPECT_EQ(list.indexOfValue(50), 1u);
    EXPECT_EQ(list.titleForValue(50), titles[1]);
    EXPECT_EQ(list.indexOfValue(12345), 0u);
    EXPECT_EQ(list.titleForValue(12345), titles[0]) << "a value not in the list shows the first option";
    EXPECT_EQ(list.titleStringOfValues({20, 100}), titles[0] + QLatin1Char(',') + titles[2]);
    EXPECT_EQ(list.indexSetOfValues({100, 20, 999}), (QSet<quint64>{2, 0}));
    // An index past the end gives 0, not the first item's 20: the fallback to the first item
    // belongs to lookups by value.
    EXPECT_EQ(list.valueAtIndex(999), 0);

    BroadcastSettingPList types(QStringLiteral("LabelTypes"));
    EXPECT_EQ(types.valueAtIndex(types.indexOfValue(quint64(qint64(-1)))), -1);

    EXPECT_EQ(BroadcastSettingPList::valueStringOfValues({}), QString());
    EXPECT_EQ(BroadcastSettingPList::valueStringOfValues({20}), QStringLiteral("20"));
    EXPECT_EQ(BroadcastSettingPList::valueStringOfValues({20, 50, 100}), QStringLiteral("20,50,100"));
}

TEST_F(BroadcastSettingPListTest, AMissingListIsEmpty)
{
    BroadcastSettingPList missing(QStringLiteral("NoSuchList"));
    EXPECT_TRUE(missing.titles().isEmpty());
    EXPECT_TRUE(missing.originalItems().isEmpty());
    // Index 0 comes back even when there is no item at all, so it doesn't prove that a match
    // exists.
    EXPECT_EQ(missing.indexOfValue(5), 0u);
    EXPECT_EQ(missing.titleForValue(5), QString());
    EXPECT_EQ(missing.valueAtIndex(0), 0);
}
