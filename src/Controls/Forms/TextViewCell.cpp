/*
 * Holds a text area to a maximum length and shows how many characters remain. Two guards work
 * together: shouldChangeText judges an edit beforehand and stops growth at the limit, while
 * updateCount, run on selection changes, refreshes the counter and queues a trim for text that
 * still got past. Setting a new limit runs updateCount too, so lowering it also cuts text already
 * there.
 */
#include "Controls/Forms/TextViewCell.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Base/Text/TextLimit.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Dispatch.h"

#include <QLabel>
#include <QPointer>

TextViewCell::TextViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_textView = new ExtensionTextView(contentView());
    m_textView->setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(m_textView, Qt::black);
    m_textView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_textView->setShouldChangeText(
        [this](int start, int length, const QString &replacement) { return shouldChangeText(start, length, replacement); });
    connect(m_textView, &EditableTextView::selectionDidChange, this, &TextViewCell::updateCount);
    m_numberLabel = new QLabel(contentView());
    m_numberLabel->setFont(KitStyle::font(FontRole::Body));
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The counter lies over the lower right corner of the text area, so clicks on it have to reach
    // the text beneath.
    m_numberLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(m_numberLabel, CellStyle::kLightGray);
    updateCount();
}

void TextViewCell::setMaxCount(quint64 count)
{
    m_maxCount = count;
    updateCount();
}

bool TextViewCell::shouldChangeText(int, int length, const QString &replacement) const
{
    // Below the limit an edit passes whatever its size: 8 of 10 characters plus a paste of 5 gives
    // 13, which updateCount then trims. At the limit, 3 selected characters can be replaced by 3
    // but not by 4.
    if (m_maxCount == 0 || quint64(m_textView->toPlainText().size()) < m_maxCount)
        return true;
    return length >= replacement.size();
}

void TextViewCell::updateCount()
{
    // What the user sees in the area, the composition included.
    const quint64 n = quint64(m_textView->toPlainText().size() + m_textView->markedText().size());
    // One trim waits at a time. It is deferred so that setText does not run inside the signal that
    // led here, and it tests everything again because text, limit or composition may have changed
    // meanwhile.
    if (!m_textView->hasMarkedText() && m_maxCount != 0 && n > m_maxCount && !m_trimQueued) {
        m_trimQueued = true;
        QPointer<TextViewCell> self(this);
        platform::Dispatch::asyncOnMain([self] {
            if (!self)
                return;
            // Reset ahead of the returns below, or a trim that proves needless would block later
            // ones.
            self->m_trimQueued = false;
            ExtensionTextView *view = self->m_textView;
            if (view->hasMarkedText() || self->m_maxCount == 0
                || quint64(view->toPlainText().size()) <= self->m_maxCount)
                return;
            view->setText(TextLimit::cutToLength(view->toPlainText(), qsizetype(self->m_maxCount)));
        });
    }
    m_numberLabel->setVisible(m_maxCount != 0);
    // The count is capped before the unsigned subtraction, which would otherwise wrap: 13
    // characters against a limit of 10 show 0.
    m_numberLabel->setText(formatText(QStringLiteral("%ld"), {qint64(m_maxCount - qMin(n, m_maxCount))}));
}

void TextViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_textView)
        return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_textView->setGeometry(10, 5, qMax(0, w - 20), qMax(0, h - 10));
    m_numberLabel->setGeometry(w - 110, h - 25, 100, 20);
    m_numberLabel->raise();
}
