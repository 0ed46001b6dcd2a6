#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QString>
#include <QStringList>

// The drafts of earlier recordings (their points and marks files kept in the recordings
// folder); a chosen draft becomes a stored track.
class RecordingDraftViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit RecordingDraftViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void readRecordingHistoryFiles();
    const QStringList &historyRecordings() const { return m_historyRecordings; }
    static QString disPlayNameForFileAtUrl(const QString &path);
    void createTrackFromFileAtUrl(const QString &path);
    // The track a draft gives, without asking or storing: none when the points, or marks that
    // are there, cannot be read. Its marks still name the draft's photos.
    static KorvaTrackDataPtr trackDataFromDraft(const QString &path);
    // Gives every mark of the track a copy of its photo of its own, so the track keeps them
    // when the draft goes. False, with no copy left, when one could not be made.
    [[nodiscard]] static bool copyMarkPhotos(const KorvaTrackDataPtr &data, QStringList *copies);

    platform::TableView *tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void alert(const QString &title, const QString &message);

    platform::TableView *m_tableView = nullptr;
    QStringList m_historyRecordings;
};
