/*
 * Builds the header above a local track's information rows and keeps the page in step with the
 * track store. Appearing on screen and a change note for the same track both end in reloadView,
 * which makes a new header widget and footer, then refreshes the rows. getHeaderView stacks its
 * blocks from the top down, carrying the bottom edge of the last one along, because the badge,
 * time row and tags may be absent. The label members point at children of the header built last.
 * Taps on the avatar and on the creator's name leave through the profile routes.
 */
#include "Tracks/Screens/Detail/LocalTrackInfoViewController.h"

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
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPointer>

LocalTrackInfoViewController::LocalTrackInfoViewController(QObject *parent) : BaseTrackInfoDetailViewController(parent) {}

// The token stays 0 until viewDidLoad registers the observer, so a page that was never loaded has
// nothing to remove.
LocalTrackInfoViewController::~LocalTrackInfoViewController()
{
    if (m_changeObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_changeObserver);
}

void LocalTrackInfoViewController::viewDidLoad()
{
    BaseTrackInfoDetailViewController::viewDidLoad();
    if (trackData() && trackData()->trackInfo())
        setTitle(trackData()->trackInfo()->trackName());
    // The observer holds the page weakly, so a note delivered after the page is gone does nothing.
    QPointer<LocalTrackInfoViewController> self(this);
    m_changeObserver = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
        this, [self](const TrackDataHasBeenChangeNote &note) {
            if (self)
                self->refreshTrackDataAndRefreshView(note.trackInfo);
        });
    viewDidLayoutSubviews();
}

void LocalTrackInfoViewController::viewWillAppear(bool animated)
{
    BaseTrackInfoDetailViewController::viewWillAppear(animated);
    reloadView();
}

void LocalTrackInfoViewController::reloadView()
{
    // Callers may ask for a reload before the view exists. Nothing is lost by returning, since
    // viewWillAppear reloads again.
    if (!isViewLoaded() || !tableView())
        return;
    // The header is replaced rather than updated, because a changed name, tag list or time span
    // moves the blocks below it.
    tableView()->setTableHeaderView(getHeaderView());
    auto *footer = new QWidget;
    footer->resize(tableView()->width(), 10);
    tableView()->setTableFooterView(footer);
    if (trackData() && trackData()->trackInfo())
        setTitle(trackData()->trackInfo()->trackName());
    // The row data is rebuilt before the table is told to reload, so that the table reads the new
    // rows.
    reloadTrackData();
    tableView()->reloadData();
}

void LocalTrackInfoViewController::refreshTrackDataAndRefreshView(const KorvaTrackInfoPtr &changed)
{
    const KorvaTrackInfoPtr own = trackData() ? trackData()->trackInfo() : nullptr;
    // Tracks are matched by store id, not by pointer, since the note may carry another record of
    // the same track. An empty id matches nothing, otherwise two unsaved tracks would be taken for
    // one.
    if (!changed || !own || changed->storeID().isEmpty() || changed->storeID() != own->storeID())
        return;
    // When the store returns no data, the page keeps what it has and is still redrawn.
    if (KorvaTrackDataPtr reloaded = TrackDataManager::manager()->trackDataForTrack(changed))
        setTrackData(reloaded);
    reloadView();
}

QLabel *LocalTrackInfoViewController::tagViewWithTag(const QString &tag, QWidget *parent)
{
    auto *chip = new QLabel(tag, parent);
    chip->setFont(KitStyle::font(FontRole::Badge));
    // One arg call fills both %1 places, so text and border share the link colour.
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: white; border: 1px solid %1;"
                                       " border-radius: 3px; padding: 1px 3px; }").arg(Palette::css(TracksStyle::infoLink())));
    // The flow layout in getHeaderView reads the chip's width and height right after this call, so
    // the size must be settled here.
    chip->adjustSize();
    return chip;
}

QWidget *LocalTrackInfoViewController::getHeaderView()
{
    // The layout is computed against the default window width, not the table's current width.
    const int S = platform::kDefaultWindowSize.width();
    auto *header = new QWidget;
    platform::setBackgroundColor(header, Qt::white);
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // Without track info the header shrinks to an empty strip 8 high.
    if (!info) {
        header->resize(S, 8);
        return header;
    }
    m_nameLabel = new QLabel(info->trackName(), header);
    m_nameLabel->setFont(KitStyle::font(FontRole::Figure));
    m_nameLabel->setWordWrap(true);
    // The name takes its text width plus 1 against rounding, capped to leave 10 on either side. If
    // S were 375, the cap would be 355, and a longer name wraps and grows in height instead.
    const double nameWidth = std::min(TextSizing::widthWithFont(info->trackName(), m_nameLabel->font()) + 1, double(S - 20));
    const double nameHeight = TextSizing::heightWithFont(info->trackName(), m_nameLabel->font(), nameWidth);
    m_nameLabel->setGeometry(10, 10, int(std::ceil(nameWidth)), int(std::ceil(nameHeight)));
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to get the first free
    // one: a label at y 10 with height 20 has bottom 29 and gives 30.
    double G = m_nameLabel->geometry().bottom() + 1;
    double nameBadgeBottom = G;
    m_sourceBadge = nullptr;
    if (!m_isOpenKmlOrGpx) {
        m_sourceBadge = new QLabel(QStringLiteral(" %1 ").arg(info->sourceName()), header);
        m_sourceBadge->setFont(KitStyle::font(FontRole::Caption));
        m_sourceBadge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px;"
                                                    " border: 0.5px solid %1; }").arg(Palette::css(PaletteRole::Brand)));
        m_sourceBadge->adjustSize();
        const int badgeWidth = m_sourceBadge->width();
        // The badge sits at the right edge if it fits beside the name, else below it. If S were
        // 375, a 300 wide name and a 50 wide badge need 360, more than 355, so the badge goes
        // under the name; a 200 wide name leaves it at x 315. A name at the full width cap always
        // pushes it down.
        if (nameWidth + badgeWidth + 10 > S - 20)
            m_sourceBadge->move(10, int(G) + 5);
        else
            m_sourceBadge->move(S - badgeWidth - 10, 15);
        G = m_sourceBadge->geometry().bottom() + 1;
        nameBadgeBottom = std::max(nameBadgeBottom, G);
    }
    double H = nameBadgeBottom;
    m_timeLabel = nullptr;
    if (info->startTime().isValid() || info->endTime().isValid()) {
        m_timeLabel = new QLabel(StringTimeDisplay::getTimeStringWithStartDate(info->startTime(), info->endTime()), header);
        m_timeLabel->setFont(KitStyle::font(FontRole::Body));
        m_timeLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TertiaryText)));
        m_timeLabel->adjustSize();
        // The clock is 5 smaller than the text height and starts about 2.5 lower, which centres it
        // on the text: a label 20 high gets an icon of 15.
        const int side = std::max(0, m_timeLabel->height() - 5);
        auto *clock = new platform::ImageView(Icons::image(IconId::Time, 24), header);
        clock->setGeometry(10, int(G + 12.5), side, side);
        m_timeLabel->move(10 + side + 3, int(G + 10));
        H = m_timeLabel->geometry().bottom() + 1;
    }
    // The tags and places follow the time row when there is one, else the name and badge.
    double K = m_timeLabel ? H : G;
    m_tagChips.clear();
    QStringList tags;
    for (const QString &tag : info->trackTag())
        if (!tag.isEmpty())
            tags.append(tag);
    if (!info->trackTag().isEmpty()) {
        // Chips flow in lines within the width, wrapping when the next one does not fit.
        const double left = 10, right = S - 5;
        double x = left, y = H + 3, lineHeight = 0;
        for (const QString &tag : tags) {
            QLabel *chip = tagViewWithTag(tag, header);
            // The x > left test keeps a chip wider than the line on a line of its own instead of
            // wrapping past an empty one. If S were 375, right would be 370: a 60 wide chip at x
            // 320 would end at 380, so it moves to x 10 on the next line.
            if (x > left && x + chip->width() > right) {
                x = left;
                y += lineHeight + 4;
                lineHeight = 0;
            }
            chip->move(int(x), int(y));
            x += chip->width() + 5;
            lineHeight = std::max(lineHeight, double(chip->height()));
            m_tagChips.append(chip);
        }
        K = y + lineHeight;
    }
    const QString unknown = KRLocalizedString(QStringLiteral("未知"));
    QString placesText = KRLocalizedString(QStringLiteral("从“%@”到“%@”"));
    // The start name fills the first placeholder, which leaves the second one as the next match
    // for the end name.
    placesText.replace(placesText.indexOf(QStringLiteral("%@")), 2,
                       info->startPosName().isEmpty() ? unknown : info->startPosName());
    placesText.replace(placesText.indexOf(QStringLiteral("%@")), 2, info->endPosName().isEmpty() ? unknown : info->endPosName());
    m_placesLabel = new QLabel(placesText, header);
    m_placesLabel->setFont(KitStyle::font(FontRole::Body));
    m_placesLabel->setWordWrap(true);
    m_placesLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    const double placesHeight = TextSizing::heightWithFont(placesText, m_placesLabel->font(), S - 20);
    m_placesLabel->setGeometry(10, int(K + 5), S - 20, int(std::ceil(placesHeight)));

    // The creator: the user's avatar (a placeholder without a creator id), the name beside it.
    const int avatarTop = m_placesLabel->geometry().bottom() + 1 + 5;
    m_createrButton = new KorvaIMProfileButton(QRectF(10, avatarTop, 32, 32), header);
    m_createrLabel = new QLabel(info->createrName().isEmpty() ? unknown : info->createrName(), header);
    m_createrLabel->setFont(KitStyle::font(FontRole::Body));
    m_createrLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Brand)));
    const int nameX = m_createrButton->geometry().right() + 1 + 10;
    m_createrLabel->setGeometry(nameX, avatarTop, S - nameX - 10, 32);
    connect(m_createrButton, &QAbstractButton::clicked, this, &LocalTrackInfoViewController::createrBtnClick);
    // A QLabel has no clicked signal, so the name needs a tap recognizer of its own.
    auto *nameTap = new platform::TapGestureRecognizer(m_createrLabel);
    QPointer<LocalTrackInfoViewController> self(this);
    nameTap->setAction([self](platform::GestureRecognizer &tap) {
        if (self && tap.state() == platform::GestureRecognizer::State::Recognized)
            self->creatLabClick();
    });
    // A creator id of 0 means no known user. Otherwise a stored record is shown at once, while the
    // callback may deliver one later; by then the header may have been rebuilt, hence the guarded
    // pointer to this avatar.
    if (info->createrId() != 0) {
        QPointer<KorvaIMProfileButton> avatar(m_createrButton);
        const KorvaIMUserInfoPtr stored = KorvaIMUserInfo::userInfoWithID(info->createrId(), [avatar](const KorvaIMUserInfoPtr &user) {
            if (user && avatar) {
                avatar->setProfileInfo(user);
                avatar->setGender(user->gender());
            }
        });
        if (stored) {
            m_createrButton->setProfileInfo(stored);
            m_createrButton->setGender(stored->gender());
        }
    }
    header->resize(S, m_createrButton->geometry().bottom() + 1 + 8);
    return header;
}

void LocalTrackInfoViewController::createrBtnClick()
{
    // The avatar opens the user it shows, with the record it shows; the name the track's
    // recorded creator.
    const auto profile = m_createrButton ? m_createrButton->profileInfo() : nullptr;
    if (!profile || profile->ID() == 0)
        return;
    // A full user record is handed over whole; any other profile is opened by its id.
    if (const auto record = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(profile))
        ProfileRoutes::shared().openUserHomeWithUser(this, record);
    else
        ProfileRoutes::shared().openUserHome(this, profile->ID());
}

void LocalTrackInfoViewController::creatLabClick()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info && info->createrId() != 0)
        ProfileRoutes::shared().openUserHome(this, info->createrId());
}
