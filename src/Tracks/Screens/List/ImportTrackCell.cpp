/*
 * Draws one track row: a coloured name, an optional icon right after it and a thin divider at the
 * bottom. setTrackInfo is the entry point; it updates text, colour and icon visibility and then
 * lays the row out again. The icon depends on a stored user setting that is read at that moment,
 * so a later change needs another setTrackInfo.
 */
#include "Tracks/Screens/List/ImportTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

ImportTrackCell::ImportTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_nameLabel = new QLabel(contentView());
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_nameLabel->setFont(font);
    m_mileStone = new platform::ImageView(Icons::image(IconId::Milestone, 24), contentView());
    m_mileStone->hide();
}

bool ImportTrackCell::showMileStone() const
{
    // At most one store id is held in the setting. A track with an empty id is ruled out first, so
    // it cannot match an empty setting.
    return m_trackInfo && !m_trackInfo->storeID().isEmpty()
           && platform::UserDefaults::standardUserDefaults().stringForKey(kMilestoneIdentifier) == m_trackInfo->storeID();
}

void ImportTrackCell::setTrackInfo(const KorvaTrackInfoPtr &track)
{
    m_trackInfo = track;
    m_nameLabel->setText(track ? track->trackName() : QString());
    // The track's own colour needs both the shown state and a valid colour; a null track also
    // falls back to grey.
    const QColor color = track && track->mapState() == TrackMapState::Shown && track->drawColor().isValid()
        ? track->drawColor()
        : Palette::color(PaletteRole::TertiaryText);
    m_nameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    // Comes before layoutSubviews, which reads the icon's visibility to choose the layout.
    m_mileStone->setVisible(showMileStone());
    layoutSubviews();
}

void ImportTrackCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_nameLabel)
        return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    if (!m_mileStone->isVisible()) {
        m_nameLabel->setGeometry(15, 0, qMax(0, w - 25), h);
        return;
    }
    const int icon = 24;
    const int textWidth = QFontMetrics(m_nameLabel->font()).horizontalAdvance(m_nameLabel->text()) + 2;
    // The name may not push the icon out of the row. At a width of 320 the cap is 261; a text of
    // 100 gives a label of 102 and an icon at 127, while a capped one ends the icon at 310.
    const int labelWidth = qMin(textWidth, w - 25 - (icon + 10));
    m_nameLabel->setGeometry(15, 0, qMax(0, labelWidth), h);
    m_mileStone->setGeometry(15 + labelWidth + 10, (h - icon) / 2, icon, icon);
}

void ImportTrackCell::paintEvent(QPaintEvent *event)
{
    platform::TableViewCell::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(Palette::color(PaletteRole::DividerSoft), 0.6));
    // Centred 0.3 above the lower edge, the 0.6 wide line lies fully inside the cell.
    p.drawLine(QPointF(0, height() - 0.3), QPointF(width(), height() - 0.3));
}
