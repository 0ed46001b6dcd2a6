#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class KRButton;
class QXCircularProgressBar;
class QXSportButton;
class QXSportTableHeaderCell;

// The header of the sport page: a strip of period pages (the shown day, week or month between
// its older and newer neighbours) with arrows to page through them, and the start-sport button
// under a ring that fills with the step engine's unsaved steps. The current period's page adds
// the running recording's and the engine's figures that are not stored yet.
class QXSportTableHeaderView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit QXSportTableHeaderView(QWidget *parent = nullptr);
    ~QXSportTableHeaderView() override;

    int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }
    quint64 currentOffset() const { return m_currentOffset; }
    void setCurrentOffset(quint64 offset);
    std::optional<QVariantMap> todayContent() const { return m_todayContent; }

    std::function<void()> PreButtonDidPressed, NextButtonDidPressed, TodayButtonDidPressed, StartButtonDidPressed;

    QXSportButton *startButton() const { return m_startButton; }
    QXCircularProgressBar *stepProgressBar() const { return m_stepProgressBar; }
    KRButton *todayButton() const { return m_todayButton; }
    KRButton *preButton() const { return m_preButton; }
    KRButton *nextButton() const { return m_nextButton; }
    platform::ScrollView *contentView() const { return m_contentView; }
    // The pages in strip order, older first.
    QList<QXSportTableHeaderCell *> pages() const { return m_pages; }

    void reloadData();
    // Sums of the step store and the sport store over one period; nothing when both are empty.
    static std::optional<QVariantMap> contentAtOffset(quint64 offset, int unit);
    static QList<QDateTime> datesAtOffset(quint64 offset, int unit);
    static std::optional<QVariantMap> sumSportInfo(const std::optional<QVariantMap> &sport,
                                                   const std::optional<QVariantMap> &step);
    void reloadSportHeaderCell(QXSportTableHeaderCell *cell, quint64 offset);
    void reloadTodayHeaderCell();
    // The start button's look for the recorder's status (0 idle, 1 to 3 recording).
    void refreshButtonStyleBy(quint32 status);
    static QString refreshTitleWithSportType(qint64 sportType);
    // Once per installation, while a sport runs: a coach mark on the start button saying that a
    // tap shows the sport's figures.
    void showGuideView();
    // The nearest table among the header's parents, which the coach mark covers.
    platform::TableView *fetchTableView() const;
    static inline const QString kGuideShowSportingData = QStringLiteral("kGuideShowSportingData");

    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadSubViews();
    void layoutSubViews();
    void currentStepDidChange();
    void fillCell(QXSportTableHeaderCell *cell, quint64 offset, const std::optional<QVariantMap> &content);

    int m_unit = 2;
    quint64 m_currentOffset = 0;
    std::optional<QVariantMap> m_todayContent;
    QXSportButton *m_startButton = nullptr;
    QXCircularProgressBar *m_stepProgressBar = nullptr;
    KRButton *m_todayButton = nullptr;
    KRButton *m_preButton = nullptr;
    KRButton *m_nextButton = nullptr;
    platform::ScrollView *m_contentView = nullptr;
    QList<QXSportTableHeaderCell *> m_pages;
    NotificationExt m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
