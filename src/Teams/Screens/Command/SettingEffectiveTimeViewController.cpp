/*
 * Shows the duration choices as a table and passes the picked one to a block before leaving the
 * screen. Rows come from a list built on first use, and the tick comes from the selection the
 * caller set. A preset row goes straight to choose(), while the custom row opens an alert whose
 * text must first parse as hours. Both paths end in choose(), so the block runs before the pop
 * either way.
 */
#include "Teams/Screens/Command/SettingEffectiveTimeViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {

// Used both to dequeue and to create cells; if the two differed, no cell would be found for reuse.
const QString kEffectiveTimeCellId = QStringLiteral("EffectiveTimeCell");
constexpr double kEffectiveTimeRowHeight = 50;
constexpr int kEffectiveTimeHeaderHeight = 20;

} // namespace

SettingEffectiveTimeViewController::SettingEffectiveTimeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

const QList<EffectiveTimeData> &SettingEffectiveTimeViewController::items()
{
    // Built on first use, so a list given through setItems() beforehand is kept. Later changes,
    // such as a custom duration, stay in it.
    if (!m_items)
        m_items = EffectiveTimeChoices::makeItems();
    return *m_items;
}

void SettingEffectiveTimeViewController::setSelectedTimeData(const std::optional<EffectiveTimeData> &current)
{
    m_selectedTimeData = current;
    // Called for its side effect: the next line dereferences m_items, which may still be empty
    // here.
    items();
    EffectiveTimeChoices::markSelection(*m_items, current);
    // Before the view is loaded there is nothing to refresh; viewDidLoad() does its own reload and
    // picks up the marks.
    if (isViewLoaded())
        tableView()->reloadData();
}

void SettingEffectiveTimeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    const QColor paper = Palette::color(PaletteRole::Paper);
    platform::setBackgroundColor(view(), paper);
    platform::TableView *table = tableView();
    table->setBackgroundColor(paper);
    auto *header = new QWidget;
    header->resize(view()->width(), kEffectiveTimeHeaderHeight);
    platform::setBackgroundColor(header, paper);
    table->setTableHeaderView(header);
    table->setTableFooterView(new QWidget);
    table->reloadData();
}

int SettingEffectiveTimeViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(items().size());
}

platform::TableViewCell *SettingEffectiveTimeViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kEffectiveTimeCellId);
    // Font and colour are set once, as they are the same for every row. Text and tick are set on
    // each call, or a reused cell would keep those of its former row.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kEffectiveTimeCellId);
        cell->textLabel()->setFont(KitStyle::font(FontRole::Text));
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextSubtle)));
    }
    const EffectiveTimeData item = items().value(indexPath.row);
    cell->textLabel()->setText(EffectiveTimeChoices::rowTitle(item));
    cell->setAccessoryType(item.isSelected ? platform::TableViewCell::AccessoryType::Checkmark
                                           : platform::TableViewCell::AccessoryType::None);
    return cell;
}

double SettingEffectiveTimeViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kEffectiveTimeRowHeight;
}

void SettingEffectiveTimeViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Unlike value(), at() requires a valid index, so a stale row is dropped here.
    if (indexPath.row < 0 || indexPath.row >= items().size())
        return;
    const EffectiveTimeData item = items().at(indexPath.row);
    if (item.isUserDefine)
        showCustomAlert();
    else
        choose(item);
}

// The block hears the choice while this screen is still on the stack. The tick is not moved here;
// setSelectedTimeData() does that.
void SettingEffectiveTimeViewController::choose(const EffectiveTimeData &chosen)
{
    if (m_selectedTimeBlock)
        m_selectedTimeBlock(this, chosen);
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void SettingEffectiveTimeViewController::showCustomAlert()
{
    auto *alert = new QXMultilineAlertView(KRLocalizedString(QStringLiteral("自定义时间设置(小时)")), QString(),
                                           KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    LimitedTextView *field = alert->textView();
    field->setFont(KitStyle::font(FontRole::Title));
    // This is a hint to the input method and does not check the text, so customHours() still
    // decides what is accepted.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 0.5px solid %1; border-radius: 5px; }")
                             .arg(Palette::css(PaletteRole::TextFaint)));
    field->setFixedHeight(35);
    field->move(field->x(), field->y() + 8);
    // The closure is stored in the alert, so both objects are held weakly and it does nothing once
    // either is gone.
    QPointer<SettingEffectiveTimeViewController> self(this);
    QPointer<QXMultilineAlertView> weakAlert(alert);
    alert->setOtherButtonAction([self, weakAlert](AlertView *) {
        if (self && weakAlert)
            self->otherButtonClickedOnAlertView(weakAlert);
    });
    m_customAlert = alert;
    alert->show();
}

void SettingEffectiveTimeViewController::otherButtonClickedOnAlertView(QXMultilineAlertView *alert)
{
    if (!alert)
        return;
    const std::optional<qint64> hours = EffectiveTimeChoices::customHours(alert->textView()->toPlainText());
    // Refused text leaves the list and the current choice untouched.
    if (!hours) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请输入有效的时间")));
        return;
    }
    items();
    // The custom row is taken to be the last one, so the list must not be empty. Only its time and
    // text are replaced: isUserDefine stays set, and a later tap opens the alert again.
    EffectiveTimeData &custom = m_items->last();
    const EffectiveTimeData chosen = EffectiveTimeChoices::customChoice(*hours);
    custom.time = chosen.time;
    custom.text = chosen.text;
    choose(custom);
}
