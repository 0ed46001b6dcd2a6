/*
 * Shows one team from a search result: picture, shortened name, leader line and a badge for teams
 * already joined. The constructor builds the child widgets once, and setTeamData() refills them
 * whenever the cell is reused. The name is written only during layout, since its shortening
 * depends on the row width; setTeamData() therefore ends with a layout pass.
 */
#include "Teams/Screens/List/SearchTeamTableViewCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Logic/List/MyTeamListLogic.h"
#include "Teams/Screens/List/TeamListStyle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QLabel>

namespace {
constexpr int kFoundTeamIconLeft = 10;
constexpr int kFoundTeamIconTop = 15;
constexpr int kFoundTeamIconSide = 40;
constexpr int kFoundTeamTextGap = 10;
constexpr int kFoundTeamNameHeight = 20;
constexpr int kFoundTeamNameRightRoom = 120;
constexpr int kFoundTeamJoinedWidth = 40;
constexpr int kFoundTeamJoinedHeight = 18;
constexpr int kFoundTeamRightMargin = 10;
constexpr int kFoundTeamLineGap = 5;
constexpr int kFoundTeamLeaderWidth = 230;
constexpr int kFoundTeamLeaderHeight = 18;

} // namespace

QString SearchTeamTableViewCell::reuseIdentifier()
{
    return QStringLiteral("SearchTeamTableViewCell");
}

SearchTeamTableViewCell *SearchTeamTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // A reused cell is taken only if it really has this type; otherwise, or without a table, a
        // new one is made.
        if (auto *cell = qobject_cast<SearchTeamTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier())))
            return cell;
    }
    return new SearchTeamTableViewCell;
}

SearchTeamTableViewCell::SearchTeamTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // Gives the cell a usable width for layout before the table sizes it.
    resize(375, int(kRowHeight));
    m_iconView = new KorvaIMProfileButton(QRectF(kFoundTeamIconLeft, kFoundTeamIconTop, kFoundTeamIconSide, kFoundTeamIconSide),
                                          KorvaIMProfileButton::AndStyle{0}, contentView());
    // Lets clicks on the picture pass through to the row, so the button does not swallow the
    // selection.
    m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = TeamListStyle::rowLabel(contentView(), 16, Palette::color(PaletteRole::Black));
    m_joinedLabel = TeamListStyle::rowLabel(contentView(), 11, TeamListStyle::onBadge());
    m_joinedLabel->setText(KRLocalizedString(QStringLiteral("已加入")));
    m_joinedLabel->setAlignment(Qt::AlignCenter);
    m_joinedLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; }")
                                     .arg(TeamListStyle::onBadge().name(), TeamListStyle::ownBadge().name()));
    m_joinedLabel->hide();
    m_leaderLabel = TeamListStyle::rowLabel(contentView(), 13, CellStyle::kGray);
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(kSeparatorLeft, 0, 0, 0));
}

SearchTeamTableViewCell::~SearchTeamTableViewCell() = default;

void SearchTeamTableViewCell::setTeamData(const KorvaIMTeamInfoPtr &team)
{
    // A null team is accepted: the leader and name texts become empty and the badge is hidden, so
    // nothing of the previous row remains.
    m_teamData = team;
    m_iconView->setProfileInfo(team);
    m_leaderLabel->setText(team ? MyTeamListLogic::leaderText(*team) : QString());
    // The badge is the server's word in the result; opening a team asks the store instead.
    m_joinedLabel->setVisible(team && team->teamInfoExt.role >= 0);
    layoutSubviews();
}

void SearchTeamTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int left = kFoundTeamIconLeft + kFoundTeamIconSide + kFoundTeamTextGap;
    // On a row 375 wide the text starts at 10 + 40 + 10 = 60 and the name gets 375 - 120 = 255,
    // ending at 315. The badge starts at 375 - 10 - 40 = 325, which leaves a gap of 10. Rows
    // narrower than 120 get a name width of 0 rather than a negative one.
    const int nameWidth = std::max(0, width() - kFoundTeamNameRightRoom);
    m_nameLabel->setGeometry(left, kFoundTeamIconTop, nameWidth, kFoundTeamNameHeight);
    const QString name = m_teamData ? MyTeamListLogic::nameText(*m_teamData) : QString();
    // Shortened from the full name each time, not from the label's present text, so a widened row
    // gets its letters back.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, nameWidth));
    m_joinedLabel->setGeometry(width() - kFoundTeamRightMargin - kFoundTeamJoinedWidth, kFoundTeamIconTop + (kFoundTeamNameHeight - kFoundTeamJoinedHeight) / 2,
                               kFoundTeamJoinedWidth, kFoundTeamJoinedHeight);
    m_leaderLabel->setGeometry(left, kFoundTeamIconTop + kFoundTeamNameHeight + kFoundTeamLineGap, kFoundTeamLeaderWidth, kFoundTeamLeaderHeight);
}
