/*
 * Attaches extra state to any table cell: a white card behind its content and a list of views
 * added from outside. The state sits in a CellExtras child object, created by the first setter
 * that needs it, while the card itself is a tagged child widget of the cell. Getters only look the
 * object up and return defaults when there is none. Resizing the cell or changing the insets moves
 * the card through pinWhiteBack.
 */
#include "Controls/Cells/CellUtility.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/Foundation/ObjectChildren.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QLabel>

namespace {

// The cell's attached values; a child object, so they go with the cell.
class CellExtras : public QObject
{
public:
    explicit CellExtras(platform::TableViewCell *cell)
        : QObject(cell)
        , m_cell(cell)
    {
        setObjectName(QStringLiteral("CellExtras"));
        // The filter is how resizes of the cell are noticed without subclassing it.
        cell->installEventFilter(this);
    }

    bool hasWhiteBack = false;
    QMargins insets;
    float radius = 0;
    // Guarded pointers, because a listed view may be deleted elsewhere and then reads as null.
    QList<QPointer<QWidget>> blockAdded;

    // Does nothing while no card exists. With insets of 10 left and right and 5 top and bottom, a
    // 320 by 60 cell gets a 300 by 50 card at (10, 5).
    void pinWhiteBack()
    {
        if (QWidget *back = CellUtility::whiteBackView(m_cell))
            back->setGeometry(m_cell->rect().marginsRemoved(insets));
    }

protected:
    // The card follows the cell's edges, as a layout constraint would keep it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_cell)
            pinWhiteBack();
        // The event is only observed; returning true would keep the resize from the cell.
        return false;
    }

private:
    platform::TableViewCell *m_cell;
};

// Null until a setter has created the object, so callers must check the result.
CellExtras *extras(const platform::TableViewCell *cell)
{
    return platform::directChildOfType<CellExtras>(cell, QStringLiteral("CellExtras"));
}

CellExtras *extrasMade(platform::TableViewCell *cell)
{
    CellExtras *found = extras(cell);
    // The new object is a child of the cell, which owns and deletes it; the returned pointer must
    // not be deleted by callers.
    return found ? found : new CellExtras(cell);
}

void whiten(QLabel *label)
{
    if (!label)
        return;
    // A QLabel paints its palette's Window colour only when it fills its own background.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
}

} // namespace

bool CellUtility::hasWhiteRoundCornerBackView(const platform::TableViewCell *cell)
{
    const CellExtras *found = extras(cell);
    return found && found->hasWhiteBack;
}

void CellUtility::setHasWhiteRoundCornerBackView(platform::TableViewCell *cell, bool has)
{
    // The flag is stored apart from the card: calling the show or remove method directly leaves it
    // unchanged.
    extrasMade(cell)->hasWhiteBack = has;
    if (has)
        showWhiteRoundCornerBackView(cell);
    else
        removeWhiteRoundCornerBackView(cell);
}

void CellUtility::showWhiteRoundCornerBackView(platform::TableViewCell *cell)
{
    // A second call changes nothing, so a cell has at most one card from here.
    if (whiteBackView(cell))
        return;
    CellExtras *values = extrasMade(cell);
    auto *back = new QWidget(cell);
    platform::setBackgroundColor(back, Qt::white);
    whiten(cell->textLabel());
    whiten(cell->detailTextLabel());
    back->setProperty("tag", kWhiteBackViewTag);
    // Lets clicks on the card pass through to the cell beneath.
    back->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Puts the card at the bottom of the cell's child widgets, so it does not cover the content.
    back->lower();
    back->show();
    values->pinWhiteBack();
    // A radius set before the card existed is applied now; setWhiteBackViewRound handles a card
    // that is already there.
    if (values->radius != 0)
        ViewDrawing::roundCornerWithRadius(back, values->radius);
}

void CellUtility::removeWhiteRoundCornerBackView(platform::TableViewCell *cell)
{
    while (QWidget *back = whiteBackView(cell)) {
        back->hide();
        // Detaching is what ends the loop, as the search covers the cell's direct children.
        // deleteLater alone would leave the card to be found again, while putting off the deletion
        // protects code still using the widget.
        back->setParent(nullptr);
        back->deleteLater();
    }
}

QMargins CellUtility::whiteBackViewInsets(const platform::TableViewCell *cell)
{
    const CellExtras *found = extras(cell);
    return found ? found->insets : QMargins();
}

void CellUtility::setWhiteBackViewInsets(platform::TableViewCell *cell, const QMargins &insets)
{
    CellExtras *values = extrasMade(cell);
    values->insets = insets;
    values->pinWhiteBack();
}

double CellUtility::whiteBackViewRound(const platform::TableViewCell *cell)
{
    const CellExtras *found = extras(cell);
    return found ? found->radius : 0;
}

void CellUtility::setWhiteBackViewRound(platform::TableViewCell *cell, double radius)
{
    CellExtras *values = extrasMade(cell);
    // Kept even when there is no card, so that a later one gets it. Zero is also passed on to an
    // existing card.
    values->radius = float(radius);
    if (QWidget *back = whiteBackView(cell))
        ViewDrawing::roundCornerWithRadius(back, values->radius);
}

QWidget *CellUtility::whiteBackView(const platform::TableViewCell *cell)
{
    return CellStyle::childWithTag(cell, kWhiteBackViewTag);
}

QList<QWidget *> CellUtility::blockAddedSubviews(const platform::TableViewCell *cell)
{
    QList<QWidget *> views;
    // Views deleted in the meantime are skipped, so the result can be shorter than the list that
    // was set.
    if (const CellExtras *found = extras(cell))
        for (const QPointer<QWidget> &view : found->blockAdded)
            if (view)
                views.append(view);
    return views;
}

void CellUtility::setBlockAddedSubviews(platform::TableViewCell *cell, const QList<QWidget *> &views)
{
    CellExtras *values = extrasMade(cell);
    // Replaces the list only; views that drop out of it stay in the cell.
    values->blockAdded.clear();
    for (QWidget *view : views)
        values->blockAdded.append(view);
}

void CellUtility::removeBlockAddedSubviews(platform::TableViewCell *cell)
{
    // Walks a separate list of the views still alive, then empties the stored one so that none is
    // removed twice.
    for (QWidget *view : blockAddedSubviews(cell)) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    setBlockAddedSubviews(cell, {});
}
