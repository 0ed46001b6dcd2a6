/*
 * Draws the header of the me page: avatar, name with level and certification mark, signature, QR
 * button and the strip of counters. setup fills it from the current account or blanks it when
 * nobody is logged in, and then lays it out; the layout shortens the name to the width it finds.
 * Taps on the name are sorted by their x position, and the results go to the delegate or the level
 * block. Scrolling fades the content and moves the whole view.
 */
#include "Profile/Screens/MeViews/QXMeInfoView.h"

#include "Controls/Style/KitFonts.h"
#include "Profile/Logic/Me/MeHeaderLogic.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ScrollView.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kMeInfoAvatarSide = 60;
constexpr int kMeInfoQrSide = 22;
constexpr int kMeInfoArrowSide = 16;

// A button that draws nothing of its own: its children are the picture.
class MeInfoPlainButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The account's own signature; a record that never heard one falls back on the user's contacts
// row. A blank one shows nothing.
QString meInfoSignature(const KorvaIMPositionUserInfo &account)
{
    QString signature;
    // An unset signature and an empty one differ: only the unset one looks in the contacts, while
    // an empty one is taken as the user's choice and shows nothing.
    if (account.signature) {
        signature = *account.signature;
    } else if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager()) {
        if (const auto user = std::dynamic_pointer_cast<KorvaIMUserInfo>(contacts->userInfoByUserId(account.uid)))
            signature = user->signature();
    }
    // Trimming serves the blank test only; a signature with real text is returned with its spaces
    // intact.
    return signature.trimmed().isEmpty() ? QString() : signature;
}

// Counts the teams in the local store. A missing store or a missing list gives 0.
quint64 meInfoJoinedTeamCount()
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return 0;
    const auto teams = contacts->allLocalJoinedTeams();
    return teams ? quint64(teams->size()) : 0;
}

} // namespace

QXMeInfoView::QXMeInfoView(QWidget *parent)
    : QWidget(parent)
{
    m_background = new QWidget(this);
    m_background->setAttribute(Qt::WA_StyledBackground);
    m_background->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Brand)));

    m_contentButton = new MeInfoPlainButton(this);
    connect(m_contentButton, &QAbstractButton::clicked, this, &QXMeInfoView::userTapped);
    // The effect sits on the content button and so fades everything inside it. The background and
    // the counter strip are siblings and keep their full opacity.
    m_contentOpacity = new QGraphicsOpacityEffect(m_contentButton);
    m_contentOpacity->setOpacity(1);
    m_contentButton->setGraphicsEffect(m_contentOpacity);

    m_avatar = new KorvaIMProfileButton(QRectF(0, 0, kMeInfoAvatarSide, kMeInfoAvatarSide), 1.0, m_contentButton);
    m_avatar->setPlaceholderImage(Icons::imageForName(QStringLiteral("ic_default_avatar"), kMeInfoAvatarSide));
    connect(m_avatar, &QAbstractButton::clicked, this, &QXMeInfoView::userTapped);

    m_nameLabel = new QLabel(m_contentButton);
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setTextFormat(Qt::RichText);
    // The name label keeps its mouse events, unlike the signature, because the filter needs the
    // tap's position to tell name, level and mark apart.
    m_nameLabel->installEventFilter(this);

    m_signatureLabel = new QLabel(m_contentButton);
    QFont signatureFont = m_signatureLabel->font();
    signatureFont.setPixelSize(KitStyle::fontSize(FontRole::Text));
    m_signatureLabel->setFont(signatureFont);
    m_signatureLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::OnBrandDisabled)));
    m_signatureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_qrContainer = new QWidget(m_contentButton);
    m_qrContainer->setAttribute(Qt::WA_StyledBackground);
    m_qrContainer->setStyleSheet(QStringLiteral("background: transparent;"));
    m_qrButton = new MeInfoPlainButton(m_qrContainer);
    auto *qrImage = new QLabel(m_qrButton);
    qrImage->setPixmap(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon-two-dimension-code"), kMeInfoQrSide)));
    qrImage->setScaledContents(true);
    qrImage->setGeometry(0, 0, kMeInfoQrSide, kMeInfoQrSide);
    qrImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The QR code has its own button inside the content area, so a tap on it reaches this handler
    // and not userTapped.
    connect(m_qrButton, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->infoViewQrCodeButtonClick(this);
    });
    m_arrow = new QLabel(m_contentButton);
    m_arrow->setPixmap(QPixmap::fromImage(Icons::image(IconId::Forward, kMeInfoArrowSide, PaletteRole::OnBrand)));
    m_arrow->setScaledContents(true);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_countMenu = new QXCountMenuView(this);
    m_countMenu->setDelegate(this);
    // Runs last because it touches the avatar, the labels and the counter strip.
    setup();
}

void QXMeInfoView::setMyFriendCount(quint64 count)
{
    m_myFriendCount = count;
    m_countMenu->setCountOfFriend(count);
}

void QXMeInfoView::setUnReadMessageCount(quint64 count)
{
    m_unReadMessageCount = count;
    m_countMenu->setCountOfMessage(count);
}

void QXMeInfoView::setMyTeamCount(quint64 count)
{
    m_myTeamCount = count;
    m_countMenu->setCountOfTeam(count);
}

void QXMeInfoView::setGuideAuthenticationStatus(int status)
{
    // The mark is part of the name's text, so a new status means building that text again through
    // setup.
    m_guideStatus = status;
    setup();
}

void QXMeInfoView::setLevel(qint64 level)
{
    m_level = level;
    setup();
}

bool QXMeInfoView::showsCertification() const
{
    return m_guideStatus == MeHeaderLogic::kCertifiedStatus;
}

void QXMeInfoView::setup()
{
    // The user record is taken only while logged in, so a record left after sign-out is treated as
    // no user.
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo()
                                                                          : KorvaIMPositionUserInfoPtr();
    if (user) {
        m_avatar->setImageID(user->picID);
        m_avatar->setGender(user->gender);
        setMyTeamCount(meInfoJoinedTeamCount());
        // A width of 0 means no shortening. layoutSubviews, at the end of this method, builds the
        // text again with the real width.
        setNamelabelTextWithLimitWidth(0);
        m_signatureLabel->setText(meInfoSignature(*user));
    } else {
        m_avatar->setImageID(0);
        m_avatar->setGender(0);
        m_nameLabel->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                                 .arg(Palette::css(PaletteRole::OnBrand),
                                      KRLocalizedString(QStringLiteral("unlogin")).toHtmlEscaped()));
        // Signed out, all three counters are reset. For a logged-in user only the team count is
        // refreshed here; friends and unread messages come in through their setters.
        setMyTeamCount(0);
        setMyFriendCount(0);
        setUnReadMessageCount(0);
        m_signatureLabel->setText(QString());
    }
    layoutSubviews();
}

void QXMeInfoView::setNamelabelTextWithLimitWidth(int width)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (!user)
        return;
    const qint64 level = user->level;
    // Level 0 shows no level text at all, and the name then has that room as well.
    const QString levelText = level != 0 ? QStringLiteral(" Lv%1 ").arg(level) : QString();
    QFont levelFont(QStringLiteral("Helvetica"));
    levelFont.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    levelFont.setBold(true);
    levelFont.setItalic(true);
    const int markWidth = showsCertification() ? 14 : 0;
    QString name = user->displayName();
    if (width > 0) {
        // Level and mark are kept whole and the name gives way. With a width of 200, a level text
        // 30 wide and the mark's 14, the name gets 156 and is cut with an ellipsis beyond that.
        // The floor of 0 below covers widths too small for even the level.
        const int room = width - QFontMetrics(levelFont).horizontalAdvance(levelText) - markWidth;
        name = QFontMetrics(m_nameLabel->font()).elidedText(name, Qt::ElideRight, std::max(0, room));
    }
    // The label reads rich text, so the name is escaped; otherwise a name containing < would be
    // taken as markup.
    QString html = QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(Palette::css(PaletteRole::OnBrand), name.toHtmlEscaped());
    if (!levelText.isEmpty())
        html += QStringLiteral("<span style=\"color:%2; font-family:Helvetica; font-size:%1; font-weight:bold; "
                               "font-style:italic\">%3</span>")
                    .arg(KitStyle::cssFontSize(FontRole::Footnote))
                    .arg(Palette::css(PaletteRole::Highlight), levelText.toHtmlEscaped());
    if (showsCertification())
        html += QStringLiteral("<span style=\"color:%1\">&#x2713;</span>").arg(Palette::css(PaletteRole::Highlight));
    m_nameLabel->setText(html);
}

QRectF QXMeInfoView::levelArea() const
{
    // The area is worked out from the label's present size, so it fits the drawn text only after
    // layoutSubviews has run.
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    return MeHeaderLogic::levelArea(m_nameLabel->size(), user ? user->level : 0, showsCertification());
}

QRectF QXMeInfoView::certificationMarkArea() const
{
    return MeHeaderLogic::certificationMarkArea(m_nameLabel->size(), showsCertification());
}

void QXMeInfoView::nameTappedAt(const QPointF &point)
{
    const QRectF mark = certificationMarkArea();
    // The mark is tested before the level, so it wins where the two meet. The empty check matters
    // because an empty rectangle at 0 would still match a tap at x = 0.
    if (AccountManager::hasLoggedIn() && !mark.isEmpty() && point.x() >= mark.left() && point.x() <= mark.right()) {
        if (m_delegate)
            m_delegate->infoViewGuideAuthentionButtonClick(this);
        return;
    }
    const QRectF area = levelArea();
    // The strip spans the label's height; only its x decides.
    if (AccountManager::hasLoggedIn() && point.x() >= area.left() && point.x() <= area.right()) {
        // A tap on the level ends here even when no block is set; it does not fall through to the
        // user page.
        if (m_levelClickBlock)
            m_levelClickBlock();
        return;
    }
    userTapped();
}

bool QXMeInfoView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_nameLabel) {
        nameTappedAt(static_cast<QMouseEvent *>(event)->position());
        // Returning true stops the release here, so it does not travel on to the button beneath
        // the label and count as a second tap.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QXMeInfoView::userTapped()
{
    if (m_delegate)
        m_delegate->infoViewUserButtonClick(this);
}

void QXMeInfoView::countMenuViewDidSelectedWithIndex(QXCountMenuView *, int index)
{
    if (m_delegate)
        m_delegate->infoViewCountMenuViewClickAtIndex(this, index);
}

void QXMeInfoView::infoViewViewDidScroll(platform::ScrollView *scrollView)
{
    // The inset is passed with the offset, as the header's position depends on both.
    if (scrollView)
        configUIWhileScroll(scrollView->contentOffset().y(), scrollView->contentInset().top());
}

void QXMeInfoView::configUIWhileScroll(double contentOffsetY, double topInset)
{
    const MeHeaderLogic::ScrollState state = MeHeaderLogic::scrollState(contentOffsetY, topInset, height());
    // Scrolling changes just the opacity and the y position. No layout is needed, since the size
    // stays the same.
    m_contentOpacity->setOpacity(state.contentOpacity);
    move(x(), int(state.headerY));
}

void QXMeInfoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QXMeInfoView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    // The strip takes its fixed height first and the content gets the rest, down to 0 in a very
    // low view.
    const int contentHeight = std::max(0, h - MeHeaderLogic::kCountMenuHeight);
    m_background->setGeometry(0, 0, w, h);
    m_contentButton->setGeometry(0, 0, w, contentHeight);
    // Centres a block of 90, made of 30 free pixels above the 60 pixel avatar. With a content
    // height of 150 the avatar starts at 30 + 30 = 60.
    const int avatarY = (contentHeight - 90) / 2 + 30;
    m_avatar->setFrame(QRectF(20, avatarY, kMeInfoAvatarSide, kMeInfoAvatarSide));
    // Width kept at the right for the QR code, a gap, the arrow and the margin: 22 + 5 + 16 + 10 =
    // 53. In a view 375 wide the name starts at 90 and has 232 available.
    const int room = kMeInfoQrSide + 5 + kMeInfoArrowSide + 10;
    const int nameX = 20 + kMeInfoAvatarSide + 10;
    const int available = std::max(0, w - nameX - room);
    // The name must be shortened before its size hint is read below. Signed out, the label keeps
    // the text that setup gave it.
    if (AccountManager::hasLoggedIn())
        setNamelabelTextWithLimitWidth(std::max(0, available - 10));
    // The label is only as wide as its text plus 2 pixels, up to the available width. Tap areas
    // are measured from this size, so a wider label would shift them away from the drawn level and
    // mark.
    const int nameWidth = std::min(m_nameLabel->sizeHint().width() + 2, available);
    m_nameLabel->setGeometry(nameX, avatarY + 8, nameWidth, 20);
    m_signatureLabel->setGeometry(nameX, avatarY + 8 + 20 + 5, available, 20);
    // QR code and arrow share the avatar's middle line. With the avatar at 60 it lies at 90, which
    // puts the code at 79 and the arrow at 82.
    const int centreY = avatarY + kMeInfoAvatarSide / 2;
    m_qrContainer->setGeometry(w - room, centreY - kMeInfoQrSide / 2, kMeInfoQrSide, kMeInfoQrSide);
    m_qrButton->setGeometry(0, 0, kMeInfoQrSide, kMeInfoQrSide);
    m_arrow->setGeometry(w - room + kMeInfoQrSide + 5, centreY - kMeInfoArrowSide / 2, kMeInfoArrowSide,
                         kMeInfoArrowSide);
    m_countMenu->setGeometry(0, h - MeHeaderLogic::kCountMenuHeight, w, MeHeaderLogic::kCountMenuHeight);
}

double QXMeInfoView::contentOpacity() const
{
    return m_contentOpacity->opacity();
}
