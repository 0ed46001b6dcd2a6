#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Device/Location.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class KorvaTrackInfo;
class KRActivityFeeInfo;
using KRActivityFeeInfoPtr = std::shared_ptr<KRActivityFeeInfo>;
class KRActivityTrackInfo;
using KRActivityTrackInfoPtr = std::shared_ptr<KRActivityTrackInfo>;
class KRActivityGatherSite;
using KRActivityGatherSitePtr = std::shared_ptr<KRActivityGatherSite>;

// The cost bill of an outing as the leader wrote it, with who edited it last and when.
class KRActivityFeeInfo
{
public:
    static KRActivityFeeInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionaryWithSelf() const;
    // Built from the dictionary form, so the copy has its own editor record.
    KRActivityFeeInfoPtr copyWithZone() const;
    static KRActivityFeeInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    QString feeDetail;
    KorvaIMBaseUserInfoPtr updateUser;
    qint64 updateTime = 0; // milliseconds since 1970; 0 none
};

// A track attached to an outing.
class KRActivityTrackInfo
{
public:
    static KRActivityTrackInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionaryWithSelf() const;
    static KRActivityTrackInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    // A local or cloud track the publishing form attaches.
    static KRActivityTrackInfoPtr initWithTrackInfo(const KorvaTrackInfo &track);

    qint64 trackID = 0;
    qint64 picID = 0;
    QString trackName;
    double totalTime = 0;    // seconds
    double totalMileage = 0; // metres
    qint64 pointNum = 0;     // mark points
};

// One gather site of an outing, with its own position and time.
class KRActivityGatherSite
{
public:
    KRActivityGatherSite() = default;
    virtual ~KRActivityGatherSite() = default;

    static KRActivityGatherSitePtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionaryWithSelf() const;
    virtual KRActivityGatherSitePtr copyWithZone() const;
    void copyPropertiesFromSourceObject(const KRActivityGatherSite &source);
    static KRActivityGatherSitePtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    QDateTime gatherTime() const;
    platform::LocationCoordinate2D gatherCoordinate() const { return {lat, lon}; }
    // Same id, name, position and time; a site without a name equals none, itself included.
    bool isEqualTo(const KRActivityGatherSite *other) const;

    qint64 siteId = 0;
    QString name;
    double lat = 0;
    double lon = 0;
    qint64 time = 0; // milliseconds since 1970
};
