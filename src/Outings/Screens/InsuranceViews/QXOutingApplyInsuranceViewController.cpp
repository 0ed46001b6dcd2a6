/*
 * Runs the six-row application form for an outing's insurance. The cells are made on demand from a
 * table of row texts, and the answers are kept in m_form: typed text goes there when a field's
 * editing ends, a choice as soon as it is made. An earlier application is requested on load and
 * merged in around what the user has already entered. A tap on the footer button checks a copy of
 * the form with the fields' current text, sends it, and on code 0 pushes the success screen.
 * Replies hold a QPointer to the screen and do nothing once it is gone.
 */
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/InsetLabels.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceSuccessViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Form = LeaderInsuranceLogic::ApplicationForm;
using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
using platform::keytext::text;

// The fixed texts of one row. The row number is the index into kRows, so the entries must stay in
// the order of Form::Row.
struct RowSpec
{
    const char *title;
    // Each row has a reuse id of its own. A recycled cell therefore comes back to the row whose
    // text field and signal connections it already carries; a shared id would mix them up.
    const char *cellId;
    const char *placeholder; // a text row's field; none for a choice row
};

// A null placeholder is what makes a row a choice row: it then gets no text field, shows a
// disclosure arrow and reads its value straight from m_form.
const RowSpec kRows[Form::RowCount] = {
    {"姓       名", "nameCell", "请输入真实姓名"},  {"证件类型", "lisencCell", nullptr},
    {"证  件  号", "lisencNumCell", "请输入证件号"}, {"出生日期", "birthdayCell", nullptr},
    {"性       别", "sexCell", nullptr},             {"手机号码", "phoneNumCell", "请输入手机号码"},
};

bool isTextRow(Form::Row row)
{
    return kRows[row].placeholder != nullptr;
}

// Falls through to 1026 for anything that is not the name or the card number. It is called just
// for text rows, so in practice that is the mobile row.
int fieldTag(Form::Row row)
{
    return row == Form::Name ? 1024 : row == Form::CardCode ? 1025 : 1026;
}
} // namespace

QXOutingApplyInsuranceViewController::QXOutingApplyInsuranceViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

QXOutingApplyInsuranceViewController::~QXOutingApplyInsuranceViewController() = default;

// Can be null. Loading the history is then skipped, and takeEntries gives no record, because both
// need the outing's id.
KRActivityInfoPtr QXOutingApplyInsuranceViewController::activityInfo() const
{
    return QXOutingInsuranceViewController::activityInfoOf(this);
}

// Null for an index out of range, for a choice row, and for a text row whose cell has not been
// built or has been destroyed.
QLineEdit *QXOutingApplyInsuranceViewController::textField(Row row) const
{
    return row >= 0 && row < Form::RowCount ? m_fields[row].data() : nullptr;
}

// The request for the earlier application goes out last, when the table with its header and footer
// stands; the reply fills the rows through setApplyInfo.
void QXOutingApplyInsuranceViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("保单投保"));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    insetBelowTranslucentNavigationBar();
    setupTableHeaderView();
    setupTableFooterView();
    tableView()->reloadData();
    getInsurancehistory();
}

void QXOutingApplyInsuranceViewController::setupTableHeaderView()
{
    auto *header = new QXLabel;
    // The view may have no width yet at this point; 375 then stands in so that the wrapped text
    // starts from a usable width.
    header->resize(view()->width() > 0 ? view()->width() : 375, 50);
    header->setFont(KitStyle::font(FontRole::Caption));
    header->setWordWrap(true);
    header->setTextDrawInsets({5, 10, 5, 10});
    platform::setBackgroundColor(header, Palette::color(PaletteRole::PaperBar).darker(108));
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    header->setPalette(palette);
    header->setText(text("请务必保证提交信息的真实性，姓名和身份证的姓名是统一的，否则不予理赔。"));
    tableView()->setTableHeaderView(header);
}

void QXOutingApplyInsuranceViewController::setupTableFooterView()
{
    auto *footer = new QWidget;
    footer->resize(view()->width() > 0 ? view()->width() : 375, 70);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(10, 20, 10, 10);
    // The footer owns the button. m_footerButton is a QPointer, so it turns null if the footer is
    // destroyed, and setCommitting checks for that.
    m_footerButton = AKGradientButton::buttonWithPreset(3, footer);
    m_footerButton->setRadius(5);
    m_footerButton->setTitle(text("立即申请"), KRButton::Normal);
    m_footerButton->setFixedHeight(40);
    layout->addWidget(m_footerButton);
    connect(m_footerButton, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    tableView()->setTableFooterView(footer);
}

void QXOutingApplyInsuranceViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The flag is cleared before the new request starts, so one appearance repeats a replaced load
    // once. If that load is replaced too, its reply sets the flag again for the next appearance.
    if (std::exchange(m_historyReplaced, false))
        getInsurancehistory();
}

void QXOutingApplyInsuranceViewController::getInsurancehistory()
{
    const KRActivityInfoPtr outing = activityInfo();
    if (!outing)
        return;
    ViewControllerProgress::startLoading(this);
    QPointer<QXOutingApplyInsuranceViewController> self(this);
    OutingsHttpHelper::outingRequestInsuranceApplyHistory(
        outing->activityID, [self](qint32 code, const QString &message, KRActivityInsuranceApplyInfoPtr record) {
            // The screen can be closed while the request runs; everything below touches it.
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            // A cancelled load is not reported to the user. It is only noted, and viewWillAppear
            // asks again.
            if (code == OutingsHttpHelper::kCancelled) {
                self->m_historyReplaced = true;
                return;
            }
            if (code != 0) {
                self->showMessage(message);
                return;
            }
            // Success without a record leaves the form as it is.
            if (record)
                self->setApplyInfo(*record);
        });
}

void QXOutingApplyInsuranceViewController::setApplyInfo(const KRActivityInsuranceApplyInfo &record)
{
    // What was typed or chosen before the reply came stays.
    for (int row = 0; row < Form::RowCount; ++row) {
        const Row r = Row(row);
        // QLineEdit does not emit textEdited for setText, so a field can hold text without its row
        // being marked. Marking it here must come before applyHistory, and it also makes text
        // filled in by one history reply survive a second one.
        if (isTextRow(r) && m_fields[r] && !m_fields[r]->text().isEmpty())
            m_form.markTouched(r);
    }
    m_form.applyHistory(record);
    for (int row = 0; row < Form::RowCount; ++row)
        reloadRow(Row(row));
}

// Brings one row in line with m_form. A text row is updated inside its existing field, and a
// touched one keeps what the user typed; a choice row is rebuilt by the table.
void QXOutingApplyInsuranceViewController::reloadRow(Row row)
{
    if (isTextRow(row)) {
        if (m_fields[row] && !m_form.isTouched(row))
            m_fields[row]->setText(m_form.value(row));
        return;
    }
    // The section comes from mainDataSection(), so a subclass can place the form in another
    // section and still have the right row reloaded.
    tableView()->reloadRowsAtIndexPaths({IndexPath{mainDataSection(), int(row)}});
}

TableViewCell *QXOutingApplyInsuranceViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Keeps the index inside kRows: with six rows, an index of 6 becomes 5 and -1 becomes 0.
    const Row row = Row(std::clamp(indexPath.row, 0, int(Form::RowCount) - 1));
    const RowSpec &spec = kRows[row];
    const QString cellId = QString::fromLatin1(spec.cellId);
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(cellId);
    // The field, its connections and its layout are made just once per cell. The lambdas capture
    // the row by value, which holds good because the cell is reused for that same row.
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, cellId);
        cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
        if (isTextRow(row)) {
            auto *field = new QLineEdit(cell->contentView());
            field->setProperty("tag", fieldTag(row));
            field->setFont(KitStyle::font(FontRole::Body));
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->setFrame(false);
            field->setPlaceholderText(text(spec.placeholder));
            if (row == Form::Mobile)
                field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            // Covers a history reply that came before this cell existed: reloadRow had no field to
            // fill then, so the value is picked up from m_form now.
            field->setText(m_form.value(row));
            connect(field, &QLineEdit::textEdited, this, [this, row](const QString &t) { textEdited(row, t); });
            connect(field, &QLineEdit::editingFinished, this, [this, row] { endEditing(row); });
            // The field follows the cell's width: from right of the title to 20 short of the edge.
            auto *layout = new QHBoxLayout(cell->contentView());
            // With a title 60 wide the field starts at 15 + 60 + 10 = 85, so longer titles push
            // their field further right.
            const int left = 15 + int(TextSizing::widthWithFont(text(spec.title), cell->textLabel()->font())) + 10;
            layout->setContentsMargins(left, 7, 20, 7);
            field->setFixedHeight(30);
            layout->addWidget(field);
            m_fields[row] = field;
        } else {
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        }
    }
    cell->textLabel()->setText(text(spec.title));
    // A text row shows its value in the field; filling the detail label as well would show it
    // twice.
    if (!cell->contentView()->findChild<QLineEdit *>())
        cell->detailTextLabel()->setText(m_form.value(row));
    return cell;
}

// Runs on each change made by the user, not on setText. It marks the row so that later history
// replies leave it alone, but the text reaches m_form only in endEditing.
void QXOutingApplyInsuranceViewController::textEdited(Row row, const QString &typed)
{
    m_editingTextFiled = m_fields[row];
    m_form.markTouched(row);
    if (row == Form::Name) {
        // size() counts UTF-16 units. An over-long name is replaced by m_lastName, and since
        // setText does not emit textEdited, this method is not entered again.
        if (typed.size() > LeaderInsuranceLogic::kNameMaxLength && typed.size() > m_lastName.size()) {
            if (m_fields[row])
                m_fields[row]->setText(m_lastName);
            showMessage(text("姓名的最大长度为%ld").replace(QStringLiteral("%ld"),
                                                          QString::number(LeaderInsuranceLogic::kNameMaxLength)));
            return;
        }
        m_lastName = typed;
    }
}

// Stores a finished field in the form. Qt emits editingFinished both on Return and on loss of
// focus, so this can run twice for the same text. A row the user has not touched is left out,
// which keeps its history value and raises no message about it.
void QXOutingApplyInsuranceViewController::endEditing(Row row)
{
    const QString typed = m_fields[row] ? m_fields[row]->text() : QString();
    std::optional<QString> message;
    if (row == Form::Name) {
        if (m_form.isTouched(row))
            m_form.setValue(row, typed);
    } else if (row == Form::CardCode) {
        if (m_form.isTouched(row)) {
            // The form may take birthday and sex from the card number, so both rows are redrawn
            // whether or not a message came back.
            message = m_form.endEditingCardCode(typed);
            reloadRow(Form::Birthday);
            reloadRow(Form::Sex);
        }
    } else if (row == Form::Mobile) {
        if (m_form.isTouched(row))
            message = m_form.endEditingMobile(typed);
    }
    // Cleared only while it still points to this field; an edit that has since begun in another
    // field stays recorded.
    if (m_editingTextFiled == m_fields[row])
        m_editingTextFiled = nullptr;
    if (message)
        showMessage(*message);
}

// Clearing the focus makes the field emit editingFinished, which runs endEditing before this call
// returns, so m_form is up to date afterwards. m_editingTextFiled is set at the first typed
// change, not when a field merely gains focus.
void QXOutingApplyInsuranceViewController::endAllEditing()
{
    if (m_editingTextFiled)
        m_editingTextFiled->clearFocus();
}

void QXOutingApplyInsuranceViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    endAllEditing();
}

void QXOutingApplyInsuranceViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Must come before the switch: a card number still being typed can set the birthday, and the
    // date picker below takes its start date from the form.
    endAllEditing();
    QPointer<QXOutingApplyInsuranceViewController> self(this);
    switch (indexPath.row) {
    case Form::CardKind: {
        auto *sheet = new LYTActionSheet(QString(), text("取消"),
                                         QStringList{LeaderInsuranceLogic::idCardText(), LeaderInsuranceLogic::passportText()});
        // The index follows the order of the list given to the sheet: 0 is the ID card, and any
        // other value is taken as the passport.
        sheet->showInView(view(), [self](qint64 index) {
            if (self)
                self->reloadLisenceCellWithTitle(index == 0 ? LeaderInsuranceLogic::idCardText()
                                                            : LeaderInsuranceLogic::passportText());
        });
        break;
    }
    case Form::Sex: {
        auto *sheet = new LYTActionSheet(QString(), text("取消"),
                                         QStringList{LeaderInsuranceLogic::maleText(), LeaderInsuranceLogic::femaleText()});
        sheet->showInView(view(), [self](qint64 index) {
            if (self)
                self->reloadSexCellWithTitle(index == 0 ? LeaderInsuranceLogic::maleText()
                                                        : LeaderInsuranceLogic::femaleText());
        });
        break;
    }
    case Form::Birthday: {
        auto *picker = new DatePickerView(tableView, tableView->rectForRowAtIndexPath(indexPath), view());
        picker->setIndexPath(indexPath);
        picker->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Date);
        // A birthday cannot lie in the future, so the picker stops at the current time.
        picker->datePicker()->setMaximumDate(platform::Clock::now());
        picker->datePicker()->setDate(m_form.pickerStartDate().startOfDay());
        picker->setPickedDateBlock([self](DatePickerView *, const QDateTime &date) {
            if (self)
                self->reloadBirthdayCellWithBirthday(date.date());
        });
        picker->showAnimated(true, 0.25);
        break;
    }
    default:
        // The choice rows have cases of their own, so this is reached for the text rows: a tap
        // anywhere on the row, not just on the field, starts typing.
        if (m_fields[indexPath.row])
            m_fields[indexPath.row]->setFocus();
        break;
    }
}

// The value is stored before the row is reloaded because the rebuilt cell reads it back from
// m_form. The sex and birthday methods below depend on the same order.
void QXOutingApplyInsuranceViewController::reloadLisenceCellWithTitle(const QString &title)
{
    m_form.setValue(Form::CardKind, title);
    reloadRow(Form::CardKind);
}

void QXOutingApplyInsuranceViewController::reloadSexCellWithTitle(const QString &title)
{
    m_form.setValue(Form::Sex, title);
    reloadRow(Form::Sex);
}

void QXOutingApplyInsuranceViewController::reloadBirthdayCellWithBirthday(const QDate &date)
{
    m_form.setBirthday(date);
    reloadRow(Form::Birthday);
}

// While a field is being edited its text is ahead of m_form, so the field wins. The form's value
// serves choice rows and text rows without a cell.
QString QXOutingApplyInsuranceViewController::subTitleWithRow(Row row) const
{
    if (isTextRow(row) && m_fields[row])
        return m_fields[row]->text();
    return m_form.value(row);
}

// Server messages are passed here unchecked, and an empty one shows nothing.
void QXOutingApplyInsuranceViewController::showMessage(const QString &message)
{
    if (!message.isEmpty())
        ViewControllerProgress::showMessage(this, message);
}

// Works on a copy, so a failed check leaves m_form and its touched marks unchanged. The fields are
// read directly because the tap may come before endEditing has stored the last text.
std::optional<KRActivityInsuranceApplyInfo> QXOutingApplyInsuranceViewController::takeEntries()
{
    // The values at the moment of the tap, a field still being edited included.
    Form form = m_form;
    for (const Row row : {Form::Name, Form::CardCode, Form::Mobile})
        form.setValue(row, subTitleWithRow(row));
    if (const auto message = form.validationMessage()) {
        showMessage(*message);
        return std::nullopt;
    }
    const KRActivityInfoPtr outing = activityInfo();
    const auto user = AccountManager::loggedInUserInfo();
    if (!outing)
        return std::nullopt;
    // Without a logged-in user the record carries 0 as its uid.
    return form.record(outing->activityID, user ? user->uid : 0);
}

// Keeps the flag and the button's state together. The flag is the real guard, since
// tapFooterButton can be called without the button.
void QXOutingApplyInsuranceViewController::setCommitting(bool committing)
{
    m_committing = committing;
    if (m_footerButton)
        m_footerButton->setEnabled(!committing);
}

void QXOutingApplyInsuranceViewController::tapFooterButton()
{
    // One application at a time; the server keeps one per outing and person.
    if (m_committing)
        return;
    const std::optional<KRActivityInsuranceApplyInfo> record = takeEntries();
    if (!record)
        return;
    // Set only once the entries have passed, so a rejected form leaves the button usable at once.
    setCommitting(true);
    ViewControllerProgress::startLoading(this);
    QPointer<QXOutingApplyInsuranceViewController> self(this);
    OutingsHttpHelper::outingApplyInsurance(*record, [self](qint32 code, const QString &message, qint32 flag, qint32 left) {
        if (!self)
            return;
        // Released before the code is looked at, so the user can try again after a failure.
        self->setCommitting(false);
        ViewControllerProgress::stopLoading(self);
        if (code != 0) {
            self->showMessage(message);
            return;
        }
        auto *success = new QXOutingApplyInsuranceSuccessViewController;
        // The server's integer flag becomes a bool: with flag 1 and left 12, the next screen gets
        // isNoExemption true and leftDay 12.
        success->setIsNoExemption(flag != 0);
        success->setTotalFreeDay(LeaderInsuranceLogic::kTotalFreeDay);
        success->setLeftDay(left);
        if (self->navigationController())
            self->navigationController()->pushViewController(success, true);
    });
}
