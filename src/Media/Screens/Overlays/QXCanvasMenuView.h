#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class KRButton;
class QSlider;
class QXCanvasColorSlider;
class QXCanvasMenuMask;

// The doodle's pen menu: a width from 1 to 10 on a slider, one of ten colours on a strip and a
// preview of the line. It slides up from below the view it is shown in, over a dimming mask,
// and slides down on cancel, on confirm or on a tap outside it; only confirm calls the done
// callback, which reads lineWidth and lineColor.
class QXCanvasMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHeight = 260;
    static constexpr double kMinimumWidth = 1;
    static constexpr double kMaximumWidth = 10;

    explicit QXCanvasMenuView(QWidget *parent = nullptr);
    QXCanvasMenuView(const QRectF &frame, QWidget *parent = nullptr);
    ~QXCanvasMenuView() override;

    // Six hexadecimal RGB digits without a prefix.
    QString lineColor() const { return m_lineColor; }
    void setLineColor(const QString &hex);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    void setDoneBlock(std::function<void()> done) { m_doneBlock = std::move(done); }

    // Shows the menu at the bottom of view; no view, no effect.
    void showInView(QWidget *view);
    // Slides the menu out and takes it and the mask off the view. (QWidget::hide stays the
    // plain visibility switch.)
    void hideMenu();
    // On screen: shown in a view and not yet taken off it.
    bool isOnScreen() const { return m_onScreen; }
    // Keeps the shown menu at the bottom of its view after the view changed size.
    void fitToView();

    QSlider *widthSlider() const { return m_widthSlider; }
    QWidget *linePreView() const { return m_linePreView; }
    QXCanvasColorSlider *colorSlider() const { return m_colorSlider; }
    QWidget *maskView() const;
    KRButton *cancelButton() const { return m_cancelButton; }
    KRButton *doneButton() const { return m_doneButton; }

    void widthSliderValueChanged();
    void colorSliderValueChanged();
    void cancelButtonDidPressed();
    void doneButtonDidPressed();
    // point in the mask's coordinates; a tap inside the menu's frame is ignored.
    void maskViewHandleTap(const QPointF &point);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    void layoutViews();
    void updatePreview();

    QString m_lineColor;
    double m_lineWidth = 0;
    std::function<void()> m_doneBlock;
    bool m_onScreen = false;
    bool m_hiding = false;
    QPointer<QWidget> m_inView;
    QPointer<QXCanvasMenuMask> m_maskView;

    QWidget *m_topView = nullptr;
    QWidget *m_middleView = nullptr;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_previewBox = nullptr;
    QWidget *m_linePreView = nullptr;
    QSlider *m_widthSlider = nullptr;
    QXCanvasColorSlider *m_colorSlider = nullptr;
    KRButton *m_cancelButton = nullptr;
    KRButton *m_doneButton = nullptr;
};
