/*
 * Draws one node as three text columns over a hairline, with a check mark for the selected node.
 * The views are built once in the constructor; binding a node rewrites texts and colours, while a
 * resize only moves the views. The cell stores a plain pointer to its node, so the owner must keep
 * the node alive while it is bound.
 */
#include "Outings/Screens/EventSignIn/SignNodeCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QResizeEvent>

namespace {
constexpr int kNodeMarkSide = 24;

QString nodeLabelStyle(const QColor &color)
{
    // QColor::name() gives #rrggbb, so any alpha in the colour is dropped.
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name());
}
} // namespace

SignNodeCell::SignNodeCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    initViews();
}

void SignNodeCell::initViews()
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    const QColor ink = OutingsStyle::emoticonFeatures();
    for (QLabel **label : {&m_nameLabel, &m_rankLabel, &m_timeLabel}) {
        *label = new QLabel(contentView());
        (*label)->setFont(KitStyle::font(FontRole::Body));
        (*label)->setStyleSheet(nodeLabelStyle(ink));
    }
    m_nameLabel->setWordWrap(true); // up to two lines in the row's height
    m_rankLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_line = new QWidget(contentView());
    m_line->setAutoFillBackground(true);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(ink.name()));
    // On the cell itself, so it may reach above the row.
    m_successMark = new QLabel(this);
    m_successMark->setPixmap(QPixmap::fromImage(Icons::image(IconId::CheckOn, kNodeMarkSide, PaletteRole::OnBrand)));
    m_successMark->setFixedSize(kNodeMarkSide, kNodeMarkSide);
    // Stays hidden until a selected node is bound.
    m_successMark->hide();
}

void SignNodeCell::setSignNodeModel(SignNodeModel *node)
{
    m_signNodeModel = node;
    setupViews();
}

// Cells are reused, so every text and colour and the mark are set for both states; otherwise a
// recycled row would keep the look of its previous node. A null node counts as unselected.
void SignNodeCell::setupViews()
{
    const SignNodeModel *node = m_signNodeModel;
    m_nameLabel->setText(node ? node->name : QString());
    m_rankLabel->setText(node ? node->rangkingString() : QStringLiteral("---"));
    m_timeLabel->setText(node ? node->timeString() : QStringLiteral("---"));
    const bool selected = node && node->isSelected();
    const QColor ink = OutingsStyle::emoticonFeatures();
    setBackgroundColor(selected ? ink : QColor(Qt::transparent));
    const QString style = nodeLabelStyle(selected ? QColor(Qt::white) : ink);
    for (QLabel *label : {m_nameLabel, m_rankLabel, m_timeLabel})
        label->setStyleSheet(style);
    m_successMark->setVisible(selected);
    // The mark is a sibling of the content view, so it has to be raised to be drawn above it.
    m_successMark->raise();
}

void SignNodeCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void SignNodeCell::layoutViews()
{
    const int w = width();
    const int h = height();
    m_nameLabel->setGeometry(5, 0, 80, h);
    // QRect::right() is x + width - 1, hence the + 1 before the gap of 5. The name spans 5 to 84,
    // so the rank starts at 90 and the time at 155.
    m_rankLabel->setGeometry(m_nameLabel->geometry().right() + 1 + 5, 0, 60, h);
    const int timeX = m_rankLabel->geometry().right() + 1 + 5;
    // In a row narrower than 155 the time column gets width 0 instead of a negative one.
    m_timeLabel->setGeometry(timeX, 0, std::max(0, w - timeX), h);
    m_line->setGeometry(0, contentView()->height() - 1, w, 1);
    // A cell clips its children, so the mark sits at the top edge instead of 10 points above.
    m_successMark->move(w - 10 - kNodeMarkSide, 0);
}
