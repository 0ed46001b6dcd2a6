/*
 * Draws one download task as a table row with an icon, name, status text, progress bar and stop
 * button, and keeps it current while the task runs. Binding a task fills the whole row; after that
 * the download manager's callbacks drive it. Callbacks about other tasks are dropped, and the rest
 * go through one check that compares the task's status with the one last shown. An unchanged
 * status refreshes only the progress, while a changed one also redoes the text and layout and then
 * tells the delegate.
 */
#include "Tracks/Screens/Discover/DownloadTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Types/TypeModelsManager.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

DownloadTrackCell::DownloadTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_typeView = new platform::ImageView(content);
    m_titleLabel = new QLabel(content);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    m_statuLabel = new QLabel(content);
    m_statuLabel->setStyleSheet(QStringLiteral("font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)));
    m_progressView = new QWidget(content);
    m_progressView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FrostStrong)));
    m_progressBar = new QProgressBar(m_progressView);
    // A thousand steps let the bar move in tenths of a percent.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    // The track is white level 0.9 (a light grey), not white see-through, so an empty bar
    // still shows on the white row.
    m_progressBar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                                " QProgressBar::chunk { background: %2; }").arg(Palette::css(PaletteRole::FillLight), Palette::css(PaletteRole::Brand)));
    // The percentage is a child of the content view, not of the progress view, so hiding the
    // progress view hides the bar but not this label; showStatus switches both.
    m_progressLabel = new QLabel(content);
    m_progressLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TextSubtle)));
    m_stopButton = new QPushButton(content);
    m_stopButton->setObjectName(QStringLiteral("stopDownloadButton"));
    m_stopButton->setFlat(true);
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->setToolTip(KRLocalizedString(QStringLiteral("取消下载")));
    m_stopButton->setText(QStringLiteral("\u00D7"));
    m_stopButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2;"
                                               " font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::LargeFigure)).arg(Palette::css(PaletteRole::IconInkLight)));
    connect(m_stopButton, &QPushButton::clicked, this, [this] { stopDownloadButtonClick(m_stopButton); });
    // Registration is per cell, not per task, so a cell handed another task needs no new
    // registration, but each callback has to check which task it is about.
    TrackDownloadManager::sharedInstance().addDownloadTaskDelegate(this);
}

// The queue holds its observers weakly; a released row simply drops out of its list.
DownloadTrackCell::~DownloadTrackCell() = default;

// Binding records the status without calling cellUpdateTaskLoadStatus, so the delegate hears only
// of changes that come after it. A null task leaves the old text and icon in place, and the
// callbacks then ignore the row.
void DownloadTrackCell::setTrackTaskInfo(const DownloadTrackTaskInfoPtr &task)
{
    m_task = task;
    m_shownStatus = -1;
    if (!task)
        return;
    // Type 0 takes the image of type 7; other types are looked up as they are.
    const quint64 type = task->trackType() == 0 ? 7 : quint64(task->trackType());
    m_typeImageName = TypeModelsManager::shareTypeModelsManager().imageNameWithType(type, QStringLiteral("TrackConfig"));
    m_typeView->setImage(m_typeImageName.isEmpty() ? QImage() : Icons::imageForName(m_typeImageName, 36));
    m_titleLabel->setText(task->trackName());
    m_shownStatus = task->taskStatus();
    showStatus();
    showProgress();
    // The new icon size and status text both move the title, so layout comes last.
    layoutSubviews();
}

void DownloadTrackCell::stopDownloadButtonClick(QPushButton *sender)
{
    if (m_delegate)
        m_delegate->cellStopDownloadButtonClick(this, sender);
}

// Needs a bound task. The status text set here decides the title's width, so callers run
// layoutSubviews afterwards.
void DownloadTrackCell::showStatus()
{
    switch (m_task->taskStatus()) {
    case DownloadTrackTaskInfo::Downloading:
        m_statuLabel->clear();
        m_progressView->show();
        m_progressLabel->show();
        break;
    case DownloadTrackTaskInfo::Paused:
        m_statuLabel->setText(KRLocalizedString(QStringLiteral("已暂停")));
        m_statuLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(TracksStyle::downloadStateText())));
        m_progressView->show();
        m_progressLabel->show();
        break;
    case DownloadTrackTaskInfo::Failed:
        m_statuLabel->setText(KRLocalizedString(QStringLiteral("下载失败")));
        m_statuLabel->setStyleSheet(QStringLiteral("color: red; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)));
        m_progressView->hide();
        m_progressLabel->hide();
        break;
    default:
        break;
    }
}

void DownloadTrackCell::showProgress()
{
    // Clamping keeps the bar in its range, and adding 0.5 rounds to the nearest step: progress
    // 0.4567 gives bar value 457 and the text "45.67%".
    const double p = qBound(0.0, double(m_task->progress()), 1.0);
    m_progressBar->setValue(int(p * 1000 + 0.5));
    m_progressLabel->setText(QString::asprintf("%.2f%%", p * 100));
}

void DownloadTrackCell::statusMayHaveChanged()
{
    if (m_task->taskStatus() == m_shownStatus) {
        showProgress();
        return;
    }
    // The new status is stored before the delegate is called, so a callback arriving during that
    // call sees no change and does not report it twice.
    m_shownStatus = m_task->taskStatus();
    showStatus();
    showProgress();
    layoutSubviews();
    if (m_delegate)
        m_delegate->cellUpdateTaskLoadStatus(this, m_shownStatus);
}

void DownloadTrackCell::didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task)
{
    // The null test matters: with no task bound, a null argument would compare equal and
    // statusMayHaveChanged would dereference null.
    if (m_task && task == m_task)
        statusMayHaveChanged();
}

void DownloadTrackCell::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task, const QString &)
{
    if (m_task && task == m_task)
        statusMayHaveChanged();
}

void DownloadTrackCell::didUpdateProgress(TrackDownloadManager &, float, const DownloadTrackTaskInfoPtr &task)
{
    if (m_task && task == m_task)
        statusMayHaveChanged();
}

void DownloadTrackCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // Until the content view has a size, 375 by 70 stands in for it.
    const int w = contentView()->width() > 0 ? contentView()->width() : 375;
    const int h = contentView()->height() > 0 ? contentView()->height() : 70;
    // Each side is capped at 40 on its own, so a 60 by 30 image gets a 40 by 30 frame. Without an
    // image, a 30 by 30 space is kept.
    const QSize icon = m_typeView->image().isNull() ? QSize(30, 30) : m_typeView->image().size().boundedTo(QSize(40, 40));
    m_typeView->setGeometry(16, (h - icon.height()) / 2, icon.width(), icon.height());
    // QRect::right() is x + width - 1, hence the + 1 here and below. A 30-wide icon ends at 46, so
    // the title starts at 56.
    const int x = m_typeView->geometry().right() + 1 + 10;
    const int statusWidth = m_statuLabel->text().isEmpty() ? 0 : m_statuLabel->sizeHint().width();
    // The title gives up whatever width the status text takes. At width 375 with x = 56 it gets
    // 279 with no status, or 229 beside a 50-wide one, which then starts at 290.
    const int titleWidth = qMax(0, w - x - statusWidth - 10 - 30);
    m_titleLabel->setGeometry(x, 10, titleWidth, 17);
    m_statuLabel->setGeometry(m_titleLabel->geometry().right() + 1 + 5, 10, statusWidth, 17);
    m_progressView->setGeometry(x, m_titleLabel->geometry().bottom() + 1 + 5, qMax(0, w - 110), 35);
    // These coordinates are relative to the progress view, while the percentage label below is
    // placed in the content view's.
    m_progressBar->setGeometry(0, 20, m_progressView->width(), 5);
    m_progressLabel->setGeometry(m_progressView->geometry().right() + 1 - 25, m_progressView->y() + 5, 80, 30);
    m_stopButton->setGeometry(w - 36, (h - 30) / 2, 30, 30);
}
