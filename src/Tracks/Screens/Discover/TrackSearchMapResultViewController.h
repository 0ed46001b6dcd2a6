/*
 * Declares the map screen for cloud search results and the delegate that hears when it is about to
 * be popped. The caller sets the search type, parameters, point and first index before the view
 * loads, because viewDidLoad reads them to set up paging and the marker. Later page requests read
 * the type, parameters and point again, so these must keep describing the search that filled the
 * shared results.
 */
#pragma once

#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Tracks/Screens/Discover/BasicTrackMapResultViewController.h"

#include <QVariantMap>

#include <memory>

class TrackSearchMapResultViewController;

class TrackSearchMapResultViewControllerDelegate
{
public:
    virtual ~TrackSearchMapResultViewControllerDelegate() = default;
    // The empty body makes overriding optional.
    virtual void trackSearchMapResultViewControllerWillDisappear(TrackSearchMapResultViewController *screen) { Q_UNUSED(screen); }
};

// The results of a cloud track search on the map: by keyword (0), around a point (1) or
// between a start and an end point (2). Paging past the last result held fetches the next page
// of the same search into the results it shares with its list.
class TrackSearchMapResultViewController : public BasicTrackMapResultViewController
{
    Q_OBJECT
public:
    enum SearchType : qint8 { ByKeyword = 0, AroundPoint = 1, BetweenPoints = 2 };
    // User defaults key that records the guide as shown; with another string the guide would
    // appear once more for everybody.
    static inline const QString kGuideKey = QStringLiteral("kGuideSlideToLeftOrRight");

    explicit TrackSearchMapResultViewController(QObject *parent = nullptr);
    ~TrackSearchMapResultViewController() override;

    qint8 searchType() const { return m_searchType; }
    void setSearchType(qint8 type) { m_searchType = type; }
    QVariantMap paramsDictionary() const { return m_paramsDictionary; }
    // The keys read are pageSize, key, userId, areaId, trackType and sortType; a missing one reads
    // as zero or an empty text.
    void setParamsDictionary(const QVariantMap &parameters) { m_paramsDictionary = parameters; }
    platform::LocationCoordinate2D searchCoordinate() const { return m_searchCoordinate; }
    // Expects a GPS coordinate; it is sent to the search as given and converted just for the
    // marker.
    void setSearchCoordinate(const platform::LocationCoordinate2D &coordinate) { m_searchCoordinate = coordinate; }
    quint64 defaultItemIndex() const { return m_defaultItemIndex; }
    void setDefaultItemIndex(quint64 index) { m_defaultItemIndex = index; }
    qint64 pageSize() const { return m_pageSize; }
    void setDelegate(TrackSearchMapResultViewControllerDelegate *delegate) { m_delegate = delegate; }
    bool hasSearchPointMarker() const { return m_hasSearchPoint; }
    QWidget *guideView() const { return m_guideView; }
    bool isSearching() const { return m_searching; }

    void searchPageAtIndex(quint64 page) override;
    void searchTrackResponseItems(const QList<KorvaTrackInfoPtr> &items, quint64 page);
    void searchTrackFailureWithErrCode(qint32 code, const QString &errMsg);
    void showGuide();
    bool navigationControllerShouldPopBack() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    qint8 m_searchType = ByKeyword;
    QVariantMap m_paramsDictionary;
    platform::LocationCoordinate2D m_searchCoordinate{0, 0};
    quint64 m_defaultItemIndex = 0;
    qint64 m_pageSize = 10;
    bool m_hasSearchPoint = false;
    bool m_searching = false;
    // Not owned, so the delegate has to outlive the screen or be reset to null.
    TrackSearchMapResultViewControllerDelegate *m_delegate = nullptr;
    // Becomes null by itself when the guide is deleted elsewhere, for instance together with the
    // view it lies on.
    QPointer<QWidget> m_guideView;
};
