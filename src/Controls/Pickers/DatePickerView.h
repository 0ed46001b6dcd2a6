#pragma once

#include "Platform/UI/TableView.h"

#include <QDateTime>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class KRButton;
class QAbstractButton;
class DatePickerView;

namespace platform {
class DatePicker;
class ScrollView;
}

// Told of the confirmed date and of a cancel. Every callback is optional.
class DatePickerViewDelegate
{
public:
    virtual ~DatePickerViewDelegate() = default;
    virtual void pickerWithDate(DatePickerView *view, const QDateTime &date) {}
    virtual void pickerWithText(DatePickerView *view, const QString &text) {}
    virtual void cancelPicker(DatePickerView *view, QAbstractButton *button) {}
};

// A panel that slides up from the bottom of a view with a date picker between "cancel" and
// "done". Given the scroll view of a form and the frame of the row being edited, it scrolls
// the form so that the row stays in sight above the panel. It closes only through its own two
// buttons, and is deleted on the next turn of the event loop after it has gone.
class DatePickerView : public QWidget
{
    Q_OBJECT
public:
    using PickedDateBlock = std::function<void(DatePickerView *view, const QDateTime &date)>;
    static constexpr double kPanelHeight = 220;
    static constexpr double kButtonDuration = 0.25;
    static constexpr double kShownDimming = 0.15;

    explicit DatePickerView(const QRectF &frame, QWidget *parent = nullptr);
    DatePickerView(platform::ScrollView *scrollView, const QRectF &atRect, QWidget *parent = nullptr);
    ~DatePickerView() override;

    platform::DatePicker *datePicker() const { return m_datePicker; }
    // Not owned: it must outlive the view or be cleared.
    DatePickerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(DatePickerViewDelegate *delegate) { m_delegate = delegate; }
    PickedDateBlock pickedDateBlock() const { return m_pickedDateBlock; }
    void setPickedDateBlock(PickedDateBlock block) { m_pickedDateBlock = std::move(block); }
    // The caller's row, kept for the caller.
    platform::IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const platform::IndexPath &indexPath) { m_indexPath = indexPath; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    QRectF atRect() const { return m_atRect; }
    QPointF originalContentOffset() const { return m_originalContentOffset; }

    QWidget *backgroundView() const { return m_backgroundView; }
    QWidget *containerView() const { return m_containerView; }
    KRButton *cancelButton() const { return m_cancelButton; }
    KRButton *doneButton() const { return m_doneButton; }
    // The dimming's opacity and the panel's lift, as the animations leave them.
    double dimming() const;
    double panelLift() const { return m_lift; }

    // The panel always slides, over the duration; the flag is kept for callers.
    void showAnimated(bool animated, double duration);
    void hideViewAnimated(bool animated, double duration, std::function<void(bool finished)> completionBlock = {});

    void cancelButtonClick(QAbstractButton *button);
    void doneButtonClick(QAbstractButton *button);

    // The date as the text report gives it: "yyyy-M-d" in the device's time zone.
    static QString textOfDate(const QDateTime &date);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Touches on the dimmed area are taken and do nothing.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initViews();
    void layoutPanel();
    void setLift(double lift);

    platform::DatePicker *m_datePicker = nullptr;
    DatePickerViewDelegate *m_delegate = nullptr;
    PickedDateBlock m_pickedDateBlock;
    platform::IndexPath m_indexPath;
    QPointer<platform::ScrollView> m_scrollView;
    QRectF m_atRect;
    QWidget *m_backgroundView = nullptr;
    QWidget *m_containerView = nullptr;
    KRButton *m_cancelButton = nullptr;
    KRButton *m_doneButton = nullptr;
    QPointF m_originalContentOffset;
    double m_lift = 0;
    bool m_hiding = false;
};
