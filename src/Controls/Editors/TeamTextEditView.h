#pragma once

#include "Controls/Editors/EditableTextView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class TeamTextEditView;

class TeamTextEditViewDelegate
{
public:
    virtual ~TeamTextEditViewDelegate() = default;
    virtual void didChangeText(TeamTextEditView *view, const QString &text) {}
};

// A multi-line editor with a placeholder and a "length/limit" counter under the text. A text
// over the limit is shown for the change that brought it, then cut back to the limit.
class TeamTextEditView : public QWidget
{
    Q_OBJECT
public:
    explicit TeamTextEditView(QWidget *parent = nullptr);

    quint16 textCountLimit() const { return m_textCountLimit; }
    void setTextCountLimit(quint16 limit);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    QString text() const { return m_text; }
    // Replaces the editor's content and reacts as to a typed change.
    void setText(const QString &text);

    // Not owned; clear it before it goes away.
    TeamTextEditViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TeamTextEditViewDelegate *delegate) { m_delegate = delegate; }

    EditableTextView *textView() const { return m_textView; }
    QLabel *textPlaceholderLb() const { return m_textPlaceholderLb; }
    QLabel *textNumberLb() const { return m_textNumberLb; }

    void becomeFirstResponder();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void textViewDidChange();
    void showCount(qsizetype length);

    quint16 m_textCountLimit = 500;
    QString m_placeholder;
    QString m_text;
    TeamTextEditViewDelegate *m_delegate = nullptr;
    QPointer<EditableTextView> m_textView;
    QPointer<QLabel> m_textPlaceholderLb;
    QPointer<QLabel> m_textNumberLb;
};
