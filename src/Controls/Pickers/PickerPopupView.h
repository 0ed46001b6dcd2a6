#pragma once

#include "Platform/UI/PickerView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class KRButton;
class QGraphicsOpacityEffect;
class QLabel;

// Told of the row the user confirmed.
class PickerPopupViewDelegate
{
public:
    virtual ~PickerPopupViewDelegate() = default;
    virtual void pickerPopupViewDidSelectedRow(qint64 row) {}
};

// A centred card over the dimmed screen with a title, a one-column wheel of texts and a
// confirm button. Confirm reports the wheel's row and closes; a tap on the dimmed area closes
// without a report. Once closed it is deleted on the next turn of the event loop.
class PickerPopupView : public QWidget, private platform::PickerViewDataSource, private platform::PickerViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kCardWidth = 280;
    static constexpr double kCardHeight = 200;
    static constexpr double kTallCardHeight = 260;
    static constexpr double kFadeDuration = 0.1;

    // The popup always covers the screen, whatever frame it is given.
    explicit PickerPopupView(QWidget *parent = nullptr);
    ~PickerPopupView() override;

    QString titleString() const { return m_titleString; }
    void setTitleString(const QString &title);
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    // Not owned: it must outlive the popup or be cleared.
    PickerPopupViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PickerPopupViewDelegate *delegate) { m_delegate = delegate; }

    QLabel *titleLb() const { return m_titleLb; }
    platform::PickerView *pickerView() const { return m_pickerView; }
    QWidget *cardView() const { return m_card; }
    KRButton *doneButton() const { return m_doneButton; }
    double opacity() const;

    void showInView(QWidget *view);
    void viewDisappear();

    void doneBtnClick();
    void backGroundClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int numberOfComponentsInPickerView(platform::PickerView *) override { return 1; }
    int numberOfRowsInComponent(platform::PickerView *, int) override { return int(m_items.size()); }
    QString titleForRow(platform::PickerView *, int row, int) override { return m_items.value(row); }

    void buildViews();
    void layoutCard();

    QString m_titleString;
    QStringList m_items;
    PickerPopupViewDelegate *m_delegate = nullptr;
    QWidget *m_card = nullptr;
    QPointer<QLabel> m_titleLb;
    QPointer<platform::PickerView> m_pickerView;
    KRButton *m_doneButton = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    bool m_pressedOnBackdrop = false;
    bool m_disappearing = false;
};
