/*
 * Shows the progress of contour and road downloads in up to two rows, stacked from the top, and
 * fits its own height to the rows in view. Setting a status cancels that row's pending hide, then
 * either hides the row or fills and shows it with text built from the id and progress held at that
 * moment. A finished row hides itself after a delay. Notifications carry the number of visible
 * rows so that the map can make room.
 */
#include "Map/Terrain/ContourTaskRemindView.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace {

// Progress is a fraction: 0.425 is shown as 42.5%. Each translation of the key must keep %lld
// before %.1f, because the arguments are matched by position and not checked.
QString formatted(const QString &key, qint64 id, double progress)
{
    const QByteArray format = KRLocalizedString(key).toUtf8();
    return QString::asprintf(format.constData(), static_cast<long long>(id), progress * 100);
}

// For texts without progress; the translated format may take only the one %lld.
QString formatted(const QString &key, qint64 id)
{
    const QByteArray format = KRLocalizedString(key).toUtf8();
    return QString::asprintf(format.constData(), static_cast<long long>(id));
}

} // namespace

ContourTaskRemindView::ContourTaskRemindView(QWidget *parent) : QWidget(parent)
{
    // Touches and clicks pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contour = makeRow();
    m_road = makeRow();
    // Both rows are still hidden, so this gives the view height 0 and hides it.
    relayout();
}

// A hide still waiting would otherwise work on rows that are gone.
ContourTaskRemindView::~ContourTaskRemindView()
{
    platform::Dispatch::cancel(m_hideContour);
    platform::Dispatch::cancel(m_hideRoad);
}

ContourTaskRemindView::Row ContourTaskRemindView::makeRow()
{
    Row row;
    row.row = new QWidget(this);
    row.row->setAutoFillBackground(true);
    QPalette palette = row.row->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 150));
    row.row->setPalette(palette);
    auto *layout = new QHBoxLayout(row.row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(6);
    row.spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::White, row.row);
    row.spinner->setHidesWhenStopped(true);
    row.spinner->setFixedSize(14, 14);
    layout->addWidget(row.spinner);
    row.label = new QLabel(row.row);
    QFont font = row.label->font();
    font.setPointSizeF(11);
    row.label->setFont(font);
    row.label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(row.label, 1);
    // Rows start hidden, and this flag is what visibleRowCount and the layout go by.
    row.row->hide();
    return row;
}

QString ContourTaskRemindView::contourText() const
{
    switch (m_contourStatus) {
    case 1:
        return formatted(QStringLiteral("等高线区块%lld已下载%.1f%%"), m_tifId, m_contourProgress);
    case 2:
        return formatted(QStringLiteral("等高线区块%lld已解析%.1f%%"), m_tifId, m_contourProgress);
    case 3:
        return formatted(QStringLiteral("等高线区块%lld下载解析完成"), m_tifId);
    default:
        return {};
    }
}

// States 1 to 5 share the progress text, and 6 is the finished one.
QString ContourTaskRemindView::roadText() const
{
    if (m_roadStatus >= 1 && m_roadStatus <= 5)
        return formatted(QStringLiteral("路网区块%lld已下载%.1f%%"), m_roadId, m_roadProgress);
    if (m_roadStatus == 6)
        return formatted(QStringLiteral("路网区块%lld已下载完成"), m_roadId);
    return {};
}

void ContourTaskRemindView::setContourDownloadStatus(int status)
{
    m_contourStatus = status;
    // Comes first, so that the delayed hide of a finished block cannot take away the row of the
    // next one.
    platform::Dispatch::cancel(m_hideContour);
    m_hideContour = 0;
    if (status < 1 || status > 3) {
        hideRow(m_contour);
        return;
    }
    // The spinner turns only while downloading, not while parsing. The row count is announced only
    // at progress 0; an update at 0.3 just changes the text to 30.0%.
    showRow(m_contour, contourText(), status == 1, m_contourProgress == 0, m_hideContour, m_contourStatus,
            status == 3);
}

void ContourTaskRemindView::setRoadDownloadStatus(int status)
{
    m_roadStatus = status;
    platform::Dispatch::cancel(m_hideRoad);
    m_hideRoad = 0;
    if (status < 1 || status > 6) {
        hideRow(m_road);
        return;
    }
    showRow(m_road, roadText(), status < 6, m_roadProgress == 0, m_hideRoad, m_roadStatus, status == 6);
}

// The row is shown before relayout, which counts only rows that are not hidden. The hide handle
// and the status come in by reference, so that one method serves both rows.
void ContourTaskRemindView::showRow(Row &row, const QString &text, bool spinning, bool announce,
                                    quint64 &pendingHide, int &status, bool hideLater)
{
    row.label->setText(text);
    if (spinning)
        row.spinner->startAnimating();
    else
        row.spinner->stopAnimating();
    row.row->show();
    relayout();
    if (announce)
        announceRows();
    if (hideLater) {
        // These point at members of the view, so they stay good for as long as the view lives,
        // unlike the local references.
        Row *target = &row;
        int *statusField = &status;
        pendingHide = platform::Dispatch::after(
            kFinishedRowDelay,
            [this, target, statusField] {
                *statusField = 0;
                hideRow(*target);
            },
            this);
    }
}

void ContourTaskRemindView::hideRow(Row &row)
{
    // Read before hiding, so that hiding a row that was not shown posts nothing. The post follows
    // relayout: with both rows up, hiding one sends showNum 1.
    const bool wasShown = !row.row->isHidden();
    row.spinner->stopAnimating();
    row.row->hide();
    relayout();
    // The map's compass steps back up when a row goes.
    if (wasShown)
        platform::NotificationCenter::defaultCenter().post(tifOrRoadDownloadProgressViewShowNotification, nullptr,
                                                           {{QStringLiteral("showNum"), visibleRowCount()}});
}

int ContourTaskRemindView::visibleRowCount() const
{
    // isHidden looks at the row's own flag. isVisible would be false for a row just shown while
    // this view is itself hidden, and the view would then never come back.
    return (m_contour.row->isHidden() ? 0 : 1) + (m_road.row->isHidden() ? 0 : 1);
}

// Posted on a later turn of the main thread, with the count read at that time; the guarded pointer
// covers a view deleted in between.
void ContourTaskRemindView::announceRows()
{
    QPointer<ContourTaskRemindView> self(this);
    platform::Dispatch::asyncOnMain([self] {
        if (self)
            platform::NotificationCenter::defaultCenter().post(tifOrRoadDownloadProgressViewShowNotification, nullptr,
                                                               {{QStringLiteral("showNum"), self->visibleRowCount()}});
    });
}

// Hidden rows leave no gap, so the road row moves up to y = 0 when the contour row is away.
void ContourTaskRemindView::relayout()
{
    const int rows = visibleRowCount();
    int y = 0;
    for (Row *row : {&m_contour, &m_road}) {
        if (row->row->isHidden())
            continue;
        row->row->setGeometry(0, y, width(), int(kRowHeight));
        y += int(kRowHeight);
    }
    setFixedHeight(std::max(0, rows) * int(kRowHeight));
    setVisible(rows > 0);
}

// Only the rows' geometry follows the new width. The height depends on the row count alone, and
// setting it here could set off another resize from within this one.
void ContourTaskRemindView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int y = 0;
    for (Row *row : {&m_contour, &m_road}) {
        if (row->row->isHidden())
            continue;
        row->row->setGeometry(0, y, width(), int(kRowHeight));
        y += int(kRowHeight);
    }
}
