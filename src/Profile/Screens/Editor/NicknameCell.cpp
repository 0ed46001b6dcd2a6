/*
 * Fills and lays out the nickname row. Setting the authentication reads the logged-in user's name,
 * chooses between the styled leader line and plain text, and then lays the row out again, because
 * a visible badge takes width from the name. The name label shows rich text in both cases.
 */
#include "Profile/Screens/Editor/NicknameCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {
constexpr int kNicknameMarkSide = 16;
} // namespace

NicknameCell::NicknameCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setFont(KitStyle::font(FontRole::Text));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setTextFormat(Qt::RichText);
    CellStyle::setTextColor(m_nameLabel, CellStyle::kLightGray);
    m_certifiedMark = new QLabel(contentView());
    m_certifiedMark->hide();
}

void NicknameCell::setGuideAuthentication(const std::shared_ptr<GuideAuthentication> &authentication)
{
    m_guideAuthentication = authentication;
    textLabel()->setText(KRLocalizedString(QString::fromUtf8("昵称")));
    const auto user = AccountManager::loggedInUserInfo();
    // Falls back to the user name for an empty nickname, and to an empty name when nobody is
    // logged in.
    m_name = user ? (user->nickName.isEmpty() ? user->userName : user->nickName) : QString();
    // No authentication counts as status 0; unless the status is certified, line stays empty and
    // the plain branch runs.
    const int status = authentication ? authentication->status : 0;
    std::optional<LeaderNameLine> line;
    if (status == GuideAuthentication::StatusCertified) {
        LeaderNameStyle nameStyle;
        nameStyle.status = status;
        nameStyle.font = KitStyle::font(FontRole::Text);
        line = LeaderNameStrings::attributedString(m_name, nameStyle);
    }
    if (line) {
        m_nameLabel->setText(line->html());
        m_certifiedMark->setPixmap(QPixmap::fromImage(
            Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), kNicknameMarkSide)));
        m_certifiedMark->setVisible(line->certifiedPicture);
    } else {
        // The label reads its text as HTML, so a name containing "<" or "&" has to be escaped to
        // appear as typed.
        m_nameLabel->setText(m_name.toHtmlEscaped());
        m_certifiedMark->hide();
    }
    layoutSubviews();
}

void NicknameCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QString title = textLabel()->text();
    // The name begins 15 after the title, which itself starts at 15: a title 30 wide gives start =
    // 60, and a content width of 300 leaves 210 for the name with 30 free at the right.
    const double start = 15 + std::ceil(LeaderNameStrings::textWidth(title, textLabel()->font())) + 15;
    double width = std::max(0.0, contentView()->width() - start - 30);
    // isHidden() tells whether the badge itself was hidden; isVisible() would also be false while
    // the row is not on screen yet.
    if (!m_certifiedMark->isHidden()) {
        width = std::max(0.0, width - kNicknameMarkSide - LeaderNameLine::kPictureOffsetX);
        // In the same example the badge spans 254 to 270 whatever the picture offset is, since the
        // offset is taken from the name's width and added back here.
        m_certifiedMark->setGeometry(int(start + width + LeaderNameLine::kPictureOffsetX),
                                     (contentView()->height() - kNicknameMarkSide) / 2 + 1, kNicknameMarkSide,
                                     kNicknameMarkSide);
    }
    m_nameLabel->setGeometry(int(start), 0, int(width), contentView()->height());
}
