/*
 * Shows one user in a table row and runs the friend application behind its button. Setting a user
 * goes through reloadData, which fills the avatar and the text, decides whether the button shows
 * and lays the row out. A tap enters addNewFriend, which either sends at once or first opens the
 * text editor; both ways end in addFriend. The reply may come after the row or the screen has
 * gone, so the callbacks hold weak pointers to both and a strong one to the user.
 */
#include "Profile/Kit/AddFriends/QXUserTableViewCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Logic/AddFriends/QXUserTableViewCellLogic.h"
#include "Teams/TeamsRoutes.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

QXUserTableViewCell::QXUserTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setupSubViews();
}

void QXUserTableViewCell::setupSubViews()
{
    QWidget *content = contentView();
    m_profileButton = new KorvaIMProfileButton(QRectF(kMargin, 0, kAvatarSide, kAvatarSide), 1.0, content);
    // The row takes the tap, not the avatar.
    m_profileButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_profileButton->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kAvatarSide)));

    m_userDescriptLabel = new QLabel(content);
    m_userDescriptLabel->setTextFormat(Qt::RichText); // the runs are escaped when built
    m_userDescriptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_userDescriptLabel->setWordWrap(true);
    m_userDescriptLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_userDescriptLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor tint = Palette::color(PaletteRole::BrandAccent);
    m_relationShipButton = new KRButton(content);
    m_relationShipButton->setImage(Icons::image(IconId::BrowserAddWatermark, 14, tint), KRButton::Normal);
    m_relationShipButton->setTitle(KRLocalizedString(QStringLiteral("好友")), KRButton::Normal);
    m_relationShipButton->setTitleColor(tint, KRButton::Normal);
    m_relationShipButton->setTitleFont(KitStyle::font(FontRole::Detail));
    m_relationShipButton->setTitleEdgeInsets({0, 3, 0, 0});
    ViewDrawing::roundCornerRadius(m_relationShipButton, 3, 1, tint);
    // Reads m_userInfo at the time of the tap, so a reused row applies for the user it shows then.
    connect(m_relationShipButton, &QAbstractButton::clicked, this, [this] { addNewFriend(m_userInfo); });
    // Stays hidden until reloadData has a user to judge by.
    m_relationShipButton->hide();
}

void QXUserTableViewCell::setUserInfo(const KorvaIMBaseUserInfoPtr &user)
{
    m_userInfo = user;
    reloadData();
}

void QXUserTableViewCell::reloadData()
{
    // The result replaces the stored user, so that the row and its button work with the same
    // object.
    m_userInfo = QXUserTableViewCellLogic::shownUser(m_userInfo);
    const KorvaIMBaseUserInfoPtr &user = m_userInfo;
    m_profileButton->setProfileInfo(user);
    m_profileButton->setGender(user ? user->gender() : 0);

    // Two runs: the name in 14 points, the signature under it in 12, lighter.
    QString html;
    const QString name = QXUserTableViewCellLogic::nameOf(user);
    // Size goes in first, then colour and name in a single arg call. Text put in by that call is
    // not searched again, so a name containing "%2" stays as typed.
    if (!name.isEmpty())
        html += QStringLiteral("<span style=\"font-size:%1; color:%2\">%3</span>")
                    .arg(KitStyle::cssFontSize(FontRole::Body))
                    .arg(Palette::color(PaletteRole::TextHeavy).name(), name.toHtmlEscaped());
    const QString signature = QXUserTableViewCellLogic::signatureOf(user);
    // The line break belongs to the signature, so a user without one gets a single line, centred
    // vertically by the label.
    if (!signature.isEmpty())
        html += QStringLiteral("<br><span style=\"font-size:%1; color:%2\">%3</span>")
                    .arg(KitStyle::cssFontSize(FontRole::Caption))
                    .arg(Palette::color(PaletteRole::SecondaryText).name(), signature.toHtmlEscaped());
    m_userDescriptLabel->setText(html);
    m_userDescriptLabel->setToolTip(name);
    m_relationShipButton->setVisible(QXUserTableViewCellLogic::showsAddButton(user));
    layoutSubviews();
}

void QXUserTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double rowWidth = contentView()->width();
    const double rowHeight = contentView()->height();
    // Rounded to a whole pixel: a row 61 high gives 10.5 and so 11.
    const double avatarTop = std::round((rowHeight - kAvatarSide) / 2);
    m_profileButton->setFrame(QRectF(kMargin, avatarTop, kAvatarSide, kAvatarSide));
    const double buttonLeft = rowWidth - kMargin - kButtonWidth;
    m_relationShipButton->setFrame(
        QRectF(buttonLeft, std::round((rowHeight - kButtonHeight) / 2), kButtonWidth, kButtonHeight));
    // The text ends before the button's place even when the button is hidden. In a row 320 wide
    // the button starts at 250 and the label at 60, which leaves 250 - 10 - 60 = 180; narrower
    // rows stop at 0.
    const double labelLeft = kMargin + kAvatarSide + kMargin;
    m_userDescriptLabel->setGeometry(
        QRectF(labelLeft, avatarTop, std::max(0.0, buttonLeft - kMargin - labelLeft), kAvatarSide).toRect());
}

void QXUserTableViewCell::addNewFriend(const KorvaIMBaseUserInfoPtr &user)
{
    // A screen is required here even for the direct way, since the text editor needs one to open
    // from. addFriend can do without it and then shows no progress or message.
    if (!user || user->uid <= 0 || !m_respoderVC)
        return;
    if (!QXUserTableViewCellLogic::needsApplyText(user)) {
        addFriend(user, QString());
        return;
    }
    // The editor can outlive the row; a text confirmed after that is dropped.
    QPointer<QXUserTableViewCell> self(this);
    TeamsRoutes::ApplyTextRequest request;
    request.title = KRLocalizedString(QStringLiteral("好友验证信息"));
    request.tips = KRLocalizedString(QStringLiteral("你需要发送验证申请，等待对方通过"));
    request.preText = QXUserTableViewCellLogic::applyPreText();
    // The user asked about, even if the row shows another by the time the text comes back.
    request.confirmed = [self, user](const QString &text) {
        if (self)
            self->addFriend(user, text);
    };
    TeamsRoutes::shared().openApplyTextEditor(m_respoderVC, request);
}

void QXUserTableViewCell::addFriend(const KorvaIMBaseUserInfoPtr &user, const QString &applyMsg)
{
    // Checked again because addFriend can be called directly, without addNewFriend.
    if (!user || user->uid <= 0)
        return;
    QPointer<QXUserTableViewCell> self(this);
    // The screen is held apart from the row so that its indicator stops even when the row has
    // gone by the time the answer comes.
    QPointer<platform::ViewController> screen(m_respoderVC);
    if (screen)
        ViewControllerProgress::startLoading(screen.data());
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(
        applyMsg, user, [self, screen, user](qint32 code, const QString &text, const QByteArray &) {
            // The rest touches widgets, so it is moved to the main thread whichever thread the
            // reply arrives on.
            platform::Dispatch::runOnMain([self, screen, user, code, text] {
                if (screen)
                    ViewControllerProgress::stopLoading(screen.data());
                QString message;
                // Each outcome only picks the message; a failure shows the text that came with the
                // reply, and an empty text shows nothing.
                switch (FriendBusinessHandler::applyOutcome(code)) {
                case FriendBusinessHandler::ApplyOutcome::Waiting:
                    message = KRLocalizedString(QStringLiteral("已发送好友请求，请耐心等待"));
                    break;
                case FriendBusinessHandler::ApplyOutcome::Friends:
                    message = KRLocalizedString(QStringLiteral("添加好友成功"));
                    // Works on the captured user and shared objects, so the accepted friend is
                    // recorded even when the row has gone.
                    QXUserTableViewCellLogic::applyAccepted(user, MessageHandler::sharedInstance(),
                                                            platform::NotificationCenter::defaultCenter());
                    // Redraws whichever user the row holds by now, which need not be the one just
                    // accepted.
                    if (self)
                        self->reloadData();
                    break;
                case FriendBusinessHandler::ApplyOutcome::Failed: message = text; break;
                }
                if (message.isEmpty())
                    return;
                // Captures the screen and not the row, so the message still appears after the row
                // was destroyed.
                platform::Dispatch::after(kToastDelay, [screen, message] {
                    if (screen)
                        ViewControllerProgress::showMessage(screen.data(), message);
                });
            });
        });
}
