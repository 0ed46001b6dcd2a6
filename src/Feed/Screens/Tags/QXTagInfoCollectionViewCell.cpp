/*
 * Draws a tag as a rounded chip with centred text and tells the grid how large that chip wants to
 * be. sizeForTag measures the same text, at the same font size, that setTagInfo later shows, so a
 * chip given its wanted size has room for its whole name. Selection and highlight changes only ask
 * for a repaint; paintEvent reads the state and picks the fill.
 */
#include "Feed/Screens/Tags/QXTagInfoCollectionViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kTagChipCornerRadius = 3;
// Both sides together: with the text centred, 10 falls on each.
constexpr double kTagChipPadding = 20;

} // namespace

QXTagInfoCollectionViewCell::QXTagInfoCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

void QXTagInfoCollectionViewCell::setupSubViews()
{
    // Lets what lies behind show at the corners the rounded plate leaves unpainted.
    setAttribute(Qt::WA_TranslucentBackground);
    m_infoLabel = new QLabel(contentView());
    m_infoLabel->setObjectName(QStringLiteral("TagChipLabel"));
    m_infoLabel->setFont(TextSizing::systemFontOfSize(kFontSize));
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_infoLabel->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(Palette::css(PaletteRole::TextHeavy)));
    m_infoLabel->setGeometry(contentView()->rect());
}

QString QXTagInfoCollectionViewCell::chipText(const TagInfoPtr &tagInfo)
{
    return tagInfo ? tagInfo->tagFullString().value_or(QString()) : QString();
}

// Rounded up so a fraction can't cost the text its last letter: 52.3 wide gives 53 + 20 = 73. A
// missing tag or empty name gives a chip of 20, the padding alone.
QSizeF QXTagInfoCollectionViewCell::sizeForTag(const TagInfoPtr &tagInfo)
{
    const QString text = chipText(tagInfo);
    const double width = text.isEmpty() ? 0 : std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(text, kFontSize).width());
    return {width + kTagChipPadding, kHeight};
}

void QXTagInfoCollectionViewCell::setTagInfo(const TagInfoPtr &tagInfo)
{
    m_tagInfo = tagInfo;
    showText();
}

void QXTagInfoCollectionViewCell::showText()
{
    // A name too long for the row keeps its start and end.
    const QString text = chipText(m_tagInfo);
    // The chip's own size: a hidden cell hears of a resize only when it shows.
    m_infoLabel->setGeometry(QRect(QPoint(0, 0), size()));
    // The label spans the full chip, padding included, so the text is shortened only when the chip
    // is narrower than the text itself.
    m_infoLabel->setText(m_infoLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(0, m_infoLabel->width())));
    m_infoLabel->setToolTip(text);
}

void QXTagInfoCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    // The shortened text depends on the width, so it is worked out again from the full name.
    showText();
}

void QXTagInfoCollectionViewCell::setSelected(bool selected)
{
    platform::CollectionViewCell::setSelected(selected);
    update();
}

void QXTagInfoCollectionViewCell::setHighlighted(bool highlighted)
{
    platform::CollectionViewCell::setHighlighted(highlighted);
    update();
}

void QXTagInfoCollectionViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), kTagChipCornerRadius, kTagChipCornerRadius);
    // Selected and highlighted look the same, so a chip that goes from one to the other doesn't
    // flicker.
    const bool pressed = isSelected() || isHighlighted();
    painter.fillPath(plate, Palette::color(pressed ? PaletteRole::Fill : PaletteRole::FillLight));
}
