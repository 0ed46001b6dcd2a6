#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Screens/TerrainViews/TerrainColorPicker.h"

#include <QPointer>

class ContourColorPickerViewController;
class QTimer;

class ContourColorPickerViewControllerDelegate
{
public:
    virtual ~ContourColorPickerViewControllerDelegate() = default;
    virtual void contourColorPickerViewControllerDidSelColor(const QColor &color, const QString &uuid) = 0;
};

// Edits the contour colours (mode 0) or the road-network colour (mode 1) of one tile source,
// with that source's map above the picker. While a finger drags the map is redrawn at most
// once a frame; the colour is saved when the finger lifts and on "恢复默认".
class ContourColorPickerViewController : public KorvaMapViewController, public ContourTransparencyViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kFrameMilliseconds = 16;

    explicit ContourColorPickerViewController(QObject *parent = nullptr);
    ~ContourColorPickerViewController() override;

    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }
    qint64 contourOrRoadNet() const { return m_contourOrRoadNet; }
    void setContourOrRoadNet(qint64 mode) { m_contourOrRoadNet = mode; }
    void setDelegate(ContourColorPickerViewControllerDelegate *delegate) { m_delegate = delegate; }
    QColor color() const { return m_color; }
    ColorSquareView *colorSquare() const { return m_square; }
    HueStripView *hueStrip() const { return m_hue; }
    ContourTransparencyView *transparencyView() const { return m_transparency; }
    // Whether a redraw waits for the next frame.
    bool hasPendingRedraw() const;

    // Shows a colour without saving it.
    void setColor(const QColor &color);
    // Applies a colour to the source; ended saves it and tells the list.
    void setContourColorWithColor(const QColor &color, bool ended = true);
    void restoreToDefault();
    void colorPicked(ContourTransparencyView *view, const QColor &color, bool ended) override;

    // The defaults of a source by its id.
    static QColor defaultHighlightColor(const QString &uuid);
    static QColor defaultRoadColor(const QString &uuid);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    KRMapSourcePtr source() const;
    void applyToSource(const QColor &color);
    void redrawNow();

    QString m_uuid;
    qint64 m_contourOrRoadNet = 0;
    ContourColorPickerViewControllerDelegate *m_delegate = nullptr;
    QColor m_color;
    QWidget *m_panel = nullptr;
    ColorSquareView *m_square = nullptr;
    HueStripView *m_hue = nullptr;
    ContourTransparencyView *m_transparency = nullptr;
    QTimer *m_frame = nullptr;
};
