#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace platform {
class ScrollView;
}

// Lifts a form's scroll view by a fixed amount while the keyboard is up and puts it back when
// the keyboard goes, in step with the keyboard's own animation. Where the platform reports no
// keyboard, nothing moves. It can also keep a placeholder label in step with a text view.
class KeyboardHandler : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardHandler(platform::ScrollView *scrollView, QObject *parent = nullptr);
    ~KeyboardHandler() override;

    platform::ScrollView *scrollView() const { return m_scrollView; }
    double scrollHeight() const { return m_scrollHeight; }
    void setScrollHeight(double height) { m_scrollHeight = height; }
    QPointF originalContentOffset() const { return m_originalContentOffset; }
    QMarginsF originalContentInset() const { return m_originalContentInset; }

    QPlainTextEdit *textView() const { return m_textView; }
    void setTextView(QPlainTextEdit *textView) { m_textView = textView; }
    QLabel *placeholder() const { return m_placeholder; }
    void setPlaceholder(QLabel *placeholder) { m_placeholder = placeholder; }
    QString placeHolderText() const { return m_placeHolderText; }
    void setPlaceHolderText(const QString &text) { m_placeHolderText = text; }

    void setup();
    // Registers once, however often it is called.
    void addKeyboardObserver();
    void removeKeyboardObserver();
    void unInstall();
    // Serves textView: follows its editing and gives it the focus.
    void install();

    // The text view's questions and news.
    bool textViewShouldBeginEditing(QPlainTextEdit *textView) const;
    void textViewDidEndEditing(QPlainTextEdit *textView);
    void textViewDidChangeSelection(QPlainTextEdit *textView);

    void handleWillShowKeyboard(const platform::KeyboardFrames &note);
    void handleWillHideKeyboard(const platform::KeyboardFrames &note);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyboardWillShowHide(const platform::KeyboardFrames &note, bool show);
    void refreshPlaceholder(QPlainTextEdit *textView);

    QPointer<platform::ScrollView> m_scrollView;
    double m_scrollHeight = 0;
    QPointF m_originalContentOffset;
    QMarginsF m_originalContentInset;
    // How far the content was lifted to stay inside the lifted insets, undone on hiding.
    double m_lifted = 0;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QPlainTextEdit> m_installedOn;
    QPointer<QLabel> m_placeholder;
    QString m_placeHolderText;
};
