#pragma once

#include "Controls/Calendar/DateCollectionView.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class TouchButton;

// The panel in which a leader picks the first and last day of an outing: a month calendar
// sliding up from the bottom. Days are reported as the UTC midnight of each picked day.
class QXDatePickerView : public QWidget, public DateCollectionViewDelegate
{
    Q_OBJECT
public:
    // Both absent on cancel; the end absent when only a start was ever set.
    using ActionBlock = std::function<void(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)>;
    static constexpr int kContentHeight = 324;

    explicit QXDatePickerView(QWidget *parent = nullptr);
    ~QXDatePickerView() override;

    // The month to open on; paging never goes before it.
    void setDate(const QDateTime &date);
    void setStartDate(const std::optional<QDateTime> &date);
    void setEndDate(const std::optional<QDateTime> &date);

    // Over the application's active window.
    void showWithActionBlock(ActionBlock block);
    void showInView(QWidget *host, ActionBlock block);

    void doneButtonClick();
    void cancelButtonClick();

    QLabel *titleLabel() const { return m_titleLabel; }
    DateCollectionView *dateCollectionView() const { return m_dateCollectionView; }
    TouchButton *doneButton() const { return m_doneButton; }
    TouchButton *cancelButton() const { return m_cancelButton; }
    QWidget *contentView() const { return m_contentView; }

    void didSelectedWithStartDate(DateCollectionView *view, const QDateTime &startDate, const QDateTime &endDate) override;

private:
    void hideThen(std::function<void()> after);

    QWidget *m_backgroundView = nullptr;
    QWidget *m_contentView = nullptr;
    QLabel *m_titleLabel = nullptr;
    TouchButton *m_cancelButton = nullptr;
    TouchButton *m_doneButton = nullptr;
    QWidget *m_lineView = nullptr;
    DateCollectionView *m_dateCollectionView = nullptr;
    ActionBlock m_actionBlock;
    bool m_closing = false;
};
