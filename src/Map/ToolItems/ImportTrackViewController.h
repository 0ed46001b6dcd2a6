/*
 * Declares a view controller that is both the data source and the delegate of a table: the table
 * asks it for rows, cells and delete titles, and reports taps and committed edits back to it.
 * Locating and unloading a track by index are public as well, so code outside the table can start
 * them. The tracks are kept in one list that tracks() exposes.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Model/KorvaTrackInfo.h"

#include <QPointer>

class ImportTrackViewControllerDelegate;
class KorvaMapViewController;

// The list of the tracks loaded on every map: a tap on a track locates it on the map, a
// swipe takes it off the maps.
class ImportTrackViewController : public platform::ViewController,
                                  private platform::TableViewDataSource,
                                  private platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 55;

    explicit ImportTrackViewController(QObject *parent = nullptr);
    ~ImportTrackViewController() override;

    ImportTrackViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ImportTrackViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Defined out of line: the class is only declared ahead here and the member is typed by its
    // base, so getting the derived pointer back needs the full definition.
    KorvaMapViewController *korvaMapViewContorller() const;
    // Held weakly; asked before kilometre posts are requested.
    void setKorvaMapViewContorller(KorvaMapViewController *controller);

    // A reference to the member itself, not a snapshot: copy it to keep a list across later
    // changes.
    const QList<KorvaTrackInfoPtr> &tracks() const { return m_tracks; }
    platform::TableView *tableView() const { return m_tableView; }
    void reloadTracks();
    // The row's locate action.
    void locateTrackAtIndex(int index);
    // Takes the track off every map.
    void unloadTrackAtIndex(int index);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // A plain pointer that does not turn null by itself: reset it with setDelegate(nullptr) before
    // the delegate is destroyed.
    ImportTrackViewControllerDelegate *m_delegate = nullptr;
    QPointer<platform::ViewController> m_mapController;
    // Null at first, so tableView() can return null.
    platform::TableView *m_tableView = nullptr;
    QList<KorvaTrackInfoPtr> m_tracks;
};
