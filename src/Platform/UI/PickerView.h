#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QWidget>

namespace platform {

class PickerView;
class PickerWheel;

// What a picker shows: its wheels (components) and the rows of each.
class PickerViewDataSource
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView *pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView *pickerView, int component) = 0;
};

// How a picker's rows read and what choosing one does. Every callback is optional.
class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView *pickerView, int row, int component) { return {}; }
    // A widget that shows the row instead of its title; nullptr: the title is drawn. The wheel
    // keeps widgets only for the rows in sight and hands a widget back as reusingView once its
    // row has turned away, so a delegate fills it again rather than building another. The
    // wheel owns what is returned and lets touches pass through it.
    virtual QWidget *viewForRow(PickerView *pickerView, int row, int component, QWidget *reusingView)
    {
        return nullptr;
    }
    // Only for a row the user chose (by dragging, tapping or the mouse wheel), not for selectRow.
    virtual void didSelectRow(PickerView *pickerView, int row, int component) {}
    // Negative: the picker's defaults (kDefaultRowHeight; the width shared equally).
    virtual double rowHeightForComponent(PickerView *pickerView, int component) { return -1; }
    virtual double widthForComponent(PickerView *pickerView, int component) { return -1; }
};

// Wheels side by side, each a scroll view of rows that comes to rest with one row in the
// band across the middle: that row is the component's selection. The data source and the
// delegate are asked again on reloadAllComponents (and first when the picker is used).
class PickerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDefaultRowHeight = 32.0;

    explicit PickerView(QWidget *parent = nullptr);
    ~PickerView() override;

    // Neither is owned; clear them before they go away.
    PickerViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource *dataSource);
    PickerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate *delegate);

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    // The width of the component's wheel and the height of its rows; empty for no component.
    QSizeF rowSizeForComponent(int component) const;
    // The wheel's frame in the picker.
    QRectF frameOfComponent(int component) const;
    // The widget now showing row, if the delegate gives widgets and the row is in sight.
    QWidget *viewForRow(int row, int component) const;
    // How many row widgets the component holds, shown or kept for reuse.
    int rowViewCount(int component) const;

    void reloadAllComponents();
    void reloadComponent(int component);

    // Scrolls the component to row, held within its rows; the delegate is not told.
    void selectRow(int row, int component, bool animated);
    // -1 for a component without rows (or no such component).
    int selectedRowInComponent(int component) const;

    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    QSize sizeHint() const override { return QSize(320, 216); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class PickerWheel;
    void ensureLoaded() const;
    void load();
    void loadComponent(int component);
    void layoutWheels();
    void userSelected(int component, int row);
    QString titleFor(int row, int component);
    QWidget *rowViewFor(int row, int component, QWidget *reusing);

    PickerViewDataSource *m_dataSource = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    QList<PickerWheel *> m_wheels;
    bool m_needsReload = true;
    bool m_showsSelectionIndicator = true;
    QColor m_textColor = Qt::black;
};

} // namespace platform
