#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Navigation/Screens/SearchViews/SearchResultViews.h"
#include "Platform/UI/CollectionView.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QList>
#include <QPointer>

#include <functional>

// The places of a keyword search on a full-screen map, one marker each, over a strip of cards
// paged sideways. The card in view and the highlighted marker always show the same place:
// paging the cards moves the highlight and the map, tapping a marker pages the cards. A card
// offers a navigation to its place, an interest point at it, the tracks around it and sharing
// its coordinate, each where the application has the screen for it.
class LocationSearchSowResultViewController : public KorvaMapViewController,
                                              public platform::CollectionViewDataSource,
                                              public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kCardStripHeight = 130;
    static constexpr double kCardHeight = 120;
    static constexpr double kSinglePlaceZoomLevel = 15;
    // A navigation target closer than this to the user is refused.
    static constexpr double kMinimumTargetDistance = 50;
    static inline const QString kCellIdentifier = QStringLiteral("SearchLocationInfoCell");
    static inline const QString kAnnotationReuseIdentifier = QStringLiteral("SearchResultAnnotationView");

    // Screens other parts of the application provide; an action whose screen is not
    // installed is not offered on the cards.
    struct Links
    {
        // The navigation mode chooser for a WGS-84 target.
        std::function<platform::ViewController *(const platform::LocationCoordinate2D &target)> makeNavigationModeChooser;
        // Cloud tracks around a WGS-84 point, titled "周边轨迹".
        std::function<platform::ViewController *(const platform::LocationCoordinate2D &point)> makeTracksAround;
        // Sharing a WGS-84 coordinate under a name.
        std::function<platform::ViewController *(const platform::LocationCoordinate2D &point, const QString &name)>
            makeCoordinateShare;
    };
    static Links &links();

    explicit LocationSearchSowResultViewController(QObject *parent = nullptr);
    ~LocationSearchSowResultViewController() override;

    // Before the push: at least one place, every coordinate a valid WGS-84 one.
    const QList<PlaceInfo> &placeInfos() const { return m_placeInfos; }
    void setPlaceInfos(const QList<PlaceInfo> &places) { m_placeInfos = places; }

    const QList<SearchResultAnnotationPtr> &annotationArray() const { return m_annotationArray; }
    SearchResultAnnotationPtr selSearchAnn() const { return m_selSearchAnn; }
    qint64 selIndex() const { return m_selIndex; }
    platform::CollectionView *collectionView() const { return m_collectionView; }
    CustomSearchView *searchView() const { return m_searchView; }
    // The place's coordinate in the system of the map's source, as converted while loading.
    platform::LocationCoordinate2D mapCoordinateOfPlace(qsizetype index) const { return m_mapCoordinates.value(index); }

    bool hideNavigationBarOnViewAppear() override { return true; }

    void selectAnnotation(const SearchResultAnnotationPtr &annotation);
    void back();
    void changeSearchViewFrame(int bannerRows);

    // Card actions.
    void shareAction(const PlaceInfo &place);
    void gotoAction(const PlaceInfo &place);
    void interestAction(const PlaceInfo &place);
    void searchArroundAction(const PlaceInfo &place);

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    void didSelectAnnotationView(KRMapView *mapView, platform::AnnotationView *view) override;

    int numberOfSectionsInCollectionView(platform::CollectionView *collectionView) override;
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;


protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupMapView();
    void setRegion();
    void setupSearchView();
    void setupCollectionInfoView();
    void addAnnations();
    void pageChanged();
    void showToast(const QString &text);
    void push(platform::ViewController *screen);

    QList<PlaceInfo> m_placeInfos;
    QList<platform::LocationCoordinate2D> m_mapCoordinates;
    QList<SearchResultAnnotationPtr> m_annotationArray;
    SearchResultAnnotationPtr m_selSearchAnn;
    qint64 m_selIndex = 0;
    QPointer<platform::CollectionView> m_collectionView;
    QPointer<CustomSearchView> m_searchView;
};
