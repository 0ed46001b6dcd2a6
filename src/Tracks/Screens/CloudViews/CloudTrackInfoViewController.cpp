/*
 * Builds the table header that describes a cloud track and keeps the track's privacy flag in step
 * with the server. Loading the view runs reloadView, where buildHeaderView lays the parts out from
 * top to bottom and carries a running bottom edge from one part to the next. Coming on screen runs
 * updateView, whose reply arrives in getTrackStatisticInfo and changes the shared track info, not
 * the labels. Taps on the avatar and on the name go to separate handlers, which take the user to
 * open from different sources.
 */
#include "Tracks/Screens/CloudViews/CloudTrackInfoViewController.h"

#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>

#include <cmath>

namespace {

using platform::keytext::text;

// QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to reach the first
// free row: a view at y 10 with height 20 has bottom() 29 and gives 30.
int bottomOf(const QWidget *view)
{
    return view->geometry().bottom() + 1;
}

} // namespace

CloudTrackInfoViewController::CloudTrackInfoViewController(QObject *parent) : BaseTrackInfoDetailViewController(parent) {}

CloudTrackInfoViewController::~CloudTrackInfoViewController()
{
    // Null when the view never appeared. Otherwise the requests are cancelled and the delegate
    // cleared, so that no reply is delivered to a controller that is being destroyed.
    if (m_assistObject) {
        m_assistObject->cancelAllRequest();
        m_assistObject->setDelegate(nullptr);
    }
}

void CloudTrackInfoViewController::viewDidLoad()
{
    BaseTrackInfoDetailViewController::viewDidLoad();
    viewDidLayoutSubviews();
    reloadView();
}

void CloudTrackInfoViewController::viewWillAppear(bool animated)
{
    BaseTrackInfoDetailViewController::viewWillAppear(animated);
    // Made on the first appearance and kept for later ones. It has to exist before updateView,
    // which sends nothing without it.
    if (!m_assistObject)
        m_assistObject = std::make_unique<TrackAssistObject>(this);
    updateView();
}

void CloudTrackInfoViewController::updateView()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info && m_assistObject)
        m_assistObject->getTrackStatisticInfoWithId(info->trackId());
}

void CloudTrackInfoViewController::getTrackStatisticInfo(TrackAssistObject &, const std::optional<QVariantMap> &numbers,
                                                         const NetworkAssistResponse &response)
{
    if (response.error() || !numbers)
        return;
    // The track is looked up again when the reply arrives, since the controller may have none by
    // then. A reply without the key leaves the privacy as it was; with the key, 0 means not
    // private and any other number means private.
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info && numbers->contains(kTrackStatisticIsPrivateKey))
        info->setPrivacy(numbers->value(kTrackStatisticIsPrivateKey).toLongLong() != 0);
}

void CloudTrackInfoViewController::reloadView()
{
    // Calls made before the view is loaded do nothing; viewDidLoad ends with a reload of its own,
    // so the data set until then is still shown.
    if (!isViewLoaded() || !tableView())
        return;
    tableView()->setTableHeaderView(nullptr);
    tableView()->setTableFooterView(nullptr);
    // The header is built completely, at its final size, before the table receives it.
    m_headerView = buildHeaderView();
    tableView()->setTableHeaderView(m_headerView);
    auto *footer = new QWidget;
    footer->resize(tableView()->width(), 10);
    tableView()->setTableFooterView(footer);
    reloadTrackData();
    tableView()->reloadData();
}

QWidget *CloudTrackInfoViewController::buildHeaderView()
{
    const int W = platform::kDefaultWindowSize.width();
    auto *header = new QWidget;
    platform::setBackgroundColor(header, Qt::white);
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // Without a track there is nothing to measure, so the header is just a strip 8 high.
    if (!info) {
        header->resize(W, 8);
        return header;
    }
    const QFont titleFont = KitStyle::font(FontRole::Figure);
    // Height of a single line in the title font. It centres the badge on the first line of the
    // name and serves as the least height of the title, so an empty name still takes up a line.
    const int titleLineHeight = int(std::ceil(TextSizing::heightWithFont(QStringLiteral("M"), titleFont, W)));

    int titleX = 10;
    m_officialBadge = nullptr;
    if (info->label()) {
        auto *badge = new QLabel(text("官方"), header);
        badge->setFont(KitStyle::font(FontRole::Body));
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 4px; }").arg(Palette::css(PaletteRole::AccentOrange)));
        const QSize size(int(std::ceil(TextSizing::widthWithFont(badge->text(), badge->font()))),
                         int(std::ceil(TextSizing::heightWithFont(badge->text(), badge->font(), W))));
        // With a title line of 24 and a badge 18 high, y is 10 + (24 - 18) / 2 = 13.
        badge->setGeometry(10, 10 + (titleLineHeight - size.height()) / 2, size.width(), size.height());
        m_officialBadge = badge;
        // The name starts 5 to the right of the badge: a badge 30 wide at x 10 has right() 39, so
        // titleX becomes 45.
        titleX = bottomOf(badge) > 0 ? badge->geometry().right() + 1 + 5 : titleX;
    }

    // The name, tags, places and maker of a cloud track are other people's text.
    m_titleLabel = new QLabel(info->trackName(), header);
    // QLabel guesses the format by default and would render a name that contains tags as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setWordWrap(true);
    // Measured width plus 1, rounded up, so that rounding doesn't wrap a name that fits on one
    // line: 99.3 gives 101. The height is measured at this final width, because it depends on
    // where the lines break.
    const int titleWidth = int(std::ceil(std::min(TextSizing::widthWithFont(info->trackName(), titleFont) + 1, double(W - 20))));
    const int titleHeight = int(std::ceil(TextSizing::heightWithFont(info->trackName(), titleFont, titleWidth)));
    m_titleLabel->setGeometry(titleX, 10, titleWidth, std::max(titleLineHeight, titleHeight));
    int below = bottomOf(m_titleLabel);

    m_timeLabel = nullptr;
    // One valid end of the span is enough to show the line.
    if (info->startTime().isValid() || info->endTime().isValid()) {
        auto *time = new QLabel(StringTimeDisplay::getTimeStringWithStartDate(info->startTime(), info->endTime()), header);
        time->setFont(KitStyle::font(FontRole::Text));
        time->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TertiaryText)));
        time->adjustSize();
        // The icon is sized from the text, so the label has to be adjusted first. A label 20 high
        // gives an icon of 15 and puts the text at x 10 + 15 + 3 = 28.
        const int side = std::max(0, time->height() - 5);
        auto *clock = new platform::ImageView(Icons::image(IconId::Time, 24), header);
        // The icon starts about half of those 5 points below the top of the text, which centres
        // it: with below at 40 the text is at 50 and the icon at 52.
        clock->setGeometry(10, int(below + 12.5), side, side);
        time->move(10 + side + 3, below + 10);
        m_timeLabel = time;
        below = bottomOf(time);
    }

    m_tagListView = nullptr;
    if (!info->trackTag().isEmpty()) {
        auto *tags = new QWidget(header);
        const int listWidth = W - 15;
        int x = 0, y = 0, lineHeight = 0;
        // Flows the chips from left to right and starts a new row when one doesn't fit. x and y
        // are the corner of the next slot, and a slot is the chip plus 3 on each side.
        for (const QString &tag : info->trackTag()) {
            if (tag.isEmpty())
                continue;
            auto *chip = new QLabel(tag, tags);
            chip->setTextFormat(Qt::PlainText);
            chip->setFont(KitStyle::font(FontRole::Badge));
            chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: white;"
                                               " border: 1px solid %1; padding: 1px; }").arg(Palette::css(TracksStyle::infoLink())));
            chip->adjustSize();
            // In a list 300 wide, chips of 100 take 106 each; the third would end at 318 and
            // wraps. The test x > 0 keeps a chip wider than the list from leaving an empty row
            // above it.
            if (x > 0 && x + chip->width() + 6 > listWidth) {
                x = 0;
                y += lineHeight + 3;
                lineHeight = 0;
            }
            chip->move(x + 3, y + 3);
            x += chip->width() + 6;
            lineHeight = std::max(lineHeight, chip->height() + 6);
        }
        // y is the top of the last row, so its height is still to be added. If all the tags are
        // empty strings the view has height 0.
        tags->setGeometry(10, below + 3, listWidth, y + lineHeight);
        m_tagListView = tags;
        below = bottomOf(tags);
    }

    const QString unknown = text("未知");
    QString places = text("从“%@”到“%@”");
    // Each replacement takes the first placeholder still in the string, so a translation must name
    // the start before the end.
    places.replace(places.indexOf(QStringLiteral("%@")), 2, info->startPosName().isEmpty() ? unknown : info->startPosName());
    places.replace(places.indexOf(QStringLiteral("%@")), 2, info->endPosName().isEmpty() ? unknown : info->endPosName());
    m_placesLabel = new QLabel(places, header);
    m_placesLabel->setTextFormat(Qt::PlainText);
    m_placesLabel->setFont(KitStyle::font(FontRole::Text));
    m_placesLabel->setWordWrap(true);
    m_placesLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    m_placesLabel->setGeometry(10, below + 5, W - 20,
                               int(std::ceil(TextSizing::heightWithFont(places, m_placesLabel->font(), W - 20))));

    const int avatarTop = bottomOf(m_placesLabel) + 5;
    m_createrButton = new KorvaIMProfileButton(QRectF(10, avatarTop, 32, 32), header);
    m_createrLabel = new QLabel(info->createrName().isEmpty() ? unknown : info->createrName(), header);
    m_createrLabel->setTextFormat(Qt::PlainText);
    m_createrLabel->setFont(KitStyle::font(FontRole::Body));
    m_createrLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Brand)));
    // An avatar at x 10 and 32 wide has right() 41, so the name starts at 52.
    const int nameX = m_createrButton->geometry().right() + 1 + 10;
    m_createrLabel->setGeometry(nameX, avatarTop, W - nameX - 10, 32);
    connect(m_createrButton, &QAbstractButton::clicked, this, &CloudTrackInfoViewController::createrBtnClick);
    auto *nameTap = new platform::TapGestureRecognizer(m_createrLabel);
    QPointer<CloudTrackInfoViewController> self(this);
    nameTap->setAction([self](platform::GestureRecognizer &tap) {
        if (self && tap.state() == platform::GestureRecognizer::State::Recognized)
            self->creatLabClick();
    });
    // The id 0 stands for no known user: nothing is looked up and the recorded name stays.
    if (info->createrId() != 0) {
        // Guarded pointers, because a reload may have replaced this header by the time the lookup
        // answers.
        QPointer<KorvaIMProfileButton> avatar(m_createrButton);
        QPointer<QLabel> name(m_createrLabel);
        const KorvaIMUserInfoPtr stored = KorvaIMUserInfo::userInfoWithID(info->createrId(), [avatar, name](const KorvaIMUserInfoPtr &user) {
            if (!user)
                return;
            if (avatar) {
                avatar->setProfileInfo(user);
                avatar->setGender(user->gender());
            }
            // A user without a display name leaves the name recorded with the track in place.
            if (name && !user->displayName().isEmpty())
                name->setText(user->displayName());
        });
        // A record that is already at hand fills the avatar at once, without waiting for the
        // callback; the name label is left alone here.
        if (stored) {
            m_createrButton->setProfileInfo(stored);
            m_createrButton->setGender(stored->gender());
        }
    }
    header->resize(W, bottomOf(m_createrButton) + 8);
    return header;
}

void CloudTrackInfoViewController::createrBtnClick()
{
    // The avatar opens the user it shows, with the record it shows; the name the track's
    // recorded creator.
    const auto profile = m_createrButton ? m_createrButton->profileInfo() : nullptr;
    // The avatar has no profile until the lookup in buildHeaderView has supplied one, so a tap
    // before that does nothing.
    if (!profile || profile->ID() == 0)
        return;
    // A full record is passed on as it is; any other kind of profile can only give its ID.
    if (const auto record = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(profile))
        ProfileRoutes::shared().openUserHomeWithUser(this, record);
    else
        ProfileRoutes::shared().openUserHome(this, profile->ID());
}

void CloudTrackInfoViewController::creatLabClick()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info && info->createrId() != 0)
        ProfileRoutes::shared().openUserHome(this, info->createrId());
}
