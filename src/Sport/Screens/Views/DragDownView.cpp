/*
 * Unrolls a short menu by animating the height of a table from 0, and rolls it up again before the
 * widget deletes itself. The widget is its own table's data source and delegate: reloadData()
 * fetches rows from m_dataArr through the cell methods, and a chosen row comes back through
 * didSelectRowAtIndexPath(). A tap on the backdrop, a choice and a second call of
 * showOrDisAppearImView() all close through disappear(), which ends in deleteLater(). After that a
 * caller must not use its pointer again.
 */
#include "Sport/Screens/Views/DragDownView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/SportControlState.h"

#include <QLabel>

#include <cmath>

using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
const QColor kTitleColor = Palette::color(PaletteRole::SecondaryText);
} // namespace

DragDownView::DragDownView(const QList<QVariantMap> &rows, QWidget *parent) : QWidget(parent), m_dataArr(rows)
{
    resize(platform::kDefaultWindowSize);
    // Building a menu already writes the shared quantity: it goes back to 0, the value that
    // choosing the first row stores.
    SportControlState::shareSportControlState().setMileageOrKcal(0);
    // Created before the table, so the table is stacked above it and taps on the list do not land
    // on the backdrop's recognizer.
    m_backView = new QWidget(this);
    m_backView->setGeometry(rect());
    auto *tap = new platform::TapGestureRecognizer(m_backView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            disappear();
    });
    m_selectTableView = new TableView(TableView::Style::Plain, this);
    m_selectTableView->setRowHeight(kRowHeight);
    // The list opens to the height of the rows passed as count, so there is nothing to scroll;
    // count should match the number of rows in m_dataArr.
    m_selectTableView->setScrollEnabled(false);
    m_selectTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_selectTableView->setSeparatorInset(QMargins(0, 0, 15, 0));
    m_selectTableView->setDataSource(this);
    m_selectTableView->setTableDelegate(this);
    setListHeight(0);
}

DragDownView::~DragDownView()
{
    // The table is a child and outlives this body: QWidget's destructor deletes it later.
    // Detaching it here keeps it from calling into an object whose own part is already gone.
    m_selectTableView->setDataSource(nullptr);
    m_selectTableView->setTableDelegate(nullptr);
}

// Leaves 10 points at the right edge of the screen: a width of 375 gives 375 - 100 - 10 = 265.
int DragDownView::listX() const { return int(std::lround(MenuSupport::screenWidth())) - kListWidth - 10; }

void DragDownView::setListHeight(double height)
{
    // The clamp matters for a count of 0, where the target height is 0 * 40 - 1 = -1.
    m_selectTableView->setGeometry(listX(), kListTop, kListWidth, int(std::lround(std::max(0.0, height))));
}

void DragDownView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backView->setGeometry(rect());
}

void DragDownView::showOrDisAppearImView(QWidget *parent, int count)
{
    if (m_isDragDownViewExist) {
        disappear();
    } else if (parent) {
        if (parentWidget() != parent) {
            // setParent() hides a widget, which is why show() has to come after it.
            setParent(parent);
            setGeometry(parent->rect());
        }
        show();
        raise();
        m_selectTableView->reloadData();
        // Three rows end at 3 * 40 - 1 = 119.
        const double from = m_selectTableView->height(), to = count * kRowHeight - 1;
        MenuSupport::animate(this, kDuration, platform::Animation::Curve::EaseInOut,
                             [this, from, to](double t) { setListHeight(Interpolation::lerp(from, to, t)); });
    }
    m_isDragDownViewExist = !m_isDragDownViewExist;
}

void DragDownView::disappear()
{
    // Starts at the present height, so a list that is not fully open rolls up from where it is.
    const double from = m_selectTableView->height();
    MenuSupport::animate(
        this, kDuration, platform::Animation::Curve::EaseInOut,
        [this, from](double t) { setListHeight(Interpolation::lerp(from, 0, t)); },
        [this](bool) {
            // Out of the view tree and gone: the screen makes a new menu for the next showing.
            hide();
            deleteLater();
        });
}

int DragDownView::numberOfRowsInSection(TableView *, int) { return int(m_dataArr.size()); }

platform::TableViewCell *DragDownView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
    // value() gives an empty map for a row out of range, and so an empty title instead of a crash.
    const QVariantMap row = m_dataArr.value(indexPath.row);
    // The cell lays its picture out by pixels: one a point.
    cell->imageView()->setImage(Icons::imageForName(row.value(QStringLiteral("image")).toString(), 24, 1));
    cell->textLabel()->setText(row.value(QStringLiteral("title")).toString());
    cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, kTitleColor);
    cell->textLabel()->setPalette(palette);
    return cell;
}

void DragDownView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Deletion waits for the event loop, so members can still be used in the rest of this method.
    disappear();
    const qint64 index = indexPath.row;
    // Stored before the receivers and the notification, so that whoever reads the shared state in
    // response finds the new index.
    SportControlState::shareSportControlState().setMileageOrKcal(index);
    if (m_delegateChartView)
        m_delegateChartView->dragDownViewClickWith(index);
    if (m_delegateRightBtn)
        m_delegateRightBtn->dragDownViewClickWith(index);
    platform::NotificationCenter::defaultCenter().post(DragDownViewClick);
}
