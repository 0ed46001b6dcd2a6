/*
 * Shows a filter's choices as a list and, for the time filter, a second panel over the same area
 * where a custom period is entered. setOptionType loads the texts, sizes the view and brings the
 * list forward; a row tap then either reports to the delegate or raises the panel. In the panel, a
 * press on a date field opens a day picker, whose callbacks fill the field's text and the matching
 * millisecond value for the field remembered in m_currentTextField. Confirming reports the period
 * once both ends are set and in order. Both panels are built on first use and then kept.
 */
#include "Outings/Screens/SearchList/SearchActivityOptionView.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/TableViewCell.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCellId = QStringLiteral("cellId");
const QString kFieldDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kMargin = 12;
constexpr int kLabelWidth = 70;
constexpr int kFieldHeight = 30;
constexpr int kButtonHeight = 38;

// The field is read-only because its text comes from the picker callbacks; beginEditingField
// parses that text again to choose the day the picker opens on.
QLineEdit *makeField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFont(KitStyle::font(FontRole::Title));
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; border: 1px solid %2; border-radius: 5px; padding: 0 6px; }")
                             .arg(Palette::color(PaletteRole::TextDarkGrey).name(),
                                  Palette::color(PaletteRole::Separator).name()));
    return field;
}

} // namespace

SearchActivityOptionView::SearchActivityOptionView(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass does not paint a style sheet background without this attribute. The class
    // selector below keeps the white off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SearchActivityOptionView { background: white; }"));
}

// Any type other than 0 and 1 falls to the fee index, the same split didSelectRowAtIndexPath uses
// when it stores a choice. The two must change together, or the mark would follow another filter's
// choice.
qint64 SearchActivityOptionView::selectedIndexOfShownType() const
{
    switch (m_optionType) {
    case 0:
        return m_selectedTimeIndex;
    case 1:
        return m_selectedTypeIndex;
    default:
        return m_selectedCostTypeIndex;
    }
}

platform::TableView *SearchActivityOptionView::tableView()
{
    if (!m_tableView) {
        auto *table = new platform::TableView(platform::TableView::Style::Plain, this);
        table->setBackgroundColor(Qt::white);
        table->setRowHeight(kRowHeight);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table->setTableFooterView(new QWidget);
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown.
        table->show();
        m_tableView = table;
    }
    return m_tableView;
}

// The date fields and both buttons are null until this has run once, so code that touches them
// calls it first or checks m_timeInputView.
QWidget *SearchActivityOptionView::timeInputView()
{
    if (!m_timeInputView) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("timeInputView"));
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setStyleSheet(QStringLiteral("#timeInputView { background: white; }"));
        const KitText::LabelStyle caption{.font = KitStyle::font(FontRole::Title),
                                          .color = Palette::color(PaletteRole::TextDarkGrey),
                                          .colouring = KitText::Colouring::StyleSheet};
        auto *startLabel = KitText::makeLabel(panel, caption, KRLocalizedString(QStringLiteral("开始时间")));
        startLabel->setObjectName(QStringLiteral("startLabel"));
        auto *endLabel = KitText::makeLabel(panel, caption, KRLocalizedString(QStringLiteral("结束时间")));
        endLabel->setObjectName(QStringLiteral("endLabel"));
        m_startField = makeField(panel);
        // Only the start field gets a tag. The end field's missing property reads as 0, which
        // pickerWithDate takes as "not the start".
        m_startField->setProperty("tag", kStartFieldTag);
        m_endField = makeField(panel);
        // QLineEdit has no clicked signal, so presses on the fields are caught in eventFilter.
        m_startField->installEventFilter(this);
        m_endField->installEventFilter(this);

        const QColor green = Palette::color(PaletteRole::Brand);
        m_backBtn = new QPushButton(KRLocalizedString(QStringLiteral("返回")), panel);
        m_backBtn->setFont(KitStyle::font(FontRole::Title));
        m_backBtn->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 5px; }")
                                     .arg(green.name()));
        connect(m_backBtn, &QAbstractButton::clicked, this, [this] { backBtnClick(); });
        m_customTimeConfirmBtn = new QPushButton(KRLocalizedString(QStringLiteral("确定")), panel);
        m_customTimeConfirmBtn->setFont(KitStyle::font(FontRole::Title));
        m_customTimeConfirmBtn->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 5px; }"
                           " QPushButton:disabled { background: %3; }")
                .arg(green.name(), Palette::color(PaletteRole::OnBrand).name(),
                     Palette::color(PaletteRole::DisabledText).name()));
        // Stays disabled until pickerWithDate has seen both ends, in the right order.
        m_customTimeConfirmBtn->setEnabled(false);
        connect(m_customTimeConfirmBtn, &QAbstractButton::clicked, this, [this] { confirmBtnClick(); });
        panel->setGeometry(rect());
        // Must be assigned before layoutTimeInput runs, as that returns at once while the pointer
        // is null.
        m_timeInputView = panel;
        layoutTimeInput();
        panel->show();
    }
    return m_timeInputView;
}

// Places the children by hand, from the panel's width. At width 320 the fields start at 12 + 70 +
// 12 = 94 and are 320 - 94 - 12 = 214 wide; the end row sits at 18 + 30 + 12 = 60 and the buttons
// at 60 + 30 + 20 = 110.
void SearchActivityOptionView::layoutTimeInput()
{
    if (!m_timeInputView)
        return;
    const int w = m_timeInputView->width();
    const int fieldX = kMargin + kLabelWidth + kMargin;
    const int fieldW = qMax(0, w - fieldX - kMargin);
    if (auto *label = m_timeInputView->findChild<QLabel *>(QStringLiteral("startLabel")))
        label->setGeometry(kMargin, 18, kLabelWidth, kFieldHeight);
    m_startField->setGeometry(fieldX, 18, fieldW, kFieldHeight);
    const int endY = 18 + kFieldHeight + kMargin;
    if (auto *label = m_timeInputView->findChild<QLabel *>(QStringLiteral("endLabel")))
        label->setGeometry(kMargin, endY, kLabelWidth, kFieldHeight);
    m_endField->setGeometry(fieldX, endY, fieldW, kFieldHeight);
    const int buttonY = endY + kFieldHeight + 20;
    // The 36 is three margins: left, between the buttons and right. At width 320 each button is
    // 142 wide and the second runs from 166 to 308. qMax keeps a very narrow panel from giving a
    // negative width.
    const int buttonW = qMax(0, (w - 36) / 2);
    m_backBtn->setGeometry(kMargin, buttonY, buttonW, kButtonHeight);
    m_customTimeConfirmBtn->setGeometry(kMargin * 2 + buttonW, buttonY, buttonW, kButtonHeight);
}

void SearchActivityOptionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tests the members instead of calling the accessors, so a resize does not build a panel
    // nobody has asked for.
    if (m_tableView)
        m_tableView->setGeometry(rect());
    if (m_timeInputView) {
        m_timeInputView->setGeometry(rect());
        layoutTimeInput();
    }
}

// Needs the data source set and the view at its full height before the first call. The height
// becomes the smaller of the list and that first height: with 300 available, 3 rows give 135,
// while 7 rows would need 315 and are held to 300. Without a data source the list is empty and the
// height 0.
void SearchActivityOptionView::setOptionType(qint8 type)
{
    m_optionType = type;
    m_items = m_dataSource ? m_dataSource->itemsWithType(this, type) : QStringList();
    // Taken only while still 0. Later calls would read a height already shrunk to a shorter list
    // and cap the next filter at it.
    if (m_viewDefaultHeight == 0)
        m_viewDefaultHeight = height();
    const double listHeight = m_items.size() * kRowHeight;
    const double height = listHeight < m_viewDefaultHeight ? listHeight : m_viewDefaultHeight;
    setGeometry(0, 0, width(), int(height));
    // Both panels are sized here directly, because a hidden widget receives its resize event only
    // when it is next shown.
    timeInputView()->setGeometry(rect());
    layoutTimeInput();
    tableView()->setGeometry(rect());
    tableView()->reloadData();
    showList();
}

// Both panels stay visible and overlap completely, so the stacking order alone decides which one
// is seen; the flag has to change along with each raise.
void SearchActivityOptionView::showList()
{
    m_showsTimeInput = false;
    tableView()->raise();
}

int SearchActivityOptionView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *SearchActivityOptionView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    // A reused cell may still carry another row's look, so text, font, colour and mark are all set
    // again below, for unmarked rows too.
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
    QLabel *label = cell->textLabel();
    label->setText(indexPath.row < m_items.size() ? m_items.at(indexPath.row) : QString());
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Title));
    const bool marked = indexPath.row == selectedIndexOfShownType();
    const QColor colour = Palette::color(marked ? PaletteRole::Brand : PaletteRole::TextDarkGrey);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setProperty("marked", marked);
    return cell;
}

void SearchActivityOptionView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_items.size())
        return;
    // The seventh row of the time filter only opens the period panel. The selection stays as it
    // was and the delegate hears nothing until confirmBtnClick.
    if (m_optionType == 0 && indexPath.row == kCustomTimeIndex) {
        m_showsTimeInput = true;
        timeInputView()->raise();
        return;
    }
    // The index is stored before the delegate is called, so a delegate that reads the view's
    // getters already sees the new choice.
    if (m_optionType == 0)
        m_selectedTimeIndex = indexPath.row;
    else if (m_optionType == 1)
        m_selectedTypeIndex = indexPath.row;
    else
        m_selectedCostTypeIndex = indexPath.row;
    if (m_delegate)
        m_delegate->didChooseType(this, m_optionType, indexPath.row, m_items.at(indexPath.row));
}

bool SearchActivityOptionView::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a field may be on its way out, when reading its guard is undefined.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_startField || watched == m_endField)) {
        beginEditingField(static_cast<QLineEdit *>(watched));
        // Consumes the press, so the line edit does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchActivityOptionView::beginEditingField(QLineEdit *field)
{
    if (!field)
        return;
    // The picker callbacks do not say which field they serve; they look it up here.
    m_currentTextField = field;
    QDateTime start = QDateTime::currentDateTime();
    // An empty or unreadable text gives an invalid date, and the picker then starts at the current
    // day.
    const QDate written = QDate::fromString(field->text(), kFieldDateFormat);
    if (written.isValid())
        start = written.startOfDay();
    // geometry() is in the parent's coordinates, which is why the picker becomes a child of the
    // parent. As a sibling it is also not clipped to this view, which may be only a few rows high.
    auto *picker = new DatePickerView(QRectF(geometry()), parentWidget() ? parentWidget() : this);
    picker->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Date);
    picker->datePicker()->setDate(start);
    picker->setDelegate(this);
    picker->show();
    picker->raise();
    picker->showAnimated(true, 0.25);
    m_datePicker = picker;
}

// Turns the picked day into one end of the period. Picking the 5th and the 7th gives the 5th at
// 00:00:00.000 and the 7th at 23:59:59.999 local time. The end is the next day's start minus one
// millisecond, not 24 hours added, so days with a clock change come out right.
void SearchActivityOptionView::pickerWithDate(DatePickerView *, const QDateTime &date)
{
    if (!m_currentTextField || !date.isValid())
        return;
    // A period covers whole days: from the first day's start to the last day's end.
    const QDate day = date.toLocalTime().date();
    if (m_currentTextField->property("tag").toInt() == kStartFieldTag)
        m_customStartTime = day.startOfDay().toMSecsSinceEpoch();
    else
        m_customEndTime = day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1;
    // 0 stands for an end not picked yet, so nothing is judged before both are there. The same day
    // for both ends is valid. Either end can be picked again, so the button may also turn from
    // enabled back to disabled.
    if (m_customStartTime != 0 && m_customEndTime != 0) {
        const bool valid = m_customEndTime >= m_customStartTime;
        timeInputView();
        m_customTimeConfirmBtn->setEnabled(valid);
        if (!valid)
            ViewProgress::showMessage(this, KRLocalizedString(QStringLiteral("输入有误，结束时间早于开始时间")));
    }
}

// Changes only the text; the millisecond values come from pickerWithDate. A text such as 2021-3-5
// is stored as 2021-03-05, and one that does not parse is shown unchanged.
void SearchActivityOptionView::pickerWithText(DatePickerView *, const QString &text)
{
    if (!m_currentTextField)
        return;
    // Written as the field reads it back, so the picker reopens on that day.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
    m_currentTextField->setText(day.isValid() ? day.toString(kFieldDateFormat) : text);
}

// Leaves the picked days and the stored selection alone, so the panel shows the same days when it
// is opened again.
void SearchActivityOptionView::backBtnClick()
{
    showList();
}

void SearchActivityOptionView::confirmBtnClick()
{
    // Repeats the button's condition, because this method is public and can be called without the
    // button.
    if (m_customStartTime == 0 || m_customEndTime == 0 || m_customEndTime < m_customStartTime)
        return;
    m_selectedTimeIndex = kCustomTimeIndex;
    if (m_delegate)
        m_delegate->didConfirmCustomStartTime(this, m_customStartTime, m_customEndTime);
}
