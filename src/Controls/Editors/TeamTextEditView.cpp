#include "Controls/Editors/TeamTextEditView.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableTextView.h"
#include "Base/Text/TextLimit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

TeamTextEditView::TeamTextEditView(QWidget *parent)
    : QWidget(parent)
{
    platform::setBackgroundColor(this, Qt::white);
    auto *textView = new EditableTextView(this);
    textView->setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(textView, CellStyle::kDarkGray);
    textView->setTextContainerInset(QMargins(5, 10, 5, 37));
    textView->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(textView, &QPlainTextEdit::textChanged, this, &TeamTextEditView::textViewDidChange);
    m_textView = textView;

    auto *placeholder = new QLabel(this);
    placeholder->setFont(KitStyle::font(FontRole::Text));
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(placeholder, Palette::color(PaletteRole::PlaceholderLight));
    m_textPlaceholderLb = placeholder;

    auto *counter = new QLabel(this);
    counter->setFont(KitStyle::font(FontRole::Text));
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(counter, CellStyle::kLightGray);
    m_textNumberLb = counter;
    showCount(0);
}

void TeamTextEditView::setTextCountLimit(quint16 limit)
{
    m_textCountLimit = limit;
    showCount(0);
}

void TeamTextEditView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_textPlaceholderLb->setText(placeholder);
}

void TeamTextEditView::setText(const QString &text)
{
    m_text = text;
    const QSignalBlocker quiet(m_textView);
    m_textView->setText(text);
    textViewDidChange();
}

void TeamTextEditView::showCount(qsizetype length)
{
    m_textNumberLb->setText(formatText(QStringLiteral("%ld/%d"), {qint64(length), qint64(m_textCountLimit)}));
}

void TeamTextEditView::textViewDidChange()
{
    const QString current = m_textView->toPlainText();
    const qsizetype length = current.size();
    if (length > m_textCountLimit) {
        // The cut comes after this change has been reported, as the user saw it land.
        QPointer<TeamTextEditView> self(this);
        platform::Dispatch::asyncOnMain([self] {
            if (!self || self->m_textView->toPlainText().size() <= self->m_textCountLimit)
                return;
            const QString cut = TextLimit::cutToLength(self->m_textView->toPlainText(), self->m_textCountLimit);
            {
                const QSignalBlocker quiet(self->m_textView);
                self->m_textView->setText(cut);
            }
            self->m_text = cut;
            self->showCount(cut.size());
            // Told again so that an owner keeping the text never keeps more than the limit.
            if (self->m_delegate)
                self->m_delegate->didChangeText(self, cut);
        });
    }
    m_text = current;
    showCount(length);
    m_textPlaceholderLb->setVisible(current.isEmpty());
    if (m_delegate)
        m_delegate->didChangeText(this, current);
}

void TeamTextEditView::becomeFirstResponder()
{
    m_textView->setFocus(Qt::OtherFocusReason);
}

void TeamTextEditView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_textView->setGeometry(0, 0, w, qMax(0, h - 20));
    m_textPlaceholderLb->setGeometry(10, 0, 300, 37);
    m_textNumberLb->setGeometry(-10, h - 20, w, 20);
}
