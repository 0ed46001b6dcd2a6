#pragma once

#include "Controls/Editors/EditableTextView.h"

class QLabel;

// A text view with a placeholder and a "length/limit" counter in its lower right corner. A
// limit of 0 leaves the text unlimited and hides the counter.
class CusTextView : public EditableTextView
{
    Q_OBJECT
public:
    explicit CusTextView(QWidget *parent = nullptr);

    qint64 maxCount() const { return m_maxCount; }
    void setMaxCount(qint64 count);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);

    QLabel *placeholderLabel() const { return m_placeholderLabel; }
    QLabel *countLabel() const { return m_countLabel; }

    void refreshCountLabel();
    // Empties the text; the placeholder is left as it is until the user types.
    void resetText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void textDidChnaged();

    qint64 m_maxCount = 0;
    QString m_placeholder;
    QLabel *m_placeholderLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    bool m_cutting = false;
};
