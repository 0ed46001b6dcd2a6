/*
 * Edits one text in a single-line field or a multi-line view, then hands it back and pops itself.
 * Editor type, starting text and limit are read once, as the view loads, so an opener sets them
 * before that. Each change in the field passes through textDidChange, which updates the counter
 * and queues a cut for text over the limit. finishEdit cuts once more, reports to the delegate and
 * then to the handler, and leaves the screen last.
 */
#include "Teams/Screens/Detail/TeamTextEditViewController.h"

#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Base/Text/TextLimit.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Teams/Screens/Detail/TeamTextEditField.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

namespace {
constexpr int kEditorFieldTop = 20;
constexpr int kEditorFieldHeight = 44;
constexpr int kEditorEditorHeight = 150;
} // namespace

TeamTextEditViewController::TeamTextEditViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_textCountLimit(TeamTextEditField::kDefaultTextCountLimit)
{
}

TeamTextEditViewController::~TeamTextEditViewController() = default;

TeamTextEditField *TeamTextEditViewController::textField() const
{
    return m_textField;
}

TeamTextEditView *TeamTextEditViewController::textView() const
{
    return m_textView;
}

void TeamTextEditViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));

    // The callbacks may run after the controller is gone, so they hold a weak pointer and check
    // it.
    QPointer<TeamTextEditViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("完成")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->finishEdit();
        },
        this));

    if (m_editType == 0) {
        auto *field = new TeamTextEditField(view());
        // The limit goes first because setting it shows a zero count, which setText then replaces
        // with the real one.
        field->setTextCountLimit(m_textCountLimit);
        field->setText(m_preText);
        // The return key finishes like "完成", once the field is done with the key press.
        field->setShouldReturn([self] {
            platform::Dispatch::asyncOnMain([self] {
                if (self)
                    self->finishEdit();
            });
            return true;
        });
        // Connected after the starting text is in, so that text does not reach the slot by signal;
        // the direct call below handles it.
        connect(field, &QLineEdit::textChanged, this, &TeamTextEditViewController::textDidChange);
        m_textField = field;
        // A starting text over the limit is cut as a typed one would be.
        textDidChange();
    } else {
        auto *editor = new TeamTextEditView(view());
        editor->setText(m_preText);
        m_textView = editor;
    }
    viewDidLayoutSubviews();
}

void TeamTextEditViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // With top at 64 the field takes 84 to 128, while the multi-line view takes 64 to 214.
    const int top = NavigationBarConfit::contentRect(this).top();
    const int w = view()->width();
    if (m_textField)
        m_textField->setGeometry(0, top + kEditorFieldTop, w, kEditorFieldHeight);
    if (m_textView)
        m_textView->setGeometry(0, top, w, kEditorEditorHeight);
}

void TeamTextEditViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    if (m_textField)
        m_textField->becomeFirstResponder();
    if (m_textView)
        m_textView->becomeFirstResponder();
}

void TeamTextEditViewController::textDidChange()
{
    if (!m_textField)
        return;
    m_textField->showCount();
    if (m_textField->text().size() <= m_textField->textCountLimit())
        return;
    // The over-long text shows for the change that brought it, then is cut; the cut never
    // splits a character the user sees (an emoji, a letter with its accent).
    QPointer<TeamTextEditField> field = m_textField;
    // With a limit of 12, a text of 15 shows "15/12" until this runs. The setText inside brings
    // textDidChange round again, which stops once the text fits.
    platform::Dispatch::asyncOnMain([field] {
        // Several changes can each queue a cut, and the field may be gone or shortened by then, so
        // the length is tested afresh.
        if (!field || field->text().size() <= field->textCountLimit())
            return;
        field->setText(TextLimit::cutToLength(field->text(), field->textCountLimit()));
    });
}

void TeamTextEditViewController::finishEdit()
{
    std::optional<QString> result;
    // The multi-line text is not tested for blankness, so a description can be emptied.
    if (m_textView) {
        m_textView->textView()->clearFocus();
        result = TextLimit::cutToLength(m_textView->text(), m_textView->textCountLimit());
    } else if (m_textField) {
        m_textField->resignFirstResponder();
        // Finished before the deferred cut came round: the caller still never gets more.
        const QString text = TextLimit::cutToLength(m_textField->text(), m_textField->textCountLimit());
        // Spaces alone count as blank, but an accepted text keeps its outer spaces.
        if (!text.trimmed().isEmpty())
            result = text;
        else if (title() != KRLocalizedString(QStringLiteral("昵称"))) {
            // The refusal leaves the editor open and tells neither the delegate nor the handler.
            ViewControllerProgress::showMessage(
                this, KRLocalizedString(QStringLiteral("%@不能为空")).replace(QStringLiteral("%@"), title()));
            return;
        }
    }
    // Either callback may destroy this controller, so members are touched again only after a look
    // at self.
    QPointer<TeamTextEditViewController> self(this);
    if (m_delegate)
        m_delegate->finishedEditText(this, result, m_identifyString);
    if (self && m_finished)
        m_finished(result, m_identifyString);
    if (!self)
        return;
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
