#pragma once

#include <QRectF>
#include <QWidget>

#include <optional>

class QXBaseOverlayView;

// What an overlay asks of the editor that hosts it. Every call is optional: the defaults
// answer nothing and do nothing, as for a host that does not implement them.
class QXOverlayViewDelegate
{
public:
    virtual ~QXOverlayViewDelegate() = default;
    // Where the photo is drawn, in the overlay's own coordinates.
    virtual std::optional<QRectF> editRectForOverlayView(QXBaseOverlayView *overlay)
    {
        (void)overlay;
        return std::nullopt;
    }
    virtual void overlayViewBackButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control)
    {
        (void)overlay;
        (void)control;
    }
    virtual void overlayViewDoneButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control)
    {
        (void)overlay;
        (void)control;
    }
    virtual void overlayViewShareButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control)
    {
        (void)overlay;
        (void)control;
    }
};

// One overlay over the edited photo: it draws or places something there and owns the
// editor's buttons. The host calls the snapshot hooks around taking the picture so that
// handles and buttons stay out of it, and `reloadData` once its screen has appeared.
class QXBaseOverlayView : public QWidget
{
    Q_OBJECT
public:
    explicit QXBaseOverlayView(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void prepareSnapshotImage() {}
    virtual void endSnapshotImage() {}
    virtual void reloadData() = 0;

    // Not owned: the host owns the overlay.
    QXOverlayViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXOverlayViewDelegate *delegate) { m_delegate = delegate; }

private:
    QXOverlayViewDelegate *m_delegate = nullptr;
};
