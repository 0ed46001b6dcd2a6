#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Device/Location.h"

#include <QString>

// Hands the navigation target to one of three map applications of other makers by opening
// their route-planning URL; each row says whether its application is installed.
class UseOtherAppNavigateController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    enum App { BaiduMap = 0, GaodeMap = 1, TencentMap = 2 };
    struct AppRow
    {
        const char *title;
        const char *image;
        const char *scheme;           // the installed test, "scheme://"
        quint32 coordinateSystem;     // what the application reads: 1 GCJ-02, 2 BD-09
        const char *urlFormat;        // start lat, start lon, target lat, target lon
        const char *notInstalledMessage;
    };
    static const AppRow &appRow(int row);

    explicit UseOtherAppNavigateController(QObject *parent = nullptr);

    platform::LocationCoordinate2D targetGpsCoord() const { return m_targetGpsCoord; }
    void setTargetGpsCoord(const platform::LocationCoordinate2D &target) { m_targetGpsCoord = target; }
    bool isCanOpenBaiduMap() const { return m_canOpen[BaiduMap]; }
    bool isCanOpenGaodeMap() const { return m_canOpen[GaodeMap]; }
    bool isCanOpenTencentMap() const { return m_canOpen[TencentMap]; }

    void checkAppStatus();
    // The URL the row would open for a start and target, both WGS-84.
    static QString urlForRow(int row, const platform::LocationCoordinate2D &start, const platform::LocationCoordinate2D &target);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    platform::LocationCoordinate2D m_targetGpsCoord{0, 0};
    bool m_canOpen[3] = {false, false, false};
};
