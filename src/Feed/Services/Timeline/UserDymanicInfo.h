#pragma once

#include "Base/Text/AttributedText.h"
#include "Controls/Icons/IconId.h"
#include "Controls/Style/KitFonts.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

class DynamciAlubmLayout;
class DynamciOutingLayout;
class DynamciSportLayout;
class DynamciTrackLayout;
class KorvaTrackInfo;
class KRActivityBaseInfo;
class TrackAlbumData;
class UserDymanicInfo;
using UserDymanicInfoPtr = std::shared_ptr<UserDymanicInfo>;

// A row title: the text, then the item's mark drawn inline after it (2 points right, 1 down).
struct UserDymanicTitle
{
    AttributedText text;
    std::optional<IconId> logo;
};

// One item of a user's activity time line: an outing, a track or sport record, or a track
// album, with the layout of its row. Each layout is made on first read, from the screen width
// at that time, and kept; the item is shared so that its layouts can refer back to it weakly.
// The overloads taking a width may run on a worker, one thread at a time per item.
class UserDymanicInfo : public std::enable_shared_from_this<UserDymanicInfo>
{
public:
    enum Type : quint32 { Outing = 0, Track = 1, Album = 2 };
    using Body = std::variant<std::monostate, std::shared_ptr<KRActivityBaseInfo>, std::shared_ptr<KorvaTrackInfo>,
                              std::shared_ptr<TrackAlbumData>>;

    static constexpr double kOtherRowHeight = 44;
    static constexpr double kTitleFontSize = KitStyle::fontSize(FontRole::Text);

    // {"dymanicType", "dymanicData" (the body as JSON text)}.
    static UserDymanicInfoPtr initWithDictionary(const QVariantMap &dictionary);
    // The "userDynamics" elements that are objects, in order.
    static QList<UserDymanicInfoPtr> itemsFromList(const QVariant &list);

    quint32 type = 0;
    Body dynamicBody;

    std::shared_ptr<KRActivityBaseInfo> outing() const;
    std::shared_ptr<KorvaTrackInfo> track() const;
    std::shared_ptr<TrackAlbumData> album() const;
    bool isSport() const;

    QString title() const;
    bool isPrivacy() const;
    std::optional<IconId> logo() const;
    // The title cut to the characters two lines of the text column hold at width W.
    QString titleForShow(double screenWidth) const;
    static QString titleForShow(const QString &title, double screenWidth);
    static int titleCharacterLimit(double screenWidth);
    const UserDymanicTitle &attributedTitle(double screenWidth) const;
    // The day of the month large, then its month; none without a date.
    std::optional<AttributedText> timeString() const;
    std::optional<qint64> timeSeconds() const;

    // The row height of the item's kind, laid out at the main screen's width.
    double cellHeight() const;
    // The same, laying out at width W on first read.
    double cellHeight(double screenWidth) const;

    const DynamciOutingLayout &outingLayout(double screenWidth) const;
    const DynamciTrackLayout &trackLayout(double screenWidth) const;
    const DynamciSportLayout &sportLayout(double screenWidth) const;
    const DynamciAlubmLayout &albumLayout(double screenWidth) const;
    const DynamciOutingLayout &outingLayout() const;
    const DynamciTrackLayout &trackLayout() const;
    const DynamciSportLayout &sportLayout() const;
    const DynamciAlubmLayout &albumLayout() const;

    // The bounding size of a title at width, plus 10 in height; zero for an empty one.
    static QSizeF sizeForAttributeString(const UserDymanicTitle &title, double width);

private:
    mutable std::optional<UserDymanicTitle> m_attributedTitle;
    mutable std::shared_ptr<DynamciOutingLayout> m_outingLayout;
    mutable std::shared_ptr<DynamciTrackLayout> m_trackLayout;
    mutable std::shared_ptr<DynamciSportLayout> m_sportLayout;
    mutable std::shared_ptr<DynamciAlubmLayout> m_albumLayout;
};
