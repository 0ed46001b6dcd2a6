/*
 * Paints a rounded text chip and sets it in a collection cell together with a delete badge. The
 * cell keeps the text, its colour and the editing flag, and hands text and colour on to the chip,
 * which repaints from its own copies. Editing only shows or hides the badge; a click on it goes to
 * the owner's handler, and the cell removes nothing itself. Construction and every resize place
 * both parts through the same layout step.
 */
#include "Controls/Collections/QXTextCollectionViewCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int kBadgeSide = 20;
constexpr double kCornerRadius = 6;


} // namespace

ChipLabel::ChipLabel(QWidget *parent)
    : QLabel(parent), m_border(Palette::color(PaletteRole::TagBorder)), m_text(Palette::color(PaletteRole::TextHeavy))
{
    QFont f = font();
    f.setPixelSize(KitStyle::fontSize(FontRole::Body));
    setFont(f);
    setAlignment(Qt::AlignCenter);
}

void ChipLabel::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

// Here m_text is the colour of the text; the string itself stays in QLabel.
void ChipLabel::setTextColor(const QColor &color)
{
    m_text = color;
    update();
}

QString ChipLabel::displayedText() const
{
    // Each side gives up 6 pixels to the rounded corners, so a chip 100 wide leaves 88 for text.
    // The floor of 0 covers a chip narrower than both margins.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(0, width() - 2 * int(kCornerRadius)));
}

void ChipLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chip;
    // The half-pixel inset centres the one-pixel line on whole pixels, inside the widget's edge.
    chip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    p.setClipPath(chip);
    p.setPen(QPen(m_border, 1));
    p.drawPath(chip);
    p.setPen(m_text);
    p.drawText(rect(), Qt::AlignCenter, displayedText());
}

QXTextCollectionViewCell::QXTextCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent), m_textLabel(new ChipLabel(contentView())),
      m_deleteButton(new QPushButton(contentView()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QImage badge = Icons::image(IconId::CellDelete, kBadgeSide);
    m_deleteButton->setFlat(true);
    m_deleteButton->setIcon(QIcon(QPixmap::fromImage(badge)));
    m_deleteButton->setIconSize(QSize(kBadgeSide, kBadgeSide));
    m_deleteButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        // Looked up at the click, so the handler may be set or replaced after construction, or
        // left empty.
        if (m_deleteHandler)
            m_deleteHandler(this);
    });
    m_textLabel->show();
    layoutChip();
}

void QXTextCollectionViewCell::setText(const QString &text)
{
    m_text = text;
    m_textLabel->setText(text);
}

void QXTextCollectionViewCell::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_textLabel->setTextColor(color);
    m_textLabel->setBorderColor(color);
}

void QXTextCollectionViewCell::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    m_deleteButton->setVisible(editing);
    m_deleteButton->raise();
}

void QXTextCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutChip();
}

void QXTextCollectionViewCell::layoutChip()
{
    // The badge sits on the content's top right corner; the chip runs from the content's
    // left and bottom edges to the badge's centre, so the badge overlaps its corner.
    const QSize content = contentView()->size();
    // With content of 100 by 40, the badge takes (80, 0, 20, 20) and the chip (0, 10, 90, 30).
    m_deleteButton->setGeometry(content.width() - kBadgeSide, 0, kBadgeSide, kBadgeSide);
    m_textLabel->setGeometry(0, kBadgeSide / 2, content.width() - kBadgeSide / 2, content.height() - kBadgeSide / 2);
}
