#pragma once

#include <QImage>
#include <QWidget>

class QVariantAnimation;

// The sun rising from behind a mountain as the user pulls, spinning while the list refreshes.
class SunView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
public:
    explicit SunView(QWidget *parent = nullptr);
    double scale() const { return m_scale; }
    void setScale(double scale);
    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    // The endless one-second turn of the refreshing state.
    void startSpinning();
    void stopSpinning();
    bool isSpinning() const { return m_spin != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    double m_scale = 1;
    double m_rotation = 0;
    QVariantAnimation *m_spin = nullptr;
};
