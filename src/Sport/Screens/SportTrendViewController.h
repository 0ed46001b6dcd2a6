#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Sport/Screens/SportChartView.h"
#include "Sport/Services/SportControlState.h"

#include <QPointer>

class QLabel;
class QPushButton;
class CusSegView;
class SportTrendSubInfoView;
namespace platform {
class ScrollView;
}

// How the user's sport develops: the bar chart on a green panel, the selected bar's date range
// and totals, and the day / week / month switch; a bar button switches the metric. On opening
// it scans the whole history for the largest day, week and month, which scale the chart.
class SportTrendViewController : public KorvaViewController, public DragDownViewDelegate, public CurrentDateViewDelegate
{
    Q_OBJECT
public:
    explicit SportTrendViewController(QObject *parent = nullptr);
    ~SportTrendViewController() override;

    bool refreshCurrentDate(qint64 unitIndex) override;
    void dragDownViewClickWith(qint64 metric) override;
    void refreshAllView();
    void refreshDataAndAllView();
    // The largest day, week and month over the whole history, sport records and step pieces
    // matched by their unit wherever they sit in the lists, and units with steps alone too.
    static void getMaxMileageAndKcalInDBdata(SportControlState::Maxima &day, SportControlState::Maxima &week,
                                             SportControlState::Maxima &month);
    void getCurrentMaxData();
    void rightBarBtnClick();

    SportChartView *chartView() const { return m_chartView; }
    QLabel *currentDateLab() const { return m_currentDateLab; }
    SportTrendSubInfoView *subInfoView() const { return m_subInfoView; }
    CusSegView *segView() const { return m_segView; }
    QPushButton *cusRightBtn() const { return m_cusRightBtn; }
    QWidget *noDataView() const { return m_noDataView; }
    bool maximaApplied() const { return m_maximaApplied; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void creatCurrentDateView(QWidget *content, int y0);

    QPushButton *m_cusRightBtn = nullptr;
    QList<QVariantMap> m_rightBtnData;
    QPointer<platform::ScrollView> m_backScrollView;
    QWidget *m_chartBack = nullptr;
    SportChartView *m_chartView = nullptr;
    QLabel *m_currentDateLab = nullptr;
    SportTrendSubInfoView *m_subInfoView = nullptr;
    CusSegView *m_segView = nullptr;
    QWidget *m_noDataView = nullptr;
    bool m_maximaApplied = false;
    NotificationExt m_observers;
};
