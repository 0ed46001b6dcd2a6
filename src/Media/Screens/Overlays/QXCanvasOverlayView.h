#pragma once

#include "Media/Screens/Editor/QXBaseOverlayView.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasView.h"

#include "Platform/Foundation/RunLoop.h"

#include <QColor>
#include <QImage>
#include <QPointer>

class KRButton;

// The doodle over a photo: a canvas filling the overlay, a top bar with cancel and done, a
// bottom bar with undo and the pen button that opens the line menu. The bars hide while the
// finger draws and come back a second after the last stroke. The chosen width and colour are
// the settings canvaslineWidth and canvaslineColorHexStr.
class QXCanvasOverlayView : public QXBaseOverlayView, public QXCanvasViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kTopBarHeight = 50;
    static constexpr double kBottomBarHeight = 60;
    static constexpr double kBarsReturnDelay = 1.0; // seconds after the last stroke

    explicit QXCanvasOverlayView(QWidget *parent = nullptr);
    ~QXCanvasOverlayView() override;

    // Hides both bars, for the editor's picture and while drawing.
    void prepareSnapshotImage() override;
    void endSnapshotImage() override;
    // Nothing to load: the canvas starts empty.
    void reloadData() override {}

    QXCanvasView *canvasView() const { return m_canvasView; }
    // Made on first use.
    QXCanvasMenuView *canvasMenu();
    bool hasCanvasMenu() const { return m_canvasMenu != nullptr; }
    QWidget *topBar() const { return m_topBar; }
    QWidget *bottomBar() const { return m_bottomBar; }
    KRButton *cancelButton() const { return m_cancelButton; }
    KRButton *doneButton() const { return m_doneButton; }
    KRButton *settingButton() const { return m_settingButton; }
    KRButton *undoButton() const { return m_undoButton; }

    void cancelButtonDidPressed();
    void doneButtonDidPressed();
    void undoButtonDidPressed();
    // Opens the line menu with the stored width and colour, or closes it when it is shown.
    void settingButtonDidPressed();

    void canvasViewDrawingWillStart(QXCanvasView *canvas) override;
    void canvasViewDrawingDidEnd(QXCanvasView *canvas) override;

    // The pen button's picture: a bar 40 wide and width high in color.
    static QImage lineImage(const QColor &color, double width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutBars();
    void menuDidFinish();

    QXCanvasView *m_canvasView = nullptr;
    QPointer<QXCanvasMenuView> m_canvasMenu;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    KRButton *m_cancelButton = nullptr;
    KRButton *m_doneButton = nullptr;
    KRButton *m_settingButton = nullptr;
    KRButton *m_undoButton = nullptr;
    platform::PerformId m_barsReturn = 0;
};
