/*
 * Shows the name of one mark point and the kind of its attachment on two labels. The setters for
 * track, index and default point store their value and call refresh, which asks shownPoint for the
 * point and rewrites both labels.
 */
#include "Map/Screens/FileListViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QLabel>
#include <QVBoxLayout>

FileListViewController::FileListViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

void FileListViewController::setTrackData(const KorvaTrackDataPtr &trackData)
{
    m_trackData = trackData;
    refresh();
}

void FileListViewController::setCurrentIndex(qint64 index)
{
    m_currentIndex = index;
    refresh();
}

void FileListViewController::setDefaultPoint(const std::shared_ptr<TrackPointData> &point)
{
    m_defaultPoint = point;
    refresh();
}

std::shared_ptr<TrackPointData> FileListViewController::shownPoint() const
{
    // A default point hides the index: while one is set, setCurrentIndex changes nothing on
    // screen.
    if (m_defaultPoint)
        return m_defaultPoint;
    if (!m_trackData)
        return nullptr;
    const TrackPointDataList marks = m_trackData->placeMarks();
    // With three marks, indices 0 to 2 are valid; -1 and 3 give null and so empty labels.
    if (m_currentIndex < 0 || m_currentIndex >= marks.size())
        return nullptr;
    return marks.at(m_currentIndex);
}

void FileListViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(15, 15, 15, 15);
    m_title = new QLabel(view());
    m_detail = new QLabel(view());
    m_detail->setStyleSheet(QStringLiteral("color: #888888;"));
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addStretch(1);
    refresh();
}

void FileListViewController::refresh()
{
    // Setters may run before viewDidLoad has made the labels; their values then wait for the
    // refresh at its end.
    if (!m_title)
        return;
    const auto point = shownPoint();
    m_title->setText(point ? point->name() : QString());
    QString detail;
    if (point) {
        const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(point->fileInfo());
        static const char *const kKinds[] = {"照片", "语音", "视频"};
        // The type indexes kKinds, so it is checked against the three entries; other types, or no
        // attachment, leave the detail empty.
        if (file && file->fileType >= 0 && file->fileType <= 2)
            detail = KRLocalizedString(QString::fromUtf8(kKinds[file->fileType]));
    }
    m_detail->setText(detail);
}
