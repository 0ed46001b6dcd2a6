#pragma once

#include <QPointer>
#include <QWidget>

class MapItemButton;
class InterestContourView;
class QLabel;
namespace platform {
class ImageView;
}

class InterestContourViewDelegate
{
public:
    virtual ~InterestContourViewDelegate() = default;
    // Index 1 interest points, 2 contours, 3 road network.
    virtual void didClicked(InterestContourView *view, int index) = 0;
    virtual void displayButtonClicked(InterestContourView *view, int index) = 0;
};

// A strip of three data switches side by side (interest points, contours, road network) for
// a screen that embeds it: each third switches its layer with its check button and, tapped
// elsewhere, asks the screen to open that data.
class InterestContourView : public QWidget
{
    Q_OBJECT
public:
    enum Layer { InterestLayer = 1, ContourLayer = 2, RoadLayer = 3 };
    static constexpr double kRedDotSide = 10;
    static constexpr int kZoomHintLevel = 11;

    explicit InterestContourView(QWidget *parent = nullptr);
    InterestContourView(const QRectF &frame, QWidget *parent = nullptr);

    InterestContourViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(InterestContourViewDelegate *delegate) { m_delegate = delegate; }
    QLabel *pointNumLab() const { return m_countLabels[0]; }
    QLabel *contourNumLab() const { return m_countLabels[1]; }
    QLabel *roadNumLab() const { return m_countLabels[2]; }

    void refreshIconImage();
    static bool isShowContourRedDot();
    static bool isShowRoadRedDot();

    void pointSelButtonClick();
    void contourSelButtonClick();
    void roadSelButtonClick();
    void roadTipsButtonClick();
    void gotoInterestSlectView();
    void gotoContourSlectView();
    void gotoRoadSlectView();

    void layoutSubviews();
    // The control a touch at the point goes to: the check and tips buttons take generous
    // areas around their corners.
    QWidget *hitTest(const QPointF &point) const;

    MapItemButton *checkButton(int layer) const { return m_checks[layer - 1]; }
    platform::ImageView *iconView(int layer) const { return m_icons[layer - 1]; }
    QString iconName(int layer) const { return m_iconNames[layer - 1]; }
    QWidget *third(int layer) const { return m_thirds[layer - 1]; }
    MapItemButton *tipsButton() const { return m_tips; }
    QWidget *redDotView() const { return m_redDot; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupSubViews();
    void showFirstTimeHint(const QString &key, const QString &title, const QString &message);

    InterestContourViewDelegate *m_delegate = nullptr;
    QWidget *m_thirds[3] = {};
    MapItemButton *m_checks[3] = {};
    platform::ImageView *m_icons[3] = {};
    QString m_iconNames[3];
    QLabel *m_titles[3] = {};
    QLabel *m_countLabels[3] = {};
    MapItemButton *m_tips = nullptr;
    QWidget *m_redDot = nullptr;
    QPointer<QWidget> m_pressTarget;
};
