#pragma once

#include "Base/Tasks/LongTask.h"
#include "Core/Network/HttpClientEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>

// What a visit of the outdoor classroom does, without widgets: an installed package shows at
// once (offline too) while a newer one is looked for in the background; without one the
// package is asked for, downloaded with a progress task and unpacked. The lesson numbering and
// page names live here too. Main thread.
class OutdoorStudyLogic : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Checking = 0,    // on load
        Asking = 1,      // the mobile-network question is up
        Querying = 2,    // the latest package's file id is asked for
        Downloading = 3, // the package comes in, under the progress view
        Unpacking = 4,
        Showing = 5,     // the tabs are built
        Failed = 6,      // a message was shown; the screen offers a retry
    };
    enum class Failure {
        None = 0,
        NoNetwork = 1,
        QueryFailed = 2,    // transport failure, a reply that is no dictionary, no file id
        DownloadFailed = 3, // a lost or refused transfer
        UnpackFailed = 4,
    };

    static inline const QString kQueryPath = QStringLiteral("queryConfigfileLastVersion");
    static constexpr int kConfigFileType = 2; // the outdoor classroom package
    static constexpr int kPackageFileType = 4; // other files
    static constexpr int kPackageSpec = 0;

    // Row r of tab 0 is lesson r + 1, of tab 1 r + 15, of tab 2 r + 29 (tabs 0 and 1 hold 14
    // lessons each); any other tab is lesson 0.
    static int lessonNumber(qint64 tab, qint64 row);
    // "001.html" to "009.html", then "010.html" to "099.html".
    static QString pageName(int lesson);
    // The page of a lesson in the installed package.
    static QString pagePath(qint64 tab, qint64 row);
    static QString failureText(Failure failure);

    explicit OutdoorStudyLogic(HttpClientEngine &engine, QObject *parent = nullptr);
    ~OutdoorStudyLogic() override; // stops any transfer

    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    // The download the user waits for (not a background update).
    bool isDownloading() const { return m_state == State::Downloading || m_state == State::Unpacking; }
    // Its progress while it runs, for the one progress view; it ends in every case.
    LongTaskPtr downloadTask() const { return m_task; }
    // A newer package is looked for or fetched quietly behind the shown tabs.
    bool isUpdating() const { return m_updating; }

    // The visit (and a retry after a failure).
    void start();
    // The mobile-network question's answer: true downloads; false leaves the state as it is
    // (the screen goes back).
    void answerMobileNetwork(bool download);
    // Stops the query and any download; the installed package stays as it is.
    void cancel();

signals:
    void stateChanged(OutdoorStudyLogic::State state);
    // A background update swapped a newer package in.
    void packageReplaced();

private:
    void setState(State state);
    void fail(Failure failure);
    void requestStudyDataInfo(bool quietly);
    void downloadFileWithFileId(qint64 fileId, bool quietly);
    void handleDownloadFileWithPath(const QString &path, qint64 fileId, bool quietly);
    void endTask(Failure failure); // None: done

    HttpClientEngine &m_engine;
    State m_state = State::Checking;
    Failure m_failure = Failure::None;
    bool m_updating = false;
    LongTaskPtr m_task;
    HttpOperationPtr m_query;
    HttpClientEngine::TaskPtr m_download;
    quint64 m_generation = 0; // answers of a cancelled attempt are ignored
};
