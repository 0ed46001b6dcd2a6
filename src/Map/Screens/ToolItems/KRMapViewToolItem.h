#pragma once

#include <QPointer>
#include <QWidget>

class KRMapView;
namespace platform {
class ActivityIndicatorView;
}

// The base of the buttons in a map's tool columns: it knows its map (set and cleared by the
// map's columns), can show a red dot overhanging its top-right corner and carries a spinner
// that a subclass may show while it works. The dot is laid out at once and whenever the item
// moves or changes size.
class KRMapViewToolItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRedDotSide = 12;

    explicit KRMapViewToolItem(QWidget *parent = nullptr);
    ~KRMapViewToolItem() override;

    KRMapView *mapView() const;
    virtual void setMapView(KRMapView *mapView);

    bool needDisplayRedDot() const { return m_needDisplayRedDot; }
    // Lays the item out again at once when the value changes.
    void setNeedDisplayRedDot(bool display);
    // The dot while it shows, else null.
    QWidget *redDotView() const { return m_redDot; }

    platform::ActivityIndicatorView *spinView() const { return m_spinView; }
    // The item takes the spinner as its child; the previous one is deleted.
    void setSpinView(platform::ActivityIndicatorView *spinView);

    // Shows or removes the dot to match needDisplayRedDot.
    virtual void layoutSubviews();

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRedDot();

    QPointer<QObject> m_mapView; // a KRMapView
    bool m_needDisplayRedDot = false;
    QPointer<QWidget> m_redDot; // beside the item in its parent, so that it can overhang
    platform::ActivityIndicatorView *m_spinView = nullptr;
};
