/*
 * Runs a pop-up list that is its own data source and table delegate. showInView puts the veil and
 * then the table into the given view and slides the table in; a tap on a row or on the veil leads
 * to hide(), which slides it out, detaches both widgets and calls the dismiss block. The two taps
 * share m_selectIndex: a row tap writes it before hide(), and the end of the slide reads it.
 */
#include "Controls/Choices/ChooseTableView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"

#include <QLabel>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

using platform::Animation;
using platform::IndexPath;

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
const QColor kTicked = Palette::color(PaletteRole::Brand);
const QColor kPlain = Palette::color(PaletteRole::TextMid);
} // namespace

ChooseTableView::ChooseTableView(const QRect &frame, Style style, QWidget *parent)
    : platform::TableView(style, parent)
{
    setGeometry(frame);
    setRowHeight(kRowHeight);
    setDataSource(this);
    setTableDelegate(this);
}

// Hiding leaves the veil without a parent that would delete it, so the table does it here. m_veil
// is null if a view took the veil with it.
ChooseTableView::~ChooseTableView()
{
    setDataSource(nullptr);
    setTableDelegate(nullptr);
    if (m_veil)
        m_veil->deleteLater();
}

void ChooseTableView::resizeEvent(QResizeEvent *event)
{
    platform::TableView::resizeEvent(event);
    // The rows are clipped to the rounded corners.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void ChooseTableView::setTitles(const QStringList &titles)
{
    m_titles = titles;
    reloadData();
}

// A value that matches no row, such as -1, ticks nothing, and a tap outside then reports it
// unchanged.
void ChooseTableView::setSelectIndex(qint64 index)
{
    m_selectIndex = index;
    reloadData();
}

QXPopupBackdrop *ChooseTableView::ctBackgroundView()
{
    if (!m_veil) {
        m_veil = new QXPopupBackdrop;
        m_veil->setColor(Palette::color(PaletteRole::DimmingChooser));
        m_veil->setAlpha(0);
        auto *tap = new platform::TapGestureRecognizer(m_veil);
        tap->setAction([this](platform::GestureRecognizer &recognizer) {
            if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
                veilTapped(recognizer.locationInView(m_veil));
        });
    }
    return m_veil;
}

// A tap in a corner cut off by the mask lands on the veil but is still within the table's frame,
// so it does not close the list.
void ChooseTableView::veilTapped(const QPointF &pointInVeil)
{
    // The veil and the table share a parent, so the table's frame is in the veil's terms.
    if (!QRectF(geometry()).contains(pointInVeil + QPointF(m_veil->pos())))
        hide();
}

void ChooseTableView::showInView(QWidget *view)
{
    if (!view)
        return;
    m_hiding = false;
    QXPopupBackdrop *veil = ctBackgroundView();
    veil->setParent(view);
    veil->setGeometry(view->rect());
    veil->setAlpha(0);
    veil->show();
    veil->raise();
    // setParent() hides a widget, so show() has to follow; raise() comes after the veil's to keep
    // the rows above it.
    setParent(view);
    const int x = view->width() / 2 - width() / 2;
    move(x, -height());
    show();
    raise();
    // A table 200 high in a view 600 high goes from -200 to 300 - 100 = 200: just out of sight to
    // centred.
    const double fromY = -height(), toY = view->height() / 2.0 - height() / 2.0;
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseInOut, [=, this](double t) {
        if (m_veil)
            m_veil->setAlpha(t);
        move(x, int(std::lround(Interpolation::lerp(fromY, toY, t))));
    });
}

void ChooseTableView::hide()
{
    // A second tap during the slide would otherwise start another one and report twice.
    if (m_hiding)
        return;
    m_hiding = true;
    const double fromY = y(), toY = -height();
    const double fromAlpha = m_veil ? m_veil->alpha() : 0;
    QPointer<ChooseTableView> self(this);
    MenuSupport::animate(
        this, kDuration, Animation::Curve::EaseInOut,
        [=, this](double t) {
            if (m_veil)
                m_veil->setAlpha(Interpolation::lerp(fromAlpha, 0, t));
            move(x(), int(std::lround(Interpolation::lerp(fromY, toY, t))));
        },
        [self](bool) {
            if (!self)
                return;
            if (self->m_veil) {
                self->m_veil->QWidget::hide();
                self->m_veil->setParent(nullptr);
            }
            // Unqualified, this would call the class's own hide(), which returns at once because
            // m_hiding is still set.
            self->QWidget::hide();
            self->setParent(nullptr);
            self->deleteLater();
            // deleteLater() takes effect only back in the event loop, so the table can still be
            // handed to the block.
            if (self->m_dismiss)
                self->m_dismiss(self, self->m_selectIndex);
        });
}

int ChooseTableView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_titles.size());
}

platform::TableViewCell *ChooseTableView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                 const IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
    const bool ticked = indexPath.row == m_selectIndex;
    cell->textLabel()->setText(m_titles.value(indexPath.row));
    // A reused cell keeps its last colour and accessory, so both are set for plain rows too.
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, ticked ? kTicked : kPlain);
    cell->textLabel()->setPalette(palette);
    cell->setAccessoryType(ticked ? platform::TableViewCell::AccessoryType::Checkmark
                                  : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void ChooseTableView::didSelectRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    m_selectIndex = indexPath.row;
    hide();
}
