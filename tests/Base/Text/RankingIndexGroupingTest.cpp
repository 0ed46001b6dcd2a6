/*
 * Checks how names are filed under index initials, grouped into sections and searched. The static
 * initialOf and pinyinOf are tried on single names, while the later tests pass a whole list to
 * regroup and then read the sections, the dictionary and the filter results. Those results are
 * positions in the list handed to regroup, not names, so a test has to keep that list unchanged to
 * turn them back into text. An empty name keeps its position in the list but belongs to no
 * section.
 */
#include "Base/Text/RankingIndexGrouping.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One row of the table: a UTF-8 name, the initial it must be filed under, and the reason, which is
// printed when the check fails.
struct InitialCase
{
    const char *name;
    const char *initial;
    const char *why;
};

// The first rows hold characters whose surname reading starts with another letter than their usual
// one, so they fail if the surname reading is not consulted first. The later rows cover the
// fallbacks: plain transliteration, Latin letters with and without accents, digits, and the "#"
// section for the rest.
const InitialCase kInitials[] = {
    {"曾小明", "Z", "曾 as a surname reads zeng, not ceng"},
    {"解放", "X", "解 as a surname reads xie"},
    {"仇英", "Q", "仇 as a surname reads qiu"},
    {"朴树", "P", "朴 as a surname reads piao"},
    {"查理", "Z", "查 as a surname reads zha"},
    {"能静", "N", "能 as a surname reads nai"},
    {"乐嘉", "Y", "乐 as a surname reads yue, not le"},
    {"单田芳", "S", "单 as a surname reads shan, not dan"},
    {"埼玉", "Q", "埼 reads qi"},
    {"二狗", "E", "二 reads er"},
    {"张三", "Z", "an ordinary character through the transliteration"},
    {"李四", "L", "an ordinary character through the transliteration"},
    {"ann", "A", "a small Latin letter becomes a capital"},
    {"Bo", "B", "a capital stays"},
    {"9lives", "9", "a digit files under itself"},
    {"Émile", "E", "an accented Latin letter files under its base letter"},
    {"Борис", "#", "another script goes to the catch-all section"},
    {"_x", "#", "punctuation goes to the catch-all section"},
};

// Turns the positions stored under one initial back into names, keeping their stored order. An
// initial without a section gives an empty list, because value() returns a default and inserts
// nothing.
QStringList namesOf(const RankingIndexGrouping &grouping, const QStringList &names, const QString &initial)
{
    QStringList out;
    for (const int index : grouping.indexDic().value(initial))
        out << names.at(index);
    return out;
}

} // namespace

TEST(RankingIndexGrouping, InitialsFollowTheSurnameTableThenThePinyinReading)
{
    for (const InitialCase &c : kInitials)
        EXPECT_EQ(RankingIndexGrouping::initialOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.initial)) << c.why;

    EXPECT_EQ(RankingIndexGrouping::initialOf(QString()), QString()) << "an empty name has no initial";
    EXPECT_EQ(RankingIndexGrouping::initialOf(QStringLiteral("ab"), 3), QString()) << "shorter than the count";
    EXPECT_EQ(RankingIndexGrouping::initialOf(QStringLiteral("ab"), -1), QString()) << "a negative count";
    // The count repeats the first letter and does not take more letters of the name: "ab" with 2
    // gives "AA", not "AB". The name must still have at least that many characters, which is why 3
    // gives an empty result above.
    EXPECT_EQ(RankingIndexGrouping::initialOf(QStringLiteral("ab"), 2), QStringLiteral("AA")) << "repeated count times";
    EXPECT_EQ(RankingIndexGrouping::initialOf(QStringLiteral("ab"), 0), QStringLiteral("A")) << "at least once";
    EXPECT_EQ(RankingIndexGrouping::pinyinOf(QString::fromUtf8("单田芳")), QStringLiteral("shantianfang"))
        << "the surname reading also serves the search";
}

TEST(RankingIndexGrouping, MixedNamesFormSortedSectionsInInputOrder)
{
    // The positions matter below: 0, 1 and 4 belong to Z, 3, 6 and 8 to A, 5 to "9" and 7 to "#".
    // The empty name at 2 makes sure that later positions are not shifted down when it is skipped.
    const QStringList names = {QString::fromUtf8("张三"), QStringLiteral("zoe"), QStringLiteral(""),
                               QStringLiteral("Ann"),     QString::fromUtf8("曾小明"), QStringLiteral("9lives"),
                               QStringLiteral("amy"),     QString::fromUtf8("Борис"), QString::fromUtf8("安娜")};
    RankingIndexGrouping grouping;
    grouping.regroup(names);

    EXPECT_EQ(grouping.letterIndexArr(), (QStringList{"9", "A", "Z", "#"})) << "digits, letters, then the catch-all";
    EXPECT_EQ(namesOf(grouping, names, "Z"), (QStringList{names[0], names[1], names[4]}))
        << "Chinese and Latin together, in input order, not alphabetical";
    EXPECT_EQ(namesOf(grouping, names, "A"), (QStringList{"Ann", "amy", names[8]})) << "small and capital a together";
    EXPECT_EQ(grouping.indexDic().size(), grouping.letterIndexArr().size());
    // Adding up the rows shows that no name is lost or listed twice: 1 + 3 + 3 + 1 gives 8 for the
    // nine names.
    int listed = 0;
    for (int section = 0; section < grouping.sectionCount(); ++section) {
        ASSERT_GT(grouping.rowCount(section), 0) << "no group is empty";
        listed += grouping.rowCount(section);
    }
    EXPECT_EQ(listed, names.size() - 1) << "the empty name is left out altogether";
    // Section 2 is Z with positions 0, 1 and 4, so its row 2 is name 4. A section past the end, or
    // row 3 of the three-row section A, gives nullopt instead of reading out of range.
    EXPECT_EQ(grouping.nameIndexAt(2, 2), std::make_optional(4));
    EXPECT_EQ(grouping.nameIndexAt(9, 0), std::nullopt);
    EXPECT_EQ(grouping.nameIndexAt(1, 3), std::nullopt);
}

TEST(RankingIndexGrouping, RegroupingEmptiesTheSameDictionary)
{
    RankingIndexGrouping grouping;
    // Taken before the first regroup, so the comparison below shows that a reference held by a
    // caller stays usable and sees the new content.
    const QHash<QString, QList<int>> *dictionary = &grouping.indexDic();
    grouping.regroup({QStringLiteral("Ann"), QStringLiteral("Bo")});
    grouping.regroup({QStringLiteral("Cy")});
    EXPECT_EQ(&grouping.indexDic(), dictionary) << "emptied, not replaced";
    EXPECT_EQ(grouping.indexDic().keys(), QStringList{"C"}) << "nothing of the earlier grouping is left";
    // Positions start again at 0 with each regroup, since they refer to the newest list only.
    EXPECT_EQ(grouping.indexDic().value("C"), QList<int>{0});

    grouping.regroup({});
    EXPECT_EQ(grouping.sectionCount(), 0);
    EXPECT_TRUE(grouping.letterIndexArr().isEmpty());
    EXPECT_TRUE(grouping.indexDic().isEmpty());
}

TEST(RankingIndexGrouping, SearchFindsNamesByTextReadingOrInitials)
{
    const QStringList names = {QString::fromUtf8("张三"), QStringLiteral("Zack Li"), QString::fromUtf8("单田芳"),
                               QStringLiteral(""), QStringLiteral("Sam")};
    RankingIndexGrouping grouping;
    grouping.regroup(names);
    // The expected positions refer to names above; 3 is the empty name, so it is missing even from
    // the result for an empty search text.
    struct SearchCase
    {
        const char *text;
        QList<int> found;
        const char *why;
    };
    const SearchCase cases[] = {
        {"张", {0}, "the characters themselves"},
        {"zhang", {0}, "the full reading"},
        {"ZS", {0}, "the initials, in any case"},
        {"z", {0, 1}, "Chinese and Latin names in input order"},
        {"zack l", {1}, "spaces in the text are ignored"},
        {"zl", {1}, "the initials of Latin words"},
        {"shan", {2}, "a polyphonic surname by its surname reading"},
        {"dan", {}, "not by its usual reading"},
        {"s", {2, 4}, "names match from their start only"},
        {"", {0, 1, 2, 4}, "no text: every listed name"},
        {"q", {}, "nothing"},
    };
    for (const SearchCase &c : cases)
        EXPECT_EQ(grouping.filter(QString::fromUtf8(c.text)), c.found) << c.why;
    // The first argument is the text searched and the second is what was typed. Case is ignored,
    // and the typed part must be a prefix, so a longer one cannot match a shorter text.
    EXPECT_TRUE(RankingIndexGrouping::searchResult(QStringLiteral("Zhang"), QStringLiteral("zh")));
    EXPECT_FALSE(RankingIndexGrouping::searchResult(QStringLiteral("Zh"), QStringLiteral("zhang")));
}
