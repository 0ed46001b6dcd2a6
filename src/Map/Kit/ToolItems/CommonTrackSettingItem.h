#pragma once

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

class MapItemButton;
class ImportTrackViewController;
namespace platform {
class ViewController;
}

// Posted by the track lists whenever the set of tracks loaded on the map changes.
inline const QString kUpdateMainTrackUploadSettingItem = QStringLiteral("UpdateMainTrackUploadSettingItem");

// What the list of the tracks loaded on the map reports to the item that opened it.
class ImportTrackViewControllerDelegate
{
public:
    virtual ~ImportTrackViewControllerDelegate() = default;
    // The user asked to locate a shown track, or just added tracks (the last one added).
    virtual void didSelecteTrack(platform::ViewController *viewController, const KorvaTrackInfoPtr &track) = 0;
    // The set of shown tracks changed.
    virtual void updateSettingItemWithOn(platform::ViewController *viewController, bool on) = 0;
};

// Opens the list of the tracks shown on every map; grey while none is shown.
class CommonTrackSettingItem : public KRMapViewToolItem, public ImportTrackViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr double kSide = 35;

    explicit CommonTrackSettingItem(QWidget *parent = nullptr);
    CommonTrackSettingItem(const QRectF &frame, QWidget *parent = nullptr);
    ~CommonTrackSettingItem() override;

    void commonTrackButtonTapped();
    void updateCommonTrackSettingButton();

    void didSelecteTrack(platform::ViewController *viewController, const KorvaTrackInfoPtr &track) override;
    void updateSettingItemWithOn(platform::ViewController *viewController, bool on) override;

    MapItemButton *button() const { return m_button; }
    // Whether the button shows greyed (no track loaded on the map).
    bool isTinted() const;

private:
    void setup(const QRectF &frame);

    MapItemButton *m_button = nullptr;
    platform::ObserverToken m_observer = 0;
};
