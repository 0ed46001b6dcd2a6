#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/GestureRecognizer.h"

#include <QPoint>
#include <QVariantList>

#include <optional>

class QXSportHistoryTable;
class QXSportHistoryYearView;
namespace platform {
class BarButtonItem;
}

// The sport records one calendar year at a time: a year bar, the year's months with their
// totals, paging to the nearest older or newer year that holds records by the arrows or a
// sideways drag, and a sync button that uploads what the server lacks and fetches the rest.
class QXSportHistoryViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit QXSportHistoryViewController(QObject *parent = nullptr);
    ~QXSportHistoryViewController() override;

    qint64 year() const { return m_year; }
    QXSportHistoryYearView *headerView() const { return m_headerView; }
    QXSportHistoryTable *preTable() const { return m_preTable; }
    QXSportHistoryTable *currentTable() const { return m_currentTable; }
    QXSportHistoryTable *nextTable() const { return m_nextTable; }
    // The year a neighbour list shows; none while it is out of the view.
    std::optional<qint64> preYear() const { return m_preYear; }
    std::optional<qint64> nextYear() const { return m_nextYear; }

    void reloadData();
    static QVariantList hasHistoryDataOnYear(qint64 year);
    void preparePreTable();
    void prepareNextTable();
    void showPreTable();
    void showNextTable();
    void changeToPreviousYear();
    void changeToNextYear();
    static void translateSportTable(QWidget *table, int x);
    // The drag between years; the translation since the last call. Answers whether the
    // translation is used up (reset by the caller).
    bool handlePanGesture(platform::GestureRecognizer::State state, const QPointF &translation);
    void refreshSynicButtonByStatus(bool downloading);
    bool isSyncShowingSpinner() const { return m_syncSpinning; }
    void synicSportRecord();
    void showSportTrendViewController();
    bool navigationControllerShouldPopBack() override;

    // The sync's steps, replaceable by tests: whether the internet is reachable and the free
    // bytes of the home volume.
    static std::function<bool()> &internetReachable();
    static std::function<std::optional<qint64>()> &freeDiskSpace();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QXSportHistoryTable *createSportTable();
    // The nearest year before (step -1) or after (step +1) that holds records.
    std::optional<qint64> neighbourYear(qint64 from, int step) const;
    void prepareNeighbour(QXSportHistoryTable *table, std::optional<qint64> &shownYear, int step);
    void slide(int direction);
    void slideBack();

    qint64 m_year = 0;
    QXSportHistoryYearView *m_headerView = nullptr;
    QXSportHistoryTable *m_preTable = nullptr;
    QXSportHistoryTable *m_currentTable = nullptr;
    QXSportHistoryTable *m_nextTable = nullptr;
    std::optional<qint64> m_preYear, m_nextYear;
    platform::BarButtonItem *m_syncItem = nullptr;
    bool m_syncSpinning = false;
    bool m_panning = false;
    NotificationExt m_observers;
};
