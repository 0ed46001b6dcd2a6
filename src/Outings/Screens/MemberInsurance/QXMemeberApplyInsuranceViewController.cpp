/*
 * Extends the leader's insurance form for a member who takes the given insurance: a product card
 * goes above the inherited rows and a terms check box above the submit button. Submitting takes
 * two requests in order, first the insurance application over HTTP, then the join through
 * OutingJoinRequest. An accepted application is remembered between the two, so a join that failed
 * can be repeated without applying again. The committing state of the base class covers both
 * requests and blocks further taps. The product card loads separately, and a cancelled load is
 * repeated the next time the form appears.
 */
#include "Outings/Screens/MemberInsurance/QXMemeberApplyInsuranceViewController.h"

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
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"
#include "Outings/Screens/MemberInsurance/KeyboardInsets.h"
#include "Outings/Screens/MemberInsurance/OutingJoinRequest.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
using platform::keytext::text;

const QString kCardCellId = QStringLiteral("QXOutingInsuranceBaseInfoCell");
// Holds the 40 of the agreement strip, the 40 of the button and the 35 below it; the remaining 15
// is taken by the stretch between strip and button.
constexpr int kFooterHeight = 130;
constexpr int kAgreementHeight = 40;

QColor paper() { return Palette::color(PaletteRole::PaperBar); }

// Falls back to the default window width while the view is missing or has no width yet, so a
// footer built early does not come out 0 wide.
int widthOf(const QWidget *view)
{
    return view && view->width() > 0 ? view->width() : platform::kDefaultWindowSize.width();
}
} // namespace

QXMemeberApplyInsuranceViewController::QXMemeberApplyInsuranceViewController(QObject *parent)
    : QXOutingApplyInsuranceViewController(parent)
{
}

QXMemeberApplyInsuranceViewController::~QXMemeberApplyInsuranceViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

KRActivityInfoPtr QXMemeberApplyInsuranceViewController::activityInfo() const
{
    return QXOutingApplyToJoinActivityViewController::activityInfoOf(this);
}

KRActivityApplyInfoPtr QXMemeberApplyInsuranceViewController::applyInfo() const
{
    return QXOutingApplyToJoinActivityViewController::applyInfoOf(this);
}

void QXMemeberApplyInsuranceViewController::viewDidLoad()
{
    // The leader form builds the rows and the footer and asks for the history.
    QXOutingApplyInsuranceViewController::viewDidLoad();
    setTitle(text("填写投保资料"));
    // Has to follow the base call, which sets up the table this line changes.
    tableView()->setTableHeaderView(nullptr);
    insetTableAboveKeyboard(this, 20);
    getInsuranceBaseinfo();
}

void QXMemeberApplyInsuranceViewController::viewWillAppear(bool animated)
{
    QXOutingApplyInsuranceViewController::viewWillAppear(animated);
    // The flag is cleared before the request goes out. If this load is cancelled too, its callback
    // sets the flag again and the next appearance retries.
    if (std::exchange(m_productReplaced, false))
        getInsuranceBaseinfo();
}

void QXMemeberApplyInsuranceViewController::getInsuranceBaseinfo()
{
    ViewControllerProgress::startLoading(this);
    QPointer<QXMemeberApplyInsuranceViewController> self(this);
    // The answer carries two products; this form uses the second, the member's, and ignores the
    // first.
    OutingsHttpHelper::outingRequestInsuranceBaseInfo(
        [self](qint32 code, const QString &message, QXInsuranceBaseinfoPtr, QXInsuranceBaseinfoPtr member) {
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            // A cancelled load is no error to the member, so no message is shown. The flag makes
            // viewWillAppear ask again.
            if (code == OutingsHttpHelper::kCancelled) {
                self->m_productReplaced = true;
                return;
            }
            if (code != 0) {
                self->showMessage(message);
                return;
            }
            // A successful answer without a member product leaves the present card as it is.
            if (member)
                self->resetInsuranceBaseinfo(member);
        });
}

void QXMemeberApplyInsuranceViewController::resetInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product)
{
    // The outing's start and end replace the dates in the product. They are written into the
    // object passed in, so other holders of the pointer see them too. Without an outing the
    // product keeps its own dates.
    if (const KRActivityInfoPtr outing = activityInfo(); outing && product) {
        product->starDate = outing->startTime;
        product->endDate = outing->endTime;
    }
    // A null product is stored as well and clears the card's data on the reload.
    m_insuranceBaseinfo = product;
    tableView()->reloadData();
}

void QXMemeberApplyInsuranceViewController::setApplyInfo(const KRActivityInsuranceApplyInfo &record)
{
    // Keeps a copy of the whole record for insuranceApplyInfo(), while the base class puts the
    // values into the rows.
    m_insuranceApplyInfo = std::make_shared<KRActivityInsuranceApplyInfo>(record);
    QXOutingApplyInsuranceViewController::setApplyInfo(record);
}

void QXMemeberApplyInsuranceViewController::setupTableFooterView()
{
    auto *footer = new QWidget;
    footer->resize(widthOf(view()), kFooterHeight);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The agreement strip: the terms link at the right, the check box left of it.
    auto *strip = new QWidget(footer);
    strip->setFixedHeight(kAgreementHeight);
    platform::setBackgroundColor(strip, paper());
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 10, 10, 5);
    row->setSpacing(5);
    const QFont font = KitStyle::font(FontRole::Body);
    auto *select = new KRButton(strip);
    // Both states carry the same title, so only the icon changes when the box is ticked and the
    // width measured below fits both.
    select->setTitle(text("本人已阅读并同意"), KRButton::Normal);
    select->setTitle(text("本人已阅读并同意"), KRButton::Selected);
    select->setTitleFont(font);
    select->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    select->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Selected);
    select->setTitleEdgeInsets({0, 10, 0, 0});
    select->setImage(Icons::imageForName(QStringLiteral("icon_My_activity_No_Selected"), 15), KRButton::Normal);
    select->setImage(Icons::imageForName(QStringLiteral("icon_My_activity_Selected"), 15), KRButton::Selected);
    // The 30 added to the text width makes room for the 15 wide icon and the title inset of 10: a
    // text 120 wide gives a button 150 wide.
    select->setFixedSize(int(TextSizing::widthWithFont(select->titleForState(KRButton::Normal), font)) + 30, 25);
    connect(select, &QAbstractButton::clicked, this, [this] { tapSelectButton(); });
    auto *terms = new KRButton(strip);
    terms->setTitle(text("《保险条款》"), KRButton::Normal);
    terms->setTitleFont(font);
    terms->setTitleColor(Palette::color(PaletteRole::Link), KRButton::Normal);
    terms->setFixedSize(int(TextSizing::widthWithFont(terms->titleForState(KRButton::Normal), font)) + 10, 25);
    connect(terms, &QAbstractButton::clicked, this, [this] { tapInsuranceEvenListButton(); });
    row->addStretch(1);
    row->addWidget(select);
    row->addWidget(terms);
    column->addWidget(strip);
    m_selectbutton = select;
    // A newly built footer starts unticked, even if the member had agreed before, and the button
    // is brought in line right after.
    m_agreed = false;
    updateSelectButton();

    // The submit button, its bottom 35 above the footer's.
    column->addStretch(1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(10, 0, 10, 35);
    m_footerButton = AKGradientButton::buttonWithPreset(3, footer);
    m_footerButton->setRadius(5);
    m_footerButton->setTitle(text("提交资料"), KRButton::Normal);
    m_footerButton->setFixedHeight(40);
    connect(m_footerButton, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    buttonRow->addWidget(m_footerButton);
    column->addLayout(buttonRow);
    tableView()->setTableFooterView(footer);
}

void QXMemeberApplyInsuranceViewController::updateSelectButton()
{
    // The button only displays m_agreed; the submit check reads the flag, not the button. Every
    // change of the flag therefore has to be followed by this call.
    if (m_selectbutton)
        m_selectbutton->setSelected(m_agreed);
}

void QXMemeberApplyInsuranceViewController::tapSelectButton()
{
    m_agreed = !m_agreed;
    updateSelectButton();
}

void QXMemeberApplyInsuranceViewController::tapInsuranceEvenListButton()
{
    // Read on each tap, so a changed base address takes effect without rebuilding the form.
    const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
    if (navigationController())
        navigationController()->pushViewController(
            QWebViewController::initWithUrl(LeaderInsuranceLogic::termsAddress(base), false), true);
}

int QXMemeberApplyInsuranceViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // Section 0 holds the single product card. The inherited rows sit in section 1, which
    // mainDataSection() tells the base class.
    return section == 0 ? 1 : QXOutingApplyInsuranceViewController::numberOfRowsInSection(tableView, section);
}

double QXMemeberApplyInsuranceViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The card's height depends on the product, which is why resetInsuranceBaseinfo reloads the
    // table. Until the first product arrives the pointer passed here is null.
    if (indexPath.section == 0)
        return QXOutingInsuranceBaseInfoCell::cellHeightForInsuranceBaseinfo(m_insuranceBaseinfo.get());
    return 44;
}

QWidget *QXMemeberApplyInsuranceViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    // Only the entry rows have a caption; the card's section gets just the 5 of space set by
    // heightForHeaderInSection.
    if (section != 1)
        return nullptr;
    auto *header = new QWidget;
    header->resize(tableView->width(), 30);
    auto *label = new QLabel(header);
    label->setGeometry(15, 5, std::max(0, widthOf(view()) - 30), 21);
    label->setFont(KitStyle::font(FontRole::Caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    label->setPalette(palette);
    label->setText(text("参加送险活动需提供投保者信息以便购买保险"));
    return header;
}

TableViewCell *QXMemeberApplyInsuranceViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // The cast gives null both when no cell is waiting for reuse and when the cell is of
        // another class; either way a new card is made.
        auto *card = qobject_cast<QXOutingInsuranceBaseInfoCell *>(tableView->dequeueReusableCellWithIdentifier(kCardCellId));
        if (!card)
            card = new QXOutingInsuranceBaseInfoCell(kCardCellId);
        card->setInsuranceBaseinfo(m_insuranceBaseinfo);
        return card;
    }
    // The base class builds the row and this form only restyles it, on every pass, so reused cells
    // get the same look. Rows without a text field skip the palette change.
    TableViewCell *cell = QXOutingApplyInsuranceViewController::cellForRowAtIndexPath(tableView, indexPath);
    cell->detailTextLabel()->setFont(KitStyle::font(FontRole::Body));
    if (auto *field = cell->contentView()->findChild<QLineEdit *>()) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, Palette::color(PaletteRole::TextMuted));
        field->setPalette(palette);
    }
    return cell;
}

void QXMemeberApplyInsuranceViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The card has no entry behind it, and its row 0 must not reach the base class, which would
    // take it for the first entry row.
    if (indexPath.section == 0) {
        tableView->deselectRowAtIndexPath(indexPath, true);
        return;
    }
    QXOutingApplyInsuranceViewController::didSelectRowAtIndexPath(tableView, indexPath);
    // Only rows with a text field are scrolled, to the bottom of the table's visible area, since
    // tapping them is about typing.
    if (textField(Row(indexPath.row)))
        tableView->scrollToRowAtIndexPath(indexPath, TableView::ScrollPosition::Bottom, true);
}

void QXMemeberApplyInsuranceViewController::tapFooterButton()
{
    // The terms come first: without agreement the entries are not even collected.
    if (!m_agreed) {
        showMessage(text("您需要同意保险条款"));
        return;
    }
    if (isCommitting())
        return;
    // No record means the entries could not be taken, and the tap ends before anything is sent or
    // the form is marked as committing.
    const std::optional<KRActivityInsuranceApplyInfo> record = takeEntries();
    if (!record || !applyInfo())
        return;
    // A join that failed after the server took these very entries goes out again without a
    // second application.
    if (AcceptedInsuranceCommits::isAccepted(*record)) {
        startApplyToJoinActivity();
        return;
    }
    setCommitting(true);
    ViewControllerProgress::startLoading(this);
    QPointer<QXMemeberApplyInsuranceViewController> self(this);
    // A copy, because the rows may change while the request runs. What is remembered later must be
    // exactly what the server accepted.
    const KRActivityInsuranceApplyInfo sent = *record;
    OutingsHttpHelper::outingApplyInsurance(sent, [self, sent](qint32 code, const QString &message, qint32, qint32) {
        if (!self)
            return;
        // Released on every answer, so a refused application can be corrected and sent again.
        // After a success startApplyToJoinActivity sets it again within this same callback.
        self->setCommitting(false);
        ViewControllerProgress::stopLoading(self);
        if (code != 0) {
            self->showMessage(message);
            return;
        }
        // Remembered before the join starts. If the join then fails, the next tap with the same
        // entries finds the record and goes straight to the join.
        AcceptedInsuranceCommits::remember(sent);
        self->startApplyToJoinActivity();
    });
}

void QXMemeberApplyInsuranceViewController::startApplyToJoinActivity()
{
    // Reached after a fresh acceptance or from a remembered one. The application is fetched anew,
    // as the flow may have gone while the request ran.
    const KRActivityApplyInfoPtr application = applyInfo();
    if (!application)
        return;
    // The given insurance; the kind and number the application held stay.
    application->insuranceState = 2;
    // Set here as well as in tapFooterButton, because the path through a remembered application
    // arrives without it.
    setCommitting(true);
    QPointer<QXMemeberApplyInsuranceViewController> self(this);
    const auto answered = [self](qint32) {
        if (self)
            self->setCommitting(false);
    };
    // False means nothing was sent and no answer will come, so the callback is run here to end the
    // committing state.
    if (!OutingJoinRequest::start(this, answered))
        answered(0);
}
