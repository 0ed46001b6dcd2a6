/*
 * Shows one gather site as a heading line above a second row shared by the name and the time.
 * Setting a site stores it and fills the labels, then a layout pass measures the texts and
 * shortens the name to fit; a resize runs the same pass. The pass takes the full name from the
 * stored site, because the label may hold a cut one.
 */
#include "Outings/Screens/PublishEditors/QXActivityGatherSiteCell.h"

#include "Controls/Style/KitFonts.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Controls/Style/Palette.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

QXActivityGatherSiteCell::QXActivityGatherSiteCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QFont font = this->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    auto makeLabel = [this, &font] {
        auto *label = new QLabel(contentView());
        label->setFont(font);
        return label;
    };
    m_rangOfGatherSiteLabel = makeLabel();
    m_siteNameLabel = makeLabel();
    m_gatherTimeLabel = makeLabel();
    m_gatherTimeLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextHint)));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void QXActivityGatherSiteCell::setGatherSite(const KRActivityGatherSitePtr &site)
{
    m_gatherSite = site;
    m_siteNameLabel->setText(site ? site->name : QString());
    m_gatherTimeLabel->setText(site ? OutingGatherTime::text(site->time) : QString());
    layoutLabels();
}

void QXActivityGatherSiteCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutLabels();
}

void QXActivityGatherSiteCell::layoutLabels()
{
    // The 40 covers the fixed gaps of the second row: 10 before the name, 10 of slack after it and
    // 20 before the time. At width 300 the two texts share 260; a time 80 wide leaves 180 for the
    // name.
    const int available = contentView()->width() - 40;
    m_rangOfGatherSiteLabel->setGeometry(10, 10, std::max(0, available), 21);
    const QFontMetrics metrics(m_siteNameLabel->font());
    const int timeWidth = std::min(available, metrics.horizontalAdvance(m_gatherTimeLabel->text()));
    const int nameRoom = std::max(0, available - timeWidth);
    const QString name = m_gatherSite ? m_gatherSite->name : QString();
    // Long names are cut in the middle so both ends of the place stay readable.
    m_siteNameLabel->setText(metrics.elidedText(name, Qt::ElideMiddle, nameRoom));
    const int nameWidth = std::min(nameRoom, metrics.horizontalAdvance(m_siteNameLabel->text())) + 10;
    // QRect::bottom() is the last row inside the label, so 1 is added to reach its edge: 30 + 1 +
    // 3 = 34.
    const int top = m_rangOfGatherSiteLabel->geometry().bottom() + 1 + 3;
    m_siteNameLabel->setGeometry(10, top, nameWidth, 30);
    m_gatherTimeLabel->setGeometry(10 + nameWidth + 20, top, timeWidth + 15, 30);
}
