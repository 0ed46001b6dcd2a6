/*
 * Drives a banner of up to two rows, one for a contour tile and one for a road block, from status
 * numbers and from notes about parsing and failures. Each status change rewrites or hides its row
 * and ends in setSubViewFrame, which stacks the visible rows and collapses the banner when there
 * are none. Finished and failed rows stay for a delay, then hide themselves and post the new row
 * count. Id and progress must be set before the status, because the row's text is built from them
 * at that moment.
 */
#include "Map/Kit/Terrain/ContourTaskRemindView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace {

// The fraction becomes a percentage: 0.256 reads 25.6%. Arguments go in by position, so a
// translation must keep %lld before %.1f.
QString formatted(const QString &key, qint64 id, double fraction)
{
    // The bytes need a name of their own, as asprintf reads them through a raw pointer.
    const QByteArray format = KRLocalizedString(key).toUtf8();
    return QString::asprintf(format.constData(), static_cast<long long>(id), fraction * 100);
}

QString formatted(const QString &key, qint64 id)
{
    const QByteArray format = KRLocalizedString(key).toUtf8();
    return QString::asprintf(format.constData(), static_cast<long long>(id));
}

QString failureText(const QString &key, qint64 id)
{
    // Both texts are escaped separately, which leaves the span as the only markup.
    return formatted(key, id).toHtmlEscaped() + QStringLiteral("<span style=\"color: red;\">%1</span>")
                                                     .arg(KRLocalizedString(QStringLiteral("下载失败")).toHtmlEscaped());
}

} // namespace

ContourTaskRemindView::ContourTaskRemindView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Dimming));
    setPalette(palette);
    // The labels take rich text because failureText colours part of its line red; the other texts
    // are therefore escaped before they are set.
    const KitText::LabelStyle white{.font = KitStyle::font(FontRole::Caption),
                                    .color = Qt::white,
                                    .colouring = KitText::Colouring::StyleSheet,
                                    .format = Qt::RichText};
    m_contourBack = new QWidget(this);
    m_label = KitText::makeLabel(m_contourBack, white);
    m_activityView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::White, m_contourBack);
    m_activityView->setHidesWhenStopped(true);
    m_roadBack = new QWidget(this);
    m_roadLab = KitText::makeLabel(m_roadBack, white);
    m_contourBack->hide();
    m_roadBack->hide();

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    QPointer<ContourTaskRemindView> self(this);
    // Moves a note to the main thread, where the widgets may be touched, and drops it if the
    // banner has been destroyed by then. The notes are captured by value because they are handled
    // after the observer may have returned.
    const auto onMain = [self](auto handle) {
        platform::Dispatch::runOnMain([self, handle] {
            if (self)
                handle(*self);
        });
    };
    center.observe<ContourParseProgressNote>(this, [onMain](const ContourParseProgressNote &note) {
        onMain([note](ContourTaskRemindView &view) { view.receiveParseProgress(note.tifID, note.progress); });
    });
    center.observe<DidFailedContourTaskNote>(this, [onMain](const DidFailedContourTaskNote &note) {
        onMain([note](ContourTaskRemindView &view) { view.contourDownloadFailedAction(note.tifID); });
    });
    center.observe<DidFailedRoadCacheNote>(this, [onMain](const DidFailedRoadCacheNote &note) {
        onMain([note](ContourTaskRemindView &view) { view.roadDownloadFailedAction(note.roadID); });
    });
    setSubViewFrame();
}

ContourTaskRemindView::~ContourTaskRemindView()
{
    // The delayed hides capture this directly, so they must not fire after destruction.
    platform::Dispatch::cancel(m_hideContour);
    platform::Dispatch::cancel(m_hideRoad);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QString ContourTaskRemindView::contourText() const
{
    switch (m_contourStatus) {
    case 1:
        return formatted(QStringLiteral("等高线区块%lld已下载%.1f%%"), m_tifId, m_contourProgress);
    case 2:
        return formatted(QStringLiteral("等高线区块%lld已解析%.1f%%"), m_tifId, m_parseProgress);
    case 3:
        return formatted(QStringLiteral("等高线区块%lld下载解析完成"), m_tifId);
    default:
        return {};
    }
}

QString ContourTaskRemindView::roadText() const
{
    // Five road statuses share one text; only 6 reads as finished, and others give an empty text.
    if (m_roadStatus >= 1 && m_roadStatus <= 5)
        return formatted(QStringLiteral("路网区块%lld已下载%.1f%%"), m_roadId, m_roadProgress);
    if (m_roadStatus == 6)
        return formatted(QStringLiteral("路网区块%lld已下载完成"), m_roadId);
    return {};
}

void ContourTaskRemindView::hiddenContour(bool hidden)
{
    // Layout and row count rely on these flags instead of isVisible(), which is also false for a
    // shown row whose banner is hidden.
    m_contouHidden = hidden;
    m_contourBack->setVisible(!hidden);
}

void ContourTaskRemindView::hiddenRoad(bool hidden)
{
    m_roadHidden = hidden;
    m_roadBack->setVisible(!hidden);
}

// Stores the status and brings the contour row in line with it. A number outside 0 to 3 leaves the
// row as it is and only repeats the layout.
void ContourTaskRemindView::setContourDownloadStatus(int status)
{
    m_contourStatus = status;
    switch (status) {
    case 0:
        platform::Dispatch::cancel(m_hideContour);
        m_label->clear();
        hiddenContour(true);
        m_activityView->stopAnimating();
        break;
    case 1:
        // A hide still pending from an earlier finished or failed tile would otherwise take this
        // row away in mid-download.
        platform::Dispatch::cancel(m_hideContour);
        hiddenContour(false);
        // Progress 0 is taken as the start of a download, when listeners need the new row count;
        // the row is already marked visible, so it is counted.
        if (m_contourProgress == 0)
            postShowProgressNotification(false);
        m_label->setText(contourText().toHtmlEscaped());
        m_activityView->startAnimating();
        break;
    case 2:
        platform::Dispatch::cancel(m_hideContour);
        hiddenContour(false);
        m_label->setText(contourText().toHtmlEscaped());
        m_activityView->startAnimating();
        break;
    case 3:
        hiddenContour(false);
        m_label->setText(contourText().toHtmlEscaped());
        m_activityView->stopAnimating();
        // Replaces any hide still pending, so the delay starts afresh with the latest report.
        hideContourLater(kFinishedRowDelay, false);
        break;
    default:
        break;
    }
    setSubViewFrame();
}

void ContourTaskRemindView::setRoadDownloadStatus(int status)
{
    m_roadStatus = status;
    if (status == 0) {
        platform::Dispatch::cancel(m_hideRoad);
        hiddenRoad(true);
    } else if (status >= 1 && status <= 5) {
        // As for contours, a new download must outlive the hide planned for the previous block.
        platform::Dispatch::cancel(m_hideRoad);
        hiddenRoad(false);
        if (m_roadProgress == 0)
            postShowProgressNotification(false);
        m_roadLab->setText(roadText().toHtmlEscaped());
    } else if (status == 6) {
        m_roadLab->setText(roadText().toHtmlEscaped());
        hiddenRoad(false);
        hideRoadLater(kFinishedRowDelay, false);
    }
    setSubViewFrame();
}

void ContourTaskRemindView::receiveParseProgress(qint64 tifId, double progress)
{
    // Notes are broadcast for any tile; only the one shown here matters.
    if (tifId != m_tifId)
        return;
    // The converter reports two passes; the figure never goes back.
    m_parseProgress = std::max(m_parseProgress, progress);
    // A parse report moves the row to the parsing text whatever status was set before, and cancels
    // a pending hide.
    setContourDownloadStatus(2);
}

void ContourTaskRemindView::contourDownloadFailedAction(qint64 tifId)
{
    if (tifId != m_tifId)
        return;
    hiddenContour(false);
    // Written straight to the label because contourText has no failure text; the stored status
    // stays as it was until the delayed hide resets it.
    m_label->setText(failureText(QStringLiteral("等高线区块%lld"), m_tifId));
    m_activityView->stopAnimating();
    setSubViewFrame();
    hideContourLater(kFailedRowDelay, true);
}

void ContourTaskRemindView::roadDownloadFailedAction(qint64 roadId)
{
    if (roadId != m_roadId)
        return;
    hiddenRoad(false);
    m_roadLab->setText(failureText(QStringLiteral("路网区块%lld"), m_roadId));
    setSubViewFrame();
    hideRoadLater(kFailedRowDelay, true);
}

void ContourTaskRemindView::hideContourLater(double seconds, bool failed)
{
    // One pending hide per row: the last call decides both the delay and whether a failure is
    // announced.
    platform::Dispatch::cancel(m_hideContour);
    m_hideContour = platform::Dispatch::after(
        seconds,
        [this, failed] {
            m_hideContour = 0;
            // Without this reset the next tile would start from the old maximum, since
            // receiveParseProgress never lowers the figure.
            m_parseProgress = 0;
            m_contourStatus = 0;
            hiddenContour(true);
            setSubViewFrame();
            // Posted after the row is hidden, so the count no longer includes it.
            postShowProgressNotification(true);
            if (failed)
                platform::NotificationCenter::defaultCenter().post(ContourFailureHiddenNote{m_tifId});
        },
        this);
}

void ContourTaskRemindView::hideRoadLater(double seconds, bool failed)
{
    platform::Dispatch::cancel(m_hideRoad);
    m_hideRoad = platform::Dispatch::after(
        seconds,
        [this, failed] {
            m_hideRoad = 0;
            m_roadStatus = 0;
            hiddenRoad(true);
            setSubViewFrame();
            // The count goes out before the failure note, so listeners to that note already know
            // the new number of rows.
            postShowProgressNotification(true);
            if (failed)
                platform::NotificationCenter::defaultCenter().post(RoadFailureHiddenNote{m_roadId});
        },
        this);
}

int ContourTaskRemindView::visibleRowCount() const
{
    return (m_contouHidden ? 0 : 1) + (m_roadHidden ? 0 : 1);
}

void ContourTaskRemindView::postShowProgressNotification(bool now)
{
    // Counted now rather than when the post runs, so a delayed note carries the state at the time
    // of the call. The closure holds no pointer to the banner.
    const int count = visibleRowCount();
    const auto post = [count] {
        platform::NotificationCenter::defaultCenter().post(TerrainBannerRowsNote{count});
    };
    // A delayed hide already runs on the main queue; a first report may come inside a layout.
    if (now)
        post();
    else
        platform::Dispatch::asyncOnMain(post);
}

void ContourTaskRemindView::setSubViewFrame()
{
    // The parent's width wins over the banner's own, so the rows span the parent.
    const int w = parentWidget() ? parentWidget()->width() : width();
    const int row = int(kRowHeight);
    if (m_contouHidden && m_roadHidden) {
        setFixedHeight(0);
        hide();
        return;
    }
    show();
    setFixedHeight(m_contouHidden || m_roadHidden ? row : 2 * row);
    resize(w, height());
    if (!m_contouHidden && !m_roadHidden) {
        m_contourBack->setGeometry(0, 0, w, row);
        m_roadBack->setGeometry(0, row, w, row);
    } else if (!m_contouHidden) {
        m_contourBack->setGeometry(0, 0, w, row);
    } else {
        m_roadBack->setGeometry(0, 0, w, row);
    }
    // For a width of 400 the text starts at 80 and may take up to 280, leaving 40 at the right,
    // where the contour row's indicator starts. The lower bound matters on narrow widths: at 40, x
    // is 8 and the room would be -8.
    const int x = w / 5;
    const int room = std::max(0, w - x - 40);
    m_label->setGeometry(x, 0, std::min(m_label->sizeHint().width(), room), row);
    m_activityView->setGeometry(m_label->geometry().right() + 10, 0, row, row);
    m_roadLab->setGeometry(x, 0, std::min(m_roadLab->sizeHint().width(), room), row);
}

void ContourTaskRemindView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a change of width needs a new layout. setSubViewFrame sets the height itself, so
    // reacting to height as well would call it again for its own change.
    if (event->size().width() != event->oldSize().width())
        setSubViewFrame();
}
