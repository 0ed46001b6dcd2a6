#pragma once

#include "Base/Tasks/LongTask.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace platform {
class ViewController;
}

// Saves the pictures of a track's mark points into the photo library one after the other,
// as a task in the screen's progress view (the share of pictures saved), then one closing
// message. A picture in the library stays there: the export runs to its end.
class TrackExportImageHelper : public QObject
{
    Q_OBJECT
public:
    TrackExportImageHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                           QObject *parent = nullptr);

    void exportAllImageToCamera();
    void saveFile();
    // The photo library's completion of one save; an empty error is success.
    void imageDidFinishSavingWithError(const QString &error);

    qint64 currentIndex() const { return m_currentIndex; }
    qint64 totalCount() const { return m_totalCount; }
    quint64 failedFileCount() const { return m_failedFileCount; }
    QStringList saveFileList() const { return m_saveFileList; }
    LongTaskPtr task() const { return m_task; }

    // The photo library's save: the image, then a completion with an error text (empty on
    // success) on the main thread. By default the pictures go into the home's "Photos" folder.
    using ImageSaver = std::function<void(const QImage &, std::function<void(const QString &error)>)>;
    static ImageSaver &imageSaver();

    // Every text shown on the screen, for whoever watches (the progress texts and the messages).
    std::function<void(const QString &text, int status)> onShow;

private:
    void show(const QString &text, int status);

    KorvaTrackDataPtr m_trackData;
    QPointer<platform::ViewController> m_trackViewCTr;
    QStringList m_saveFileList;
    qint64 m_currentIndex = 0;
    qint64 m_totalCount = 0;
    quint64 m_failedFileCount = 0;
    LongTaskPtr m_task;
};
