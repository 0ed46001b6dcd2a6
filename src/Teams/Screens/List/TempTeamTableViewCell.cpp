/*
 * Builds the fixed entry row for the temporary team: a round icon, a name, a subtitle and a badge.
 * The texts and the icon are set once in the constructor; afterwards only the badge's visibility
 * changes, through setLoadingTeamId, and the positions, through layoutViews on each resize.
 */
#include "Teams/Screens/List/TempTeamTableViewCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Corners rounded to half the width: a circle.
QImage tempTeamRoundImage(const QImage &source)
{
    // A null image has no size to paint on, so it is handed back unchanged.
    if (source.isNull())
        return source;
    QImage round(source.size(), QImage::Format_ARGB32_Premultiplied);
    // The copy takes over the pixel ratio so that painting works in logical points: 88 by 88
    // pixels at ratio 2 are drawn as 44 by 44. The ellipse fills the whole image, so only a square
    // source comes out as a circle.
    round.setDevicePixelRatio(source.devicePixelRatio());
    // A new QImage holds uninitialised pixels, and those outside the circle are never painted, so
    // they must be cleared here.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(source.size()) / source.devicePixelRatio();
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), size));
    painter.setClipPath(circle);
    painter.drawImage(QRectF(QPointF(0, 0), size), source);
    return round;
}

} // namespace

TempTeamTableViewCell *TempTeamTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast gives null when there is no cell to reuse or it is of another type, and a new row
    // is made instead.
    if (auto *cell = qobject_cast<TempTeamTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    // The list's separator already starts 60 points in, past the icon.
    return new TempTeamTableViewCell;
}

TempTeamTableViewCell::TempTeamTableViewCell(QWidget *parent) : platform::TableViewCell(Style::Default, kIdentifier, parent)
{
    auto *icon = new platform::ImageView(contentView());
    icon->setObjectName(QStringLiteral("tempTeamIcon"));
    icon->setImage(tempTeamRoundImage(Icons::imageForName(QStringLiteral("icon_temp_team"), 44)));
    icon->setGeometry(10, 15, 44, 44);
    icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_iconView = icon;

    auto *name = new QLabel(KRLocalizedString(QStringLiteral("临时组队（手麦组队）")), contentView());
    name->setObjectName(QStringLiteral("tempTeamName"));
    name->setFont(KitStyle::font(FontRole::Title));
    name->setStyleSheet(QStringLiteral("color: black;"));
    m_nameLabel = name;

    auto *loaded = new QLabel(KRLocalizedString(QStringLiteral("已加载")), contentView());
    loaded->setObjectName(QStringLiteral("tempTeamLoaded"));
    loaded->setFont(KitStyle::font(FontRole::Caption));
    loaded->setAlignment(Qt::AlignCenter);
    // One arg() call fills both %1 places, so text and border share the colour.
    loaded->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 4px;").arg(Palette::color(PaletteRole::LoadedBadge).name()));
    loaded->resize(50, 18);
    // Hidden until setLoadingTeamId names the temporary team, in line with the starting id of 0.
    loaded->hide();
    m_loadLabel = loaded;

    auto *sub = new QLabel(KRLocalizedString(QStringLiteral("无需网络，通过手麦和周边的人组队")), contentView());
    sub->setObjectName(QStringLiteral("tempTeamSubtitle"));
    sub->setFont(KitStyle::font(FontRole::Detail));
    sub->setStyleSheet(QStringLiteral("color: grey;"));
    m_subLabel = sub;
    // Places the views without waiting for a resize. It has to come last, since layoutViews uses
    // all three labels unchecked.
    layoutViews();
}

// An id other than TemporaryTeamId hides the badge again, so a reused row needs this call to drop
// its former state.
void TempTeamTableViewCell::setLoadingTeamId(qint64 teamId)
{
    m_loadingTeamId = teamId;
    m_loadLabel->setVisible(teamId == TemporaryTeamId);
}

void TempTeamTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

void TempTeamTableViewCell::layoutViews()
{
    // The 120 covers the left edge of 64, the gap of 4, the badge of 50 and 2 to spare. A row 320
    // wide leaves 200 for the name; one narrower than 120 leaves 0, not a negative width.
    const int nameWidth = std::max(0, width() - 120);
    m_nameLabel->setGeometry(64, 15, nameWidth, 20);
    // The badge follows the name's text, at its height.
    const int textWidth = std::min(nameWidth, m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()));
    // In a row 320 wide, a text of 150 puts the badge at 218. A text of 260 is capped at 200, so
    // the badge starts at 268 and ends at 318, still inside the row.
    m_loadLabel->move(64 + textWidth + 4, 16);
    m_subLabel->setGeometry(64, 40, 240, 18);
}
