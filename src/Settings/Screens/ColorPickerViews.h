#pragma once

#include <QColor>
#include <QWidget>

// A hue strip: a tap or drag picks the hue under the finger.
class HuePickerView : public QWidget
{
    Q_OBJECT
public:
    explicit HuePickerView(QWidget *parent = nullptr);
    double hue() const { return m_hue; } // 0..1
    void setHue(double hue);

signals:
    void hueChanged(double hue);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pick(double x);
    double m_hue = 0;
};

// A saturation-and-brightness square of one hue: a tap or drag picks a colour and reports it.
class SBPickerView : public QWidget
{
    Q_OBJECT
public:
    explicit SBPickerView(QWidget *parent = nullptr);
    QColor color() const;
    void setColor(const QColor &color);
    void setHue(double hue);
    // As a finger would at the point, in the view's coordinates.
    void pickAt(const QPointF &point);

signals:
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    double m_hue = 0, m_saturation = 1, m_brightness = 1;
};
