#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRAppraiseBaseInfo;
using KRAppraiseBaseInfoPtr = std::shared_ptr<KRAppraiseBaseInfo>;
class KRAppraiseInfo;
using KRAppraiseInfoPtr = std::shared_ptr<KRAppraiseInfo>;
class KRImpression;
using KRImpressionPtr = std::shared_ptr<KRImpression>;

// The rating summary of an outing or of its leader: average stars and number of ratings.
// Zero values are left out of both the dictionary and the archive.
class KRAppraiseBaseInfo
{
public:
    KRAppraiseBaseInfo() = default;
    virtual ~KRAppraiseBaseInfo() = default;

    static KRAppraiseBaseInfoPtr initWithDictionary(const QVariantMap &dictionary);
    virtual void getPropertiesFromDictionary(const QVariantMap &dictionary);
    virtual QVariantMap getDictionaryWithSelf() const;
    // A new record of the receiver's class, built from its dictionary form.
    virtual KRAppraiseBaseInfoPtr copyWithZone() const;
    static KRAppraiseBaseInfoPtr initWithCoder(const QVariantMap &archive);
    virtual void decodeWithCoder(const QVariantMap &archive);
    virtual QVariantMap encodeWithCoder() const;

    double score = 0;      // 0 to 5 stars
    qint64 appraiseNum = 0;
};

// One impression tag of a rating: 0 a preset tag, 1 one the rating user wrote.
class KRImpression
{
public:
    static KRImpressionPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionaryWithSelf() const;
    KRImpressionPtr copyWithZone() const;
    static KRImpressionPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    // One impression for each element that is a dictionary, in list order.
    static QList<KRImpressionPtr> createImpressionsWithArray(const QVariantList &array);

    QString content;
    qint8 type = 0;
    qint64 num = 0;
};

// A full rating: the summary nested under "appraiseBaseInfo" plus the impression tags.
class KRAppraiseInfo : public KRAppraiseBaseInfo
{
public:
    static KRAppraiseInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    QVariantMap getDictionaryWithSelf() const override;
    KRAppraiseBaseInfoPtr copyWithZone() const override;
    static KRAppraiseInfoPtr initWithCoder(const QVariantMap &archive);
    void decodeWithCoder(const QVariantMap &archive) override;
    QVariantMap encodeWithCoder() const override;

    // Set only when the reply held at least one tag.
    std::optional<QList<KRImpressionPtr>> outingImpressions;
};
