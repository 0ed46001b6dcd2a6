#pragma once

#include "Controls/Editors/EditableTextView.h"

#include <QColor>
#include <QPointer>

class QLabel;

// A text view with a grey placeholder that shows while it holds no text.
class ExtensionTextView : public EditableTextView
{
    Q_OBJECT
public:
    explicit ExtensionTextView(QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);
    QLabel *placeholderLabel() const { return m_placeholderLabel; }

    // The font of the text and of the placeholder.
    void setFont(const QFont &font);
    void setText(const QString &text) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void textDidChange();
    void layoutPlaceholder();

    QString m_placeholder;
    QColor m_placeholderColor;
    QPointer<QLabel> m_placeholderLabel;
};
