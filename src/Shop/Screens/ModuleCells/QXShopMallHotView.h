#pragma once

#include "Shop/Services/Model/ShopMallReport.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {
class Timer;
}

class QXShopMallHotView;

// Supplies the ticker's reports and hears its taps; the host keeps it alive while the view
// holds it, or clears it.
class QXShopMallHotViewDelegate
{
public:
    virtual ~QXShopMallHotViewDelegate() = default;
    virtual qint64 numberOfItems(QXShopMallHotView *hotView) = 0;
    // Nothing past the end.
    virtual ShopMallReportPtr reportInfoAtIndex(QXShopMallHotView *hotView, qint64 index) = 0;
    virtual void didTapAtIndex(QXShopMallHotView *hotView, qint64 index) = 0;
};

// A one-line ticker of hot reports: a fixed badge at the left and one report's name at a time
// beside it. Every two seconds the line slides up and the next report comes in from below,
// wrapping to the first after the last. A tap on the text reports the showing index.
class QXShopMallHotView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kStepInterval = 2.0;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kIconWidth = 130;

    explicit QXShopMallHotView(QWidget *parent = nullptr);
    ~QXShopMallHotView() override;

    QXShopMallHotViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXShopMallHotViewDelegate *delegate) { m_delegate = delegate; }

    // Starts again from the first report, with a timer only when there are two or more.
    void reloadData();
    // One step of the ticker (the timer's).
    void loopView();
    void handleTapGesture();

    quint64 currentIndex() const { return m_currentIndex; }
    bool isTicking() const;
    QPushButton *iconButton() const { return m_iconButton; }
    QWidget *contentView() const { return m_contentView; }
    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }
    QLabel *currentLabel() const { return m_currentLabel; }

    // 15 points on screens wider than 400 points, else 13.
    static double fontPointSizeForScreenWidth(double screenWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupSubViews();
    void stopTimer();
    ShopMallReportPtr reportAt(qint64 index);

    quint64 m_currentIndex = 0;
    QXShopMallHotViewDelegate *m_delegate = nullptr;
    QPointer<QPushButton> m_iconButton;
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_label1;
    QPointer<QLabel> m_label2;
    platform::Timer *m_loopTimer = nullptr;
    QPointer<QLabel> m_currentLabel;
};
