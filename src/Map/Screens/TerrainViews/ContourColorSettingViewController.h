/*
 * Declares the colour list as its own table data source and delegate, both inherited privately,
 * while the picker's callback stays public. The mode has to be set before the screen loads, since
 * the cells read it as they are filled. The picker keeps a raw pointer to this object as its
 * delegate, so this controller must outlive the picker's callbacks.
 */
#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Screens/TerrainViews/ContourColorPickerViewController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include "Platform/UI/ViewController.h"

// Every tile source with a swatch of its contour colour (mode 0) or road-network colour
// (mode 1); a row opens the picker for that source.
class ContourColorSettingViewController : public platform::ViewController,
                                          public ContourColorPickerViewControllerDelegate,
                                          private platform::TableViewDataSource,
                                          private platform::TableViewDelegate
{
    Q_OBJECT
public:
    // Part of the swatch's object name, "swatch1000", which is written at cell creation and looked
    // up when a row is filled.
    static constexpr int kSwatchTag = 1000;
    explicit ContourColorSettingViewController(QObject *parent = nullptr);
    ~ContourColorSettingViewController() override;

    qint64 contourOrRoadNet() const { return m_contourOrRoadNet; }
    // Stores the value and reloads nothing, so rows already filled keep the other mode's colour
    // until the next reload.
    void setContourOrRoadNet(qint64 mode) { m_contourOrRoadNet = mode; }
    QList<KRMapSourcePtr> mapSourceArr() const { return m_mapSourceArr; }
    // Null until viewDidLoad has run.
    platform::TableView *tableView() const { return m_tableView; }
    // The name a row shows.
    static QString displayName(const KRMapSource &source);

    void contourColorPickerViewControllerDidSelColor(const QColor &color, const QString &uuid) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_mapSourceArr.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.000001; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    qint64 m_contourOrRoadNet = 0;
    // Filled in viewDidLoad; until then the row count is 0.
    QList<KRMapSourcePtr> m_mapSourceArr;
    QPointer<platform::TableView> m_tableView;
};
