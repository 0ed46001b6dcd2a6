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
    // The track a draft gives, without asking or storing (none when the points cannot be read).
    static KorvaTrackDataPtr trackDataFromDraft(const QString &path);

    platform::TableView *tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void alert(const QString &title, const QString &message);

    platform::TableView *m_tableView = nullptr;
    QStringList m_historyRecordings;
};
