/*
 * Shows a user's avatar, name, signature and gender mark over a background and fades them as a
 * list scrolls. A new record is stored, copied into the labels and then laid out, since the
 * signature's height depends on its text. Scrolling takes a separate path: offset, top inset and
 * view height go to UserHomeHeaderLogic, whose answer sets the opacity and the title. Resizing
 * only repeats the layout.
 */
#include "Profile/Screens/HomeHeader/FriendHeaderView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Profile/Screens/HomeHeader/HomeHeaderDrawings.h"
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Base/Text/StringValidators.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <cmath>

namespace {

// Used both to draw the picture and to place its label, so the two sizes stay in step.
constexpr int kFriendHeaderGenderSide = 16;

} // namespace

FriendHeaderView::FriendHeaderView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    HomeHeaderDrawings::ensureRegistered();
    // The children must exist before the geometry is set, because a resize event leads to
    // layoutSubviews, which dereferences them.
    initViews();
    setGeometry(frame.toRect());
}

void FriendHeaderView::initViews()
{
    m_background = new platform::ImageView(this);
    m_background->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);

    // One effect on this container fades everything inside it together. The title is a child of
    // the view itself, so it can still show at opacity 0.
    m_infoContainer = new QWidget(this);
    m_infoOpacity = new QGraphicsOpacityEffect(m_infoContainer);
    m_infoOpacity->setOpacity(1);
    m_infoContainer->setGraphicsEffect(m_infoOpacity);
    m_avatar = new KorvaIMProfileButton(QRectF(0, 0, kAvatarSide, kAvatarSide), 1.0, m_infoContainer);
    m_avatar->setPlaceholderImage(Icons::imageForName(QStringLiteral("ic_default_avatar"), kAvatarSide));
    // The delegate is read at click time, so it may be set after construction; without one a click
    // does nothing.
    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->headerViewUserButtonClick(this, m_avatar);
    });
    m_genderMark = new QLabel(m_infoContainer);
    m_genderMark->setScaledContents(true);
    // The mark overlaps the avatar, and clicks on it must reach the button beneath.
    m_genderMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitText::LabelStyle onBrand{.font = KitStyle::boldFont(FontRole::Title),
                                .color = Palette::color(PaletteRole::OnBrand),
                                .colouring = KitText::Colouring::StyleSheet,
                                .alignment = Qt::AlignCenter,
                                .passesTouches = true};
    m_nameLabel = KitText::makeLabel(m_infoContainer, onBrand);
    onBrand.font = KitStyle::font(FontRole::Detail, QFont::Normal);
    m_signatureLabel = KitText::makeLabel(m_infoContainer, onBrand);
    m_signatureLabel->setWordWrap(true);
    onBrand.font = KitStyle::boldFont(FontRole::Headline);
    m_titleLabel = KitText::makeLabel(this, onBrand);
}

void FriendHeaderView::setUserInfo(const KorvaIMBaseUserInfoPtr &user)
{
    m_userInfo = user;
    setupViews();
}

void FriendHeaderView::setupViews()
{
    const KorvaIMBaseUserInfoPtr &user = m_userInfo;
    m_avatar->setProfileInfo(user);
    // Without a record the texts are emptied and the method returns before the code below
    // dereferences it.
    if (!user) {
        m_nameLabel->clear();
        m_signatureLabel->clear();
        m_genderMark->clear();
        layoutSubviews();
        return;
    }
    m_nameLabel->setText(user->nickName.isEmpty() ? user->displayName() : user->nickName);
    // Only a full record carries the signature and the gender.
    const auto full = std::dynamic_pointer_cast<KorvaIMUserInfo>(user);
    const QString signature = full ? full->signature() : QString();
    // Only 2 selects the woman picture; any other value, or a record that is not a
    // KorvaIMUserInfo, gets the man picture.
    const bool female = full && full->gender() == 2;
    m_signatureLabel->setText(StringValidators::isValidString(signature) ? signature
                                                                         : KRLocalizedString(QStringLiteral("no_signature")));
    m_genderMark->setPixmap(QPixmap::fromImage(Icons::imageForName(
        female ? QStringLiteral("userGender_woman_img") : QStringLiteral("userGender_man_img"), kFriendHeaderGenderSide)));
    layoutSubviews();
}

void FriendHeaderView::headerViewDidScroll(platform::ScrollView *scrollView)
{
    if (scrollView)
        configUIWhileScroll(scrollView->contentOffset().y(), scrollView->contentInset().top());
}

void FriendHeaderView::configUIWhileScroll(double contentOffsetY, double topInset)
{
    const UserHomeHeaderLogic::FriendHeaderScroll scroll =
        UserHomeHeaderLogic::friendHeaderScroll(contentOffsetY, topInset, height());
    m_infoOpacity->setOpacity(scroll.opacity);
    // Set on every scroll step, so the title empties again once the logic stops asking for it.
    m_titleLabel->setText(scroll.showsTitle && m_userInfo ? m_userInfo->displayName() : QString());
}

double FriendHeaderView::infoOpacity() const
{
    return m_infoOpacity->opacity();
}

void FriendHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Places everything from the view's size. At 375 by 200 the avatar lands at x 152, y 45, the name
// at y 120, the signature at y 145 with width 335, and the mark at x 209, y 45.
void FriendHeaderView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    // The picture below is fetched again only when its size in view units differs from the view's,
    // so repeated layouts at one size reuse it.
    m_background->setGeometry(rect());
    // The picture is drawn for the header's size, stretched over it.
    if (!size().isEmpty() && m_background->image().deviceIndependentSize().toSize() != size())
        m_background->setImage(Icons::image(Icons::idForName(QStringLiteral("userInfo_back_img")), size(), PaletteRole::Brand));
    m_infoContainer->setGeometry(rect());
    m_titleLabel->setGeometry(40, platform::kStatusBarHeight, std::max(0, w - 80), platform::kNavigationBarHeight);

    const QRect avatar((w - kAvatarSide) / 2, h / 2 - 20 - kAvatarSide / 2, kAvatarSide, kAvatarSide);
    m_avatar->setFrame(QRectF(avatar));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 5.
    m_nameLabel->setGeometry(0, avatar.bottom() + 1 + 5, w, 20);
    const int signatureWidth = std::max(0, w - 40);
    // QLabel answers -1 when it holds no text, as after clear(); the height is therefore held at 0
    // or more.
    const int signatureHeight = m_signatureLabel->heightForWidth(signatureWidth);
    m_signatureLabel->setGeometry(20, m_nameLabel->geometry().bottom() + 1 + 5, signatureWidth,
                                  std::max(0, signatureHeight));
    // The mark's top is the avatar's top; its centre lies 5 points inside the avatar's right edge.
    const int markX = avatar.x() + avatar.width() - 5 - kFriendHeaderGenderSide / 2;
    m_genderMark->setGeometry(markX, avatar.y(), kFriendHeaderGenderSide, kFriendHeaderGenderSide);
    m_genderMark->raise();
}
