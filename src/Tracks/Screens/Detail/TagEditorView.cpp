/*
 * Runs a tag chooser made of two chip lists with an input row between them, stacked by hand
 * instead of by a Qt layout. A tag typed in the field or tapped among the suggestions goes through
 * addTagToList, which asks the delegate, adds the chip, moves the rows and then reports the
 * addition. Removing a chosen tag takes two taps: the first asks for confirmation, the second
 * drops the chip and tells the delegate. The chip lists only compute the height they need, so the
 * editor applies it and shifts the rows below after chips are added or removed.
 */
#include "Tracks/Screens/Detail/TagEditorView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

TagEditorView::TagEditorView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int W = frame.width();
    m_tagListView = new TagListView(TagListView::Look::Chosen, this);
    m_tagListView->setGeometry(0, 0, W, 0);
    m_tagListView->onTapChip = [this](QPushButton *chip) { m_tagListView->showDeleteConfirmation(chip); };
    m_tagListView->onConfirmDelete = [this](QPushButton *chip) {
        // The text is read before the chip goes, because the delegate is told last, when the list
        // and the rows are already up to date.
        const QString text = chip->property("tagText").toString();
        m_tagListView->removeChip(chip);
        expandTagListView(m_tagListView, false);
        layoutEditor();
        if (TagEditorViewDelegate *d = delegate())
            d->tagEditorViewDidRemoveTag(this, text);
    };

    m_inputView = new QWidget(this);
    m_inputView->setGeometry(0, 3, W, kInputHeight);
    auto *icon = new platform::ImageView(m_inputView);
    icon->setGeometry(0, 0, 40, 40);
    icon->setImage(Icons::image(IconId::Edit, 24, PaletteRole::Brand));
    m_tagField = new QLineEdit(m_inputView);
    m_tagField->setFont(TagListView::chipFont());
    m_tagField->setPlaceholderText(KRLocalizedString(QStringLiteral("输入标签")));
    // The 110 taken off is the 40 px icon, a 5 px gap and the 65 px button. With W = 320 the field
    // spans x 40 to 250 and the button 255 to 320; below 110 the field width stops at zero.
    m_tagField->setGeometry(40, 0, std::max(0, W - 110), kInputHeight);
    m_tagField->installEventFilter(this);
    connect(m_tagField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });
    m_addButton = new QPushButton(KRLocalizedString(QStringLiteral("添加")), m_inputView);
    m_addButton->setFont(TagListView::chipFont());
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }").arg(Palette::css(PaletteRole::Brand)));
    m_addButton->setGeometry(m_tagField->geometry().right() + 1 + 5, 0, 65, kInputHeight);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addTagButtonTapped(); });

    m_suggestTagListView = new TagListView(TagListView::Look::Suggested, this);
    m_suggestTagListView->setGeometry(0, m_inputView->geometry().bottom() + 1, W, 0);
    // The tapped chip is passed as the source so that the new chip can start its flight there. The
    // suggestion itself stays in its list.
    m_suggestTagListView->onTapChip = [this](QPushButton *chip) { addTagToList(chip->property("tagText").toString(), chip); };
}

TagEditorViewDelegate *TagEditorView::delegate() const
{
    // A null guard alone could also mean that the delegate was never a QObject, hence the separate
    // flag. A destroyed QObject delegate reads as none; any other delegate is a plain pointer, so
    // its owner must call setDelegate(nullptr) before destroying it.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void TagEditorView::setDelegate(TagEditorViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void TagEditorView::setTags(const QStringList &tags)
{
    m_tagListView->removeAllTags();
    // Chips are added without layout and laid out once at the end. The delegate is neither asked
    // nor told about tags set this way.
    for (const QString &tag : tags)
        m_tagListView->addTag(tag, false);
    m_tagListView->layoutChips();
    expandTagListView(m_tagListView, false);
    layoutEditor();
}

void TagEditorView::setSuggestedTags(const QStringList &tags)
{
    m_suggestedTags = tags;
    m_suggestTagListView->removeAllTags();
    for (const QString &tag : tags)
        m_suggestTagListView->addTag(tag, false);
    m_suggestTagListView->layoutChips();
    expandTagListView(m_suggestTagListView, false);
    layoutEditor();
}

void TagEditorView::addTagToList(const QString &tag, QWidget *source)
{
    // Without a delegate each tag is accepted, duplicates included, since the list does not
    // compare texts.
    if (TagEditorViewDelegate *d = delegate(); d && !d->tagEditorViewShouldAddTag(this, tag))
        return;
    QPushButton *chip = m_tagListView->addTag(tag, true);
    expandTagListView(m_tagListView, false);
    layoutEditor();
    // The chip flies in from where the tag came from.
    const QRect place = chip->geometry();
    // Positions are relative to the chosen list, where the chip already has its final place. A
    // suggestion at x 100 in the first line has bottom() 27, so its copy starts at x 100 and 27 +
    // 1 + 40 = 68 px below its place. An unknown source leaves start equal to place and nothing
    // moves.
    QRect start = place;
    if (source == m_tagField)
        start.moveTo(40, place.y() + 40);
    else if (source && source->parentWidget() == m_suggestTagListView)
        start.moveTo(source->x(), place.y() + source->geometry().bottom() + 1 + 40);
    if (platform::Animation::isEnabled() && start != place) {
        auto *fade = new QGraphicsOpacityEffect(chip);
        fade->setOpacity(0);
        chip->setGraphicsEffect(fade);
        chip->setGeometry(start);
        platform::Animation::animate(chip, "geometry", place, 0.3, platform::Animation::Curve::EaseOut, {});
        platform::Animation::animate(fade, "opacity", 1.0, 0.3, platform::Animation::Curve::EaseOut, {});
    }
    if (TagEditorViewDelegate *d = delegate())
        d->tagEditorViewDidAddTag(this, tag);
}

void TagEditorView::addTagButtonTapped()
{
    textFieldShouldReturn();
}

bool TagEditorView::textFieldShouldReturn()
{
    const QString text = m_tagField->text();
    // False means there was nothing to add; true means the text was handed to addTagToList, even
    // if the delegate turned it down.
    if (text.isEmpty())
        return false;
    addTagToList(text, m_tagField);
    m_tagField->clear();
    return true;
}

void TagEditorView::expandTagListView(TagListView *list, bool animated)
{
    const QRect target(list->x(), list->y(), list->width(), list->contentHeight());
    if (animated && platform::Animation::isEnabled())
        platform::Animation::animate(list, "geometry", target, 0.3, platform::Animation::Curve::EaseInOut, {});
    else
        list->setGeometry(target);
}

void TagEditorView::layoutEditor()
{
    const int W = width();
    m_tagListView->setGeometry(0, 0, W, m_tagListView->contentHeight());
    // QRect::bottom() is the last row inside, so + 1 gives the first free one. With one line of
    // chips (28 px) the input row starts at 27 + 1 + 3 = 31 and the suggestions at 70 + 1 = 71.
    // With no chips bottom() is -1 and the row starts at 3, as in the constructor.
    m_inputView->setGeometry(0, m_tagListView->geometry().bottom() + 1 + 3, W, kInputHeight);
    m_suggestTagListView->setGeometry(0, m_inputView->geometry().bottom() + 1, W, m_suggestTagListView->contentHeight());
}

void TagEditorView::sizeToFit()
{
    layoutEditor();
    // The resize may bring layoutEditor back through resizeEvent. That ends there, because
    // layoutEditor moves the children and leaves the editor's own size alone.
    resize(width(), m_suggestTagListView->geometry().bottom() + 1);
}

void TagEditorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEditor();
}

bool TagEditorView::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the field may be on its way out, when reading its guard is undefined.
    if (event->type() == QEvent::FocusIn && watched == m_tagField) {
        if (TagEditorViewDelegate *d = delegate())
            d->tagEditorViewDidBeginEditing(this);
    } else if (event->type() == QEvent::FocusOut && watched == m_tagField) {
        if (TagEditorViewDelegate *d = delegate())
            d->tagEditorViewDidEndEditing(this);
    }
    // Focus changes are only watched, so the event still goes on to the field.
    return QWidget::eventFilter(watched, event);
}
