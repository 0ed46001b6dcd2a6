/*
 * Pins down how maps, lists and texts treat a value that is absent. The map setter writes the null
 * marker in its place, the list adder drops an invalid value but keeps the marker, and the text
 * appender ignores both. The two list comparisons are checked with an empty list on either side.
 */
#include "Base/Extensions/NullSafeCollections.h"

#include "Base/Extensions/NullObject.h"

#include <gtest/gtest.h>

TEST(NullSafeCollectionsTest, SetterStoresTheNullMarkerForNothingAndEmptyText)
{
    QVariantMap map;
    zuzSetObject(map, QVariant(), QStringLiteral("nil"));
    zuzSetObject(map, QString(), QStringLiteral("empty"));
    // A single space and a zero are real values and are stored as they are.
    zuzSetObject(map, QStringLiteral(" "), QStringLiteral("space"));
    zuzSetObject(map, 0, QStringLiteral("zero"));
    EXPECT_TRUE(map.contains(QStringLiteral("nil")) && isNullObject(map.value(QStringLiteral("nil"))));
    EXPECT_TRUE(map.contains(QStringLiteral("empty")) && isNullObject(map.value(QStringLiteral("empty"))));
    EXPECT_EQ(map.value(QStringLiteral("space")), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(map.value(QStringLiteral("zero")), QVariant(0));

    const QVariant stored = zuzObjectForKey(map, QStringLiteral("nil"));
    EXPECT_TRUE(stored.isValid()) << "the null marker comes back, not nothing";
    // An unset key answers an invalid variant, so a caller can tell it from a key set to nothing.
    EXPECT_FALSE(zuzObjectForKey(map, QStringLiteral("absent")).isValid());
}

TEST(NullSafeCollectionsTest, AppendAndAddSkipWhatIsNotThere)
{
    QString text = QStringLiteral("x");
    // The literal text "<null>" is refused like the null object, and 5 is not turned into a digit,
    // so the text stays "x".
    for (const QVariant &skipped : {QVariant(QStringLiteral("<null>")), nullObject(), QVariant(), QVariant(5),
                                    QVariant(QString())})
        zuzAppendString(text, skipped);
    EXPECT_EQ(text, QStringLiteral("x"));
    zuzAppendString(text, QStringLiteral("abc"));
    EXPECT_EQ(text, QStringLiteral("xabc"));

    QVariantList list;
    zuzAddObject(list, QVariant());
    zuzAddObject(list, nullObject());
    EXPECT_EQ(list.size(), 1) << "nothing is skipped, the null marker is kept";
}

TEST(NullSafeCollectionsTest, NumberArraysCompareByValue)
{
    const QVariantList empty;
    const QVariantList a12{1, 2}, b213{2, 1.0, 3}, c14{1, 4}, d32{3, 2}, e1{1};
    EXPECT_TRUE(isContainedByArray(empty, c14));
    EXPECT_TRUE(isContainedByArray(a12, b213)) << "1 equals 1.0";
    EXPECT_FALSE(isContainedByArray(c14, a12));
    EXPECT_FALSE(isContainedByArray(e1, empty));
    // The shared 2 is enough here, while containment above fails for {1, 4} in {1, 2} because 4 is
    // missing.
    EXPECT_TRUE(containAnObjectOfArray(a12, d32));
    EXPECT_FALSE(containAnObjectOfArray(a12, empty));
    EXPECT_FALSE(containAnObjectOfArray(empty, a12));
}
