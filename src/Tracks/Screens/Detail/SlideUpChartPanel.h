#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// A chart panel that slides up from the bottom edge of the view it is shown in, optionally over
// a black backdrop that closes it when tapped outside the panel.
class SlideUpChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SlideUpChartPanel(double height, QWidget *parent = nullptr);
    ~SlideUpChartPanel() override;

    bool isShowing() const { return m_isShowing; }
    bool ignoreOrientationChange() const { return m_ignoreOrientationChange; }
    void setIgnoreOrientationChange(bool ignore) { m_ignoreOrientationChange = ignore; }
    double panelHeight() const { return m_height; }
    void setPanelHeight(double height) { m_height = height; }
    QWidget *maskView();

    void showInView(QWidget *parent, bool animate, std::function<void()> completion);
    void showInView(QWidget *parent, bool mask, bool animate, std::function<void()> completion);
    void hideWithAnimate(bool animate, std::function<void()> completion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_maskView;
    QPointer<QWidget> m_parentView;
    double m_height = 0;
    bool m_isShowing = false;
    bool m_ignoreOrientationChange = false;
};
