/*
 * Converts ratings between memory and two map forms, the dictionary exchanged with the server and
 * the archive. For a full rating the two are not interchangeable: the dictionary nests the summary
 * under appraiseBaseInfo, while the archive keeps score and count flat beside the tags. Reading a
 * full rating from a dictionary changes just what it finds, whereas decoding an archive resets the
 * tags first. Copies go through the dictionary form, so they share no impression objects with
 * their source but lose whatever that form leaves out.
 */
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"

namespace {

// Except for kBaseInfo, which just the dictionary uses, these keys serve both forms, so renaming
// one also stops archives already stored from being read back.
const QString kScore = QStringLiteral("score");
const QString kAppraiseNum = QStringLiteral("appraiseNum");
const QString kBaseInfo = QStringLiteral("appraiseBaseInfo");
const QString kImpressions = QStringLiteral("outingImpressions");
const QString kImpressionContent = QStringLiteral("content");
const QString kImpressionType = QStringLiteral("type");
const QString kNum = QStringLiteral("num");

} // namespace

// ---- KRAppraiseBaseInfo

KRAppraiseBaseInfoPtr KRAppraiseBaseInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<KRAppraiseBaseInfo>();
    info->getPropertiesFromDictionary(dictionary);
    return info;
}

void KRAppraiseBaseInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    score = floatValueForKey(dictionary, kScore);
    appraiseNum = intValueForKey(dictionary, kAppraiseNum);
}

QVariantMap KRAppraiseBaseInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary;
    if (score != 0)
        dictionary.insert(kScore, score);
    if (appraiseNum != 0)
        dictionary.insert(kAppraiseNum, appraiseNum);
    return dictionary;
}

KRAppraiseBaseInfoPtr KRAppraiseBaseInfo::copyWithZone() const
{
    // initWithDictionary makes a plain KRAppraiseBaseInfo here, so a derived class needs its own
    // override or its copies lose the added fields.
    return initWithDictionary(getDictionaryWithSelf());
}

KRAppraiseBaseInfoPtr KRAppraiseBaseInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<KRAppraiseBaseInfo>();
    info->decodeWithCoder(archive);
    return info;
}

void KRAppraiseBaseInfo::decodeWithCoder(const QVariantMap &archive)
{
    // The archive holds the score as a float, so 4.7 comes back as about 4.6999998 and must not be
    // compared for equality. A key skipped at encoding reads as 0, which restores the skipped
    // zero.
    score = archive.value(kScore).toFloat();
    appraiseNum = archive.value(kAppraiseNum).toLongLong();
}

QVariantMap KRAppraiseBaseInfo::encodeWithCoder() const
{
    QVariantMap archive;
    if (score != 0)
        archive.insert(kScore, float(score));
    if (appraiseNum != 0)
        archive.insert(kAppraiseNum, appraiseNum);
    return archive;
}

// ---- KRImpression

KRImpressionPtr KRImpression::initWithDictionary(const QVariantMap &dictionary)
{
    auto impression = std::make_shared<KRImpression>();
    impression->getPropertiesFromDictionary(dictionary);
    return impression;
}

void KRImpression::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    content = stringForKey(dictionary, kImpressionContent);
    type = charValueForKey(dictionary, kImpressionType);
    num = intValueForKey(dictionary, kNum);
}

QVariantMap KRImpression::getDictionaryWithSelf() const
{
    QVariantMap dictionary;
    NSParameterHelper::zuzSetObject(dictionary, content, kImpressionContent);
    // Widened to int so that the map holds an ordinary number and not an 8-bit character type.
    if (type != 0)
        dictionary.insert(kImpressionType, int(type));
    if (num != 0)
        dictionary.insert(kNum, num);
    return dictionary;
}

KRImpressionPtr KRImpression::copyWithZone() const
{
    return initWithDictionary(getDictionaryWithSelf());
}

KRImpressionPtr KRImpression::initWithCoder(const QVariantMap &archive)
{
    auto impression = std::make_shared<KRImpression>();
    impression->content = archive.value(kImpressionContent).toString();
    impression->type = qint8(archive.value(kImpressionType).toInt());
    impression->num = archive.value(kNum).toLongLong();
    return impression;
}

QVariantMap KRImpression::encodeWithCoder() const
{
    QVariantMap archive;
    // Only a null text is skipped. An empty one is stored, and initWithCoder turns the missing key
    // back into a null string.
    if (!content.isNull())
        archive.insert(kImpressionContent, content);
    if (type != 0)
        archive.insert(kImpressionType, qint32(type));
    if (num != 0)
        archive.insert(kNum, num);
    return archive;
}

QList<KRImpressionPtr> KRImpression::createImpressionsWithArray(const QVariantList &array)
{
    QList<KRImpressionPtr> impressions;
    for (const QVariant &element : array) {
        // Elements of another type are dropped, so three elements with a number among them give
        // two impressions.
        if (element.typeId() == QMetaType::QVariantMap)
            impressions.append(initWithDictionary(element.toMap()));
    }
    return impressions;
}

// ---- KRAppraiseInfo

KRAppraiseInfoPtr KRAppraiseInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<KRAppraiseInfo>();
    info->getPropertiesFromDictionary(dictionary);
    return info;
}

void KRAppraiseInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    // A missing or differently typed summary leaves score and appraiseNum as they were, so a
    // record that is read into twice can keep older values.
    const QVariant base = dictionary.value(kBaseInfo);
    if (base.typeId() == QMetaType::QVariantMap)
        KRAppraiseBaseInfo::getPropertiesFromDictionary(base.toMap());
    const QVariant impressions = dictionary.value(kImpressions);
    if (impressions.typeId() == QMetaType::QVariantList) {
        const QList<KRImpressionPtr> tags = KRImpression::createImpressionsWithArray(impressions.toList());
        // With no tags found, outingImpressions is not touched: a new record stays unset and a
        // used one keeps its earlier tags.
        if (!tags.isEmpty())
            outingImpressions = tags;
    }
}

QVariantMap KRAppraiseInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary{{kBaseInfo, KRAppraiseBaseInfo::getDictionaryWithSelf()}};
    if (outingImpressions && !outingImpressions->isEmpty()) {
        QVariantList tags;
        // Entries are dereferenced without a test, so the list must hold no null pointers.
        for (const KRImpressionPtr &impression : *outingImpressions)
            tags.append(impression->getDictionaryWithSelf());
        dictionary.insert(kImpressions, tags);
    }
    return dictionary;
}

KRAppraiseBaseInfoPtr KRAppraiseInfo::copyWithZone() const
{
    // The name resolves to KRAppraiseInfo's own initWithDictionary, so a full rating stands behind
    // the base pointer. A set but empty tag list becomes unset in the copy.
    return initWithDictionary(getDictionaryWithSelf());
}

KRAppraiseInfoPtr KRAppraiseInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<KRAppraiseInfo>();
    info->decodeWithCoder(archive);
    return info;
}

void KRAppraiseInfo::decodeWithCoder(const QVariantMap &archive)
{
    KRAppraiseBaseInfo::decodeWithCoder(archive);
    // Cleared before the type check, so an archive without tags does not leave those of an earlier
    // state behind.
    outingImpressions.reset();
    const QVariant impressions = archive.value(kImpressions);
    if (impressions.typeId() != QMetaType::QVariantList)
        return;
    QList<KRImpressionPtr> tags;
    // Unlike createImpressionsWithArray, this keeps one entry for each element: one that is not a
    // map converts to an empty map and gives a default impression.
    for (const QVariant &element : impressions.toList())
        tags.append(KRImpression::initWithCoder(element.toMap()));
    outingImpressions = tags;
}

QVariantMap KRAppraiseInfo::encodeWithCoder() const
{
    QVariantMap archive = KRAppraiseBaseInfo::encodeWithCoder();
    // A set but empty list is archived as an empty list, so decoding can tell it from one that was
    // not set.
    if (outingImpressions) {
        QVariantList tags;
        for (const KRImpressionPtr &impression : *outingImpressions)
            tags.append(impression->encodeWithCoder());
        archive.insert(kImpressions, tags);
    }
    return archive;
}
