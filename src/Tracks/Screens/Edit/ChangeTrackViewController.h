/*
 * Declares the screen for trimming a track's ends and the delegate that hears of a successful
 * save. The owner sets the track and the delegate, shows the screen, and gets didSavedTrack once
 * the shorter track is stored; leaving by the back button reports nothing.
 */
#pragma once

#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPointer>

class ChangeTrackViewController;
class FullScreenToggleItem;
class ProgressHUD;
class QLabel;
class QPushButton;
class QXDoubleSlider;

// The empty default body lets an implementer ignore the event. The call comes after the save, from
// within confirmToSaveData.
class ChangeTrackViewControllerDelegate
{
public:
    virtual ~ChangeTrackViewControllerDelegate() = default;
    virtual void didSavedTrack(ChangeTrackViewController *, const KorvaTrackInfoPtr &) {}
};

// Moves a track's start and end along its points and cuts away what lies outside. The two
// indices run over all points of all segments; a trimmed track keeps each of its runs.
class ChangeTrackViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static constexpr int kPanelHeight = TracksStyle::kPanelHeight;
    // The values must stay consecutive and in this order: viewDidLoad loops from the first to the
    // last and picks each button title by tag - 1.
    enum StepTag { StartBack = 1, StartForward = 2, EndBack = 3, EndForward = 4 };

    explicit ChangeTrackViewController(QObject *parent = nullptr);
    ~ChangeTrackViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // Only stores the pointer. Counting points and setting the slider range happen in viewDidLoad,
    // so a track set later is not picked up by them.
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    ChangeTrackViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned; the delegate must outlive this screen or be reset to null.
    void setDelegate(ChangeTrackViewControllerDelegate *delegate) { m_delegate = delegate; }

    quint64 startIndex() const { return m_startIndex; }
    quint64 endIndex() const { return m_endIndex; }
    quint64 pointCount() const { return m_pointCount; }
    QXDoubleSlider *slider() const { return m_slider; }
    QLabel *minLab() const { return m_minLab; }
    QLabel *maxLab() const { return m_maxLab; }
    QLabel *warnLab() const { return m_warnLab; }
    QLabel *startTimeLab() const { return m_startTimeLab; }
    QLabel *endTimeLab() const { return m_endTimeLab; }
    QList<QPushButton *> controlButtons() const { return m_controlButtons; }
    std::shared_ptr<KRPointAnnotation> newStartPoint() const { return m_newStartPoint; }
    std::shared_ptr<KRPointAnnotation> newEndPoint() const { return m_newEndPoint; }

    // Public like the other handlers, so the same path can be run without a real drag or click.
    void valueChangedForDoubleSlider();
    void buttonClickToChangeThePointLocation(int tag);
    // True when the track was trimmed and stored.
    bool confirmToSaveData();
    void backItemTapped();
    void fullScreenToggle();

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Shows a message as a side effect when it returns false, so call it only in answer to a user
    // action.
    bool canChange();
    void showMessage(const QString &text);
    void showCannotChangeMessage(const QString &text);
    void drawRouteOnMap();
    void movePin(bool start);
    void updateSliderLabels();
    bool reMakeTheTrackData();

    KorvaTrackDataPtr m_trackData;
    ChangeTrackViewControllerDelegate *m_delegate = nullptr;
    quint64 m_pointCount = 0;
    quint64 m_startIndex = 0;
    // Inclusive: the point at this index is kept. Its highest value is m_pointCount - 1.
    quint64 m_endIndex = 0;
    // Slider values at the last handled change, kept as doubles to match what the slider reports;
    // they show which thumb moved.
    double m_preLowerValue = 0;
    double m_preUpperValue = 0;
    std::shared_ptr<KRPointAnnotation> m_newStartPoint;
    std::shared_ptr<KRPointAnnotation> m_newEndPoint;
    // What the last drawRouteOnMap added for the place marks, kept so the next run can remove it.
    KRAnnotationList m_markAnnotations;
    QXDoubleSlider *m_slider = nullptr;
    QLabel *m_minLab = nullptr;
    QLabel *m_maxLab = nullptr;
    QLabel *m_startTimeLab = nullptr;
    QLabel *m_endTimeLab = nullptr;
    QWidget *m_changeView = nullptr;
    QPointer<QLabel> m_warnLab;
    QList<QPushButton *> m_controlButtons;
    FullScreenToggleItem *m_fullScreenItem = nullptr;
    QPointer<ProgressHUD> m_showMessageView;
};
