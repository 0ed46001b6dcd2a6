#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Device/Location.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

class CreatedProviderViewController;
class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
namespace platform {
class BarButtonItem;
class ScrollView;
}

// Told when the user confirmed a task, after the screen has closed.
class CreatedProviderViewControllerDelegate
{
public:
    using Coordinate = platform::LocationCoordinate2D;
    virtual ~CreatedProviderViewControllerDelegate() = default;
    virtual bool answersAreaSelection() const { return false; }
    // points is empty in the track flow.
    virtual void didSelectedAreaPointArray(CreatedProviderViewController *screen, const QList<Coordinate> &points,
                                           const QString &name, const KRMapSourcePtr &mapType,
                                           const QList<int> &zoomLevels)
    {
    }
    // A tile count of its own (the track flow); none: the screen counts the polygon's tiles.
    // Asked off the main thread.
    virtual std::optional<qint64> numberOfTilesForZoomLevels(CreatedProviderViewController *screen,
                                                             const QList<int> &zoomLevels,
                                                             const KRMapSourcePtr &mapType)
    {
        return std::nullopt;
    }
};

// The last step before an offline map task is queued: its name, its zoom levels with a
// running estimate of tiles and size, and optionally the contour and road-network data of the
// same region. Confirming checks the name, the levels, the free storage and the network, then
// closes the screen and hands the result to the delegate; the terrain downloads it queues
// itself.
class CreatedProviderViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using Coordinate = platform::LocationCoordinate2D;
    static constexpr qint64 kMaxEstimatedTiles = 10'000'000;
    static constexpr qint64 kExactCountBelow = 500'000;
    static constexpr int kMaxNameLength = 12;

    explicit CreatedProviderViewController(QObject *parent = nullptr);
    ~CreatedProviderViewController() override;

    void setDelegate(CreatedProviderViewControllerDelegate *delegate);
    CreatedProviderViewControllerDelegate *delegate() const;
    KRMapSourcePtr mapType() const { return m_mapType; }
    void setMapType(const KRMapSourcePtr &source) { m_mapType = source; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &track) { m_trackData = track; }
    QList<Coordinate> pointArrayOfMap() const { return m_pointArrayOfMap; }
    void setPointArrayOfMap(const QList<Coordinate> &points);

    QLineEdit *titleField() const { return m_titleField; }
    QSlider *zoolevelSlider() const { return m_slider; }
    QLabel *tilesCountLabel() const { return m_tilesCountLabel; }
    QLabel *contourNumLab() const { return m_contourNumLab; }
    QLabel *roadNumLab() const { return m_roadNumLab; }
    QPushButton *contourButton() const { return m_contourButton; }
    QPushButton *roadButton() const { return m_roadButton; }
    QList<QPushButton *> zoomLevelButtons() const { return m_levelButtons; }
    platform::BarButtonItem *okItem() const { return m_okItem; }
    qint64 mapSize() const { return m_mapSize; }
    qint64 contourSize() const { return m_contourSize; }
    qint64 roadSize() const { return m_roadSize; }
    bool contourDownload() const { return m_contourDownload; }
    bool roadDownload() const { return m_roadDownload; }
    Coordinate northWestCoord() const { return m_northWest; }
    Coordinate southEastCoord() const { return m_southEast; }
    // The thumb's tint: green while the selection is exactly levels 1 to m.
    bool isSliderTinted() const { return m_sliderTinted; }
    // Whether an estimate is being worked out now.
    bool isEstimating() const { return m_estimating; }

    void zoomLevelButtonTapped(QPushButton *button);
    void moveZoonLevelSlider(int value);
    void selectAllLevels();
    QList<int> selectedZoomLevels() const;
    void contourButtonClicked();
    void roadButtonCliked();
    void tapProviderMakeSureButton();
    void backButtonTapped();
    static bool isBlankString(const QString &text);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupZoonLvelButton();
    void setupButtonFrame();
    void updateSliderStatue();
    void updateTitleCountNumber();
    void updateCountLabelWithTileCount(qint64 count, quint64 generation);
    void getAreaBlockNumAndSize();
    void askMobileDataThenFinish();
    void dismissVC();
    void showMessage(const QString &text, double seconds = 2);

    CreatedProviderViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    KRMapSourcePtr m_mapType;
    KorvaTrackDataPtr m_trackData;
    QList<Coordinate> m_pointArrayOfMap;
    Coordinate m_startCoordinate;
    Coordinate m_endCoordinate;
    Coordinate m_northWest{-90, 180};
    Coordinate m_southEast{90, -180};
    bool m_contourDownload = false;
    bool m_roadDownload = false;
    qint64 m_mapSize = 0;
    qint64 m_contourSize = 0;
    qint64 m_roadSize = 0;
    bool m_sliderTinted = true;
    bool m_estimating = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    QPointer<QWidget> m_tooLargeMessage;

    platform::ScrollView *m_backView = nullptr;
    QWidget *m_content = nullptr;
    QLineEdit *m_titleField = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_maxCountLabel = nullptr;
    QLabel *m_tilesCountLabel = nullptr;
    QWidget *m_buttonBackgroundView = nullptr;
    QList<QPushButton *> m_levelButtons;
    QLabel *m_contourNumLab = nullptr;
    QLabel *m_roadNumLab = nullptr;
    QPushButton *m_contourButton = nullptr;
    QPushButton *m_roadButton = nullptr;
    platform::BarButtonItem *m_okItem = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
