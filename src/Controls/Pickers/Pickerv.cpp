/*
 * Makes a finite wheel look endless by mapping each row to its value with a modulo. When the user
 * stops on a row, pickerViewLoaded jumps to the same value near the middle of the wheel, stores
 * the text and tells the delegate. Selections made by code go straight to the inner wheel and skip
 * all of that. Row arithmetic uses the current list length, so a row has no fixed value across a
 * change of list.
 */
#include "Controls/Pickers/Pickerv.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace {

// The smallest font the row labels shrink to for a long value.
constexpr int kMinimumFontPixels = KitStyle::fontSize(FontRole::Badge);

// Tries each pixel size downwards until the text fits the width. At the smallest size it stops
// whether the text fits or not.
QFont rowFont(const QString &text, double width)
{
    QFont font;
    font.setBold(true);
    for (int pixels = Pickerv::kFontPixels; pixels >= kMinimumFontPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width || pixels == kMinimumFontPixels)
            break;
    }
    return font;
}

} // namespace

Pickerv::Pickerv(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    platform::setBackgroundColor(this, Qt::white);
    m_picker = new platform::PickerView(this);
    m_picker->setGeometry(0, 0, width(), height());
    m_picker->setShowsSelectionIndicator(true);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
}

Pickerv::~Pickerv()
{
    // The inner wheel is deleted by the QWidget base, after the data source and delegate parts of
    // this object, so it must let go of them here.
    m_picker->setDelegate(nullptr);
    m_picker->setDataSource(nullptr);
}

void Pickerv::resizeEvent(QResizeEvent *)
{
    m_picker->setGeometry(rect());
}

void Pickerv::setPickerArr(const QStringList &values)
{
    m_pickerArr = values;
    m_picker->reloadAllComponents();
}

int Pickerv::numberOfRowsInComponent(platform::PickerView *, int)
{
    return m_pickerArr.isEmpty() ? 0 : kRowCount;
}

QString Pickerv::titleForRow(platform::PickerView *, int row, int)
{
    return m_pickerArr.isEmpty() ? QString() : m_pickerArr.at(row % m_pickerArr.size());
}

QWidget *Pickerv::viewForRow(platform::PickerView *picker, int row, int component, QWidget *reusingView)
{
    auto *label = qobject_cast<QLabel *>(reusingView);
    if (!label) {
        label = new QLabel;
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    const QString text = titleForRow(picker, row, component);
    // Set on every use, since a reused label still has the size chosen for its former text.
    label->setFont(rowFont(text, kComponentWidth));
    label->setText(text);
    return label;
}

int Pickerv::centredRow(int row, int count)
{
    if (count <= 0)
        return row;
    // With 12 values the repetition starts at 8192 - 8 = 8184, so row 27, value 3, becomes 8187,
    // which is again value 3. A count of zero or less is turned away above, as the modulo would
    // divide by zero.
    return kMiddleRow - kMiddleRow % count + row % count;
}

void Pickerv::pickerViewLoaded(int row)
{
    if (m_pickerArr.isEmpty())
        return;
    // The jump is invisible because the new row shows the same value. The text is stored before
    // the delegate is called, so a delegate that reads selectedStr gets the new pick, and the call
    // comes last because the delegate may change the lists.
    m_picker->selectRow(centredRow(row, int(m_pickerArr.size())), 0, false);
    m_selectedStr = m_pickerArr.at(row % m_pickerArr.size());
    if (m_delegate)
        m_delegate->LeftSelectNumber(this, m_selectedStr);
}

void Pickerv::selectRow(int row, bool animated)
{
    m_picker->selectRow(row, 0, animated);
}

void Pickerv::selectValue(int index, bool animated)
{
    const int count = int(m_pickerArr.size());
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    // Without a selection the wheel counts as being on row 0. With 31 values and row 8190 the
    // repetition starts at 8184, so index 27 selects row 8211. An index out of range goes to the
    // nearest end of the list.
    const int row = std::max(0, m_picker->selectedRowInComponent(0));
    m_picker->selectRow(row - row % count + index, 0, animated);
}

int Pickerv::selectedRow() const
{
    return m_picker->selectedRowInComponent(0);
}

int Pickerv::selectedValueIndex() const
{
    const int row = selectedRow();
    return row < 0 || m_pickerArr.isEmpty() ? -1 : row % int(m_pickerArr.size());
}
