#pragma once

#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include "Platform/Device/Location.h"

#include <QList>

class KRActivityInfo;
using KRActivityInfoPtr = std::shared_ptr<KRActivityInfo>;

// The full outing: the summary plus attached tracks, the members listed with the detail, the
// sign-up deadline, gather place and sites, counters, the outing's team, the description, the
// cost bill and the leader's rating. Its dictionary form is what the publishing form sends.
class KRActivityInfo : public KRActivityBaseInfo
{
public:
    KRActivityInfo() = default;

    static KRActivityInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    QVariantMap getDictionaryWithSelf() const override;

    // New track, member and gather-site lists; the gather sites are copies of their own, so
    // editing the copy's sites leaves the source's alone.
    KRActivityBaseInfoPtr copyWithZone() const override;
    // The detail part only when the source is a detail record.
    void copyPropertiesFromSourceObject(const KRActivityBaseInfo &source) override;

    static KRActivityInfoPtr initWithCoder(const QVariantMap &archive);
    void decodeWithCoder(const QVariantMap &archive) override;
    QVariantMap encodeWithCoder() const override;

    QList<KRActivityTrackInfoPtr> trackInfos;
    QList<KRActivityMemberBriefInfoPtr> frontMembers; // read, never written
    QDateTime endApplyTime;
    QString gatherSite;
    platform::LocationCoordinate2D coordinate; // (0, 0) when none
    QDateTime gatherTime;
    QList<KRActivityGatherSitePtr> gatherSites;
    qint64 activityNumForCeater = 0;
    qint64 commentNum = 0;
    qint64 priseNum = 0;
    bool everPrised = false;
    qint64 zteamId = 0; // 0 when the outing has no team
    QString detailsDescription; // HTML
    KRActivityFeeInfoPtr activityFeeInfo;
    KRAppraiseBaseInfoPtr guideAppraiseBaseInfo;

private:
    void copyDetailFrom(const KRActivityInfo &source);
};

// The publishing form stored a change of an existing outing (an edit, a cancel, or its
// removal on the server): screens showing that outing lay it out again. The store updates
// its own record of the outing in place, so a listener's record already holds the change.
inline const QString kEditeKRActivityInfoNote = QStringLiteral("EditeKRActivityInfoMessage");
struct OutingEditedNote
{
    static const QString &name() { return kEditeKRActivityInfoNote; }
    qint64 activityID = 0;
    KRActivityInfoPtr activityInfo; // the form's copy as stored
};
