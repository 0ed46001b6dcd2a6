/*
 * Shows an insurance product with the gift rules and a consent line, and leads on to the
 * application form. The product is loaded from the server, given the outing's start and end as its
 * cover dates, and handed to the card cell by a table reload. Consent is kept in m_agreed rather
 * than in the button, so it outlasts the header views the table asks for anew. The footer button
 * opens the form only after consent.
 */
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceDetailViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>
#include <QVBoxLayout>

using platform::IndexPath;
using platform::TableView;

namespace {
using platform::keytext::text;

constexpr int kInset = 10;
constexpr int kMargin = 20;
constexpr int kAgreementHeight = 44;
constexpr int kFooterHeight = 60;
const QString kCardCellId = QStringLiteral("QXOutingInsuranceBaseInfoCell");
const QString kPlainCellId = QStringLiteral("UITableViewCell");

QColor paper() { return Palette::color(PaletteRole::PaperBar); }

QLabel *label(QWidget *parent, double pointSize = 14)
{
    auto *l = new QLabel(parent);
    l->setFont(TextSizing::systemFontOfSize(pointSize));
    return l;
}

// A view without a width yet counts as 375 wide, so heights and frames can be computed before the
// first layout.
int screenWidth(const QWidget *view)
{
    return view && view->width() > 0 ? view->width() : 375;
}
} // namespace

// ---- the screen

QXOutingInsuranceDetailViewController::QXOutingInsuranceDetailViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

KRActivityInfoPtr QXOutingInsuranceDetailViewController::activityInfo() const
{
    return QXOutingInsuranceViewController::activityInfoOf(this);
}

// The product is asked for last; until the reply comes, the card is drawn with a null product.
void QXOutingInsuranceDetailViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->setBackgroundColor(paper());
    auto *footer = new QWidget;
    footer->resize(screenWidth(view()), kFooterHeight);
    auto *button = AKGradientButton::buttonWithPreset(3, footer);
    button->setRadius(5);
    button->setTitle(text("提交资料"), KRButton::Normal);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    tableView()->setTableFooterView(footer);
    getInsuranceBaseinfo();
}

void QXOutingInsuranceDetailViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Repeats a load that was replaced by another read. The flag is cleared first, so this happens
    // once per appearance unless the new load is replaced as well.
    if (std::exchange(m_loadReplaced, false))
        getInsuranceBaseinfo();
}

// Both tabs ask the same question: the one read answers both.
void QXOutingInsuranceDetailViewController::getInsuranceBaseinfo()
{
    ViewControllerProgress::startLoading(this);
    QPointer<QXOutingInsuranceDetailViewController> self(this);
    OutingsHttpHelper::outingRequestInsuranceBaseInfo(
        [self](qint32 code, const QString &message, QXInsuranceBaseinfoPtr leader, QXInsuranceBaseinfoPtr member) {
            // The screen may be closed before the reply arrives.
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            if (code == OutingsHttpHelper::kCancelled) {
                self->m_loadReplaced = true;
                return;
            }
            if (code != 0) {
                ViewControllerProgress::showMessage(self, message);
                return;
            }
            // The reply carries both products. The screen's type picks one: the member's for
            // kMemberInsurance, the leader's for anything else.
            self->resetInsuranceBaseinfo(self->m_outingInsuranceType == kMemberInsurance ? member : leader);
        });
}

// The cover dates are those of the outing and overwrite whatever the product held. Without an
// outing they become invalid dates, which the card shows as blank. They are set before the reload
// because the card reads them while its cell is filled.
void QXOutingInsuranceDetailViewController::resetInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product)
{
    if (product) {
        const KRActivityInfoPtr outing = activityInfo();
        product->starDate = outing ? outing->startTime : QDateTime();
        product->endDate = outing ? outing->endTime : QDateTime();
    }
    m_insuranceBaseinfo = product;
    // Also makes the table ask for heights again, since the card's height depends on the product.
    tableView()->reloadData();
}

platform::TableViewCell *QXOutingInsuranceDetailViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                                      const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // The cast gives null both when there is no cell to reuse and when it is of another type;
        // a new one is made in either case.
        auto *cell = qobject_cast<QXOutingInsuranceBaseInfoCell *>(tableView->dequeueReusableCellWithIdentifier(kCardCellId));
        if (!cell)
            cell = new QXOutingInsuranceBaseInfoCell(kCardCellId);
        cell->setInsuranceBaseinfo(m_insuranceBaseinfo);
        return cell;
    }
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kPlainCellId);
    // The rules text is fixed, so it is set once with the cell. The frames are set below on each
    // call because width and height can change.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kPlainCellId);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        platform::setBackgroundColor(cell->contentView(), paper());
        auto *card = new QWidget(cell->contentView());
        card->setObjectName(QStringLiteral("rulesCard"));
        platform::setBackgroundColor(card, Qt::white);
        auto *rules = label(card);
        rules->setObjectName(QStringLiteral("rulesLabel"));
        rules->setWordWrap(true);
        rules->setText(LeaderInsuranceLogic::giftRulesText());
    }
    const double height = heightForRowAtIndexPath(tableView, indexPath);
    const int width = screenWidth(view());
    // A plain cell has no members for its card and label, so they are found again by object name
    // after reuse.
    if (auto *card = cell->contentView()->findChild<QWidget *>(QStringLiteral("rulesCard"))) {
        // At width 375 the card is 355 wide and the label 335, which matches the 375 - 40 used to
        // measure the text in heightForRowAtIndexPath.
        card->setGeometry(kInset, kInset, width - 2 * kInset, int(height) - 2 * kInset);
        if (auto *rules = card->findChild<QLabel *>(QStringLiteral("rulesLabel")))
            rules->setGeometry(kInset, kInset, card->width() - 2 * kInset, card->height() - 2 * kInset);
    }
    return cell;
}

// The rules row takes the measured text height, capped at 2000, plus 80. Text 400 high gives a row
// of 480; the insets of card and label use 40 of the extra 80, leaving the label 440.
double QXOutingInsuranceDetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return QXOutingInsuranceBaseInfoCell::cellHeightForInsuranceBaseinfo(m_insuranceBaseinfo.get());
    const double textHeight = TextSizing::heightWithFont(LeaderInsuranceLogic::giftRulesText(),
                                                         KitStyle::font(FontRole::Body), screenWidth(view()) - 40);
    return std::min(textHeight, 2000.0) + 80;
}

// The first header is a bare gap; the second has room for the 30 high consent buttons.
double QXOutingInsuranceDetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 5 : 35;
}

QWidget *QXOutingInsuranceDetailViewController::viewForHeaderInSection(TableView *, int section)
{
    return section == 1 ? section1HeaderView() : nullptr;
}

QWidget *QXOutingInsuranceDetailViewController::section1HeaderView()
{
    // The table owns its header views; the agreement itself lives with the screen.
    auto *header = new QWidget;
    header->resize(screenWidth(view()), kAgreementHeight);
    platform::setBackgroundColor(header, paper());
    auto *select = new KRButton(header);
    select->setTitle(text("本人已阅读并同意"), KRButton::Normal);
    select->setTitleFont(KitStyle::font(FontRole::Body));
    select->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    // The extra 30 makes room for the 15 wide check box beside the text.
    const int selectWidth = int(TextSizing::widthWithFont(select->titleForState(KRButton::Normal), KitStyle::font(FontRole::Body))) + 30;
    select->setGeometry(kMargin, 0, selectWidth, 30);
    connect(select, &QAbstractButton::clicked, this, [this] { tapSelectButton(); });
    auto *terms = new KRButton(header);
    terms->setTitle(text("《保险条款》"), KRButton::Normal);
    terms->setTitleFont(KitStyle::font(FontRole::Body));
    terms->setTitleColor(Palette::color(PaletteRole::Danger), KRButton::Normal);
    const int termsWidth = int(TextSizing::widthWithFont(terms->titleForState(KRButton::Normal), KitStyle::font(FontRole::Body))) + 10;
    // Starts where the consent button ends, so the two read as one sentence.
    terms->setGeometry(kMargin + selectWidth, 0, termsWidth, 30);
    connect(terms, &QAbstractButton::clicked, this, [this] { tapInsuranceEvenListButton(); });
    m_section1HeaderView = header;
    m_selectbutton = select;
    // A new button knows nothing of an earlier tap; this gives it the check mark and colour that
    // belong to m_agreed.
    updateSelectButton();
    return header;
}

// Does nothing while no header has been built. The state is then applied when section1HeaderView
// makes the button.
void QXOutingInsuranceDetailViewController::updateSelectButton()
{
    if (!m_selectbutton)
        return;
    m_selectbutton->setImage(Icons::image(m_agreed ? IconId::CheckBoxOn : IconId::CheckBoxOff, 15), KRButton::Normal);
    m_selectbutton->setTitleColor(Palette::color(m_agreed ? PaletteRole::Text : PaletteRole::DisabledText), KRButton::Normal);
}

void QXOutingInsuranceDetailViewController::tapSelectButton()
{
    m_agreed = !m_agreed;
    updateSelectButton();
}

// The terms page is built on the web base address stored in the user defaults, read at each tap,
// so a changed setting takes effect without reopening the screen.
void QXOutingInsuranceDetailViewController::tapInsuranceEvenListButton()
{
    const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
    if (navigationController())
        navigationController()->pushViewController(
            QWebViewController::initWithUrl(LeaderInsuranceLogic::termsAddress(base), false), true);
}

// Without consent the user gets a message and stays here. The form is pushed without any data; it
// finds the outing through its own activityInfo().
void QXOutingInsuranceDetailViewController::tapFooterButton()
{
    if (!m_agreed) {
        ViewControllerProgress::showMessage(this, text("您需要同意保险条款"));
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(new QXOutingApplyInsuranceViewController, true);
}

// The rows lead nowhere, so a tap just clears its highlight.
void QXOutingInsuranceDetailViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}
