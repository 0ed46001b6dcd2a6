#pragma once

#include "Platform/UI/ViewController.h"

#include <QMargins>
#include <QSize>
#include <QUrl>

#include <functional>

class QAbstractButton;
class TodayDataInfoView;
class TodayDirectionView;
class TodayRecordActionView;

namespace platform {
class Timer;
}

// The widget's one screen. With no live recording it shows the start button; with one, the
// direction column, the statistics cells and the action row. A 30 Hz loop follows the suite:
// the face and the heading on every tick, the cells and the row on every 11th. Its commands
// (open, start, pause, resume, add mark) go to the application as URLs through the opener.
class TodayViewController : public platform::ViewController
{
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    static constexpr int kHeight = 110;
    static constexpr double kTicksPerSecond = 30;
    // The counter value at which the cells are rebuilt, and the one that forces a rebuild on
    // the next tick.
    static constexpr qint64 kRebuildTick = 11;
    static constexpr qint64 kForceRebuild = 30;
    // The update result the platform's widget host calls "new data".
    static constexpr int kUpdateResultNewData = 0;

    explicit TodayViewController(UrlOpener opener, QObject *parent = nullptr);
    ~TodayViewController() override;

    // Width 0: the host's width applies.
    QSize preferredContentSize() const { return m_preferredContentSize; }

    void widgetPerformUpdateWithCompletionHandler(const std::function<void(int)> &completion);
    QMargins widgetMarginInsetsForProposedMarginInsets(const QMargins &) const { return {}; }

    void refreshTodayExtensionData();
    void openAppWithAction(const QString &action);

    void handleTapGesture();
    void startRecordButtonDidPressed();
    void pauseButtonDidPressed();
    void markPointButtonDidPressed();

    QAbstractButton *startButton() const { return m_startButton; }
    QWidget *todayInfoView() const { return m_todayInfoView; }
    TodayDirectionView *directionView() const { return m_directionView; }
    TodayDataInfoView *dataInfoView() const { return m_dataInfoView; }
    TodayRecordActionView *recordActionView() const { return m_recordActionView; }
    qint64 dataRefreshRate() const { return m_dataRefreshRate; }
    void setDataRefreshRate(qint64 ticks) { m_dataRefreshRate = ticks; }
    bool isDisplayLinkRunning() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

private:
    void setupSubViews();
    void layoutSubViews();
    platform::Timer *dataDisplayLink();
    friend class TodayRootView;

    UrlOpener m_opener;
    QSize m_preferredContentSize;
    QAbstractButton *m_startButton = nullptr;
    QWidget *m_todayInfoView = nullptr;
    TodayDirectionView *m_directionView = nullptr;
    QWidget *m_verticalRule = nullptr;
    TodayRecordActionView *m_recordActionView = nullptr;
    QWidget *m_horizontalRule = nullptr;
    TodayDataInfoView *m_dataInfoView = nullptr;
    platform::Timer *m_dataDisplayLink = nullptr;
    qint64 m_dataRefreshRate = 0;
};
