/*
 * Declares the table screen that offers the ways to reach a target, with one public method behind
 * each row. The target has to be set before a row is tapped, since the methods read it at that
 * moment; showForTarget does this for its callers.
 */
#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Platform/Device/Location.h"
#include "Settings/Kit/CellDataTableViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

// "线路导航": how to reach a target another screen chose: a straight line, one of the user's
// tracks, a planned route or another navigation application.
class LineNavigationTableViewController : public CellDataTableViewController
{
    Q_OBJECT
public:
    explicit LineNavigationTableViewController(QObject *parent = nullptr);
    // Pushes a chooser for the target onto the screen the user is on.
    static void showForTarget(const platform::LocationCoordinate2D &target);
    ~LineNavigationTableViewController() override;

    platform::LocationCoordinate2D targetGpsCoord() const { return m_targetGpsCoord; }
    // Stores the coordinate unchecked; the straight line tests it when it is started.
    void setTargetGpsCoord(const platform::LocationCoordinate2D &target) { m_targetGpsCoord = target; }
    KorvaTrackInfoPtr navigationTrack() const { return m_navigationTrack; }
    void setNavigationTrack(const KorvaTrackInfoPtr &track) { m_navigationTrack = track; }
    // The four row objects are null until viewDidLoad has built them.
    AKTableViewCellDataPtr noSettingNavCellData() const { return m_noSettingNavCellData; }
    AKTableViewCellDataPtr trackNavCellData() const { return m_trackNavCellData; }
    AKTableViewCellDataPtr planningNavCellData() const { return m_planningNavCellData; }
    AKTableViewCellDataPtr otherAppNavCellData() const { return m_otherAppNavCellData; }

    void noSettingNavigation();
    void trackChoice();
    void planningLine();
    void otherAppNavigation();
    // Selects the first tab and pops this screen's stack to its root.
    void goToMainView();
    // The track chosen to navigate along.
    void didSelectTrack(const KorvaTrackInfoPtr &track);

    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;

    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    // Builds one row of fixed height that runs the action when selected.
    AKTableViewCellDataPtr cellDataWithtitle(const QString &title, const QString &subTitle, std::function<void()> action);

    // The default (0, 0) counts as no target, so a straight line is refused until a real one is
    // set.
    platform::LocationCoordinate2D m_targetGpsCoord{0, 0};
    // Null until a track with points is chosen or one is set from outside.
    KorvaTrackInfoPtr m_navigationTrack;
    AKTableViewCellDataPtr m_noSettingNavCellData;
    AKTableViewCellDataPtr m_trackNavCellData;
    AKTableViewCellDataPtr m_planningNavCellData;
    AKTableViewCellDataPtr m_otherAppNavCellData;
    NotificationExt m_observers;
};
