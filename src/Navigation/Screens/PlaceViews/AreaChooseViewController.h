/*
 * Declares the area chooser's table screens and the interfaces that join them. The first screen
 * takes its areas and name lookups from a data source and reports to its own delegate. The deeper
 * screens report through AreaChooseDelegate, which the first and second screens also implement, so
 * a choice can climb back one screen at a time. The level limit, the all-areas flag and the region
 * model can be handed from screen to screen. Setup goes through setters rather than constructor
 * arguments, so a screen shown without them runs with level 3, the all-areas flag on and no
 * delegate.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Navigation/Services/Districts/NSAreaModel.h"
#include "Navigation/Services/Districts/QXRegionModel.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Platform/Device/Location.h"
#include "Navigation/Screens/PlaceViews/LocateCell.h"

#include <QPointer>

#include <memory>
#include <optional>

class AreaChooseViewController;

class AreaChooseViewControllerDelegate
{
public:
    virtual ~AreaChooseViewControllerDelegate() = default;
    virtual void areaChooseViewControllerDidChooseArea(AreaChooseViewController *screen, const NSAreaModelPtr &area) = 0;
};

// The top-level areas and the names the chooser looks up.
class AreaChooseViewControllerDataSource
{
public:
    virtual ~AreaChooseViewControllerDataSource() = default;
    virtual QList<NSAreaModelPtr> items() = 0;
    virtual qint64 areaIdForName(const QString &name) = 0;
    virtual NSAreaModelPtr areaModelWithName(const QString &name) = 0;
};

// Told the choice of the screen below.
class AreaChooseDelegate
{
public:
    virtual ~AreaChooseDelegate() = default;
    virtual void didChooseArea(const NSAreaModelPtr &area) = 0;
};

// The chooser's first screen: the area of the user's position, then the top-level areas.
class AreaChooseViewController : public UIBaseTableViewController, public KorvGeocoderDelegate, public AreaChooseDelegate
{
    Q_OBJECT
public:
    explicit AreaChooseViewController(QObject *parent = nullptr);
    ~AreaChooseViewController() override;

    AreaChooseViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(AreaChooseViewControllerDelegate *delegate) { m_delegate = delegate; }
    AreaChooseViewControllerDataSource *dataSource() const { return m_dataSource; }
    // AreaPickerAssistObject sets itself here and as the delegate, so one object both supplies the
    // areas and receives the choice.
    void setDataSource(AreaChooseViewControllerDataSource *dataSource) { m_dataSource = dataSource; }
    quint32 selectLevel() const { return m_selectLevel; }
    // Stores the number as given; AreaPickerAssistObject has already turned anything but 1 or 2
    // into 3 before it gets here.
    void setSelectLevel(quint32 level) { m_selectLevel = level; }
    bool isShowAll() const { return m_isShowAll; }
    void setIsShowAll(bool showAll) { m_isShowAll = showAll; }
    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented) { m_isPresented = presented; }
    std::shared_ptr<QXRegionModel> regionModel();
    QList<NSAreaModelPtr> items() const { return m_items; }
    NSAreaModelPtr locatedArea() const { return m_locatedArea; }
    bool isLocating() const { return m_locating; }
    QString locatedText() const { return m_locatedText; }
    KorvGeocoder *geocoder();

    void geocodeLocation(const platform::Location &location);
    void geocodeLocationFinished(const AddressComponentsPtr &components, float latitude, float longitude, bool success);
    void leftBarButtonItemClick();
    void didChooseArea(const NSAreaModelPtr &area) override;

    // Fixed at 2 even before any area is known, so an empty list can show only in the row count of
    // its section, not as a missing section.
    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *table, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *table, int section) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;

    void didGeocodeLocation(KorvGeocoder *geocoder, float latitude, float longitude, const QString &identifier,
                            const AddressComponentsPtr &components, const std::optional<QVariantList> &pois) override;

protected:
    void viewDidLoad() override;

private:
    void handOver(const NSAreaModelPtr &area);
    void pushSecondScreenFor(const NSAreaModelPtr &area);

    // Plain pointers do not notice when their target is destroyed, so the object behind them has
    // to outlive the screen or be unset first.
    AreaChooseViewControllerDelegate *m_delegate = nullptr;
    AreaChooseViewControllerDataSource *m_dataSource = nullptr;
    quint32 m_selectLevel = 3;
    bool m_isShowAll = true;
    bool m_isPresented = false;
    // Shared ownership lets a deeper screen hold the same object through its setRegionModel(), so
    // a change made there is visible here.
    std::shared_ptr<QXRegionModel> m_regionModel;
    QList<NSAreaModelPtr> m_items;
    NSAreaModelPtr m_locatedArea;
    bool m_locating = false;
    QString m_locatedText;
    // Owned by the screen and destroyed with it, so a pointer taken from geocoder() must not be
    // kept beyond the screen's life.
    std::unique_ptr<KorvGeocoder> m_geocoder;
};

// The second and third screens: the children of one area, after an all-areas row when
// asked for.
class AreaChooseViewController2 : public UIBaseTableViewController, public AreaChooseDelegate
{
    Q_OBJECT
public:
    explicit AreaChooseViewController2(QObject *parent = nullptr);

    AreaChooseDelegate *delegate() const { return m_delegate; }
    void setDelegate(AreaChooseDelegate *delegate) { m_delegate = delegate; }
    NSAreaModelPtr areaModel() const { return m_areaModel; }
    void setAreaModel(const NSAreaModelPtr &area);
    bool isShowAll() const { return m_isShowAll; }
    void setIsShowAll(bool showAll) { m_isShowAll = showAll; }
    std::shared_ptr<QXRegionModel> regionModel() const { return m_regionModel; }
    void setRegionModel(const std::shared_ptr<QXRegionModel> &region) { m_regionModel = region; }
    quint32 selectLevel() const { return m_selectLevel; }
    void setSelectLevel(quint32 level) { m_selectLevel = level; }
    QList<NSAreaModelPtr> items() const { return m_items; }
    // Row 0 stands for the whole area only while m_isShowAll is set: then row 0 gives true and row
    // 1 false, whereas with the flag off row 0 is an ordinary child. The section is not looked at.
    bool isSelectedAll(const platform::IndexPath &indexPath) const { return m_isShowAll && indexPath.row == 0; }
    void didChooseArea(const NSAreaModelPtr &area) override;

    // Counts m_items alone, so an all-areas row appears only if it is itself an entry of that
    // list; with 5 entries the table has 5 rows, not 6.
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_items.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *, int) override { return m_areaModel ? m_areaModel->name() : QString(); }
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // The third screen always calls its all-areas row "全部地区" and goes no deeper.
    virtual bool isLastLevel() const { return false; }

private:
    AreaChooseDelegate *m_delegate = nullptr;
    NSAreaModelPtr m_areaModel;
    bool m_isShowAll = true;
    std::shared_ptr<QXRegionModel> m_regionModel;
    quint32 m_selectLevel = 3;
    QList<NSAreaModelPtr> m_items;
    // The city whose counties the pushed third screen lists.
    NSAreaModelPtr m_openedCity;
};

// Reuses the whole second screen, constructors included, and differs only in what isLastLevel()
// returns. A change to AreaChooseViewController2 therefore reaches both levels unless it asks
// isLastLevel() first.
class AreaChooseViewController3 : public AreaChooseViewController2
{
    Q_OBJECT
public:
    using AreaChooseViewController2::AreaChooseViewController2;

protected:
    bool isLastLevel() const override { return true; }
};
