/*
 * Shows one team as a table row with icon, name, sharing count, leader and two badges. Rows are
 * reused, so setTeamData replaces or clears the texts of the team before. The id of the loading
 * team is kept separately and survives a change of team, so whoever fills the row has to keep it
 * current. layoutSubviews also writes the name, because where it is cut depends on the row's
 * width, and the badges are placed by the measured width of the text before them.
 */
#include "Teams/Screens/List/MyTeamTableViewCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Logic/List/MyTeamListLogic.h"
#include "Teams/Screens/List/TeamListStyle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
constexpr int kMyTeamIconLeft = 10;
constexpr int kMyTeamIconTop = 20;
constexpr int kMyTeamIconSide = 44;
constexpr int kMyTeamTextGap = 10;
constexpr int kMyTeamNameTop = 10;
constexpr int kMyTeamNameHeight = 20;
constexpr int kMyTeamNameRightRoom = 120;
constexpr int kMyTeamLineGap = 5;
constexpr int kMyTeamLineHeight = 18;
constexpr int kMyTeamShareCountWidth = 160;
constexpr int kMyTeamLeaderWidth = 230;
constexpr int kMyTeamLoadedWidth = 50;
constexpr int kMyTeamMyShareWidth = 63;
constexpr int kMyTeamBadgeGap = 10;


QLabel *myTeamBadge(QWidget *parent, const QString &text, const QString &styleSheet)
{
    auto *label = TeamListStyle::rowLabel(parent, 12, TeamListStyle::onBadge());
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(styleSheet);
    // Badges start hidden and appear once the row has a team that calls for them.
    label->hide();
    return label;
}
} // namespace

QString MyTeamTableViewCell::reuseIdentifier()
{
    return QStringLiteral("MyTeamTableViewCell");
}

MyTeamTableViewCell *MyTeamTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast gives null both for an empty queue and for a cell of another class, and in
        // either case a new cell is made.
        if (auto *cell = qobject_cast<MyTeamTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier())))
            return cell;
    }
    return new MyTeamTableViewCell;
}

MyTeamTableViewCell::MyTeamTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    resize(375, int(kRowHeight));
    m_iconView = new KorvaIMProfileButton(QRectF(kMyTeamIconLeft, kMyTeamIconTop, kMyTeamIconSide, kMyTeamIconSide),
                                          KorvaIMProfileButton::AndStyle{0}, contentView());
    // Clicks on the icon go to the row beneath it.
    m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_nameLabel = TeamListStyle::rowLabel(contentView(), 16, Palette::color(PaletteRole::Black));
    // The one arg() call fills both places marked %1, so text and border get the same colour.
    m_loadLabel = myTeamBadge(contentView(), KRLocalizedString(QStringLiteral("已加载")),
                             QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 4px; background: transparent; }")
                                 .arg(TeamListStyle::loadedBadge().name()));
    m_shareCountLabel = TeamListStyle::rowLabel(contentView(), 13, CellStyle::kGray);
    // Needed for the coloured span that setTeamData puts in; as plain text the tags would be
    // shown.
    m_shareCountLabel->setTextFormat(Qt::RichText);
    m_myShareLabel = myTeamBadge(contentView(), KRLocalizedString(QStringLiteral("我已共享")),
                                QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; }")
                                    .arg(TeamListStyle::onBadge().name(), TeamListStyle::ownBadge().name()));
    m_leaderLabel = TeamListStyle::rowLabel(contentView(), 13, CellStyle::kGray);
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(kSeparatorLeft, 0, 0, 0));
}

MyTeamTableViewCell::~MyTeamTableViewCell() = default;

void MyTeamTableViewCell::setTeamData(const KorvaIMTeamInfoPtr &team)
{
    m_teamData = team;
    m_iconView->setProfileInfo(team);
    if (!team) {
        m_nameLabel->clear();
        m_shareCountLabel->clear();
        m_leaderLabel->clear();
        m_myShareLabel->hide();
        updateLoadedBadge();
        return;
    }
    // The number and the space after it in red, the rest in the row's grey.
    const QString count = QString::number(std::max<qint32>(0, team->shareLocationMemberNum));
    // Escaped before the span is added, since escaping afterwards would turn the span's own tags
    // into visible text.
    QString text = MyTeamListLogic::shareCountText(team->shareLocationMemberNum).toHtmlEscaped();
    const QString red = QStringLiteral("<span style=\"color:%1\">%2&nbsp;</span>").arg(TeamListStyle::shareCount().name(), count);
    // Where the text has "3 ", the 3 and a non-breaking space take its place inside the red span.
    // Text without such a match stays grey.
    text.replace(count + QLatin1Char(' '), red);
    m_shareCountLabel->setText(text);
    m_leaderLabel->setText(MyTeamListLogic::leaderText(*team));
    // The personal setting can be null, so it is tested before its flag is read.
    m_myShareLabel->setVisible(team->personalSetting && team->personalSetting->isShareLocation);
    updateLoadedBadge();
    layoutSubviews();
}

// Lets the loaded badge change without setting the team again.
void MyTeamTableViewCell::setLoadingTeamId(qint64 teamId)
{
    m_loadingTeamId = teamId;
    updateLoadedBadge();
    layoutSubviews();
}

void MyTeamTableViewCell::updateLoadedBadge()
{
    // A row without a team never shows the badge.
    m_loadLabel->setVisible(m_teamData && MyTeamListLogic::showsLoadedBadge(*m_teamData, m_loadingTeamId));
}

void MyTeamTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int left = kMyTeamIconLeft + kMyTeamIconSide + kMyTeamTextGap;
    // In a row 375 wide the name starts at 64 and gets 375 - 120 = 255. The max keeps a very
    // narrow row from giving a negative width.
    const int nameWidth = std::max(0, width() - kMyTeamNameRightRoom);
    m_nameLabel->setGeometry(left, kMyTeamNameTop, nameWidth, kMyTeamNameHeight);
    // Taken from the team and not from the label, whose text may already be shortened; a row that
    // grows wider thus gets the full name back.
    const QString name = m_teamData ? MyTeamListLogic::nameText(*m_teamData) : QString();
    // A long name loses its middle, so the member count stays in view.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, nameWidth));
    // Measured after the cut, so the badge follows the visible text. The longest name ends at 64 +
    // 255 = 319, which puts the badge at 324 to 374, just inside a row of 375.
    const int nameEnd = left + std::min(nameWidth, m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()));
    m_loadLabel->setGeometry(nameEnd + kMyTeamLineGap, kMyTeamNameTop + (kMyTeamNameHeight - kMyTeamLineHeight) / 2, kMyTeamLoadedWidth, kMyTeamLineHeight);

    const int countTop = kMyTeamNameTop + kMyTeamNameHeight + kMyTeamLineGap;
    m_shareCountLabel->setGeometry(left, countTop, kMyTeamShareCountWidth, kMyTeamLineHeight);
    const QString plain = m_teamData ? MyTeamListLogic::shareCountText(m_teamData->shareLocationMemberNum) : QString();
    // The plain text is measured because the label's own text contains markup. The cap of 160
    // matches the label's width, so the badge starts at 64 + 160 + 10 = 234 at most.
    const int countWidth = std::min(kMyTeamShareCountWidth, QFontMetrics(KitStyle::font(FontRole::Detail)).horizontalAdvance(plain));
    m_myShareLabel->setGeometry(left + countWidth + kMyTeamBadgeGap, countTop, kMyTeamMyShareWidth, kMyTeamLineHeight);
    // The three lines start at 10, 35 and 58.
    m_leaderLabel->setGeometry(left, countTop + kMyTeamLineHeight + kMyTeamLineGap, kMyTeamLeaderWidth, kMyTeamLineHeight);
}
