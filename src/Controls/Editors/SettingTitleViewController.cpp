#include "Controls/Editors/SettingTitleViewController.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Text/StringValidators.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>

#include <algorithm>

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

SettingTitleViewController::SettingTitleViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

SettingTitleViewController::~SettingTitleViewController() = default;

void SettingTitleViewController::loadView()
{
    UIBaseTableViewController::loadView();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    if (!m_prompt.isNull()) {
        auto *label = new QLabel;
        label->setFont(KitStyle::font(FontRole::Text));
        CellStyle::setTextColor(label, CellStyle::kLightGray);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(m_prompt);
        // Fitted to the screen's width less 60 points, centred across it. The view is not
        // sized yet while it loads, so the screen's width stands for it.
        const int screenWidth = platform::kDefaultWindowSize.width();
        const QSizeF size = TextSizing::boundingSize(m_prompt, label->font(), QSizeF(screenWidth - 60, 0));
        label->setContentsMargins(30, 0, 30, 0);
        label->resize(screenWidth, int(std::ceil(size.height())));
        table->setTableFooterView(label);
        m_promptLabel = label;
    }
}

void SettingTitleViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    QPointer<SettingTitleViewController> self(this);
    if (GlobalConfig::isPresentedStack(*this)) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    GlobalConfig::dismissView(*self);
            }));
    }
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("save")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->save();
        }));
}

void SettingTitleViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The table sizes its footer when it loads its rows, not when it is resized.
    if (m_promptLabel)
        m_promptLabel->resize(tableView()->width(), m_promptLabel->height());
}

int SettingTitleViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

double SettingTitleViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return 44;
}

double SettingTitleViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

platform::TableViewCell *SettingTitleViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &)
{
    auto *cell = qobject_cast<TextFieldCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new TextFieldCell(platform::TableViewCell::Style::Default, kCellIdentifier,
                                 QSize(tableView->width(), 44));
    EditableLineEdit *field = cell->textField();
    field->setShouldChangeCharacters(
        [this](int start, int length, const QString &replacement) { return shouldChangeCharacters(start, length, replacement); });
    field->setText(m_text);
    field->setKeyboardType(m_keyboardType);
    return cell;
}

void SettingTitleViewController::willDisplayCell(platform::TableView *, platform::TableViewCell *cell,
                                                 const platform::IndexPath &)
{
    // The keyboard opens at once; focus is taken once the row is on screen.
    if (auto *row = qobject_cast<TextFieldCell *>(cell)) {
        QPointer<EditableLineEdit> field(row->textField());
        platform::Dispatch::asyncOnMain([field] {
            if (field)
                field->becomeFirstResponder();
        });
    }
}

TextFieldCell *SettingTitleViewController::textFieldCell() const
{
    if (!isViewLoaded())
        return nullptr;
    auto *self = const_cast<SettingTitleViewController *>(this);
    return qobject_cast<TextFieldCell *>(self->tableView()->cellForRowAtIndexPath({0, 0}));
}

bool SettingTitleViewController::shouldChangeCharacters(int, int length, const QString &replacement)
{
    if (m_textMaxLength == 0 || replacement.size() <= length)
        return true;
    TextFieldCell *cell = textFieldCell();
    if (!cell || cell->textField()->text().size() < m_textMaxLength)
        return true;
    if (!m_lengthMessage || !m_lengthMessage->isShown())
        m_lengthMessage = ViewProgress::showMessage(
            view(), formatText(KRLocalizedString(QStringLiteral("最大长度为%ld")), {m_textMaxLength}));
    return false;
}

void SettingTitleViewController::save()
{
    TextFieldCell *cell = textFieldCell();
    const QString text = cell ? cell->textField()->text() : m_text;
    if (cell)
        cell->textField()->resignFirstResponder();
    saveChecked(text);
}

bool SettingTitleViewController::saveChecked(const QString &text)
{
    if (!StringValidators::isValidString(text) && !m_textCanEmpty) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("内容不能为空")));
        return false;
    }
    if (m_textMaxLength != 0 && text.size() > m_textMaxLength) {
        ViewProgress::showMessage(view(),
                                  formatText(KRLocalizedString(QStringLiteral("文本最大长度为%ld")), {m_textMaxLength}));
        return false;
    }
    saveWithText(text);
    return true;
}

void SettingTitleViewController::saveWithText(const QString &text)
{
    QPointer<SettingTitleViewController> self(this);
    if (deliver(text) && self && !m_isLockAutomaticDismiss)
        GlobalConfig::dismissView(*this);
}

bool SettingTitleViewController::deliver(const QString &text)
{
    QPointer<SettingTitleViewController> self(this);
    if (m_delegate && !m_delegate->isValidText(this, text)) {
        const QString message = m_delegate->settingTitleViewController(this);
        if (!message.isEmpty()) {
            ViewProgress::showMessage(view(), message, 2.0);
            return false;
        }
    }
    if (m_delegate)
        m_delegate->didSaveWithText(this, text, m_indexPath);
    if (self && m_textFinishBlock)
        m_textFinishBlock(this, text);
    return bool(self);
}

void SettingTitleViewController::confirmWithText(const QString &text)
{
    // Closed once, here, whether or not the screen is locked open; a rejected text keeps it.
    QPointer<SettingTitleViewController> self(this);
    if (deliver(text) && self)
        GlobalConfig::dismissView(*this);
}

void SettingTitleViewController::clickedButtonAtIndex(int buttonIndex, int cancelButtonIndex)
{
    if (buttonIndex == cancelButtonIndex)
        return;
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
