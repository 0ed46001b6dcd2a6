#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Screens/TracksStyle.h"

class FullScreenToggleItem;
class KRPointAnnotation;
class QLabel;
class QPushButton;
class QSlider;
class SplitTrackViewController;

class AddMarkpointDelegate
{
public:
    virtual ~AddMarkpointDelegate() = default;
    virtual void addMarkPointViewControllerDidGeneratedNewPoint(SplitTrackViewController *screen, const TrackPointDataPtr &mark) = 0;
};

// Picks one point of a track with a slider. Split mode cuts the track there into two new
// tracks "<name>_1" and "<name>_2" (the track itself stays); add-text-mark mode makes named
// marks at picked points, one after another, for its delegate.
class SplitTrackViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static inline const QString kAddTextMarkFlag = QStringLiteral("添加文字标注点");
    static constexpr int kPanelHeight = TracksStyle::kPanelHeight;

    explicit SplitTrackViewController(QObject *parent = nullptr);
    ~SplitTrackViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    QString flagStr() const { return m_flagStr; }
    void setFlagStr(const QString &flag) { m_flagStr = flag; }
    bool isAddTextMarkMode() const { return m_flagStr == kAddTextMarkFlag; }
    AddMarkpointDelegate *addMarkPointDelegate() const { return m_addMarkPointDelegate; }
    void setAddMarkPointDelegate(AddMarkpointDelegate *delegate) { m_addMarkPointDelegate = delegate; }

    quint64 trackPointCount() const { return m_trackPointCount; }
    QSlider *slider() const { return m_slider; }
    QLabel *newPointTimeLab() const { return m_newPointTimeLab; }
    std::shared_ptr<KRPointAnnotation> marker() const { return m_newCenterPoint; }
    const KRAnnotationList &markPonitAnnotationArray() const { return m_markPonitAnnotationArray; }

    void sliderValueChange(int value);
    void addOrReduceThePointLocation(int tag);
    void updateViewForSliderValue();
    void confirmToSaveTheTrackData();
    void addMarkPointWithText(const QString &text);
    void refreshMarkPointOnMap();
    void fullScreenToggle();
    // The marker of the picked point: the cut point with its badge, or the point a mark goes to.
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    // The screen to return to after a split: the my-tracks screen on the stack, if any.
    platform::ViewController *popToViewController() const;

    // Stores both parts of a split at the running index; their summaries, or none when a part
    // could not be stored.
    static QList<KorvaTrackInfoPtr> saveSplit(const KorvaTrackDataPtr &track, quint64 index);

    // A drag from the left edge pans the map; the back button leaves.
    bool interactivePopShouldBegin() override { return false; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    bool canMove();
    platform::LocationCoordinate2D setTheSelectPointOnTheTrackCenter();
    void drawRouteOnMap();
    void placeTimeLabel();
    void setBarButtonsEnabled(bool enabled);

    KorvaTrackDataPtr m_trackData;
    QString m_flagStr;
    AddMarkpointDelegate *m_addMarkPointDelegate = nullptr;
    quint64 m_trackPointCount = 0;
    QSlider *m_slider = nullptr;
    std::shared_ptr<KRPointAnnotation> m_newCenterPoint;
    KRAnnotationList m_markPonitAnnotationArray;
    QWidget *m_changeView = nullptr;
    QLabel *m_newPointTimeLab = nullptr;
    QLabel *m_noteLab = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    FullScreenToggleItem *m_fullScreenItem = nullptr;
    platform::ObserverToken m_editObserver = 0;
    bool m_splitting = false;
};
