/*
 * Declares the screen's interface in two halves: accessors and handlers for outside use, and the
 * private steps and members behind them. The accessors hand back the stored pointers and create
 * nothing, so a caller can get null. The handlers carry no data in, apart from
 * showAutoPauseLabWithString with its text, so each has to find its state in the members or
 * outside the class. Some widgets are held by plain pointers and others by QPointer; only the
 * latter turn null by themselves when the widget is deleted.
 */
#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Logic/MainMap/TrackRecordPanelLogic.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class QXSportButton;
class TrackRecordPannelDataView;

// The full-screen panel of a running recording: the chosen live figures, the status line,
// pause, continue and stop, the spoken-report and keep-awake toggles, the chart of the points
// so far, and the photo button. It keeps no recording state: everything belongs to the
// recorder and the settings.
class TrackRecordPannelViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit TrackRecordPannelViewController(QObject *parent = nullptr);
    ~TrackRecordPannelViewController() override;

    bool hideNavigationBarOnViewAppear() override { return true; }

    QLabel *titleLab() const { return m_titleLab; }
    QLabel *backImgView() const { return m_backImgView; }
    QPushButton *speechBtn() const { return m_speechBtn; }
    QPushButton *screenLongLightBtn() const { return m_screenLongLightBtn; }
    TrackRecordPannelDataView *pannelDataView() const { return m_pannelDataView; }
    QXSportButton *pauseBtn() const { return m_pauseBtn; }
    RoundIconButton *continueBtn() const { return m_continueBtn; }
    RoundIconButton *stopBtn() const { return m_stopBtn; }
    QPushButton *photoBtn() const { return m_photoBtn; }
    QPushButton *analysisBtn() const { return m_analysisBtn; }
    double ButtonLen() const { return m_buttonLen; }
    // Null until first shown.
    QLabel *autoPauseLabel() const { return m_autoPause; }
    // A non-null result proves only that the chart object exists, not that it is on screen;
    // isAnalysisChartShown() is the separate question for that.
    QXAnalysisChartView *analysisChart() const { return m_analysisChartView; }
    bool isAnalysisChartShown() const;

    void heartBeatHandler();
    void refreshscreenLongLightAndSpeechBtnTitle();
    void leftButtonItemActionRetractData();
    void pannelCTrDisBtnClick();
    void analysisButtonItemAction();
    void picButtonItemAction();
    void PhotoButtonLongPressHandler();
    void speechBtnItemAction();
    void screenLongLightBtnItemAction();
    void pauseOrContinueRecordTheTrackAction();
    void stopBtnItemAction();
    void setViewsWithRecordingStartOrPauseStatus();
    void showLocationStatus();
    void showAutoPauseLabWithString(const QString &text);

protected:
    void viewDidLoad() override;

private:
    void initBackView();
    void loadDataViews();
    void showGuideView();
    void addContinueAndStopButton();
    void setbackGroundGrassOrNot(bool dark);
    // Not const, unlike the public autoPauseLabel(), which reads the pointer and can never bring
    // the label into being.
    QLabel *autoPause();
    QXAnalysisChartView *analysisChartView();
    void showMessage(const QString &text);

    // Held by value, so it lives exactly as long as the controller and its header must be included
    // here.
    TrackRecordPanelLogic m_logic;
    // The plain widget pointers start at null, so their accessors must not be dereferenced before
    // the view has been built.
    QLabel *m_titleLab = nullptr;
    QLabel *m_backImgView = nullptr;
    QWidget *m_backView = nullptr;
    QPushButton *m_speechBtn = nullptr;
    QPushButton *m_screenLongLightBtn = nullptr;
    QPushButton *m_photoBtn = nullptr;
    QPushButton *m_analysisBtn = nullptr;
    TrackRecordPannelDataView *m_pannelDataView = nullptr;
    QXSportButton *m_pauseBtn = nullptr;
    // Qt resets these when the buttons are destroyed, so test them before use even if they were
    // set once.
    QPointer<RoundIconButton> m_continueBtn;
    QPointer<RoundIconButton> m_stopBtn;
    QPointer<QLabel> m_autoPause;
    double m_buttonLen = 120;
    QFont m_font;
    QPointer<QXAnalysisChartView> m_analysisChartView;
    // Declared after the logic and the widget pointers, and therefore destroyed before them, since
    // C++ destroys members in reverse order. Keep it below whatever the observers use.
    NotificationExt m_observers;
    quint64 m_statusConnection = 0;
    QList<quint64> m_settingObservers;
};
