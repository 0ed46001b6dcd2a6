#pragma once

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/CollectionView.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class TouchButton;
class CalendarCell;
class DateCollectionView;

class DateCollectionViewDelegate
{
public:
    virtual ~DateCollectionViewDelegate() = default;
    virtual void didSelectedWithStartDate(DateCollectionView *dateCollectionView, const QDateTime &startDate,
                                          const QDateTime &endDate)
    {
    }
};

// A one-month calendar in which the user picks a range of days: a first tap marks the start,
// a second the end, and green bars cover the days between, one per week row. The arrows step
// through twelve months from currentDate; only days after the present moment can be picked.
// Dates are instants (UTC); days, months and weeks are those of the device's local calendar.
class DateCollectionView : public QWidget,
                           private platform::CollectionViewDataSource,
                           private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBarTagBase = 1000;
    static constexpr int kDayCells = 42;

    explicit DateCollectionView(QWidget *parent = nullptr);
    ~DateCollectionView() override;

    QDateTime currentDate() const { return m_currentDate; }
    // The first month of the window; also shows its month.
    void setCurrentDate(const QDateTime &date);
    QDateTime date() const { return m_date; }
    // Shows the month of date (any moment in it).
    void setDate(const QDateTime &date);
    std::optional<QDateTime> startDate() const { return m_startDate; }
    void setStartDate(const std::optional<QDateTime> &date);
    std::optional<QDateTime> endDate() const { return m_endDate; }
    void setEndDate(const std::optional<QDateTime> &date);
    // The present moment, read from the clock every time, so a view left open past midnight
    // stops offering the day that has become today.
    QDateTime todayDate() const;
    QStringList weekDayArray() const;

    DateCollectionViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(DateCollectionViewDelegate *delegate) { m_delegate = delegate; }

    // Yes when the next tap starts a new range: no start or no end yet, or a range of more
    // than one day. Whole calendar days are compared, months and years included.
    bool chooseEnd() const;

    QLabel *dateTitleLabel() const { return m_dateTitleLabel; }
    TouchButton *preButton() const { return m_preButton; }
    TouchButton *nextButton() const { return m_nextButton; }
    platform::CollectionView *collectionView() const { return m_collectionView; }
    // The bar of a week row (0 to 5), once it has been made.
    QWidget *barForRow(int row) const;
    // The day cell at a grid position, while it is on screen.
    CalendarCell *dayCell(int index) const;
    bool isPickable(int index) const;

    void preButtonClick();
    void nextButtonClick();

    static int year(const std::optional<QDateTime> &date);
    static int month(const std::optional<QDateTime> &date);
    static int day(const std::optional<QDateTime> &date);
    // 0 for Sunday to 6 for Saturday: the column of the month's first day.
    static int firstWeekdayInThisMonth(const QDateTime &date);
    static QDateTime firstDayInThisMonth(const QDateTime &date);
    // Midnight of that day number of date's month; numbers outside the month roll over.
    static QDateTime dayInThisMonth(const QDateTime &date, int offset);
    static int totaldaysInMonth(const QDateTime &date);
    static QDateTime lastMonth(const QDateTime &date);
    static QDateTime nextMonth(const QDateTime &date);
    static QDateTime month(const QDateTime &date, int offset);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void turnPage(bool up, const std::function<void()> &change);
    void updateArrows();
    void scheduleRangeDrawing();
    void scheduleMidnightRefresh();
    void clearMarks();
    void drawRange();
    void startRange(int index);
    void setEnd(int index);
    QWidget *ensureBar(int row);
    void showBar(int row, int fromIndex, int toIndex);
    int dayIndex(const QDateTime &date) const;
    QDateTime dayAt(int index) const;

    int numberOfSectionsInCollectionView(platform::CollectionView *collectionView) override { return 2; }
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                  const platform::IndexPath &indexPath) override;

    QDateTime m_currentDate;
    QDateTime m_date;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    DateCollectionViewDelegate *m_delegate = nullptr;
    QLabel *m_dateTitleLabel = nullptr;
    TouchButton *m_preButton = nullptr;
    TouchButton *m_nextButton = nullptr;
    platform::CollectionView *m_collectionView = nullptr;
    platform::PerformId m_rangePerform = 0;
    platform::PerformId m_midnightPerform = 0;
};
