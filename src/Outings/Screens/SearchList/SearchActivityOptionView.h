#pragma once

#include "Controls/Pickers/DatePickerView.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class SearchActivityOptionView;

// The choice texts of a filter (0 time, 1 outing type, 2 fee).
class SearchActivityOptionViewDataSouce
{
public:
    virtual ~SearchActivityOptionViewDataSouce() = default;
    virtual QStringList itemsWithType(SearchActivityOptionView *view, qint8 type) = 0;
};

class SearchActivityOptionViewDelegate
{
public:
    virtual ~SearchActivityOptionViewDelegate() = default;
    virtual void didChooseType(SearchActivityOptionView *view, qint8 type, qint64 index, const QString &title)
    {
        Q_UNUSED(view);
        Q_UNUSED(type);
        Q_UNUSED(index);
        Q_UNUSED(title);
    }
    // Milliseconds since 1970: the first day's start and the last day's end.
    virtual void didConfirmCustomStartTime(SearchActivityOptionView *view, qint64 startTime, qint64 endTime)
    {
        Q_UNUSED(view);
        Q_UNUSED(startTime);
        Q_UNUSED(endTime);
    }
};

// The drop-down panel of the outing search's filter bar: the choices of the tapped filter with
// the current one marked, and for the time filter a custom period of two picked days.
class SearchActivityOptionView : public QWidget,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public DatePickerViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 45;
    static constexpr int kStartFieldTag = 300;
    static constexpr qint64 kCustomTimeIndex = 6;

    explicit SearchActivityOptionView(QWidget *parent = nullptr);

    void setDataSource(SearchActivityOptionViewDataSouce *dataSource) { m_dataSource = dataSource; }
    void setDelegate(SearchActivityOptionViewDelegate *delegate) { m_delegate = delegate; }
    qint8 optionType() const { return m_optionType; }
    void setOptionType(qint8 type);
    const QStringList &items() const { return m_items; }
    double viewDefaultHeight() const { return m_viewDefaultHeight; }
    qint64 selectedTimeIndex() const { return m_selectedTimeIndex; }
    qint64 selectedTypeIndex() const { return m_selectedTypeIndex; }
    qint64 selectedCostTypeIndex() const { return m_selectedCostTypeIndex; }
    qint64 customStartTime() const { return m_customStartTime; }
    qint64 customEndTime() const { return m_customEndTime; }
    // The choice marked in the filter shown.
    qint64 selectedIndexOfShownType() const;

    platform::TableView *tableView();
    QWidget *timeInputView();
    QLineEdit *startField() const { return m_startField; }
    QLineEdit *endField() const { return m_endField; }
    QPushButton *customTimeConfirmBtn() const { return m_customTimeConfirmBtn; }
    // Which of the list and the custom period is in front.
    bool showsTimeInput() const { return m_showsTimeInput; }
    QPointer<DatePickerView> datePickerView() const { return m_datePicker; }

    // Opens the day picker for a date field (the keyboard never shows).
    void beginEditingField(QLineEdit *field);
    void backBtnClick();
    void confirmBtnClick();

    // The list.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // The day picker.
    void pickerWithDate(DatePickerView *view, const QDateTime &date) override;
    void pickerWithText(DatePickerView *view, const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showList();
    void layoutTimeInput();

    qint8 m_optionType = 0;
    SearchActivityOptionViewDataSouce *m_dataSource = nullptr;
    SearchActivityOptionViewDelegate *m_delegate = nullptr;
    QStringList m_items;
    double m_viewDefaultHeight = 0;
    qint64 m_selectedTimeIndex = 0;
    qint64 m_selectedTypeIndex = 0;
    qint64 m_selectedCostTypeIndex = 0;
    qint64 m_customStartTime = 0;
    qint64 m_customEndTime = 0;
    bool m_showsTimeInput = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_timeInputView;
    QPointer<QLineEdit> m_startField;
    QPointer<QLineEdit> m_endField;
    QPointer<QLineEdit> m_currentTextField;
    QPointer<QPushButton> m_customTimeConfirmBtn;
    QPointer<QPushButton> m_backBtn;
    QPointer<DatePickerView> m_datePicker;
};
