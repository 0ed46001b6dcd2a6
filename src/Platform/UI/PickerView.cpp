/*
 * Shows a row of vertical wheels, each of which comes to rest on one row, and fills them from a
 * data source and a delegate. Loading is lazy: a new data source or delegate marks the picker
 * stale, and showing, resizing or querying it loads it. A load first matches the number of wheels,
 * then places them, then gives each its rows, because a wheel works out its insets and offset from
 * its size. Selections made in code go down to the wheel silently, while drags, taps and mouse
 * wheel steps come back up through userSelected to the delegate.
 */
#include "Platform/UI/PickerView.h"

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SystemColors.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kFontPixels = 21.0;
}

// One component: a vertical scroll view whose content is its rows, inset by half the wheel
// so that the first and the last row can come to rest in the middle band. It paints only the
// rows in sight, so a wheel of thousands of rows costs no more than one of ten.
class PickerWheel : public ScrollView, public ScrollViewDelegate
{
public:
    PickerWheel(PickerView *picker, int component)
        : ScrollView(picker)
        , m_picker(picker)
        , m_component(component)
    {
        // The wheel is its own scroll delegate, so the end of a drag or of a deceleration arrives
        // in the overrides below.
        setDelegate(this);
        setShowsVerticalScrollIndicator(false);
        setShowsHorizontalScrollIndicator(false);
        setScrollsToTop(false);
        setAlwaysBounceVertical(true);
    }

    // The delegate base is destroyed before the ScrollView base, so the pointer to it is cleared
    // while both still exist.
    ~PickerWheel() override { setDelegate(nullptr); }

    int rows() const { return m_rows; }
    double rowHeight() const { return m_rowHeight; }
    int selected() const { return m_selected; }

    void setRows(int rows, double rowHeight)
    {
        rows = std::max(0, rows);
        // Zero and negative heights, such as the delegate's default of -1, become 32. The row
        // height therefore stays positive, and the divisions by it are sound.
        rowHeight = rowHeight > 0 ? rowHeight : PickerView::kDefaultRowHeight;
        // What the rows show may have changed: every row widget is filled again.
        recycleAll();
        // Unchanged, the wheel keeps moving as it was.
        if (m_loaded && rows == m_rows && rowHeight == m_rowHeight) {
            layoutRows();
            update();
            return;
        }
        // The first load must come through here even with 0 rows of the default height, which
        // equal the initial fields; otherwise the insets and content size would not be set.
        m_loaded = true;
        m_rows = rows;
        m_rowHeight = rowHeight;
        if (m_rows == 0)
            m_selected = -1;
        else
            m_selected = std::clamp(m_selected, 0, m_rows - 1);
        // The insets come first because offsetForRow reads them. The selection was clamped above:
        // going from 10 rows to 4 moves selection 7 to 3, and a first load turns -1 into 0.
        updateInsets();
        setContentSize(QSizeF(width(), m_rows * m_rowHeight));
        setContentOffset(QPointF(0, offsetForRow(std::max(0, m_selected))), false);
        layoutRows();
        update();
    }

    QWidget *shownView(int row) const { return m_shown.value(row); }
    int viewCount() const { return int(m_shown.size() + m_spare.size()); }

    void selectRow(int row, bool animated)
    {
        if (m_rows == 0)
            return;
        // An out-of-range row is held to the nearest end. The selection changes at once, even if
        // the scroll to it is animated.
        m_selected = std::clamp(row, 0, m_rows - 1);
        setContentOffset(QPointF(0, offsetForRow(m_selected)), animated);
        update();
    }

    // ScrollViewDelegate
    void scrollViewDidEndDragging(ScrollView *, bool willDecelerate) override
    {
        // If the wheel is going to coast, settling waits for scrollViewDidEndDecelerating, so the
        // coasting is not cut short.
        if (!willDecelerate)
            settle();
    }
    void scrollViewDidEndDecelerating(ScrollView *) override { settle(); }

protected:
    void layoutContent() override
    {
        layoutRows();
        update();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        // The insets depend on the height, so they are renewed before the selected row is put back
        // in the middle band, without animation.
        updateInsets();
        setContentSize(QSizeF(width(), m_rows * m_rowHeight));
        if (m_selected >= 0)
            setContentOffset(QPointF(0, offsetForRow(m_selected)), false);
        ScrollView::resizeEvent(event);
        layoutRows();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = true;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // A drag taken by the wheel releases the press far outside, which is no tap.
        if (!m_pressed || !rect().contains(event->position().toPoint()) || m_rows == 0) {
            m_pressed = false;
            return;
        }
        m_pressed = false;
        // Adding the offset turns the widget position into a content position: with rows of 32 and
        // an offset of 4, a tap at y 150 gives 154 / 32, which is row 4. A tap in the empty inset
        // gives a row outside the range and does nothing.
        const int row = int(std::floor((event->position().y() + contentOffset().y()) / m_rowHeight));
        if (row >= 0 && row < m_rows)
            choose(row);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (m_rows == 0 || !isScrollEnabled()) {
            // An ignored event goes on to the parent widget, which may scroll instead.
            event->ignore();
            return;
        }
        // A usual mouse notch is 120 units, and finer devices send less, so the remainder is kept.
        // Three events of 50 make one step and leave 30. Turning up is positive and moves to a
        // lower row.
        m_wheelDelta += event->angleDelta().y();
        const int steps = m_wheelDelta / 120;
        m_wheelDelta -= steps * 120;
        if (steps != 0)
            choose(std::clamp(m_selected - steps, 0, m_rows - 1));
        event->accept();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The top inset is also where a resting row begins, so the band lies exactly over the
        // selected row.
        const double top = contentInset().top();
        const QRectF band(0, top, width(), m_rowHeight);
        const double y0 = contentOffset().y();
        QFont font = painter.font();
        font.setPixelSize(int(kFontPixels));
        painter.setFont(font);
        const QColor text = m_picker->textColor();
        if (m_rows > 0) {
            const auto [first, last] = visibleRows();
            for (int row = first; row <= last; ++row) {
                // A row with its own widget is shown by that widget, and its title is not drawn.
                if (m_shown.contains(row))
                    continue;
                const QRectF cell(0, row * m_rowHeight - y0, width(), m_rowHeight);
                // Rows fade as they turn away from the middle.
                const double distance = std::abs(cell.center().y() - band.center().y());
                const double reach = std::max(1.0, height() / 2.0);
                // In a wheel 216 high, a row centred 64 from the middle gets 1 - 0.75 * 64 / 108,
                // about 0.56. Rows at the very edge are held at 0.2.
                painter.setOpacity(std::clamp(1.0 - 0.75 * distance / reach, 0.2, 1.0));
                painter.setPen(text);
                painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                                 m_picker->titleFor(row, m_component));
            }
        }
        // The fading above must not carry over to the indicator lines.
        painter.setOpacity(1.0);
        if (m_picker->showsSelectionIndicator()) {
            painter.setPen(QPen(platform::systemColor(platform::SystemColor::PickerLine), 1));
            painter.drawLine(QPointF(0, band.top() + 0.5), QPointF(width(), band.top() + 0.5));
            painter.drawLine(QPointF(0, band.bottom() - 0.5), QPointF(width(), band.bottom() - 0.5));
        }
    }

private:
    // The offset that rests a row in the band. With a height of 216 and rows of 32 the inset is
    // 92, so row 0 rests at -92 and row 3 at 4. rowAtOffset is the inverse.
    double offsetForRow(int row) const { return row * m_rowHeight - contentInset().top(); }

    // The rows at least partly in sight.
    std::pair<int, int> visibleRows() const
    {
        // At offset 4 in a height of 216 with rows of 32, this gives rows 0 to 6. At the top rest
        // position of -92 the floor is -3, which is raised to 0.
        const double y0 = contentOffset().y();
        const int first = std::max(0, int(std::floor(y0 / m_rowHeight)));
        const int last = std::min(m_rows - 1, int(std::floor((y0 + height()) / m_rowHeight)));
        return {first, last};
    }

    void recycle(QWidget *view)
    {
        view->hide();
        m_spare.append(view);
    }

    void recycleAll()
    {
        for (QWidget *view : std::as_const(m_shown))
            recycle(view);
        m_shown.clear();
    }

    // Gives the rows in sight their widgets, taking them from the rows that turned away.
    void layoutRows()
    {
        // A nested call returns at once, so a second pass cannot change the two widget lists while
        // the first is walking them.
        if (m_inLayout)
            return;
        m_inLayout = true;
        // Without rows the range 0 to -1 is empty: every shown widget is recycled and none is
        // asked for.
        const auto [first, last] = m_rows > 0 ? visibleRows() : std::pair<int, int>{0, -1};
        // Rows out of sight give up their widgets first, so that the loop below can hand them to
        // rows coming into sight.
        for (auto it = m_shown.begin(); it != m_shown.end();) {
            if (it.key() < first || it.key() > last) {
                recycle(it.value());
                it = m_shown.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; row <= last; ++row) {
            QWidget *view = m_shown.value(row);
            if (!view) {
                QWidget *reusing = m_spare.isEmpty() ? nullptr : m_spare.takeLast();
                view = m_picker->rowViewFor(row, m_component, reusing);
                // The delegate returned something else, so the offered widget goes back to the
                // spares rather than being lost.
                if (reusing && view != reusing)
                    m_spare.append(reusing);
                // With no widget the row stays out of m_shown and paintEvent draws its title. A
                // widget that is still a spare is refused too, as it would otherwise be both shown
                // and up for reuse.
                if (!view || m_spare.contains(view))
                    continue;
                // Parenting makes the wheel the owner. Changing the parent also hides a widget, so
                // the show() below is needed.
                if (view->parentWidget() != this)
                    view->setParent(this);
                // Taps and drags on the row have to reach the wheel beneath it.
                view->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_shown.insert(row, view);
            }
            // Widgets kept from an earlier pass are placed again too, since the offset or the
            // width may have changed.
            setFrameInContent(view, QRectF(0, row * m_rowHeight, width(), m_rowHeight));
            view->show();
        }
        // A delegate that builds new widgets instead of reusing leaves spares: keep a screenful.
        while (m_spare.size() > std::max(0, last - first + 1) + 2)
            delete m_spare.takeFirst();
        m_inLayout = false;
    }

    int rowAtOffset(double offset) const
    {
        if (m_rows == 0)
            return -1;
        // Rounds to the nearest row: with an inset of 92 and rows of 32, offset 10 gives 102 / 32
        // = 3.19, row 3, while offset 20 gives 3.5, row 4. Offsets past either end are held to the
        // first or last row.
        const int row = int(std::lround((offset + contentInset().top()) / m_rowHeight));
        return std::clamp(row, 0, m_rows - 1);
    }

    void updateInsets()
    {
        // Half the height left over by one row, above and below. A wheel lower than its row gets
        // no inset.
        const double half = std::max(0.0, (height() - m_rowHeight) / 2.0);
        setContentInset(QMarginsF(0, half, 0, half));
    }

    // Brings the wheel to rest on the nearest row.
    void settle()
    {
        const int row = rowAtOffset(contentOffset().y());
        if (row < 0)
            return;
        setContentOffset(QPointF(0, offsetForRow(row)), true);
        if (row != m_selected) {
            // The selection is stored before the delegate is told, so a delegate that asks for the
            // selected row gets the new one. Coming to rest on the same row tells it nothing.
            m_selected = row;
            m_picker->userSelected(m_component, row);
        }
    }

    void choose(int row)
    {
        // Compared before selectRow overwrites m_selected. A tap on the selected row still scrolls
        // it back to the middle but is not reported.
        const bool changed = row != m_selected;
        selectRow(row, true);
        if (changed)
            m_picker->userSelected(m_component, row);
    }

    PickerView *m_picker;
    int m_component;
    int m_rows = 0;
    double m_rowHeight = PickerView::kDefaultRowHeight;
    // The row last selected, which can differ from the row in the band while the wheel moves; -1
    // as long as there are no rows.
    int m_selected = -1;
    bool m_loaded = false;
    bool m_pressed = false;
    // Mouse wheel turn not yet used, less than one step of 120 in either direction between events.
    int m_wheelDelta = 0;
    QHash<int, QWidget *> m_shown; // row to the widget showing it
    QList<QWidget *> m_spare;      // hidden, for rows that come into sight
    bool m_inLayout = false;
};

PickerView::PickerView(QWidget *parent)
    : QWidget(parent)
{
    resize(sizeHint());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(PickerViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // A hidden picker only notes that it is stale, so setting both the data source and the
    // delegate before showing it costs a single load.
    m_needsReload = true;
    if (isVisible())
        ensureLoaded();
}

void PickerView::setDelegate(PickerViewDelegate *delegate)
{
    m_delegate = delegate;
    m_needsReload = true;
    if (isVisible())
        ensureLoaded();
}

void PickerView::ensureLoaded() const
{
    // Const queries may be the first use of the picker, hence the cast: they load on demand and
    // then answer from the wheels.
    if (m_needsReload)
        const_cast<PickerView *>(this)->load();
}

int PickerView::numberOfComponents() const
{
    ensureLoaded();
    return int(m_wheels.size());
}

int PickerView::numberOfRowsInComponent(int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->rows() : 0;
}

QSizeF PickerView::rowSizeForComponent(int component) const
{
    ensureLoaded();
    if (component < 0 || component >= m_wheels.size())
        return {};
    return QSizeF(m_wheels[component]->width(), m_wheels[component]->rowHeight());
}

QRectF PickerView::frameOfComponent(int component) const
{
    ensureLoaded();
    if (component < 0 || component >= m_wheels.size())
        return {};
    return QRectF(m_wheels[component]->geometry());
}

void PickerView::reloadAllComponents()
{
    load();
}

void PickerView::reloadComponent(int component)
{
    ensureLoaded();
    if (component >= 0 && component < m_wheels.size())
        loadComponent(component);
}

void PickerView::load()
{
    // Cleared before the callbacks, so a data source or delegate that queries the picker meanwhile
    // does not start another load.
    m_needsReload = false;
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    // Wheels are removed and added only at the end, so a wheel's place in the list stays equal to
    // its component number. Those that remain keep their selection, as far as the new rows allow.
    while (m_wheels.size() > count)
        delete m_wheels.takeLast();
    while (m_wheels.size() < count) {
        auto *wheel = new PickerWheel(this, int(m_wheels.size()));
        // A child created after its parent is on screen stays hidden until it is shown explicitly.
        wheel->show();
        m_wheels.append(wheel);
    }
    layoutWheels();
    for (int component = 0; component < count; ++component)
        loadComponent(component);
}

void PickerView::loadComponent(int component)
{
    // The component must be a valid index into m_wheels; both callers see to that. A height of -1
    // makes setRows use the default.
    const int rows = m_dataSource ? m_dataSource->numberOfRowsInComponent(this, component) : 0;
    const double height = m_delegate ? m_delegate->rowHeightForComponent(this, component) : -1;
    m_wheels[component]->setRows(rows, height);
}

void PickerView::layoutWheels()
{
    const int count = int(m_wheels.size());
    if (count == 0)
        return;
    QList<double> widths(count, -1);
    double fixed = 0;
    int flexible = 0;
    for (int component = 0; component < count; ++component) {
        if (m_delegate)
            widths[component] = m_delegate->widthForComponent(this, component);
        if (widths[component] >= 0)
            fixed += widths[component];
        else
            ++flexible;
    }
    // Wheels without a given width divide what is left: 320 wide with one wheel of 100 and two
    // flexible ones gives 110 each. If all are given, say 100 and 120, the group starts at (320 -
    // 220) / 2 = 50.
    const double share = flexible ? std::max(0.0, width() - fixed) / flexible : 0;
    // Wheels of given widths sit centred as a group, as they do on the phone.
    double x = flexible ? 0 : std::max(0.0, (width() - fixed) / 2);
    for (int component = 0; component < count; ++component) {
        const double w = widths[component] >= 0 ? widths[component] : share;
        // Edges are rounded rather than widths, so neighbours meet without gaps. Three equal
        // wheels in 320 get edges 0, 107, 213 and 320.
        const int left = int(std::lround(x));
        const int right = int(std::lround(x + w));
        m_wheels[component]->setGeometry(left, 0, right - left, height());
        x += w;
    }
}

void PickerView::resizeEvent(QResizeEvent *)
{
    ensureLoaded();
    layoutWheels();
}

void PickerView::showEvent(QShowEvent *)
{
    ensureLoaded();
}

void PickerView::selectRow(int row, int component, bool animated)
{
    ensureLoaded();
    if (component >= 0 && component < m_wheels.size())
        m_wheels[component]->selectRow(row, animated);
}

int PickerView::selectedRowInComponent(int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->selected() : -1;
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsSelectionIndicator = shows;
    // The wheels draw the lines and read this flag as they paint, so they are the ones to repaint.
    for (PickerWheel *wheel : m_wheels)
        wheel->update();
}

void PickerView::setTextColor(const QColor &color)
{
    m_textColor = color;
    for (PickerWheel *wheel : m_wheels)
        wheel->update();
}

void PickerView::userSelected(int component, int row)
{
    // The delegate takes the row before the component, the reverse of the order here.
    if (m_delegate)
        m_delegate->didSelectRow(this, row, component);
}

QWidget *PickerView::rowViewFor(int row, int component, QWidget *reusing)
{
    return m_delegate ? m_delegate->viewForRow(this, row, component, reusing) : nullptr;
}

QWidget *PickerView::viewForRow(int row, int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->shownView(row) : nullptr;
}

int PickerView::rowViewCount(int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->viewCount() : 0;
}

QString PickerView::titleFor(int row, int component)
{
    return m_delegate ? m_delegate->titleForRow(this, row, component) : QString();
}

} // namespace platform
