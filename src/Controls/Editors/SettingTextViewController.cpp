/*
 * Edits one longer text in a table with a single row and passes it on when the user saves. The
 * cell is filled from m_text; save() reads the text back from the cell, checks it with
 * isCanSaveWithText(), then tells the delegate, calls the finish block and closes the screen if
 * set to do so, in that order. The back button takes another path: it saves nothing, and the
 * delegate may keep the screen open. Callbacks hold the screen weakly, as it may be gone when they
 * run.
 */
#include "Controls/Editors/SettingTextViewController.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Keyboard.h"

#include <algorithm>

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");

// Nothing, or white space and line ends alone.
bool isBlankString(const QString &text)
{
    // all_of is true for an empty range, which is what makes an empty text blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}
} // namespace

SettingTextViewController::SettingTextViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

SettingTextViewController::~SettingTextViewController() = default;

void SettingTextViewController::loadView()
{
    UIBaseTableViewController::loadView();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
}

void SettingTextViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    QPointer<SettingTextViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("save")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->save();
        }));
    // The back button the screen hooks put there asks the delegate first.
    if (platform::BarButtonItem *back = navigationItem()->leftBarButtonItem())
        back->setAction([self](platform::BarButtonItem *) {
            if (self)
                self->tapBackButton();
        });
}

int SettingTextViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

double SettingTextViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return 120;
}

double SettingTextViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

platform::TableViewCell *SettingTextViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &)
{
    auto *cell = qobject_cast<TextViewCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The placeholder and the limit are given once, when the cell is made, and only then is the
    // focus asked for; a reused cell just gets its text again.
    if (!cell) {
        cell = new TextViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
        if (!m_placeholder.isEmpty())
            cell->textView()->setPlaceholder(m_placeholder);
        m_focusPending = true;
        cell->setMaxCount(m_maxCount);
    }
    cell->textView()->setText(m_text);
    return cell;
}

void SettingTextViewController::willDisplayCell(platform::TableView *, platform::TableViewCell *cell,
                                                const platform::IndexPath &)
{
    // A new row takes the focus (the keyboard opens) once it is on screen.
    auto *row = qobject_cast<TextViewCell *>(cell);
    if (!row || !m_focusPending)
        return;
    // Cleared before the focus is set, so showing the same row again does not pull the focus back
    // to it.
    m_focusPending = false;
    QPointer<ExtensionTextView> text(row->textView());
    // The focus is set from a queued call, and the cell may be gone by then, hence the weak
    // pointer.
    platform::Dispatch::asyncOnMain([text] {
        if (text)
            text->setFocus(Qt::OtherFocusReason);
    });
}

TextViewCell *SettingTextViewController::textViewCell() const
{
    // Before the view is loaded there is no cell to look up; save() then falls back on m_text.
    if (!isViewLoaded())
        return nullptr;
    auto *self = const_cast<SettingTextViewController *>(this);
    return qobject_cast<TextViewCell *>(self->tableView()->cellForRowAtIndexPath({0, 0}));
}

void SettingTextViewController::tapBackButton()
{
    // Without a delegate there is nobody to ask, and the screen closes.
    if (m_delegate && !m_delegate->canDismissDidTapBackButtonWithSettingTextViewController(this))
        return;
    GlobalConfig::dismissView(*this);
}

// The limit counts UTF-16 units: with a limit of 10, a text of 10 passes and one of 11 is refused,
// and a character made of a surrogate pair counts as two. A limit of 0 sets none.
bool SettingTextViewController::isCanSaveWithText(const QString &text, bool withAlert)
{
    QString refusal;
    // Tested first, so a text of spaces alone that is also too long gets the message about empty
    // content. Where blank text is allowed, it must still keep to the limit.
    if (isBlankString(text) && !m_canEmpty)
        refusal = KRLocalizedString(QStringLiteral("内容不能为空或空格"));
    else if (m_maxCount != 0 && quint64(text.size()) > m_maxCount)
        refusal = formatText(KRLocalizedString(QStringLiteral("最多%ld字")), {qint64(m_maxCount)});
    if (refusal.isEmpty())
        return true;
    if (withAlert)
        ViewProgress::showMessage(view(), refusal);
    return false;
}

void SettingTextViewController::save()
{
    TextViewCell *cell = textViewCell();
    const QString text = cell ? cell->textView()->toPlainText() : m_text;
    if (!isCanSaveWithText(text, true))
        return;
    // A refused text has returned above with the focus untouched, so the user can go on correcting
    // it.
    if (cell)
        cell->textView()->clearFocus();
    // The delegate or the finish block may delete the screen, so this pointer is tested before
    // each later step that uses a member.
    QPointer<SettingTextViewController> self(this);
    if (m_delegate)
        m_delegate->didSaveWithText(this, text, m_indexPath);
    if (self && m_textFinishBlock)
        m_textFinishBlock(this, text);
    if (self && m_isPopWhenDidSaveText)
        GlobalConfig::dismissView(*this);
}
