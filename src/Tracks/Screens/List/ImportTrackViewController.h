#pragma once

#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Logic/List/ImportTrackLogic.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPointer>

class ImportBottomView;
class ImportMenuView;
class KorvaMapViewController;
class QPushButton;

// "载入轨迹": the tracks loaded on the main map, each in its own colour. The user adds
// tracks through the choice screen, shows, hides or removes them all, and per track locates
// it, toggles its kilometre posts, changes its colour, navigates along it, shows or hides it
// or takes it off the map.
class ImportTrackViewController : public platform::ViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public TrackChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 54;
    static constexpr double kBottomHeight = TracksStyle::kRowHeight;
    // The bottom bar's status: whether its first button last showed the common tracks.
    enum CommonTracksStatus : quint64 { CommonTracksHidden = 0, CommonTracksShown = 1 };

    explicit ImportTrackViewController(QObject *parent = nullptr);
    ~ImportTrackViewController() override;

    ImportTrackViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ImportTrackViewControllerDelegate *delegate) { m_delegate = delegate; }
    KorvaMapViewController *korvaMapViewContorller() const;
    // Held weakly; asked before kilometre posts are requested.
    void setKorvaMapViewContorller(KorvaMapViewController *controller);

    const QList<KorvaTrackInfoPtr> &tracks() const { return m_logic.tracks(); }
    platform::TableView *tableView() const { return m_tableView; }
    ImportBottomView *bottomView() const { return m_bottomView; }
    ImportMenuView *menuView();
    QPushButton *emptyAddButton() const { return m_emptyAddButton; }

    void setShouldDisplayCommonTracks(bool display);
    void addTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void didSelectTracks(TrackChoiceViewController *screen, const QList<KorvaTrackInfoPtr> &tracks) override;
    // The colour picker's answer for the track in that row.
    void setTrackColorAtIndexPath(const platform::IndexPath &indexPath, const QString &color);

    void showTrackOnMap(const KorvaTrackInfoPtr &track);
    void hideTrackOnMap(const KorvaTrackInfoPtr &track);
    void removeAtIndexPath(const platform::IndexPath &indexPath);
    void startNavWithTrack(const KorvaTrackInfoPtr &track);
    // Asks the map screen first; false (with its message shown) when it refuses.
    bool postMileStoneForTrackData(const KorvaTrackInfoPtr &track, bool isShowMileStone);
    void setMileStoneForTrack(const KorvaTrackInfoPtr &track, bool hidden);
    void tryToShowOrHideMileStone(bool show);
    int indexOfShowMileStone() const;
    bool hasShowOnMapTrack() const;
    bool checkIfDisplayOnMap() const { return hasShowOnMapTrack(); }
    bool isBeyondMaxCount() const;
    void updateBottomView();
    void updateBottomViewTitle();
    void displayOrHideButtonClick();
    void removeAllLoadedTracks();
    void confirmRemoveAllLoadedTracks();
    void rightItemClick();
    void showMenuAtIndexPath(const platform::IndexPath &indexPath);
    // The row menu's entries for a track, adjusted to its state.
    QList<struct NSImportMenuViewItem> menuItemsForTrack(const KorvaTrackInfoPtr &track) const;
    void handleMenuClickAtIndex(int index);
    void toggleMileStoneForTrack(const KorvaTrackInfoPtr &track);
    void customerPopBack();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewDidDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // The shared instances the screen's rules work on.
    ImportTrackLogic::Services appServices();
    void rebuildLines();
    void showMessage(const QString &text);
    void updateEmptyState();
    void postLoadedChanged();
    KorvaTrackInfoPtr selectedTrack() const;

    ImportTrackViewControllerDelegate *m_delegate = nullptr;
    QPointer<platform::ViewController> m_mapController;
    ImportTrackLogic m_logic;
    QPointer<platform::TableView> m_tableView;
    ImportBottomView *m_bottomView = nullptr;
    QPointer<ImportMenuView> m_menuView;
    QWidget *m_emptyView = nullptr;
    QPushButton *m_emptyAddButton = nullptr;
    std::optional<platform::IndexPath> m_selectedIndexPath;
    QPointer<TrackChoiceViewController> m_choice;
};
