#pragma once

#include <QMargins>
#include <QPlainTextEdit>
#include <QString>

#include <functional>

// A multi-line text view shaped like the phone's: it asks before every change the user makes
// (typing, deleting, pasting, an input method's commit) whether to take it, and it knows the
// input method's composition (marked text), which is not yet part of the text.
class EditableTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // start and length in UTF-16 units of the text being replaced; false refuses the change.
    using ShouldChange = std::function<bool(int start, int length, const QString &replacement)>;

    explicit EditableTextView(QWidget *parent = nullptr);

    void setShouldChangeText(ShouldChange shouldChange) { m_shouldChange = std::move(shouldChange); }

    QString text() const { return toPlainText(); }
    // Replaces the text from code (no question asked); the cursor goes to the end.
    virtual void setText(const QString &text);

    bool hasMarkedText() const { return !m_markedText.isEmpty(); }
    QString markedText() const { return m_markedText; }

    // Room between the view's edges and its text.
    QMargins textContainerInset() const { return viewportMargins(); }
    void setTextContainerInset(const QMargins &inset) { setViewportMargins(inset); }

signals:
    // The text, the selection or the composition changed.
    void selectionDidChange();
    void markedTextChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    bool ask(int start, int length, const QString &replacement) const;
    bool askForKey(QKeyEvent *event) const;

    ShouldChange m_shouldChange;
    QString m_markedText;
};
