/*
 * Edits one text in a single-row table and sends it to the server. The save button runs save,
 * which reads the field, checks it with checkText and, if it passes, starts the request;
 * modifyPropertiesResponse then ends the loading state and either informs the delegate and closes
 * the screen or shows the error. The row may have no cell at a given moment, in which case the
 * stored text is used. Callbacks hold the screen or the field weakly, as both can be gone when
 * they run.
 */
#include "Profile/Screens/Editor/SettingPropertyViewController.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Text/StringCutting.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include <QLabel>

#include <cmath>

namespace {

const QString kPropertyFieldCellIdentifier = QStringLiteral("propertyFieldCell");

using platform::keytext::text;

// Only the ASCII digits 0 to 9 count, so full-width digits do not make a text all numeric. An
// empty text is not all digits.
bool isAllDigits(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (QChar c : value) {
        if (c < QChar('0') || c > QChar('9'))
            return false;
    }
    return true;
}

} // namespace

SettingPropertyViewController::SettingPropertyViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

SettingPropertyViewController::~SettingPropertyViewController() = default;

void SettingPropertyViewController::setDelegate(SettingPropertyViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // The cast finds the QObject side of the delegate, if it has one. The flag remembers that
    // there was one, because the weak pointer alone is null both for a destroyed QObject and for a
    // delegate that never was a QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

SettingPropertyViewControllerDelegate *SettingPropertyViewController::delegate() const
{
    // A QObject delegate that is gone hears nothing.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void SettingPropertyViewController::loadView()
{
    UIBaseTableViewController::loadView();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    // The prompt is read only here, so it has to be set before the view loads.
    if (!m_prompt.isEmpty()) {
        auto *label = new QLabel;
        label->setFont(KitStyle::font(FontRole::Text));
        CellStyle::setTextColor(label, CellStyle::kLightGray);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(m_prompt);
        const int screenWidth = platform::kDefaultWindowSize.width();
        // The text is measured at the width left by the two margins of 30, so its wrapped height
        // matches the label. A height of 33.2 becomes 34 + 16 = 50.
        const QSizeF size = TextSizing::boundingSize(m_prompt, label->font(), QSizeF(screenWidth - 60, 0));
        label->setContentsMargins(30, 0, 30, 0);
        label->resize(screenWidth, int(std::ceil(size.height())) + 16);
        table->setTableFooterView(label);
        m_promptLabel = label;
    }
}

void SettingPropertyViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    QPointer<SettingPropertyViewController> self(this);
    // Only a presented stack gets a cancel button.
    if (GlobalConfig::isPresentedStack(*this)) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    GlobalConfig::dismissView(*self);
            }));
    }
    m_saveButton = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("save")),
                                               platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                   if (self)
                                                       self->save();
                                               });
    navigationItem()->setRightBarButtonItem(m_saveButton);
}

void SettingPropertyViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Follows the table's width but keeps the height measured in loadView.
    if (m_promptLabel)
        m_promptLabel->resize(tableView()->width(), m_promptLabel->height());
}

int SettingPropertyViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *SettingPropertyViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &)
{
    auto *cell = qobject_cast<TextFieldCell *>(tableView->dequeueReusableCellWithIdentifier(kPropertyFieldCellIdentifier));
    if (!cell) {
        // The return handler is installed once, when the cell is made; text and keyboard type are
        // set below for reused cells too.
        cell = new TextFieldCell(platform::TableViewCell::Style::Default, kPropertyFieldCellIdentifier, QSize(tableView->width(), 44));
        QPointer<EditableLineEdit> field(cell->textField());
        // Return only closes the keyboard; saving is the bar button's.
        cell->textField()->setShouldReturn([field] {
            if (field)
                field->resignFirstResponder();
            return false;
        });
    }
    // m_text is the starting text. Typing is not copied back into it, so building the row again
    // shows the starting text.
    cell->textField()->setText(m_text);
    cell->textField()->setKeyboardType(m_keyboardType);
    return cell;
}

void SettingPropertyViewController::willDisplayCell(platform::TableView *, platform::TableViewCell *cell,
                                                    const platform::IndexPath &)
{
    if (auto *row = qobject_cast<TextFieldCell *>(cell)) {
        QPointer<EditableLineEdit> field(row->textField());
        // Focus is requested in a later turn of the main loop, after the table has finished
        // displaying the row; by then the field may be gone, hence the weak pointer.
        platform::Dispatch::asyncOnMain([field] {
            if (field)
                field->becomeFirstResponder();
        });
    }
}

TextFieldCell *SettingPropertyViewController::textFieldCell() const
{
    // Asking for the table would load the view, so a screen that has not been shown simply has no
    // cell.
    if (!isViewLoaded())
        return nullptr;
    auto *self = const_cast<SettingPropertyViewController *>(this);
    return qobject_cast<TextFieldCell *>(self->tableView()->cellForRowAtIndexPath({0, 0}));
}

QString SettingPropertyViewController::checkText(const QString &value) const
{
    // True for an empty text and for one made only of spaces: three spaces count 3 out of a size
    // of 3. Other white space, such as a tab, is not counted.
    if (!m_textCanEmpty && (value.isEmpty() || value.count(QChar(' ')) == value.size()))
        return platform::keytext::text("内容不能为空");
    if (m_textCannotContainSpace && value.contains(QChar(' ')))
        return platform::keytext::text("内容不能包含空格");
    const qint64 length = qint64(StringCutting::textLength(value));
    // The custom tip replaces both length messages, but only if both limits are set. With limits 4
    // and 20, a length of 3 or 21 gives the tip, while 4 and 20 themselves pass.
    if (m_textMinLength > 0 && m_textMaxLength > 0 && (length < m_textMinLength || length > m_textMaxLength)
        && !m_lengthErrTip.isEmpty())
        return m_lengthErrTip;
    // This also applies to an empty text that textCanEmpty lets through: its length 0 is below any
    // minimum.
    if (m_textMinLength > 0 && length < m_textMinLength)
        return formatText(platform::keytext::text("文本最小长度为%ld字节"), {m_textMinLength});
    if (m_textMaxLength > 0 && length > m_textMaxLength)
        return formatText(platform::keytext::text("文本最大长度为%ld字节"), {m_textMaxLength});
    if (m_notCanBeAllNum && isAllDigits(value))
        return platform::keytext::text("不能全为数字");
    return {};
}

void SettingPropertyViewController::save()
{
    TextFieldCell *cell = textFieldCell();
    // Takes what is in the field now, or the starting text while the row has no cell.
    const QString value = cell ? cell->textField()->text() : m_text;
    if (cell)
        cell->textField()->resignFirstResponder();
    const QString refusal = checkText(value);
    if (!refusal.isEmpty()) {
        ViewControllerProgress::showMessage(this, refusal);
        return;
    }
    // With no property named there is nothing to send; the text has still been checked and a
    // refusal shown.
    if (m_property.isEmpty())
        return;
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("waitting")));
    // Blocks a second tap while the request is running; a failed answer enables the button again.
    if (m_saveButton)
        m_saveButton->setEnabled(false);
    // Made for the first request and kept as a member, so a retry uses the same object.
    if (!m_propertyAssistObject)
        m_propertyAssistObject = std::make_unique<ModifyPropertyAssistObject>();
    QPointer<SettingPropertyViewController> self(this);
    auto answered = [self](qint64 code, const QString &message) {
        if (self)
            self->modifyPropertiesResponse(code, message);
    };
    // The user name has its own request; any other property goes out as a map with one entry,
    // keyed by the property name.
    if (m_property == kModifyUsername)
        m_propertyAssistObject->modifyUserName(value, answered);
    else
        m_propertyAssistObject->modifyProperties({{m_property, value}}, answered);
}

void SettingPropertyViewController::modifyPropertiesResponse(qint64 code, const QString &message)
{
    // Ends the loading state started in save before either outcome is handled.
    ViewControllerProgress::stopLoading(this);
    if (code == 0) {
        TextFieldCell *cell = textFieldCell();
        const QString saved = cell ? cell->textField()->text() : m_text;
        // The delegate may close and destroy this screen in its callback, so the weak pointer is
        // tested before the screen is touched again.
        QPointer<SettingPropertyViewController> self(this);
        if (SettingPropertyViewControllerDelegate *listener = delegate())
            listener->didSaveWithText(this, saved);
        if (self && m_isPopWhenDidSaveText)
            GlobalConfig::dismissView(*this);
        return;
    }
    // A refusal always says so and lets the user try again, also when the server gave no text.
    ViewControllerProgress::showMessage(this, message.isEmpty() ? platform::keytext::text("更新失败，请检查您的网络") : message, 1.0);
    if (m_saveButton)
        m_saveButton->setEnabled(true);
}
