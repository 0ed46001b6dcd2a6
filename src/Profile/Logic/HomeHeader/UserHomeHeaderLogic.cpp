/*
 * Computes the frames and texts of a user's home header and reads the counters reply into typed
 * values. The frames build on each other: the signature comes first, the name line and the medal
 * are placed from it, and the leader section's frame decides the height of the whole header. All
 * methods are static and work on their arguments alone, so a changed width or text means calling
 * the dependent ones again in that order.
 */
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Platform/Foundation/Localization.h"

#include <algorithm>

namespace {

using platform::keytext::text;

// A missing key or a value that isn't a number also gives 0.
quint64 userHomeCount(const QVariantMap &reply, const char *key)
{
    bool ok = false;
    const qlonglong value = reply.value(QLatin1String(key)).toLongLong(&ok);
    // A negative count from the server shows as none rather than wrapping.
    return ok && value > 0 ? quint64(value) : 0;
}

} // namespace

// For width 375 and a fitted height of 20 the frame is x 85, y 97, width 220, height 23. The lower
// edge stays at 120, whatever the height.
QRectF UserHomeHeaderLogic::signatureFrame(double width, double fittedHeight)
{
    const double h = fittedHeight > 0 ? fittedHeight + 3 : 0;
    return QRectF(kTextX, kCoverHeight - h - 5, width - kTextX - 70, h);
}

QRectF UserHomeHeaderLogic::nameFrame(double width, const QSizeF &fitted, const QRectF &signature)
{
    // At least 20 points are set aside for the name, so a lower line doesn't sit closer to the
    // signature. With the signature at 97 and a name 18 high, y is 97 - 20 - 1 = 76.
    const double y = signature.y() - std::max(fitted.height(), 20.0) - 1;
    return QRectF(kTextX, y, std::min(nameLimitWidth(width), fitted.width()), fitted.height());
}

QRectF UserHomeHeaderLogic::medalFrame(const QRectF &signature)
{
    return QRectF(signature.right() + 11, 101, 48, 19);
}

// The section's own y counts, since bottom() includes it. A section at y 32 with height 120 gives
// 152 + 15 + 125 + 90 = 382; with height 0 the 15 points of spacing are dropped too.
double UserHomeHeaderLogic::headerHeightForSection(const QRectF &section)
{
    const double content = section.bottom() + (section.height() != 0 ? 15 : 0);
    return content + kCoverHeight + kMenuHeight;
}

QString UserHomeHeaderLogic::medalTitle(qint64 achieveNum)
{
    return KRLocalizedString(QStringLiteral("%d枚")).replace(QStringLiteral("%d"), QString::number(achieveNum));
}

std::optional<QRectF> UserHomeHeaderLogic::stretchedCoverFrame(float topInset, float offsetY, float screenWidth,
                                                               float originalHeight)
{
    // Negative only while the page is pulled down, so subtracting p enlarges the frame. With p =
    // -40, width 375 and height 125 the result is x -20, y -40, 415 by 165: centred, with the
    // lower edge still at 125.
    const float p = offsetY + topInset;
    if (!(p < 0))
        return std::nullopt;
    return QRectF(p * 0.5f, p, screenWidth - p, originalHeight - p);
}

UserHomeHeaderLogic::Counts UserHomeHeaderLogic::countsFromUserInfoExt(const QVariantMap &reply)
{
    Counts counts;
    counts.tracks = userHomeCount(reply, "trackCount");
    counts.albums = userHomeCount(reply, "albumCount");
    // Outings joined and outings released are added up; if one is missing or negative, the other
    // still counts.
    counts.outings = userHomeCount(reply, "partakeOutingCount") + userHomeCount(reply, "releaseOutingCount");
    return counts;
}

NewOutingResumePtr UserHomeHeaderLogic::resumeFromUserInfoExt(const QVariantMap &reply)
{
    const QVariant value = reply.value(QStringLiteral("resume"));
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    NewOutingResumePtr resume = NewOutingResume::initWithDictionary(value.toMap());
    // A résumé without text is returned as none, so callers need only test the pointer.
    return resumePresent(resume) ? resume : NewOutingResumePtr();
}

KRAppraiseInfoPtr UserHomeHeaderLogic::appraiseFromUserInfoExt(const QVariantMap &reply)
{
    const QVariant value = reply.value(QStringLiteral("guideAppraiseInfo"));
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    return KRAppraiseInfo::initWithDictionary(value.toMap());
}

bool UserHomeHeaderLogic::sectionVisible(int status, qint64 appraiseNum, bool resumePresent)
{
    return status == kCertifiedStatus || appraiseNum > 0 || resumePresent;
}

QStringList UserHomeHeaderLogic::impressionTexts(const QList<KRImpressionPtr> &impressions, int limit)
{
    QStringList texts;
    for (const KRImpressionPtr &impression : impressions) {
        // Counts the texts collected, not the entries visited, so a null impression doesn't use up
        // a place. A limit of 0 gives an empty list.
        if (limit >= 0 && texts.size() >= limit)
            break;
        if (impression)
            texts.append(QStringLiteral("%1 %2").arg(impression->content).arg(impression->num));
    }
    return texts;
}

std::optional<QString> UserHomeHeaderLogic::resumeLineText(const NewOutingResumePtr &resume)
{
    if (!resumePresent(resume))
        return std::nullopt;
    // The order is the priority: guideStyle is used only if outingFootprint is empty, and
    // otherDesc only if both are.
    const struct { const QString *value; const char *heading; } kinds[] = {
        {&resume->outingFootprint, "户外足迹"},
        {&resume->guideStyle, "领队风格"},
        {&resume->otherDesc, "其他说明"},
    };
    for (const auto &kind : kinds) {
        if (!kind.value->isEmpty())
            return text(kind.heading) + QLatin1Char('\n') + *kind.value;
    }
    return std::nullopt;
}

// Stacks the rows from top to bottom, keeping absent ones as frames of height 0 so that later
// positions still add up. Width 351 with tags 60 high and a résumé: the tags end at 130, the
// résumé starts at 131 and the height is 131 + 35 + 10 = 176. With neither, it is 71 + 0 + 10 =
// 81.
UserHomeHeaderLogic::SectionLayout UserHomeHeaderLogic::sectionLayout(double width, bool hasTags,
                                                                      double tagViewHeight, bool resumePresent)
{
    // The values column starts 5 points right of the 43-point headings.
    const double x = 48;
    SectionLayout l;
    l.title = QRectF(0, 5, width, 20);
    l.authTitle = QRectF(0, 25, 43, 20);
    l.auth = QRectF(x, 25, width - x - 8, 20);
    l.rateTitle = QRectF(0, 48, 43, 20);
    l.rate = QRectF(x, 48, l.auth.width(), 20);
    if (hasTags) {
        l.impressTitle = QRectF(0, 75, 43, 20);
        l.tags = QRectF(x - 3, 70, l.auth.width() - 7, tagViewHeight);
    } else {
        l.impressTitle = QRectF(0, 68, 43, 0);
        l.tags = QRectF(x - 3, 68, l.auth.width() - 7, 0);
    }
    l.tagButton = QRectF(l.tags.x(), l.tags.y(), l.tags.width() + 12, l.tags.height());
    // In the tag button's own coordinates, unlike the frames above; the button is 12 points wider
    // than the tags to make room for it. The résumé label and arrow are likewise relative to their
    // button.
    l.tagArrow = QRectF(l.tagButton.width() - 12, (l.tagButton.height() - 12) / 2, 12, 12);
    // The taller of heading and tags decides, so a single low row of tags can't pull the résumé up
    // into the heading.
    const double y = std::max(l.impressTitle.bottom() + 3, l.tags.bottom() + 1);
    l.resumeTitle = QRectF(0, y, 43, resumePresent ? 20 : 0);
    l.resumeButton = QRectF(x, y, l.auth.width() + 1, resumePresent ? 35 : 0);
    l.resumeLabel = QRectF(0, 0, l.resumeButton.width() - 25, l.resumeButton.height());
    l.resumeArrow = QRectF(l.resumeButton.width() - 12, 11, 12, 12);
    l.height = l.resumeButton.bottom() + 10;
    return l;
}

UserHomeHeaderLogic::FriendHeaderScroll UserHomeHeaderLogic::friendHeaderScroll(double offsetY, double topInset,
                                                                                double headerHeight)
{
    const double c = offsetY + topInset;
    const double d = headerHeight - 64;
    FriendHeaderScroll scroll;
    // A header of 64 points or less would divide by zero or turn the fade round, so it keeps full
    // opacity and no title. For height 264, d is 200: c = 50 gives 0.75, and from c = 200 on the
    // details are gone and the title shows. Pulling down makes c negative, which the clamp holds
    // at 1.
    if (d > 0) {
        scroll.opacity = std::clamp(1 - c / d, 0.0, 1.0);
        scroll.showsTitle = c >= d;
    }
    return scroll;
}
