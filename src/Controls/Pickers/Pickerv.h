#pragma once

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/PickerView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class Pickerv;

// Told of each value the user stops a wheel on.
class PickervDelegate
{
public:
    virtual ~PickervDelegate() = default;
    virtual void LeftSelectNumber(Pickerv *picker, const QString &number) = 0;
};

// One endless column: a wheel of kRowCount rows that repeats its values top to bottom, row r
// showing value r mod n. Only the rows in sight have a label, reused as the wheel turns, so
// the length of the wheel costs nothing.
class Pickerv : public QWidget, private platform::PickerViewDataSource, private platform::PickerViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 16384;
    static constexpr int kMiddleRow = 8192;
    static constexpr double kComponentWidth = 60;
    static constexpr double kRowHeight = 40;
    static constexpr int kFontPixels = KitStyle::fontSize(FontRole::Amount);

    explicit Pickerv(const QRectF &frame, QWidget *parent = nullptr);
    ~Pickerv() override;

    platform::PickerView *picker() const { return m_picker; }

    QStringList pickerArr() const { return m_pickerArr; }
    // Reloads the wheel; the row stays, so the caller chooses the value to show (selectValue).
    void setPickerArr(const QStringList &values);

    // The value last picked by the user; empty until the first pick.
    QString selectedStr() const { return m_selectedStr; }

    PickervDelegate *delegate() const { return m_delegate; }
    void setDelegate(PickervDelegate *delegate) { m_delegate = delegate; }

    // Programmatic selections: they neither re-centre the wheel nor tell the delegate.
    void selectRow(int row, bool animated);
    // Shows value index in the repetition of the list the wheel is in now.
    void selectValue(int index, bool animated);
    int selectedRow() const;
    // The index in pickerArr of the value under the band; -1 without values.
    int selectedValueIndex() const;

    // The row of the same value in the repetition that starts at the largest multiple of n
    // not above kMiddleRow, so that the wheel turns freely both ways from there.
    static int centredRow(int row, int count);
    // The user stopped on row: re-centre without animation, remember the value, report it.
    void pickerViewLoaded(int row);

protected:
    // The wheel is as large as the column.
    void resizeEvent(QResizeEvent *event) override;

private:
    // PickerViewDataSource, PickerViewDelegate
    int numberOfComponentsInPickerView(platform::PickerView *) override { return 1; }
    int numberOfRowsInComponent(platform::PickerView *, int) override;
    QString titleForRow(platform::PickerView *, int row, int) override;
    QWidget *viewForRow(platform::PickerView *, int row, int, QWidget *reusingView) override;
    void didSelectRow(platform::PickerView *, int row, int) override { pickerViewLoaded(row); }
    double rowHeightForComponent(platform::PickerView *, int) override { return kRowHeight; }
    double widthForComponent(platform::PickerView *, int) override { return kComponentWidth; }

    platform::PickerView *m_picker = nullptr;
    QStringList m_pickerArr;
    QString m_selectedStr;
    PickervDelegate *m_delegate = nullptr;
};
