#pragma once

#include "Platform/UI/GestureRecognizer.h"

#include <QWidget>

// A recogniser that fires as soon as a finger touches down anywhere in its view.
class UITouchGestureRecognizer : public platform::GestureRecognizer
{
    Q_OBJECT
public:
    explicit UITouchGestureRecognizer(QWidget *view);
    ~UITouchGestureRecognizer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A container that takes touches only where one of its subviews takes them; elsewhere they
// reach the views behind it.
class ForwardTouchView : public QWidget
{
    Q_OBJECT
public:
    explicit ForwardTouchView(QWidget *parent = nullptr);

    bool pointInside(const QPointF &point) const;

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Qt sends a touch to the view behind where the mask leaves a hole.
    void updateMask();
};
