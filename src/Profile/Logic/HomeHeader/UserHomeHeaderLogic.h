#pragma once

#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The geometry and texts of a user's home header and its leader section, without widgets.
class UserHomeHeaderLogic
{
public:
    static constexpr double kCoverHeight = 125;
    static constexpr double kMenuHeight = 90;
    static constexpr double kInitialHeight = 415;
    static constexpr double kHairline = 0.6;
    static constexpr double kAvatarSide = 60;
    static constexpr double kTextX = 15 + kAvatarSide + 10;
    static constexpr double kSectionX = 12;
    static constexpr double kSectionY = 32;
    static constexpr double kSectionPlaceholderHeight = 120;
    static constexpr int kCertifiedStatus = 3;
    static constexpr int kTagTextLimit = 30;
    static constexpr int kBoxTagRows = 3;

    // The signature grows upwards from 5 points above the cover's lower edge.
    static QRectF signatureFrame(double width, double fittedHeight);
    // The room the name line may take.
    static double nameLimitWidth(double width) { return width - kTextX - 65; }
    static QRectF nameFrame(double width, const QSizeF &fitted, const QRectF &signature);
    static QRectF medalFrame(const QRectF &signature);
    // The whole header once the section reported its frame: 247 without it, h + 262 with it.
    static double headerHeightForSection(const QRectF &section);
    static QString medalTitle(qint64 achieveNum);

    // The cover's frame for a scroll of the page, or nothing when it is not pulled down.
    static std::optional<QRectF> stretchedCoverFrame(float topInset, float offsetY, float screenWidth,
                                                     float originalHeight);

    // The grid counts of the counters reply ("userInfoExt").
    struct Counts
    {
        quint64 tracks = 0;
        quint64 albums = 0;
        quint64 outings = 0;
    };
    static Counts countsFromUserInfoExt(const QVariantMap &reply);
    // The reply's résumé when one of its texts is non-empty.
    static NewOutingResumePtr resumeFromUserInfoExt(const QVariantMap &reply);
    // The reply's leader rating when it has one.
    static KRAppraiseInfoPtr appraiseFromUserInfoExt(const QVariantMap &reply);

    // ---- the leader section
    static bool resumePresent(const NewOutingResumePtr &resume) { return resume && resume->hasText(); }
    static bool sectionVisible(int status, qint64 appraiseNum, bool resumePresent);
    // "<content> <num>" of each impression, at most limit of them (no limit when negative).
    static QStringList impressionTexts(const QList<KRImpressionPtr> &impressions, int limit);
    // The first non-empty résumé text behind its heading, or nothing.
    static std::optional<QString> resumeLineText(const NewOutingResumePtr &resume);

    struct SectionLayout
    {
        QRectF title, authTitle, auth, rateTitle, rate, impressTitle, tags, tagButton, tagArrow;
        QRectF resumeTitle, resumeButton, resumeLabel, resumeArrow;
        double height = 0;
    };
    static SectionLayout sectionLayout(double width, bool hasTags, double tagViewHeight, bool resumePresent);

    // ---- the compact header: its details fade out as the host list scrolls up
    struct FriendHeaderScroll
    {
        double opacity = 1;
        bool showsTitle = false;
    };
    static FriendHeaderScroll friendHeaderScroll(double offsetY, double topInset, double headerHeight);
};
