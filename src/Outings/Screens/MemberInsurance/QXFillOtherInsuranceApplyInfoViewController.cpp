/*
 * Lets a member state an insurance bought elsewhere, by kind and policy number, and then sends the
 * join. The outing and the application come from the sign-up flow the form sits in, so this
 * controller keeps only the two fields, the footer button and a flag for a running join. A tap on
 * the button reads both fields, checks them against the outing, writes the result into the flow's
 * application and hands over to OutingJoinRequest. The answer callback clears the flag and enables
 * the button again, ready for another try.
 */
#include "Outings/Screens/MemberInsurance/QXFillOtherInsuranceApplyInfoViewController.h"

#include "Base/Text/StringValidators.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/MemberInsurance/KeyboardInsets.h"
#include "Outings/Screens/MemberInsurance/OutingJoinRequest.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
using platform::keytext::text;

// Indexed by row, so the order must follow KindRow and NumberRow. The same strings are measured to
// place the text fields.
const char *const kTitles[2] = {"险  种", "保单号"};
} // namespace

QXFillOtherInsuranceApplyInfoViewController::QXFillOtherInsuranceApplyInfoViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

QXFillOtherInsuranceApplyInfoViewController::~QXFillOtherInsuranceApplyInfoViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

KRActivityInfoPtr QXFillOtherInsuranceApplyInfoViewController::activityInfo() const
{
    return QXOutingApplyToJoinActivityViewController::activityInfoOf(this);
}

KRActivityApplyInfoPtr QXFillOtherInsuranceApplyInfoViewController::applyInfo() const
{
    return QXOutingApplyToJoinActivityViewController::applyInfoOf(this);
}

QLineEdit *QXFillOtherInsuranceApplyInfoViewController::textField(Row row) const
{
    // The row check keeps the index inside the two-element array. The result is null until the
    // table has asked for that row's cell.
    return row == KindRow || row == NumberRow ? m_fields[row].data() : nullptr;
}

void QXFillOtherInsuranceApplyInfoViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("填写保险资料"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PaperBar));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    insetBelowTranslucentNavigationBar();
    tableView()->setTableFooterView(new QWidget);
    insetTableAboveKeyboard(this, 20);
    setupFooterButton();
    tableView()->reloadData();
}

AKGradientButton *QXFillOtherInsuranceApplyInfoViewController::footerButton()
{
    // Built on the first call and returned as it is afterwards. The pointer is a QPointer, so it
    // reads null once the button has been destroyed.
    if (!m_footerButton) {
        m_footerButton = AKGradientButton::buttonWithPreset(3, view());
        m_footerButton->setTitle(text("确定报名"), KRButton::Normal);
        m_footerButton->setRadius(5);
        connect(m_footerButton, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    }
    return m_footerButton;
}

void QXFillOtherInsuranceApplyInfoViewController::setupFooterButton()
{
    footerButton()->show();
    // Called directly so the new button gets its frame at once instead of waiting for the next
    // layout pass.
    viewDidLayoutSubviews();
}

void QXFillOtherInsuranceApplyInfoViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_footerButton) {
        // The button is 40 high and ends 60 above the bottom edge: in a view 600 high it runs from
        // 500 to 540. The width is held at 0 for views narrower than the two margins of 10.
        m_footerButton->setGeometry(10, view()->height() - 60 - 40, std::max(0, view()->width() - 20), 40);
        m_footerButton->raise();
    }
}

QWidget *QXFillOtherInsuranceApplyInfoViewController::viewForHeaderInSection(TableView *tableView, int)
{
    auto *header = new QWidget;
    header->resize(tableView->width(), 30);
    auto *label = new QLabel(header);
    label->setGeometry(10, 0, std::max(0, tableView->width() - 20), 30);
    label->setFont(KitStyle::font(FontRole::Caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    label->setPalette(palette);
    label->setText(text("请在下边填写您已购买的保险险种和保单号"));
    return header;
}

TableViewCell *QXFillOtherInsuranceApplyInfoViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Keeps the index valid for both kTitles and m_fields.
    const int row = std::clamp(indexPath.row, 0, 1);
    // One cell per row: each keeps its own field and what was typed in it.
    const QString cellId = QStringLiteral("gatherCellIdentifier%1").arg(row);
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(cellId);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Subtitle, cellId);
        cell->textLabel()->setText(text(kTitles[row]));
        auto *field = new QLineEdit(cell->contentView());
        field->setFont(KitStyle::font(FontRole::Body));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFrame(false);
        field->setFixedHeight(30);
        auto *layout = new QHBoxLayout(cell->contentView());
        // The field starts after the title: 15 of margin, the measured title and a gap of 10, so a
        // title 50 wide puts the field at 75.
        const int left = 15 + int(TextSizing::widthWithFont(text(kTitles[row]), cell->textLabel()->font())) + 10;
        layout->setContentsMargins(left, 0, 20, 0);
        layout->addWidget(field, 0, Qt::AlignVCenter);
        QPointer<QLineEdit> guard(field);
        // textEdited fires for the user's typing and not for setText, so a field counts as being
        // edited from its first typed change, not from gaining focus.
        connect(field, &QLineEdit::textEdited, this, [this, guard] {
            // Beginning to edit one field ends the other's editing.
            if (m_editingTextFiled && m_editingTextFiled != guard)
                m_editingTextFiled->clearFocus();
            m_editingTextFiled = guard;
        });
        connect(field, &QLineEdit::returnPressed, field, &QWidget::clearFocus);
        // subTitleWithRow and textField read the entry through this pointer, so it has to be set
        // whenever a cell is created.
        m_fields[row] = field;
    }
    cell->textLabel()->setText(text(kTitles[row]));
    return cell;
}

void QXFillOtherInsuranceApplyInfoViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void QXFillOtherInsuranceApplyInfoViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // Dragging the table ends the editing; the typed text stays in the field.
    if (m_editingTextFiled)
        m_editingTextFiled->clearFocus();
}

QString QXFillOtherInsuranceApplyInfoViewController::subTitleWithRow(int row) const
{
    // Reads the live field, so there is no second copy to keep in step. A row whose cell does not
    // exist yet gives an empty string.
    const QLineEdit *field = (row == KindRow || row == NumberRow) ? m_fields[row].data() : nullptr;
    return field ? field->text() : QString();
}

void QXFillOtherInsuranceApplyInfoViewController::setupApplyInfo(bool insured, const QString &kind, const QString &number)
{
    // The pointer is shared with the sign-up flow, so what is written here is what the join
    // request sends.
    const KRActivityApplyInfoPtr application = applyInfo();
    if (!application)
        return;
    // State 1 means an own insurance is stated, 0 means none. With 0 the kind and number already
    // in the application are left alone.
    application->insuranceState = insured ? 1 : 0;
    if (insured) {
        application->insuranceType = kind;
        application->insuranceNum = number;
    }
}

void QXFillOtherInsuranceApplyInfoViewController::tapFooterButton()
{
    // A join is still waiting for its answer; a second tap must not send another.
    if (m_joining)
        return;
    // The texts as they stand, a field still being edited included.
    const QString kind = subTitleWithRow(KindRow);
    const QString number = subTitleWithRow(NumberRow);
    const bool hasKind = StringValidators::isValidString(kind);
    const bool hasNumber = StringValidators::isValidString(number);
    const KRActivityInfoPtr outing = activityInfo();
    // Tested before the half-filled case. With only the kind entered, an outing with the given
    // insurance gets this message and any other outing gets the next one. Two empty fields pass
    // only on an outing without the given insurance, and go out as state 0.
    if (outing && outing->insuranceStatue == KRActivityInsuranceGranted && !(hasKind && hasNumber)) {
        ViewControllerProgress::showMessage(this, text("参加送险活动需要有保险哦！"));
        return;
    }
    // Half an insurance would reach the leader as a policy without its kind or number.
    if (hasKind != hasNumber) {
        ViewControllerProgress::showMessage(this, text("请填写完成您的保险"));
        return;
    }
    // Left before the flag is set and the button disabled, since no answer would come to undo
    // them.
    if (!outing || !applyInfo())
        return;
    setupApplyInfo(hasKind && hasNumber, kind, number);
    // Set before start, so that the callback finds the flag to clear whichever way it is reached.
    m_joining = true;
    if (m_footerButton)
        m_footerButton->setEnabled(false);
    // The member may leave the form before the server answers, so the callback holds a guarded
    // pointer and does nothing once the form is gone.
    QPointer<QXFillOtherInsuranceApplyInfoViewController> self(this);
    const auto answered = [self](qint32) {
        if (!self)
            return;
        self->m_joining = false;
        if (self->m_footerButton)
            self->m_footerButton->setEnabled(true);
    };
    // When start returns false nothing was sent and no answer will follow, so the callback is run
    // by hand to release the button. It ignores the code, so the 0 carries no meaning.
    if (!OutingJoinRequest::start(this, answered))
        answered(0);
}
