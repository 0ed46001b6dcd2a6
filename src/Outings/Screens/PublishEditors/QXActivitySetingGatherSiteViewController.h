#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include <QPointer>

#include <functional>
#include <memory>

class AKGradientButton;
class DatePickerView;
class QPushButton;

// "设置集合点N": the place and meeting time of one gather site. Works on its own copy; the
// given site changes only on a save.
class QXActivitySetingGatherSiteViewController : public UIBaseTableViewController,
                                                  public KorvGeocoderDelegate,
                                                  public CoordinatePickerViewControllerDelegate
{
    Q_OBJECT
public:
    using SiteActionBlock = std::function<void(const KRActivityGatherSitePtr &site)>;

    explicit QXActivitySetingGatherSiteViewController(QObject *parent = nullptr);
    ~QXActivitySetingGatherSiteViewController() override;

    bool isEditState() const { return m_isEditState; }
    void setIsEditState(bool edit) { m_isEditState = edit; }
    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityInfoPtr &outing) { m_activityInfo = outing; }
    KRActivityGatherSitePtr gatherSite() const { return m_gatherSite; }
    // An existing site; the screen edits a copy of it.
    void setGatherSite(const KRActivityGatherSitePtr &site);
    // The working copy, made on first use for a new site (no time yet).
    KRActivityGatherSitePtr editeGatherSite();
    void setSaveActionBlock(SiteActionBlock block) { m_saveActionBlock = std::move(block); }
    void setDeleteActionBlock(SiteActionBlock block) { m_deleteActionBlock = std::move(block); }
    // Made on first use with this screen as its delegate.
    KorvGeocoder *geocoder();

    AKGradientButton *footerButton() const { return m_footerButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPointer<DatePickerView> timePicker() const { return m_timePicker; }
    // The map picker while it is open.
    QPointer<CoordinatePickerViewController> placePicker() const { return m_placePicker; }

    // A place taken from the map or the search.
    void takePlace(const QString &name, const platform::LocationCoordinate2D &coordinate);
    // A coordinate picked on the map without a name: its name comes from reverse geocoding.
    void reverseGeocodePlace(const platform::LocationCoordinate2D &coordinate);
    // The instant the time picker delivered.
    void didPickTime(const QDateTime &picked);
    void selectPlaceRow();
    void selectTimeRow();
    void saveButtonClick();
    void deleteButtonClick();
    void backButtonClick();
    // The swipe back asks as the back button does.
    bool navigationControllerShouldPopBack() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void didGeocodeLocation(KorvGeocoder *geocoder, float latitude, float longitude, const QString &identifier,
                            const AddressComponentsPtr &components, const std::optional<QVariantList> &pois) override;
    void baiduGeocodeLocationFailed(KorvGeocoder *geocoder, float latitude, float longitude,
                                    const QString &identifier) override;

    bool answersSelectWithPlaceInfo() const override { return true; }
    void didSelectCoordinate(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &coordinate) override;
    void didSelectWithPlaceInfo(CoordinatePickerViewController *picker, const PlaceInfo &place) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    bool canSave(bool withToast);
    // Leaving would drop a site that could be saved.
    bool asksBeforeLeaving();
    void dismissPlacePicker(CoordinatePickerViewController *picker);
    void close();

    bool m_isEditState = false;
    KRActivityInfoPtr m_activityInfo;
    KRActivityGatherSitePtr m_gatherSite;
    KRActivityGatherSitePtr m_editeGatherSite;
    SiteActionBlock m_saveActionBlock;
    SiteActionBlock m_deleteActionBlock;
    QPointer<CoordinatePickerViewController> m_placePicker;
    std::unique_ptr<KorvGeocoder> m_geocoder;
    AKGradientButton *m_footerButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPointer<DatePickerView> m_timePicker;
    bool m_closed = false;
};
