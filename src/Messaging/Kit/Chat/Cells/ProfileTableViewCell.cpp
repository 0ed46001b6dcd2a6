/*
 * Fills a table row from a profile record and places its avatar, name and optional detail line.
 * setProfileInfo is the main path: it stores the record, feeds the avatar button, sets and
 * measures the name, then passes the record's signature to setDetailInfo, which decides between
 * the one-line and the two-line arrangement. The subviews are made on first use. Layout runs in
 * two passes that share the name label's geometry: layOutName gives it x and size, and
 * layOutDetail then gives it its final y, so the second must follow the first.
 */
#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QLabel>

#include <cmath>

namespace {

const QRectF kProfileHeadFrame(10, 10, 44, 44);
constexpr double kProfileNameGap = 8;
constexpr double kProfileNameRightRoom = 60;
constexpr double kProfileNameMinWidth = 100;
constexpr double kProfileNameMinHeight = 24;
constexpr double kProfileDetailRightRoom = 34;
constexpr double kProfileDetailHeight = 18;

QLabel *profileRowLabel(QWidget *parent, double pointSize, PaletteRole colour)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // names and signatures are shown as typed
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(colour));
    label->setPalette(palette);
    return label;
}

// Both casts yield null for a null profile, so no profile and a profile of some other type, such
// as a team, both end as nullopt, which setDetailInfo treats as no detail line.
std::optional<QString> profileSignatureOf(const KorvaIMProfileBasicInfoProtocol *profile)
{
    if (const auto *user = dynamic_cast<const KorvaIMUserInfo *>(profile))
        return user->signature();
    if (const auto *member = dynamic_cast<const KorvaIMMemberInfo *>(profile))
        return member->signature;
    return std::nullopt;
}

} // namespace

ProfileTableViewCell::ProfileTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
}

KorvaIMProfileButton *ProfileTableViewCell::headButton()
{
    if (!m_headButton) {
        m_headButton = new KorvaIMProfileButton(kProfileHeadFrame, contentView());
        // A newer record of the shown profile (its details loaded) is shown again.
        connect(m_headButton, &KorvaIMProfileButton::profileInfoDidChanged, this,
                [this](const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile) {
                    // A record that is already shown is ignored, which stops setProfileInfo and
                    // this handler from calling each other without end when the button reports the
                    // record it was just given.
                    if (profile && profile != m_profileInfo)
                        setProfileInfo(profile);
                });
    }
    return m_headButton;
}

QLabel *ProfileTableViewCell::profilenameLb()
{
    if (!m_nameLabel) {
        m_nameLabel = profileRowLabel(contentView(), 16, PaletteRole::TextSubtle);
        m_nameLabel->setWordWrap(false);
    }
    return m_nameLabel;
}

void ProfileTableViewCell::addHeadTapAction(std::function<void(ProfileTableViewCell *cell)> action)
{
    if (!action)
        return;
    // Connections add up: an earlier action stays attached, so calling this each time a reused row
    // is filled would run the action several times per tap.
    connect(headButton(), &QAbstractButton::clicked, this, [this, action] { action(this); });
}

void ProfileTableViewCell::setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile)
{
    // Stored before the button receives it, because the button's change signal is compared with
    // this member.
    m_profileInfo = profile;
    KorvaIMProfileButton *head = headButton();
    // A button moved to another parent is taken back. Qt hides a widget when its parent changes,
    // hence the show() that follows.
    if (head->parentWidget() != contentView())
        head->setParent(contentView());
    head->show();
    head->setProfileInfo(profile);
    const auto *user = dynamic_cast<const KorvaIMBaseUserInfo *>(profile.get());
    head->setGender(user ? user->gender() : 0);

    profilenameLb()->setText(profile ? profile->displayName().trimmed() : QString());
    m_nameLabel->show();
    layOutName();
    setDetailInfo(profileSignatureOf(profile.get()));
}

void ProfileTableViewCell::setDetailInfo(const std::optional<QString> &detail)
{
    m_detailInfo = detail;
    // The label is made only for text that will be shown, and before layOutDetail runs, which uses
    // it without a check when the detail is not empty.
    if (detail && !detail->isEmpty() && !m_detailLabel) {
        m_detailLabel = profileRowLabel(contentView(), 12, PaletteRole::TertiaryText);
        m_detailLabel->setObjectName(QStringLiteral("detail"));
        m_detailLabel->setProperty("tag", kDetailLabelTag);
    }
    layOutDetail();
}

void ProfileTableViewCell::layOutName()
{
    QLabel *name = profilenameLb();
    const QRect head = headButton()->geometry();
    // QRect::right() is the last column inside, so 1 is added to reach the edge: an avatar at x 10
    // and 44 wide has right() 53, and the name starts at 62. In a row 320 wide that leaves 198 of
    // room.
    const double x = head.right() + 1 + kProfileNameGap;
    const double room = std::max(0.0, width() - x - kProfileNameRightRoom);
    const QSizeF measured = TextSizing::boundingSize(name->text(), name->font(), QSizeF(room, kProfileNameMinHeight));
    // The minimum applies before the extra 10, so a name measuring 30 gets a label 110 wide.
    const double w = std::max(std::ceil(measured.width()), kProfileNameMinWidth) + 10;
    const double h = std::max(std::ceil(measured.height()), kProfileNameMinHeight);
    // This y is provisional; layOutDetail replaces it.
    name->setGeometry(QRectF(x, head.y() + 5, w, h).toRect());
}

void ProfileTableViewCell::layOutDetail()
{
    QLabel *name = profilenameLb();
    const QRectF head = headButton()->geometry();
    // Everything is placed around this line. With the avatar at y 10 and 44 high it is 32: a name
    // 24 high alone goes to y 20, while with a detail it goes to 6 and the detail fills 34 to 52.
    const double centreY = head.y() + head.height() / 2;
    const double nameHeight = name->height();
    if (!m_detailInfo || m_detailInfo->isEmpty()) {
        if (m_detailLabel)
            m_detailLabel->hide();
        name->move(name->x(), int(std::lround(centreY - nameHeight / 2)));
        return;
    }
    // The name's centre sits half its height and 2 points above the avatar's centre.
    name->move(name->x(), int(std::lround(centreY - nameHeight - 2)));
    // The text is cut from the full m_detailInfo each time, not from the label, so a row that
    // grows wider gets its hidden words back. The tooltip keeps the whole text.
    const QString shown = QFontMetricsF(m_detailLabel->font())
                              .elidedText(*m_detailInfo, Qt::ElideRight,
                                          std::max(0.0, width() - name->x() - kProfileDetailRightRoom));
    m_detailLabel->setText(shown);
    m_detailLabel->setToolTip(*m_detailInfo);
    m_detailLabel->setGeometry(
        QRectF(name->x(), centreY + 2, std::max(0.0, width() - name->x() - kProfileDetailRightRoom), kProfileDetailHeight).toRect());
    m_detailLabel->show();
}

void ProfileTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The name's room and the detail's width follow the row's width.
    if (m_nameLabel) {
        // Without the name label nothing has been shown yet, and laying out here would create the
        // subviews too early.
        layOutName();
        layOutDetail();
    }
}
