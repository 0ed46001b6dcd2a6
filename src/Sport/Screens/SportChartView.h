#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Sport/Screens/Views/DragDownView.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

inline const QString kRefreshAllViewNote = QStringLiteral("refreshAllView");
inline const QString kRefreshSelectCellNote = QStringLiteral("refreshSelectCellNotification");

class CurrentDateViewDelegate
{
public:
    virtual ~CurrentDateViewDelegate() = default;
    virtual bool refreshCurrentDate(qint64 unitIndex) = 0;
};

class CusSegViewDelegate
{
public:
    virtual ~CusSegViewDelegate() = default;
    virtual void cusSegBtnCLick(qint32 period) = 0;
};

// The trend's bar chart: one bar per day, week or month from the unit of the earliest sport
// record to the current one, each the sum of that unit's sport records and step pieces, for
// the metric of the shared chart state. Thirteen bars fit across; the centre one is selected.
// It scrolls sideways and snaps to whole bars; a scale and a dashed target line give the size.
class SportChartView : public QWidget, public CusSegViewDelegate, public DragDownViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kVisibleBars = 13;
    explicit SportChartView(const QRect &frame, QWidget *parent = nullptr);
    ~SportChartView() override;

    qint64 whitchSelSwitch() const { return m_whitchSelSwitch; }
    void setWhitchSelSwitch(qint64 index) { m_whitchSelSwitch = index; }
    CurrentDateViewDelegate *refreshDateViewDelegate = nullptr; // not owned

    void loadCollectionViewOffset();
    void refreshInitCurrentDate();
    void setTarget();
    void setDashPosition();
    void chartViewReloadData();
    static QString getValueWithKValue(double value);
    static std::optional<QVariantMap> getCurrentDataDictionaryWith(qint64 bar);
    static std::optional<QVariantMap> sumSportInfo(const std::optional<QVariantMap> &sport,
                                                   const std::optional<QVariantMap> &step);
    qint64 getAllDataArray() const;
    void cusSegBtnCLick(qint32 period) override;
    void dragDownViewClickWith(qint64 metric) override;

    // Bar height for a value against a maximum in a cell of height cellHeight.
    static double barHeight(double value, double maximum, double cellHeight);
    double barWidth() const { return m_minOffset; }
    double contentOffsetX() const { return m_offsetX; }
    // Scrolling as the collection would report it: an offset change, then the end of a drag
    // without deceleration or the end of deceleration (both snap to a whole bar).
    // Held between the offsets that centre the first and the newest bar.
    void setContentOffsetX(double x);
    double minimumOffsetX() const;
    double maximumOffsetX() const;
    void scrollEnded();
    qint64 snapIndex(double x);
    qint64 centreBar(double x) const;
    double targetLineY() const { return m_targetLineY; }
    QString scaleText(int i) const { return m_scaleTexts[i]; }
    double standardMax(int metric) const;
    double periodTarget(int metric) const;
    qint64 rememberedSelection(int period) const { return m_selectNum[period]; }
    int lastSel() const { return m_lastSel; }
    bool isFirstClick(int period) const { return m_firstClick[period]; }
    static qint64 earliestOf(int period);
    static int unitKindOf(int period);
    // The last snap index is one for the whole process, as the chart was always built.
    static qint64 &lastSnapIndex();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refreshScaleValue();
    void readTargets();
    void updateSelection(double x);
    // The one way the chart moves, for a drag and for a period switch. A period switch always
    // tells the summary its bar (the same index names another unit), a drag when it snaps to
    // another bar.
    void moveToOffset(double x, bool periodChanged);

    // By metric: 0 distance (metres), 1 calories, 2 steps.
    double m_targetOneDay[3] = {0, 0, 0};
    double m_target[3] = {0, 0, 0};
    double m_standardMax[3] = {0, 0, 0};
    bool m_firstClick[3] = {true, true, true};
    qint64 m_selectNum[3] = {0, 0, 0};
    int m_lastSel = 0;
    qint64 m_whitchSelSwitch = 0;
    double m_minOffset = 0;
    double m_cellFullHeight = 0;
    double m_offsetX = 0;
    double m_targetLineY = 0;
    QString m_scaleTexts[4];
    std::optional<int> m_dragX;
    NotificationExt m_observers;
};
