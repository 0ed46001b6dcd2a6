/*
 * Styles AlertView as a confirmation box in the brand colour and builds two variants on it, one
 * with a text box and one with a list of options. Showing an alert records it in a single shared
 * slot, which tells the next one to dim the window. Keyboard notifications move the card by
 * animating its customFrame. In the variants, the text box asks the alert before taking text and
 * the counter follows each change, while a tapped row either toggles in place or replaces the
 * choice and runs the other button's action.
 */
#include "Controls/Alerts/QXAlertView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The pointer empties itself when the alert is destroyed, so an alert deleted without dismiss
// leaves no dangling entry.
QPointer<QXAlertView> &current()
{
    static QPointer<QXAlertView> alert;
    return alert;
}

void styleButtonTitle(QPushButton *button, const QColor &color)
{
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(color.name()));
}

} // namespace

QXAlertView::QXAlertView() : AlertView(QString(), QString(), QString(), QString())
{
    initialSetup();
}

QXAlertView::QXAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                         const QString &otherButtonTitle)
    : AlertView(title, message, cancelButtonTitle, otherButtonTitle)
{
    initialSetup();
}

QXAlertView::~QXAlertView()
{
    // The observers capture this, so they must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QXAlertView *QXAlertView::currentAlert()
{
    return current().data();
}

void QXAlertView::initialSetup()
{
    // Runs once: a subclass constructor calls its own initialSetup, which comes back here after
    // the base constructor has already done the work. A second pass would add the keyboard
    // observers again.
    if (m_setUp)
        return;
    m_setUp = true;
    // Drawn one pixel a point: the caps are counted in the picture's pixels.
    setBackgroundImage(Icons::image(IconId::AlertBackground, QSize(60, 60), PaletteRole::Brand, 1), QMargins(7, 34, 7, 7));
    setCardBackgroundColor(Qt::transparent);
    setHideSeperator(false);
    setTitleTopPadding(2);
    setTitleBottomPadding(20);
    setMessageBottomPadding(20);
    titleLabel()->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
    styleButtonTitle(cancelButton(), programGreen());
    styleButtonTitle(otherButton(), programGreen());
    setDismissWhenTouchedButton(true);
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardWillShowNote>(this, [this](const platform::KeyboardWillShowNote &note) { keyboardWillShow(note.keyboard); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &note) { keyboardWillHide(note.keyboard); });
}

void QXAlertView::showInWindow(QWidget *window)
{
    // Read before the slot is overwritten, since afterwards it would always hold this alert.
    if (current())
        setDimBackgroundWhenShowInWindow(true);
    current() = this;
    AlertView::showInWindow(window);
}

void QXAlertView::dismiss()
{
    // An earlier alert closing beneath a newer one must leave the newer one's entry alone.
    if (current() == this)
        current() = nullptr;
    AlertView::dismiss();
}

void QXAlertView::keyboardWillShow(const platform::KeyboardFrames &note)
{
    if (!parentWidget() || !isVisibleAlert())
        return;
    const double keyboardHeight = note.frameBegin.height();
    QRectF frame = customFrame();
    // Centres the card in the space above the keyboard: in a parent 800 high, with a keyboard of
    // 300 and a card of 200, the top goes to (800 - 300 - 200) / 2 = 150. keyboardWillHide puts it
    // back at (800 - 200) / 2 = 300.
    frame.moveTop((parentWidget()->height() - keyboardHeight - frame.height()) / 2);
    platform::Animation::animate(this, "customFrame", frame, note.animationDuration);
}

void QXAlertView::keyboardWillHide(const platform::KeyboardFrames &note)
{
    if (!parentWidget() || !isVisibleAlert())
        return;
    QRectF frame = customFrame();
    frame.moveTop((parentWidget()->height() - frame.height()) / 2);
    platform::Animation::animate(this, "customFrame", frame, note.animationDuration);
}

QXMultilineAlertView::QXMultilineAlertView() : QXAlertView()
{
    initialSetup();
}

QXMultilineAlertView::QXMultilineAlertView(const QString &title, const QString &message,
                                           const QString &cancelButtonTitle, const QString &otherButtonTitle)
    : QXAlertView(title, message, cancelButtonTitle, otherButtonTitle)
{
    initialSetup();
}

void QXMultilineAlertView::initialSetup()
{
    QXAlertView::initialSetup();
    // The text box marks the content as built; a repeated call must not replace it and lose what
    // was typed.
    if (m_textView)
        return;
    auto *content = new QWidget;
    content->setGeometry(0, 32, 280, 60);
    m_textView = new LimitedTextView(content);
    m_textView->setGeometry(5, 5, 270, 50);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    m_textView->setShouldChange(
        [this](int start, int length, const QString &text) { return textViewShouldChangeTextInRange(start, length, text); });
    connect(m_textView, &QPlainTextEdit::textChanged, this, &QXMultilineAlertView::textViewDidChange);
    m_countLabel = new QLabel(content);
    m_countLabel->setGeometry(280 - 40, 60 - 15, 40, 15);
    m_countLabel->setFont(KitStyle::font(FontRole::Body));
    m_countLabel->setStyleSheet(QStringLiteral("color: lightgray; background: transparent;"));
    setContentView(content);
    setDismissWhenTouchedButton(true);
    refreshCountLabel();
}

void QXMultilineAlertView::setLengthLimit(unsigned limit)
{
    m_lengthLimit = limit;
    refreshCountLabel();
}

void QXMultilineAlertView::refreshCountLabel()
{
    if (supportLengthlimit())
        m_countLabel->setText(QString::asprintf("%lu/%lu", static_cast<unsigned long>(m_textView->toPlainText().length()),
                                                static_cast<unsigned long>(m_lengthLimit)));
    else
        m_countLabel->setText(QString());
}

bool QXMultilineAlertView::textViewShouldChangeTextInRange(int, int length, const QString &replacement)
{
    // A lone newline means Return: in single-line mode it ends the editing instead of entering the
    // text.
    if (replacement == QStringLiteral("\n") && !m_allowMultipleLine) {
        m_textView->clearFocus();
        platform::Keyboard::instance().dismiss();
        return false;
    }
    if (!supportLengthlimit())
        return true;
    // Lengths are UTF-16 units, as every text limit counts them; a paste over the limit is refused whole.
    const qint64 after = qint64(m_textView->toPlainText().length()) + replacement.length() - length;
    // The selected text is replaced, so its length comes off: with a limit of 10, 8 units present
    // and 2 selected, pasting 5 gives 11 and is refused, while pasting 4 gives exactly 10 and is
    // taken.
    return after <= qint64(m_lengthLimit);
}

void QXMultilineAlertView::textViewDidChange()
{
    refreshCountLabel();
}

void QXMultilineAlertView::show()
{
    QXAlertView::show();
    QPointer<LimitedTextView> text(m_textView);
    // Focus is dispatched rather than set at once; the guarded pointer covers a text box deleted
    // before the block runs.
    platform::Dispatch::after(0, [text] {
        if (text)
            text->setFocus(Qt::OtherFocusReason);
    }, this);
}

std::shared_ptr<QXOption> QXOption::optionWithTitle(const QString &title, const QImage &image, qint64 tag)
{
    auto option = std::make_shared<QXOption>();
    option->title = title;
    option->image = image;
    option->tag = tag;
    return option;
}

QXOptionAlertView::QXOptionAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                                     const QString &otherButtonTitle)
    : QXAlertView(title, message, cancelButtonTitle, otherButtonTitle)
{
}

QXOptionAlertView::~QXOptionAlertView()
{
    // The table calls back into this object, whose data source and delegate parts end with this
    // destructor, so it is detached before the base classes tear down the widgets.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
        qDeleteAll(m_table->findChildren<platform::TableViewCell *>());
    }
}

void QXOptionAlertView::setOptions(const QList<QXOptionPtr> &options)
{
    m_options = options;
    if (!m_table) {
        m_table = new platform::TableView(platform::TableView::Style::Plain);
        m_table->setGeometry(0, 0, 260, 220);
        m_table->setDataSource(this);
        m_table->setTableDelegate(this);
    }
    // At most eight rows show without scrolling: 3 options give a height of 132, 12 give 352.
    const int rows = int(qMin<qsizetype>(options.size(), 8));
    m_table->resize(260, 44 * rows);
    setContentView(m_table);
    m_table->reloadData();
}

void QXOptionAlertView::setSelectedIndexes(const QSet<int> &indexes)
{
    m_selected = indexes;
    if (indexes.isEmpty() || !m_table)
        return;
    // A QSet has no order, so the smallest index is searched for. The scroll needs the table that
    // setOptions creates, so the options have to be set first.
    const int first = *std::min_element(indexes.begin(), indexes.end());
    if (first < m_options.size())
        m_table->scrollToRowAtIndexPath({0, first}, platform::TableView::ScrollPosition::Top, false);
}

platform::TableViewCell *QXOptionAlertView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    const QString identifier = QStringLiteral("CellIdentifier");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setTintColor(programGreen());
    }
    const QXOptionPtr &option = m_options.at(indexPath.row);
    cell->textLabel()->setText(option->title);
    cell->imageView()->setImage(option->image);
    // A reused cell still carries its former row's look, so colour and checkmark are set in both
    // cases, chosen or not.
    const bool chosen = m_selected && m_selected->contains(indexPath.row);
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(chosen ? programGreen().name() : QStringLiteral("%1").arg(Palette::css(PaletteRole::TextDeep))));
    cell->setAccessoryType(chosen ? platform::TableViewCell::AccessoryType::Checkmark
                                  : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void QXOptionAlertView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_multiple) {
        // The selection is unset until a first choice or setSelectedIndexes, so it needs a set
        // before the toggle.
        if (!m_selected)
            m_selected = QSet<int>();
        if (m_selected->contains(indexPath.row))
            m_selected->remove(indexPath.row);
        else
            m_selected->insert(indexPath.row);
        // Only the touched row is reloaded, and the alert stays open for further choices.
        tableView->reloadRowsAtIndexPaths({indexPath});
        return;
    }
    m_selected = QSet<int>{indexPath.row};
    // Dismissing may delete the alert, so its life is checked before the action is read and called
    // with it.
    QPointer<QXOptionAlertView> self(this);
    if (dismissWhenTouchedButton())
        dismiss();
    if (self && otherButtonAction())
        otherButtonAction()(this);
}
