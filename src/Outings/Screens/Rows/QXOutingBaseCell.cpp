/*
 * Gives a table row its card background and keeps the card and the row's content fitted to the
 * row. The style and the background view's size together decide the card's path, which is worked
 * out again when the style, the view or the row's size changes. Subclasses hand their content
 * widget to setupCodeMadeRow once, and resizeEvent then keeps it in place above the card.
 */
#include "Outings/Screens/Rows/QXOutingBaseCell.h"

#include "Outings/Screens/Rows/OutingRowsStyle.h"
#include "Outings/Screens/Rows/QXOutingCardView.h"

#include <QLayout>
#include <QRegion>

QXOutingBaseCell::QXOutingBaseCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(OutingRowsStyle::rowBackground());
}

QPainterPath QXOutingBaseCell::cardPath(quint32 style, const QRectF &bounds)
{
    const double inset = OutingRowsStyle::kCardInset;
    const double r = OutingRowsStyle::kCardRadius;
    // The sides are always inset, but top and bottom only where the section ends, so cards of
    // neighbouring rows join. For bounds of 320 by 44, First spans 5 to 315 across and 5 to 44
    // down, Only 5 to 39 down, and Middle the full height.
    QRectF card = bounds.adjusted(inset, 0, -inset, 0);
    bool top = false;
    bool bottom = false;
    switch (style) {
    case First:
        card.setTop(card.top() + inset);
        top = true;
        break;
    case Last:
        card.setBottom(card.bottom() - inset);
        bottom = true;
        break;
    case Only:
        card.adjust(0, inset, 0, -inset);
        top = bottom = true;
        break;
    default:
        break;
    }
    QPainterPath path;
    if (card.width() <= 0 || card.height() <= 0)
        return path;
    // Half the height caps the radius, so the corners of a very low card cannot overlap: a card 6
    // high gets 3 instead of 4.
    const double rt = top ? std::min(r, card.height() / 2) : 0;
    const double rb = bottom ? std::min(r, card.height() / 2) : 0;
    path.moveTo(card.left() + rt, card.top());
    path.lineTo(card.right() - rt, card.top());
    // The outline runs clockwise from the top left. Qt counts angles counterclockwise, hence the
    // sweeps of -90; a square corner has radius 0 and needs no arc.
    if (rt > 0)
        path.arcTo(QRectF(card.right() - 2 * rt, card.top(), 2 * rt, 2 * rt), 90, -90);
    path.lineTo(card.right(), card.bottom() - rb);
    if (rb > 0)
        path.arcTo(QRectF(card.right() - 2 * rb, card.bottom() - 2 * rb, 2 * rb, 2 * rb), 0, -90);
    path.lineTo(card.left() + rb, card.bottom());
    if (rb > 0)
        path.arcTo(QRectF(card.left(), card.bottom() - 2 * rb, 2 * rb, 2 * rb), 270, -90);
    path.lineTo(card.left(), card.top() + rt);
    if (rt > 0)
        path.arcTo(QRectF(card.left(), card.top(), 2 * rt, 2 * rt), 180, -90);
    path.closeSubpath();
    return path;
}

void QXOutingBaseCell::setBackgroundImageView(platform::ImageView *view)
{
    m_backgroundImageView = view;
    if (view) {
        if (view->parentWidget() != this)
            view->setParent(this);
        // Must precede reloadCellBackground, which cuts the path from the view's own rectangle.
        view->setGeometry(rect());
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->lower();
        // Needed after setParent, which hides a widget.
        view->show();
    }
    reloadCellBackground();
}

void QXOutingBaseCell::ensureBackgroundImageView()
{
    // A background that is already set is kept.
    if (m_backgroundImageView)
        return;
    auto *card = new QXOutingCardView(this);
    card->setCardColor(OutingRowsStyle::card());
    setBackgroundImageView(card);
}

void QXOutingBaseCell::setupCodeMadeRow(QWidget *content, int lessHeight)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(OutingRowsStyle::rowBackground());
    ensureBackgroundImageView();
    // Remembered for resizeEvent, which repeats the geometry below; the two formulas must stay the
    // same. The content becomes a child of the row, which then owns it.
    m_rowContent = content;
    m_rowContentLessHeight = lessHeight;
    if (content) {
        content->setParent(this);
        content->raise();
        content->show();
        const int inset = int(OutingRowsStyle::kContentInset);
        content->setGeometry(rect().adjusted(inset, 0, -inset, -lessHeight));
    }
}

void QXOutingBaseCell::setBackgroundStyle(quint32 style)
{
    // Kept even while there is no background view; setBackgroundImageView applies it later.
    m_backgroundStyle = style;
    reloadCellBackground();
}

void QXOutingBaseCell::reloadCellBackground()
{
    if (!m_backgroundImageView)
        return;
    const QPainterPath path = cardPath(m_backgroundStyle, QRectF(m_backgroundImageView->rect()));
    // A card view paints the path itself with smooth edges. Any other image view is masked
    // instead, and a mask has whole-pixel edges.
    if (auto *card = qobject_cast<QXOutingCardView *>(m_backgroundImageView.data())) {
        card->setCardPath(path);
        return;
    }
    m_backgroundImageView->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void QXOutingBaseCell::layoutConstraints()
{
    // The layout is settled first, so that an override of layoutSubviews reads final sizes.
    if (QLayout *layout = contentView()->layout())
        layout->activate();
    layoutSubviews();
}

void QXOutingBaseCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    if (m_backgroundImageView) {
        // The view is resized before the path is cut, or the card would keep the old size.
        m_backgroundImageView->setGeometry(rect());
        reloadCellBackground();
    }
    if (m_rowContent) {
        const int inset = int(OutingRowsStyle::kContentInset);
        m_rowContent->setGeometry(rect().adjusted(inset, 0, -inset, -m_rowContentLessHeight));
        m_rowContent->raise();
    }
}
