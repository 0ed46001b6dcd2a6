/*
 * Fills one row of the user search and draws its name. setUser keeps the user and the search word,
 * passes the shared parts to the base row and then calls applyName, which builds the decorated
 * name, colours the match and places both the label and the certified mark. applyName also runs
 * after the base layout, because its positions come from the avatar's geometry and the row's
 * width. The built line stays in m_nameLine, which decides whether the mark shows.
 */
#include "Profile/Screens/Search/UserSearchCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Profile/Logic/Search/UserSearchLogic.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUserSearchNameGap = 8;
constexpr double kUserSearchRightRoom = 5;
constexpr int kUserSearchCertifiedSize = 14;

QFont userSearchLevelFont()
{
    // The level badge's bold oblique face at 11 points.
    QFont font = KitStyle::font(FontRole::Footnote);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace

UserSearchCell::UserSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : ProfileTableViewCell(reuseIdentifier, parent)
{
    // applyName hands the label HTML, so the format is fixed here and not guessed from the text.
    profilenameLb()->setTextFormat(Qt::RichText);
    // Taps on the avatar select the row like the rest of it.
    headButton()->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_certifiedMark = new QLabel(contentView());
    m_certifiedMark->hide();
}

void UserSearchCell::setUser(const KorvaIMUserInfoPtr &user, const QString &key, const std::optional<QString> &detail)
{
    m_user = user;
    m_key = key;
    setProfileInfo(user);
    setDetailInfo(detail);
    // Comes last because the name's height in the row depends on the detail set just above.
    applyName();
}

void UserSearchCell::layoutSubviews()
{
    ProfileTableViewCell::layoutSubviews();
    applyName();
}

void UserSearchCell::applyName()
{
    // A layout can come before the first setUser; there is no name to build then.
    if (!m_user)
        return;
    QLabel *name = profilenameLb();
    const QRect head = headButton()->geometry();
    const double x = head.right() + 1 + kUserSearchNameGap;
    // With an avatar at 10 and 44 wide, right() is 53 and x is 62; a row 320 wide leaves 253 for
    // the name. A row too narrow gives 0, not a negative width.
    const double w = std::max(0.0, width() - x - kUserSearchRightRoom);

    const QString text = UserSearchLogic::rowText(m_user->displayName(), m_user->userName);
    LeaderNameStyle style;
    style.font = name->font();
    style.level = m_user->level;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = userSearchLevelFont();
    style.limitWidth = w;
    if (m_user->userSettingInfo && m_user->userSettingInfo->guideAuthentication)
        style.status = m_user->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    m_nameLine = LeaderNameStrings::attributedString(text, style);
    if (m_nameLine)
        m_nameLine = UserSearchLogic::highlighted(*m_nameLine, text, m_key, Palette::color(PaletteRole::Brand));
    name->setText(m_nameLine ? m_nameLine->html() : QString());

    // The name keeps its row's vertical place: above the centre with a count line, else centred.
    const double centreY = head.y() + head.height() / 2.0;
    const bool hasDetail = detailInfo() && !detailInfo()->isEmpty();
    // With the avatar's centre at 32, a count line puts the name at 6 to 30, and without one it
    // takes 20 to 44.
    const double y = hasDetail ? centreY - kNameHeight - 2 : centreY - kNameHeight / 2;
    name->setGeometry(QRectF(x, std::round(y), w, kNameHeight).toRect());

    if (m_nameLine && m_nameLine->certifiedPicture) {
        const QImage picture = Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName),
                                                   kUserSearchCertifiedSize);
        m_certifiedMark->setPixmap(QPixmap::fromImage(picture));
        // The mark follows the text, not the label's full width: a name 90 wide in a label of 253
        // puts it after 90, and a name wider than the label puts it after 253. The size hint has
        // to be read after setText.
        const double drawn = std::min(double(name->sizeHint().width()), w);
        m_certifiedMark->setGeometry(int(x + drawn + LeaderNameLine::kPictureOffsetX),
                                     int(std::round(y + (kNameHeight - kUserSearchCertifiedSize) / 2 -
                                                    LeaderNameLine::kPictureOffsetY)),
                                     kUserSearchCertifiedSize, kUserSearchCertifiedSize);
        m_certifiedMark->show();
    } else {
        // A reused row may still show the mark of the user it held before.
        m_certifiedMark->hide();
    }
}
