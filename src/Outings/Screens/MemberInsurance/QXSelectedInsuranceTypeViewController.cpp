/*
 * Asks the member which insurance to join with and opens the matching form. The two rows act as
 * radio buttons: m_selectedType holds the choice, a tap on a row changes it and reloads the table,
 * and the icons are drawn from it. The footer button reads the same value to decide which form to
 * push. Nothing is sent or stored in the application here; that is left to the forms.
 */
#include "Outings/Screens/MemberInsurance/QXSelectedInsuranceTypeViewController.h"

#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/MemberInsurance/QXFillOtherInsuranceApplyInfoViewController.h"
#include "Outings/Screens/MemberInsurance/QXMemeberApplyInsuranceViewController.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
using platform::keytext::text;

// One identifier serves both rows, so a reused cell may come from the other row. Title, subtitle
// and icon are therefore set on every pass, and only the fixed styling is done at creation.
const QString kCellId = QStringLiteral("gatherCellIdentifier");

// The raw strings of one row; they go through text() when the cell is filled.
struct Choice
{
    const char *title;
    const char *subtitle;
};
// The position in the array is the row number, which is compared with m_selectedType, so the order
// must match GivenInsurance and OwnInsurance.
const Choice kChoices[2] = {
    {"享受送险", "填写保险资料且报名成功可获得免费保险"},
    {"自有保险", "填写已购买的保险保单信息"},
};
} // namespace

QXSelectedInsuranceTypeViewController::QXSelectedInsuranceTypeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

void QXSelectedInsuranceTypeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("选择保险类型"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PaperBar));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    insetBelowTranslucentNavigationBar();
    // Set before the reload below, so the first drawing already shows a marked row and the footer
    // button has a choice to act on.
    m_selectedType = GivenInsurance;
    tableView()->setTableFooterView(new QWidget);
    setupFooterButton();
    tableView()->reloadData();
}

AKGradientButton *QXSelectedInsuranceTypeViewController::footerButton()
{
    // Created once, on first use; later calls return the same button.
    if (!m_footerButton) {
        m_footerButton = AKGradientButton::buttonWithPreset(3, view());
        m_footerButton->setTitle(text("下一步"), KRButton::Normal);
        m_footerButton->setRadius(5);
        connect(m_footerButton, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    }
    return m_footerButton;
}

void QXSelectedInsuranceTypeViewController::setupFooterButton()
{
    footerButton()->show();
    footerButton()->raise();
    // Places the button right away rather than at the next layout pass.
    viewDidLayoutSubviews();
}

void QXSelectedInsuranceTypeViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_footerButton) {
        const int width = view()->width();
        // The button is 40 high and ends 35 above the bottom edge: in a view 600 high it runs from
        // 525 to 565. A view narrower than 20 gives a width of 0, not a negative one.
        m_footerButton->setGeometry(10, view()->height() - 35 - 40, std::max(0, width - 20), 40);
        m_footerButton->raise();
    }
}

QWidget *QXSelectedInsuranceTypeViewController::viewForHeaderInSection(TableView *tableView, int)
{
    auto *header = new QWidget;
    header->resize(tableView->width(), 30);
    auto *label = new QLabel(header);
    label->setGeometry(10, 0, std::max(0, tableView->width() - 20), 30);
    label->setFont(KitStyle::font(FontRole::Caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    label->setPalette(palette);
    label->setText(text("参加送险活动需要购买保险，你可以选择:"));
    return header;
}

TableViewCell *QXSelectedInsuranceTypeViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Subtitle, kCellId);
        cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
        QPalette palette = cell->detailTextLabel()->palette();
        palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextMuted));
        cell->detailTextLabel()->setPalette(palette);
    }
    // Keeps the index inside the two choices.
    const int row = std::clamp(indexPath.row, 0, 1);
    cell->textLabel()->setText(text(kChoices[row].title));
    cell->detailTextLabel()->setText(text(kChoices[row].subtitle));
    // Comparing the row with the selection marks one row at a time, with no separate state per
    // cell to reset.
    cell->imageView()->setImage(Icons::imageForName(row == m_selectedType ? QStringLiteral("icon_My_activity_Selected")
                                                                            : QStringLiteral("icon_My_activity_No_Selected"),
                                                    22));
    return cell;
}

void QXSelectedInsuranceTypeViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Any row other than OwnInsurance counts as the given insurance, so the selection always names
    // one of the two forms.
    m_selectedType = indexPath.row == OwnInsurance ? OwnInsurance : GivenInsurance;
    // Both rows are redrawn, since the old mark has to go as the new one appears.
    tableView->reloadData();
}

void QXSelectedInsuranceTypeViewController::tapFooterButton()
{
    // Checked before a form is created, as without a navigation controller there would be nothing
    // to hand it to.
    if (!navigationController())
        return;
    platform::ViewController *form = nullptr;
    // Each tap builds a new form, so a member who comes back and changes the choice does not meet
    // the earlier form again.
    if (m_selectedType == GivenInsurance)
        form = new QXMemeberApplyInsuranceViewController;
    else
        form = new QXFillOtherInsuranceApplyInfoViewController;
    navigationController()->pushViewController(form, true);
}
