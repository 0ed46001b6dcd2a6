/*
 * Builds the top of a user's home: cover, avatar, name, signature, medal count and region, then
 * the leader box and a menu of counts. The setters copy a record into the labels or the box, and
 * layoutSubviews() places the parts from the current size. The header's height follows the leader
 * box: the box measures itself, guideInfoHeightUpdated() turns that into the header height, and
 * heightUpdatedBlock tells the owner. Until the first report m_sectionHeight is below 0 and a
 * placeholder height is used. Scrolling reaches the cover only if the owner calls
 * headerViewViewDidScroll().
 */
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Profile/Screens/HomeHeader/HomeHeaderDrawings.h"
#include "Profile/Screens/HomeHeader/ImpressionViewController.h"
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Base/Text/StringValidators.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {


constexpr int kUserHomeRegionIconSide = 12;

// A title over a stretched plate (the medal count) or beside a leading icon (the region).
class UserHomeTitledButton : public QAbstractButton
{
public:
    explicit UserHomeTitledButton(QWidget *parent)
        : QAbstractButton(parent)
    {
    }

    QImage plate;
    QImage icon;
    QColor titleColor;
    int titleInset = 0;

    // Adds up the same parts that paintEvent() draws, plus 2 spare points so that the text isn't
    // clipped. With no inset, the 12-point icon and a text 40 wide, the result is 54 wide and at
    // least 12 high.
    QSize sizeHint() const override
    {
        const int iconWidth = icon.isNull() ? 0 : kUserHomeRegionIconSide;
        const QFontMetrics metrics(font());
        return QSize(titleInset + iconWidth + metrics.horizontalAdvance(text()) + 2,
                     std::max(metrics.height(), iconWidth));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The plate goes first, stretched to the whole button, so the icon and title are drawn
        // over it.
        if (!plate.isNull())
            p.drawImage(QRectF(rect()), plate);
        // x moves along as parts are drawn: the medal button's text starts at its inset of 20, the
        // region's at 12, just after the icon.
        int x = titleInset;
        if (!icon.isNull()) {
            p.drawImage(QRectF(x, (height() - kUserHomeRegionIconSide) / 2.0, kUserHomeRegionIconSide,
                               kUserHomeRegionIconSide),
                        icon);
            x += kUserHomeRegionIconSide;
        }
        p.setPen(titleColor);
        p.setFont(font());
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

QWidget *userHomeHairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    platform::setBackgroundColor(line, Palette::color(PaletteRole::SeparatorCool));
    return line;
}

// Gives 0 when the user, the settings or the authentication record is absent, so the leader box
// can be handed a status for any user, null included.
int userHomeGuideStatus(const KorvaIMUserInfoPtr &user)
{
    if (!user || !user->userSettingInfo || !user->userSettingInfo->guideAuthentication)
        return 0;
    return user->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
}

} // namespace

UserHomeHeaderView::UserHomeHeaderView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    HomeHeaderDrawings::ensureRegistered();
    const int w = int(frame.width());
    setGeometry(frame.toRect());

    // Child widgets stack in the order they are made, so the avatar and labels created after the
    // cover appear on top of it.
    m_cover = new ZoomCoverView(QRectF(0, 0, w, kCoverHeight), this);
    m_cover->setOriginalImage(
        Icons::image(IconId::UserHomeCover, QSize(std::max(w, 1), kCoverHeight), PaletteRole::Brand));

    m_content = new QWidget(this);
    platform::setBackgroundColor(m_content, Palette::color(PaletteRole::PageLight));

    const double avatarSide = UserHomeHeaderLogic::kAvatarSide;
    m_avatar = new KorvaIMProfileButton(QRectF(15, 82, avatarSide, avatarSide), 1.0, this);
    m_avatar->setPlaceholderImage(Icons::imageForName(QStringLiteral("ic_default_avatar"), int(avatarSide)));
    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(0);
    });

    // One style serves both labels; just the font is swapped before the signature label is made.
    // Touches pass through the two labels.
    KitText::LabelStyle onBrand{.font = KitStyle::boldFont(FontRole::Headline),
                                .color = Palette::color(PaletteRole::OnBrand),
                                .colouring = KitText::Colouring::StyleSheet,
                                .passesTouches = true};
    m_nameLabel = KitText::makeLabel(this, onBrand);
    // The name is written as HTML by both rebuildNameLine() and setQuilboUserDto().
    m_nameLabel->setTextFormat(Qt::RichText);
    onBrand.font = KitStyle::font(FontRole::Caption, QFont::Normal);
    m_signatureLabel = KitText::makeLabel(this, onBrand);
    m_signatureLabel->setWordWrap(true);

    auto *archive = new UserHomeTitledButton(this);
    QFont archiveFont = archive->font();
    archiveFont.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    archive->setFont(archiveFont);
    archive->plate = Icons::image(IconId::UserHomeMedalPlate, QSize(48, 19), PaletteRole::Warning);
    archive->titleColor = Palette::color(PaletteRole::OnBrand);
    archive->titleInset = 20;
    connect(archive, &QAbstractButton::clicked, this, [this] {
        if (archivementBlock)
            archivementBlock();
    });
    m_archiveButton = archive;

    auto *region = new UserHomeTitledButton(this);
    QFont regionFont = region->font();
    regionFont.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    region->setFont(regionFont);
    region->icon = Icons::image(IconId::SportLocation, kUserHomeRegionIconSide, PaletteRole::TertiaryText);
    region->titleColor = Palette::color(PaletteRole::TertiaryText);
    // The region is a button for its drawing alone; it takes no clicks.
    region->setAttribute(Qt::WA_TransparentForMouseEvents);
    region->hide();
    m_regionButton = region;

    // A child of m_content, so its frame counts from the bottom of the cover and not from the top
    // of the header.
    m_guideInfoView = new UserGuideInfoView(m_content);
    m_guideInfoView->resumeClickBlock = [this](UserGuideInfoView *section) {
        if (resumeActionBlock)
            resumeActionBlock(section);
    };
    m_guideInfoView->impressionClickBlock = [this](UserGuideInfoView *section, const QList<KRImpressionPtr> &list) {
        if (impressionActionBlock)
            impressionActionBlock(section, list);
    };
    m_guideInfoView->heightUpdatedBlock = [this](UserGuideInfoView *section, double height) {
        guideInfoHeightUpdated(section, height);
    };

    m_menuView = new QXUserMenuView(this);
    m_topLine = userHomeHairline(this);
    m_bottomLine = userHomeHairline(this);
    layoutSubviews();
}

// m_userInfo is stored before anything else because setStatus() can make the box report a height,
// which lays out the header and rebuilds the name from m_userInfo. The layout at the end is still
// needed: the signature and region texts change after that point.
void UserHomeHeaderView::setUserInfo(const KorvaIMUserInfoPtr &user)
{
    m_userInfo = user;
    m_guideInfoView->setUserInfo(user);
    m_guideInfoView->setStatus(userHomeGuideStatus(user));
    if (!user) {
        layoutSubviews();
        return;
    }
    m_avatar->setProfileInfo(user);
    m_avatar->setGender(user->gender());
    if (StringValidators::isValidString(user->signature()))
        m_signatureLabel->setText(user->signature());
    m_archiveButton->setText(UserHomeHeaderLogic::medalTitle(user->achieveNum));
    // A place ID of 0 means no region to look up. For an ID the area data doesn't know, the title
    // is just the leading space, which otherwise keeps the name off the icon.
    if (user->placeID != 0) {
        const std::optional<QString> place =
            AreaDataManager::shareAreaDataManager().provinceAndcityAndContryForId(user->placeID);
        setRegionTitle(QStringLiteral(" ") + place.value_or(QString()));
        m_regionButton->show();
    }
    layoutSubviews();
}

// Resizes at once, since the button's width comes from its text; layoutSubviews() later places it
// and applies the same size.
void UserHomeHeaderView::setRegionTitle(const QString &title)
{
    m_regionButton->setText(title);
    m_regionButton->resize(m_regionButton->sizeHint());
}

// Shows a partner member's nickname and avatar. While this record is set, layoutSubviews() leaves
// the name label alone, so the nickname isn't replaced by the user's display name.
void UserHomeHeaderView::setQuilboUserDto(const QuilboUserDtoPtr &partnerUser)
{
    m_quilboUserDto = partnerUser;
    if (!partnerUser) {
        layoutSubviews();
        return;
    }
    m_avatar->setImageUrl(partnerUser->avatar);
    m_avatar->setProfileType(1);
    const QString format = KRLocalizedString(QStringLiteral("枫屿昵称:%@"));
    QString name = format;
    // Swaps in the nickname at the first placeholder. A translation without one is shown
    // unchanged.
    const int at = name.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        name.replace(at, 2, partnerUser->nick_name);
    // The label reads HTML, so the name is escaped after the nickname is in place: a nickname like
    // a<b appears as typed. The pre style keeps runs of spaces that HTML would fold into one.
    m_nameLabel->setText(QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(name.toHtmlEscaped()));
    // Stored for the record; the avatar draws no mark for a partner profile.
    m_avatar->setGender(partnerUser->sex == 1 ? 1 : 2);
    layoutSubviews();
}

void UserHomeHeaderView::setResume(const NewOutingResumePtr &resume)
{
    m_resume = resume;
    m_guideInfoView->setResume(resume);
}

void UserHomeHeaderView::setAppraiseInfo(const KRAppraiseInfoPtr &appraise)
{
    m_appraiseInfo = appraise;
    m_guideInfoView->setAppraiseInfo(appraise);
}

void UserHomeHeaderView::setHiddenArchiveBtn(bool hidden)
{
    m_archiveButton->setHidden(hidden);
}

// Spreads one reply over the menu and the box. The three counts are set every time, while the
// résumé and appraisal are passed on only when the reply yields them, so an absent one doesn't
// clear what was set earlier.
void UserHomeHeaderView::applyUserInfoExt(const QVariantMap &reply)
{
    const UserHomeHeaderLogic::Counts counts = UserHomeHeaderLogic::countsFromUserInfoExt(reply);
    m_menuView->setTrackCount(counts.tracks);
    m_menuView->setAlbumCount(counts.albums);
    m_menuView->setActivityCount(counts.outings);
    if (const NewOutingResumePtr resume = UserHomeHeaderLogic::resumeFromUserInfoExt(reply))
        setResume(resume);
    if (const KRAppraiseInfoPtr appraise = UserHomeHeaderLogic::appraiseFromUserInfoExt(reply))
        setAppraiseInfo(appraise);
}

// Replaces both action blocks, so a block of the caller's own has to be assigned after this call.
// The host is read at the time of the tap, and without one the tap does nothing.
void UserHomeHeaderView::setHostViewController(platform::ViewController *host)
{
    m_host = host;
    resumeActionBlock = [this](UserGuideInfoView *) {
        if (m_host)
            OutingsRoutes::shared().openLeaderResume(m_host, m_userInfo ? m_userInfo->uid : 0);
    };
    impressionActionBlock = [this](UserGuideInfoView *, const QList<KRImpressionPtr> &impressions) {
        // The page can only be pushed when the host sits in a navigation controller; otherwise the
        // tap is ignored.
        if (m_host && m_host->navigationController())
            m_host->navigationController()->pushViewController(new ImpressionViewController(impressions), true);
    };
}

void UserHomeHeaderView::headerViewViewDidScroll(platform::ScrollView *scrollView)
{
    m_cover->zoomCoverDidScroll(scrollView);
}

void UserHomeHeaderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A header shown before any user was set still learns whether it has a section.
    if (m_sectionHeight < 0)
        m_guideInfoView->layoutSubviews();
}

void UserHomeHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Needs a user: m_userInfo is used without a test here, and layoutSubviews() checks it before
// calling. The line is built to fit the current width, so it has to be redone when the header is
// resized.
void UserHomeHeaderView::rebuildNameLine()
{
    const double limit = UserHomeHeaderLogic::nameLimitWidth(width());
    QFont levelFont(QStringLiteral("Helvetica"));
    levelFont.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    levelFont.setBold(true);
    levelFont.setItalic(true);
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedStringWithStringColor(
        m_userInfo->displayName(), Palette::color(PaletteRole::OnBrand), m_nameLabel->font(), m_userInfo->level,
        Palette::color(PaletteRole::LevelBadge), levelFont, std::max(0.0, limit));
    m_nameLabel->setText(line ? line->html() : QString());
}

// The signature is placed first because the medal, name and region frames are all worked out from
// its frame. The leader box and the menu come last, since the box can change the header's height
// while it is being placed.
void UserHomeHeaderView::layoutSubviews()
{
    const double w = width();
    const double h = height();
    m_content->setGeometry(QRectF(0, kCoverHeight, w, std::max(0.0, h - kCoverHeight - kMenuHeight)).toRect());
    m_avatar->setFrame(QRectF(15, 82, UserHomeHeaderLogic::kAvatarSide, UserHomeHeaderLogic::kAvatarSide));

    const double signatureWidth = w - UserHomeHeaderLogic::kTextX - 70;
    // An empty label can still report a line's height, so an empty signature is counted as 0.
    const double fitted = m_signatureLabel->text().isEmpty()
                              ? 0
                              : m_signatureLabel->heightForWidth(int(std::max(0.0, signatureWidth)));
    const QRectF signature = UserHomeHeaderLogic::signatureFrame(w, fitted);
    m_signatureLabel->setGeometry(signature.toRect());
    m_archiveButton->setGeometry(UserHomeHeaderLogic::medalFrame(signature).toRect());

    // A partner member keeps the nickname text its record gave.
    if (m_userInfo && !m_quilboUserDto)
        rebuildNameLine();
    // An empty name gets no size at all, so that the frame isn't worked out from the label's own
    // minimum.
    const QSize nameSize = m_nameLabel->text().isEmpty() ? QSize(0, 0) : m_nameLabel->sizeHint();
    m_nameLabel->setGeometry(UserHomeHeaderLogic::nameFrame(w, QSizeF(nameSize), signature).toRect());

    // The region sits 8 points below the signature: a bottom edge at 130.4 puts it at 138.
    m_regionButton->move(int(signature.x()), int(std::lround(signature.bottom() + 8)));
    m_regionButton->resize(m_regionButton->sizeHint());

    // Until the section has measured itself it is given the placeholder height; a hidden
    // section keeps its 0 so that it does not measure again on every header layout.
    const double sectionHeight = m_sectionHeight < 0 ? UserHomeHeaderLogic::kSectionPlaceholderHeight : m_sectionHeight;
    const double sectionX = UserHomeHeaderLogic::kSectionX;
    // A new width can make the box lay itself out and report another height from inside this call,
    // which resizes the header and runs this method again, nested. The nested pass sets the same
    // box size, so it ends there.
    m_guideInfoView->setGeometry(
        QRectF(sectionX, UserHomeHeaderLogic::kSectionY, w - 2 * sectionX, sectionHeight).toRect());
    // Reads the height again instead of using h above, which is out of date if the box has just
    // changed the header's height.
    updateMenuViewFrame();
}

void UserHomeHeaderView::updateMenuViewFrame()
{
    const double w = width();
    const double h = height();
    m_menuView->setGeometry(QRectF(0, h - kMenuHeight, w, kMenuHeight).toRect());
    // Hairlines 0.6 points high take one whole point on a point grid.
    m_topLine->setGeometry(0, int(std::floor(h - kMenuHeight - UserHomeHeaderLogic::kHairline)), int(w), 1);
    // In a header 400 high, 400 - 0.6 is rounded down to 399, so the line fills the last row and
    // isn't pushed out of view.
    m_bottomLine->setGeometry(0, int(std::floor(h - UserHomeHeaderLogic::kHairline)), int(w), 1);
    // The menu is raised before the lines; the bottom line lies over the menu's last row and would
    // be covered if the order were reversed.
    m_menuView->raise();
    m_topLine->raise();
    m_bottomLine->raise();
}

// Takes the box's new height, resizes the header to match and tells the owner. The owner is also
// told on the first report when the height didn't change, so it learns that the box has been
// measured.
void UserHomeHeaderView::guideInfoHeightUpdated(UserGuideInfoView *section, double height)
{
    const bool first = m_sectionHeight < 0;
    // Stored before the resize, because resizing can run layoutSubviews() at once and that reads
    // m_sectionHeight.
    m_sectionHeight = height;
    const QRectF sectionFrame(UserHomeHeaderLogic::kSectionX, UserHomeHeaderLogic::kSectionY, section->width(), height);
    const double headerHeight = UserHomeHeaderLogic::headerHeightForSection(sectionFrame);
    // Compared in whole points: a computed 412.6 becomes 413, and a header already 413 high isn't
    // resized. The owner still receives 412.6.
    const bool changed = std::lround(headerHeight) != this->height();
    if (changed)
        resize(width(), int(std::lround(headerHeight)));
    // Called even without a resize, and because a hidden header gets its resize event only when it
    // is shown.
    layoutSubviews();
    if ((changed || first) && heightUpdatedBlock)
        heightUpdatedBlock(this, headerHeight);
}
