#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

// A one-line field shaped like the phone's: it asks before every change the user makes
// whether to take it, and the return key closes the keyboard unless told otherwise.
class EditableLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using ShouldChange = std::function<bool(int start, int length, const QString &replacement)>;

    explicit EditableLineEdit(QWidget *parent = nullptr);

    void setShouldChangeCharacters(ShouldChange shouldChange) { m_shouldChange = std::move(shouldChange); }
    // Asked when editing is about to begin (the field takes the focus); false keeps it out.
    void setShouldBeginEditing(std::function<bool()> shouldBegin) { m_shouldBegin = std::move(shouldBegin); }
    // Asked on the return key; true (the default) closes the keyboard.
    void setShouldReturn(std::function<bool()> shouldReturn) { m_shouldReturn = std::move(shouldReturn); }

    // The platform keyboard type (0 default, 4 number pad, 7 e-mail, …); kept for the
    // input method's hints.
    qint64 keyboardType() const { return m_keyboardType; }
    void setKeyboardType(qint64 type);

    bool hasMarkedText() const { return !m_markedText.isEmpty(); }

    // Takes the focus as a tap would, asking first.
    bool becomeFirstResponder();
    void resignFirstResponder();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool ask(int start, int length, const QString &replacement) const;

    ShouldChange m_shouldChange;
    std::function<bool()> m_shouldBegin;
    std::function<bool()> m_shouldReturn;
    qint64 m_keyboardType = 0;
    QString m_markedText;
};
