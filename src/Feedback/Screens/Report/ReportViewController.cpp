/*
 * Lists the reasons for a report and leads to the form that describes it. viewDidLoad loads the
 * reasons from ReportLogic, puts a prompt into the table header and lays the rules button over the
 * list. Choosing a row marks it and pushes a new form that receives the ids held here together
 * with the type of the chosen reason. The rules text is shown by a static method, which the form
 * uses as well.
 */
#include "Feedback/Screens/Report/ReportViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Feedback/Screens/Report/ReportEditeDetailViewController.h"

#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Leaves 5 above and below the prompt, which is 30 high and starts at y 5.
constexpr int kReportListHeaderHeight = 40;
constexpr int kReportRulesButtonWidth = 80;
constexpr int kReportRulesButtonHeight = 40;
// The rules button's top sits this far above the bottom of the view.
constexpr int kReportRulesButtonBottom = 50;

} // namespace

ReportViewController::ReportViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

void ReportViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("举报")));
    insetBelowTranslucentNavigationBar();
    // Matches no row, so the list starts without a checkmark.
    m_selectedRow = -1;
    // Filled here because both the row count and the cells are read from this array.
    m_cellArray = ReportLogic::reasons();
    setupHeaderView();
    setupFooterView();
}

void ReportViewController::setupHeaderView()
{
    auto *header = new QWidget;
    header->resize(view()->width(), kReportListHeaderHeight);
    m_headerLabel = new QLabel(KRLocalizedString(QStringLiteral("请选择举报原因")), header);
    m_headerLabel->setFont(KitStyle::font(FontRole::Body));
    // The label gets its place before the header is handed to the table.
    layoutHeaderView();
    tableView()->setTableHeaderView(header);
}

// Leaves 20 free at each side: a view 375 wide gives a label 335 wide. Called from the setup and
// from each layout pass, so the label follows the view's width.
void ReportViewController::layoutHeaderView()
{
    // The table gives its header its own width, which is the view's.
    if (m_headerLabel)
        m_headerLabel->setGeometry(20, 5, view()->width() - 40, 30);
}

void ReportViewController::setupFooterView()
{
    // Over the list, not in it: the rules stay at the bottom of the screen.
    m_footerButton = new QPushButton(KRLocalizedString(QStringLiteral("举报须知")), view());
    m_footerButton->setFlat(true);
    m_footerButton->setFont(KitStyle::font(FontRole::Text));
    m_footerButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                      .arg(Palette::css(PaletteRole::Success)));
    connect(m_footerButton, &QPushButton::clicked, this, &ReportViewController::tapFooterButton);
    // Keeps the button above the table, which fills the same view and could otherwise cover it and
    // take its clicks.
    m_footerButton->raise();
    viewDidLayoutSubviews();
}

void ReportViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    const QWidget *root = view();
    // A layout pass may come before setupFooterView has made the button.
    if (m_footerButton)
        m_footerButton->setGeometry(root->width() / 2 - kReportRulesButtonWidth / 2,
                                    root->height() - kReportRulesButtonBottom, kReportRulesButtonWidth,
                                    kReportRulesButtonHeight);
    layoutHeaderView();
}

void ReportViewController::tapFooterButton()
{
    showReportRules(this);
}

// Static and given the screen to show on, so the list and the form present the same text, each
// over itself.
void ReportViewController::showReportRules(platform::ViewController *screen)
{
    ViewControllerProgress::showMessageWithTitle(
        screen, KRLocalizedString(QStringLiteral("举报须知")),
        KRLocalizedString(QStringLiteral(
            "你应保证你的举报行为基于善意，并代表你本人真实意思。维克萨途岚宝作为中立的平台服务者，收到你的举报后，"
            "会尽快按照相关法律法规的规定独立判断并进行处理。维克萨途岚宝将会采取合理的措施保护你的个人信息；"
            "除法律法规规定的情形外，未经用户许可维克萨途岚宝不会向第三方公开透露你的个人信息。")),
        KRLocalizedString(QStringLiteral("确定")));
}

int ReportViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int ReportViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_cellArray.size());
}

TableViewCell *ReportViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("selectedCell");
    // A reused cell still carries the title and mark of its former row, so both are set again
    // below, including None for rows without a checkmark.
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Value1, identifier);
    // value() gives a default reason for a row outside the array, where at() would require a valid
    // index.
    const ReportReason reason = m_cellArray.value(indexPath.row);
    cell->textLabel()->setText(KRLocalizedString(reason.cellTitle));
    cell->setAccessoryType(indexPath.row == m_selectedRow ? TableViewCell::AccessoryType::Checkmark
                                                          : TableViewCell::AccessoryType::None);
    return cell;
}

void ReportViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is just the feedback for the tap; the checkmark is what stays.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Protects the at() call further down, which needs an index within the array.
    if (indexPath.row < 0 || indexPath.row >= m_cellArray.size())
        return;
    // Reloading moves the mark: going from row 1 to row 3, the cell of row 1 must lose its
    // checkmark too. Choosing the marked row again skips the reload but still opens the form.
    if (indexPath.row != m_selectedRow) {
        m_selectedRow = indexPath.row;
        tableView->reloadData();
    }
    // Without a navigation stack the choice is marked and nothing more; the check comes before the
    // form is created, so none is left without an owner.
    if (!navigationController())
        return;
    // Made anew for each choice, so a description typed in an earlier form does not carry over.
    // The ids are set before the push, ready for when the form sends its report.
    auto *form = new ReportEditeDetailViewController;
    form->setReportTargetID(m_reportTargetID);
    form->setReportUserID(m_reportUserID);
    form->setMessagetime(m_messagetime);
    form->setReportTargetType(m_reportTargetType);
    // The type comes from the reason itself, not from the row number, so the order of the list can
    // change without changing what is sent.
    form->setReportReasonType(m_cellArray.at(indexPath.row).reasonType);
    navigationController()->pushViewController(form, true);
}
