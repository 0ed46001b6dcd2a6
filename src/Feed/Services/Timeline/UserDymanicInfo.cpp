/*
 * Turns dictionaries into time line items and answers what a row needs: title, mark, date and
 * height. The numeric type picks the body at creation, and outing(), track() and album() return it
 * just while type and body agree; the other getters ask these in turn and fall through to a
 * neutral answer. The attributed title and the four layouts are built on first read into mutable
 * members without a lock, and later reads return the kept value whatever width they pass.
 */
#include "Feed/Services/Timeline/UserDymanicInfo.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Text/TextSizing.h"
#include "Platform/Device/Screen.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Timeline/DynamciTimelineLayout.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cmath>

namespace {

// The mark after a title is drawn at this size, 2 points right of the text.
constexpr double kUserDymanicLogoSize = 15;

} // namespace

UserDymanicInfoPtr UserDymanicInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<UserDymanicInfo>();
    // A missing or non-numeric kind reads as 0, which is Outing, so such a dictionary still
    // becomes an outing item.
    info->type = dictionary.value(QStringLiteral("dymanicType")).toUInt();
    // A missing or broken body still makes a record of the item's kind, from no dictionary.
    const QVariantMap body = dictWithJsonString(dictionary.value(QStringLiteral("dymanicData"))).toMap();
    // A track body is held as the KorvaTrackInfo alternative, the one track() looks up. A kind
    // such as 7 leaves monostate, so the item has an empty title, no mark and kOtherRowHeight.
    switch (info->type) {
    case Outing: info->dynamicBody = KRActivityBaseInfo::initWithDictionary(body); break;
    case Track: info->dynamicBody = CloudTrackInfo::initWithDictionary(body); break;
    case Album: info->dynamicBody = TrackAlbumData::initWithDictionary(body); break;
    default: break;
    }
    return info;
}

QList<UserDymanicInfoPtr> UserDymanicInfo::itemsFromList(const QVariant &list)
{
    QList<UserDymanicInfoPtr> items;
    for (const QVariant &element : list.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            items.append(initWithDictionary(element.toMap()));
    }
    return items;
}

std::shared_ptr<KRActivityBaseInfo> UserDymanicInfo::outing() const
{
    // Both type and dynamicBody are public and can be set apart, so both are tested; a mismatch
    // gives null instead of a wrong body.
    const auto *body = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&dynamicBody);
    return type == Outing && body ? *body : nullptr;
}

std::shared_ptr<KorvaTrackInfo> UserDymanicInfo::track() const
{
    const auto *body = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&dynamicBody);
    return type == Track && body ? *body : nullptr;
}

std::shared_ptr<TrackAlbumData> UserDymanicInfo::album() const
{
    const auto *body = std::get_if<std::shared_ptr<TrackAlbumData>>(&dynamicBody);
    return type == Album && body ? *body : nullptr;
}

bool UserDymanicInfo::isSport() const
{
    const auto record = track();
    return record && record->sportId() > 0;
}

QString UserDymanicInfo::title() const
{
    // type equals one kind at most, so no more than one of these getters answers and their order
    // does not matter.
    if (const auto record = outing())
        return record->activityName;
    if (const auto record = track())
        return record->trackName();
    if (const auto record = album())
        return record->name;
    return {};
}

bool UserDymanicInfo::isPrivacy() const
{
    if (const auto record = track())
        return record->privacy();
    if (const auto record = album())
        return record->privacy != 0;
    return false;
}

std::optional<IconId> UserDymanicInfo::logo() const
{
    if (outing())
        return IconId::TimelineOutingMark;
    if (track())
        return isSport() ? IconId::TimelineSportMark : IconId::TimelineTrackMark;
    if (album())
        return IconId::TimelineAlbumMark;
    return std::nullopt;
}

int UserDymanicInfo::titleCharacterLimit(double screenWidth)
{
    // Two lines of the text column, less room for the mark, at the title's point size.
    const double column = screenWidth - 15 - 45 - 120 - 10;
    // At width 375 the column is 185, and (2 * 185 - 50) = 320 points hold 20 characters if the
    // font size is 16. Below width 215 the result is negative, and floor keeps it so: a plain cast
    // would turn -0.5 into 0, which titleForShow() takes as a real limit.
    return int(std::floor((2 * column - 50) / kTitleFontSize));
}

QString UserDymanicInfo::titleForShow(const QString &title, double screenWidth)
{
    const int limit = titleCharacterLimit(screenWidth);
    // A negative limit means no usable column, and the title stays whole. The limit counts UTF-16
    // units and leaves out the dots, so a cut title can be limit + 3 long.
    if (limit < 0 || title.size() <= limit)
        return title;
    qsizetype cut = limit;
    // Never half a surrogate pair.
    if (cut > 0 && title.at(cut - 1).isHighSurrogate())
        --cut;
    return title.left(cut) + QStringLiteral("...");
}

QString UserDymanicInfo::titleForShow(double screenWidth) const
{
    return titleForShow(title(), screenWidth);
}

const UserDymanicTitle &UserDymanicInfo::attributedTitle(double screenWidth) const
{
    if (!m_attributedTitle) {
        UserDymanicTitle shown;
        // The space parts the text from the mark, and it keeps the run from being empty even when
        // the item has no title.
        shown.text.append({titleForShow(screenWidth) + QLatin1Char(' '), TextSizing::systemFontOfSize(kTitleFontSize),
                           Palette::color(PaletteRole::Text)});
        shown.logo = logo();
        m_attributedTitle = shown;
    }
    return *m_attributedTitle;
}

std::optional<qint64> UserDymanicInfo::timeSeconds() const
{
    // Outings carry a date object, while tracks and albums carry a number that goes through
    // DateUtility::iosTime and means no date when zero or less.
    if (const auto record = outing()) {
        if (!record->issueTime.isValid())
            return std::nullopt;
        return record->issueTime.toSecsSinceEpoch();
    }
    if (const auto record = track()) {
        const qint64 time = CloudTrackInfo::recordTime(*record);
        return time > 0 ? std::optional<qint64>(DateUtility::iosTime(time)) : std::nullopt;
    }
    if (const auto record = album())
        return record->createTime > 0 ? std::optional<qint64>(DateUtility::iosTime(record->createTime)) : std::nullopt;
    return std::nullopt;
}

std::optional<AttributedText> UserDymanicInfo::timeString() const
{
    const std::optional<qint64> seconds = timeSeconds();
    if (!seconds)
        return std::nullopt;
    const QDate day = QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime().date();
    const QColor grey = Palette::color(PaletteRole::Text);
    AttributedText text;
    text.append({QString::number(day.day()), KitStyle::font(FontRole::Figure), grey});
    // The placeholder is replaced by hand because QString::arg does not know "%ld". With the text
    // untranslated, 7 May gives the runs "7" and "5月".
    text.append({KRLocalizedString(QStringLiteral("%ld月")).replace(QStringLiteral("%ld"), QString::number(day.month())),
                 KitStyle::font(FontRole::Badge), grey});
    return text;
}

QSizeF UserDymanicInfo::sizeForAttributeString(const UserDymanicTitle &title, double width)
{
    // An empty QTextDocument still has the height of one line, so nothing to show must be answered
    // before measuring.
    if (title.text.string().isEmpty() && !title.logo)
        return {0, 0};
    QTextDocument document;
    // The default margin would be added to the measured size on each side.
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    for (const TextRun &run : title.text.runs) {
        QTextCharFormat format;
        format.setFont(run.font);
        cursor.insertText(run.text, format);
    }
    if (title.logo) {
        // The mark's own size and its 2-point offset to the right.
        QTextImageFormat image;
        image.setName(QStringLiteral("logo"));
        image.setWidth(kUserDymanicLogoSize + 2);
        image.setHeight(kUserDymanicLogoSize);
        cursor.insertImage(image);
    }
    document.setTextWidth(width);
    // Rounding up keeps a fractional width from wrapping the last word when drawn. A text 120.3
    // wide and 19.2 high, measured at width 200, gives 121 by 30.
    return {std::ceil(std::min(width, document.idealWidth())), std::ceil(document.size().height()) + 10};
}

double UserDymanicInfo::cellHeight(double screenWidth) const
{
    // Asking for the height builds and keeps the layout of the item's kind, so the row later draws
    // from the same one.
    if (outing())
        return outingLayout(screenWidth).cellHeight();
    if (track())
        return isSport() ? sportLayout(screenWidth).cellHeight() : trackLayout(screenWidth).cellHeight();
    if (album())
        return albumLayout(screenWidth).cellHeight();
    return kOtherRowHeight;
}

double UserDymanicInfo::cellHeight() const { return cellHeight(platform::screen::width()); }

const DynamciOutingLayout &UserDymanicInfo::outingLayout(double screenWidth) const
{
    // Nothing here clears a kept layout, so another width needs a new item. These getters do not
    // check the kind; the caller picks the one that fits, as cellHeight() does.
    if (!m_outingLayout)
        m_outingLayout = std::make_shared<DynamciOutingLayout>(*this, screenWidth);
    return *m_outingLayout;
}

const DynamciTrackLayout &UserDymanicInfo::trackLayout(double screenWidth) const
{
    if (!m_trackLayout)
        m_trackLayout = std::make_shared<DynamciTrackLayout>(*this, screenWidth);
    return *m_trackLayout;
}

const DynamciSportLayout &UserDymanicInfo::sportLayout(double screenWidth) const
{
    if (!m_sportLayout)
        m_sportLayout = std::make_shared<DynamciSportLayout>(*this, screenWidth);
    return *m_sportLayout;
}

const DynamciAlubmLayout &UserDymanicInfo::albumLayout(double screenWidth) const
{
    if (!m_albumLayout)
        m_albumLayout = std::make_shared<DynamciAlubmLayout>(*this, screenWidth);
    return *m_albumLayout;
}

// These read the main screen's width on each call, though it has an effect just on the call that
// builds the layout.
const DynamciOutingLayout &UserDymanicInfo::outingLayout() const { return outingLayout(platform::screen::width()); }
const DynamciTrackLayout &UserDymanicInfo::trackLayout() const { return trackLayout(platform::screen::width()); }
const DynamciSportLayout &UserDymanicInfo::sportLayout() const { return sportLayout(platform::screen::width()); }
const DynamciAlubmLayout &UserDymanicInfo::albumLayout() const { return albumLayout(platform::screen::width()); }
