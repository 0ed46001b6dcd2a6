/*
 * Declares the picker and the delegate that receives its result. A caller creates the screen, sets
 * mode, id lists, flags and delegate, and only then shows it, because loading the view reads most
 * of these settings. The answer comes through the delegate after a tap or the confirm button; a
 * cancel is not reported.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class TrackChoiceViewController;

// All optional.
class TrackChoiceViewControllerDelegate
{
public:
    virtual ~TrackChoiceViewControllerDelegate() = default;
    // Empty when nothing was chosen.
    virtual void didSelectTracks(TrackChoiceViewController *screen, const QList<KorvaTrackInfoPtr> &tracks) {}
    // Follows didSelectTracks() with the first chosen track when the screen closes with a choice
    // that is not empty; a locked screen does not call it.
    virtual void didSelectTrack(TrackChoiceViewController *screen, const KorvaTrackInfoPtr &track) {}
    virtual void didLongPressTrack(TrackChoiceViewController *screen, const KorvaTrackInfoPtr &track) {}
};

// Picks local tracks: one with a tap (mode 1) or several with check marks and "sure" (mode 2).
// It searches by name or remark, pre-checks given tracks, shows excluded ones greyed, never
// lets a continued track be checked, caps a choice at 1000 and can insist that the user's own
// chosen tracks are backed up first.
class TrackChoiceViewController : public platform::ViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate
{
    Q_OBJECT
public:
    // Applies to check marks set by taps; pre-checked tracks are not cut down to it.
    static constexpr int kMaxSelection = 1000;
    enum SelectionMode : quint64 { Single = 1, Multiple = 2 };

    explicit TrackChoiceViewController(QObject *parent = nullptr);
    ~TrackChoiceViewController() override;

    TrackChoiceViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned. The plain pointer has to stay valid until the answer has been delivered, which
    // can be after the closing animation.
    void setDelegate(TrackChoiceViewControllerDelegate *delegate) { m_delegate = delegate; }
    quint64 trackSelectionMode() const { return m_trackSelectionMode; }
    // Any value other than Multiple behaves like Single.
    void setTrackSelectionMode(quint64 mode) { m_trackSelectionMode = mode; }
    // Record URIs.
    void setDefaultSelectedIds(const QStringList &ids) { m_defaultSelectedIds = ids; }
    // Compared with each track's storeID() when the tracks are loaded; later changes do not reach
    // rows already shown.
    void setSelectionExcludedIds(const QStringList &ids) { m_selectionExcludedIds = ids; }
    bool trackMustUpdate() const { return m_trackMustUpdate; }
    // Checked when the choice is confirmed with the button, not on a tap in single mode.
    void setTrackMustUpdate(bool must) { m_trackMustUpdate = must; }
    bool isLockAutoDismiss() const { return m_isLockAutoDismiss; }
    // When set, confirming reports the tracks and clears the marks but keeps the screen open.
    void setIsLockAutoDismiss(bool lock) { m_isLockAutoDismiss = lock; }

    const QList<KorvaTrackInfoPtr> &items() const { return m_items; }
    const QList<KorvaTrackInfoPtr> &allLocalTracks() const { return m_allLocalTracks; }
    platform::TableView *tableView() const { return m_tableView; }
    QLineEdit *searchBar() const { return m_searchBar; }

    QList<KorvaTrackInfoPtr> selectedTracks() const;
    int selectedCount() const;
    void tapRowAtIndex(int row);
    void longPressRowAtIndex(int row);
    void rightBarButtonItemClick();
    void cancel();
    // Clears the flags on the tracks, closes the screen if it is presented and then informs the
    // delegate, unless isCancel is set.
    void dismissWithSelectedTracks(const QList<KorvaTrackInfoPtr> &tracks, bool isCancel);
    void updateTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void searchKey(const QString &key);
    void cancelSearch();
    void recoverBackSelectedStatus();
    void updateTitle();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initLocalData();
    void showMessage(const QString &text, double duration = -1);

    TrackChoiceViewControllerDelegate *m_delegate = nullptr;
    quint64 m_trackSelectionMode = Single;
    QStringList m_defaultSelectedIds;
    QStringList m_selectionExcludedIds;
    bool m_trackMustUpdate = false;
    bool m_isLockAutoDismiss = false;
    QList<KorvaTrackInfoPtr> m_allLocalTracks;
    // The rows on display: all loaded tracks, or those matching the search. It shares its track
    // objects with m_allLocalTracks, so a flag set through one list shows in the other.
    QList<KorvaTrackInfoPtr> m_items;
    QPointer<platform::TableView> m_tableView;
    QLineEdit *m_searchBar = nullptr;
    // Backups of the current batch that have not yet reported success.
    int m_pendingUploads = 0;
};
