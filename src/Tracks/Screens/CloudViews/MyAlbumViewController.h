#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Screens/CloudViews/AlbumListViewController.h"
#include "Tracks/Screens/CloudViews/CreateAlbumViewController.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPointer>

class QPushButton;

// The signed-in user's own albums: the entry to the liked albums first, a long press deletes
// an album after asking.
class MyAlbumViewController : public AlbumListViewController, public CreateAlbumViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomBarHeight = TracksStyle::kBottomBarHeight;
    explicit MyAlbumViewController(QObject *parent = nullptr);
    ~MyAlbumViewController() override;

    QPushButton *createButton() const { return m_createButton; }
    void addNewTrackAlbum();
    void createAlbumViewControllerDidUpdateAlbumWithParameters(CreateAlbumViewController *screen,
                                                               const QVariantMap &parameters) override;
    void viewDidLayoutSubviews() override;

    // Offers deletion of the album shown in that table row (row 0 is the liked-albums entry),
    // asks again, then deletes it by its id.
    void askToDeleteRow(int row);
    void showDeleteAlert(qint64 albumId);
    void deleteAlbum(qint64 albumId);
    void deleteAlbumFinished(AlbumAssistObject &object, bool finished) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;

protected:
    void viewDidLoad() override;
    int leadingRows() const override { return 1; }
    platform::TableViewCell *leadingCell(platform::TableView *tableView, int row) override;
    void didSelectLeadingRow(int row) override;
    void updateEmptyState() override;

private:
    // The albums being deleted, by id: the reply is matched to the album, not to a row.
    QList<qint64> m_pendingDeletes;
    QPointer<QPushButton> m_createButton;
    platform::ObserverToken m_signOutObserver = 0;

    void setRightButtonEnabled(bool enabled);
};
