#pragma once

#include "Tracks/Screens/TracksStyle.h"

#include <QWidget>

#include <functional>

class QPushButton;

// The bar at the bottom of a folder chooser with its up-one-level button.
class PreView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHeight = TracksStyle::kBottomBarHeight;

    explicit PreView(const QRect &frame, QWidget *parent = nullptr);

    QPushButton *preButton() const { return m_preButton; }
    QWidget *lineView() const { return m_lineView; }
    // Where the bar rests when shown; hiding moves it down by its own height.
    void setRestingFrame(const QRect &frame) { m_resting = frame; }
    bool isShown() const { return m_shown; }
    void showAnimated(bool animated, std::function<void(bool)> completion = {});
    void hideAnimated(bool animated, std::function<void(bool)> completion = {});

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_preButton = nullptr;
    QWidget *m_lineView = nullptr;
    QRect m_resting;
    bool m_shown = true;
};
