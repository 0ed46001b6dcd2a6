/*
 * Shows a screen with a single text field and hands its text to a callback when the user saves.
 * showEditViewControllerBy() fills a new screen and pushes it; loadView() then builds the field
 * and the tap recognizer, and viewDidLoad() adds the save button and copies the stored values into
 * the field. From then on the field holds the current text, and saveTheTrackInfo() reads it from
 * there, calls the block and pops the screen. The block may close or delete the screen itself, so
 * that last step checks first.
 */
#include "Controls/Editors/KOEditTextViewController.h"

#include "Controls/Editors/KRTextField.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QResizeEvent>

namespace {

// The screen's view: keeps the field across the full width as the window changes size.
class EditTextView : public QWidget
{
public:
    using QWidget::QWidget;
    QPointer<QWidget> field;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (field)
            field->setGeometry(0, KOEditTextViewController::kFieldTop, width(), KOEditTextViewController::kFieldHeight);
    }
};

} // namespace

KOEditTextViewController::KOEditTextViewController(QObject *parent) : KorvaViewController(parent) {}

KOEditTextViewController::~KOEditTextViewController() = default;

KOEditTextViewController *KOEditTextViewController::showEditViewControllerBy(KorvaViewController *from,
                                                                             const QString &title,
                                                                             const QString &originText,
                                                                             const QString &placeholder,
                                                                             SaveBlock saveBlock)
{
    if (!from || !saveBlock || !from->navigationController())
        return nullptr;
    auto *screen = new KOEditTextViewController;
    screen->setTitle(title.isEmpty() ? KRLocalizedString(QStringLiteral("编辑")) : title);
    // Filled before the push because viewDidLoad() copies the text and the placeholder into the
    // field once; a setter called after that changes only the stored value.
    screen->setOriginText(originText);
    screen->setPlaceHolder(placeholder);
    screen->setSaveBlock(std::move(saveBlock));
    from->pushViewController(screen);
    return screen;
}

void KOEditTextViewController::loadView()
{
    auto *view = new EditTextView;
    auto *field = new KRTextField(view);
    field->setFont(KitStyle::font(FontRole::Title));
    field->setTextMargins(15, 0, 15, 0);
    platform::setBackgroundColor(field, Qt::white);
    // A first size only; EditTextView::resizeEvent() fits the width to the view afterwards.
    field->setGeometry(0, kFieldTop, platform::kDefaultWindowSize.width(), kFieldHeight);
    view->field = field;
    m_textEditView = field;
    // Return closes the keyboard and does nothing else.
    connect(field, &QLineEdit::returnPressed, this, &KOEditTextViewController::editViewDidEndOnExit);

    auto *tap = new platform::TapGestureRecognizer(view);
    QPointer<QWidget> weakView(view);
    tap->setAction([this, weakView](platform::GestureRecognizer &recognizer) {
        // The point is taken in this view, the field's parent, because handleTapGesture() compares
        // it with the field's geometry.
        if (weakView && recognizer.state() == platform::GestureRecognizer::State::Recognized)
            handleTapGesture(recognizer.locationInView(weakView).toPoint());
    });
    setView(view);
}

void KOEditTextViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));

    QPointer<KOEditTextViewController> self(this);
    navigationItem()->setRightBarButtonItem(new AKBarButtonItem(
        KRLocalizedString(QStringLiteral("保存")), platform::BarButtonItem::Style::Bordered,
        [self](platform::BarButtonItem *) {
            if (self)
                self->saveTheTrackInfo();
        },
        this));

    if (!m_originText.isEmpty())
        m_textEditView->setText(m_originText);
    if (!m_placeHolder.isEmpty())
        m_textEditView->setPlaceholderText(m_placeHolder);
    m_textEditView->setFocus(Qt::OtherFocusReason);
}

void KOEditTextViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    // A field that was not yet on screen when asked takes the focus now.
    if (m_textEditView && !m_textEditView->hasFocus())
        m_textEditView->setFocus(Qt::OtherFocusReason);
}

void KOEditTextViewController::saveTheTrackInfo()
{
    QPointer<KOEditTextViewController> self(this);
    if (m_saveBlock) {
        // The copy keeps the callable alive while it runs, even if the block deletes the screen or
        // replaces m_saveBlock.
        const SaveBlock block = m_saveBlock;
        block(this, m_textEditView ? m_textEditView->text() : QString());
    }
    // The block may have deleted the screen; no member may be touched then.
    if (!self)
        return;
    // Pops only while this screen is on top: if the block has popped it already, or pushed another
    // over it, the stack is left alone.
    if (platform::NavigationController *navigation = navigationController())
        if (navigation->topViewController() == this)
            navigation->popViewController(true);
}

void KOEditTextViewController::handleTapGesture(const QPoint &point)
{
    // The field covers y from 84 to 127, so within its width a tap at 100 keeps the keyboard and
    // one at 128 closes it.
    if (m_textEditView && !m_textEditView->geometry().contains(point))
        m_textEditView->clearFocus();
}

// Nothing is left to do here: EditableLineEdit drops the focus before it emits returnPressed, and
// the text is handed over only by saveTheTrackInfo().
void KOEditTextViewController::editViewDidEndOnExit() {}
