#pragma once

#include "Controls/Editors/EditableTextView.h"

#include <QColor>
#include <QString>

#include <functional>

// The chat input bar's text view: a placeholder while it is empty (an attributed one drawn
// instead of the plain one when set), "send" on the return key, and a new text scrolled to its
// end. The bar decides what each change does through the view's questions.
class ZBMessageTextView : public EditableTextView
{
    Q_OBJECT
public:
    explicit ZBMessageTextView(QWidget *parent = nullptr);

    // Characters of one placeholder line: the application runs in the phone's layout.
    static unsigned maxCharactersPerLine() { return 33; }

    QString placeHolder() const { return m_placeHolder; }
    // A placeholder longer than a line is cut and ends in "...".
    void setPlaceHolder(const QString &placeHolder);
    // Rich text (HTML); drawn instead of the plain placeholder when not empty.
    QString attributedPlaceHolder() const { return m_attributedPlaceHolder; }
    void setAttributedPlaceHolder(const QString &html);
    QColor placeHolderTextColor() const { return m_placeHolderTextColor; }
    void setPlaceHolderTextColor(const QColor &color);
    // Whether a placeholder is drawn now.
    bool showsPlaceHolder() const;

    void setText(const QString &text) override;

    // Asked when the view is about to take the focus; false keeps it away.
    void setShouldBeginEditing(std::function<bool()> ask) { m_shouldBeginEditing = std::move(ask); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_placeHolder;
    QString m_attributedPlaceHolder;
    QColor m_placeHolderTextColor;
    std::function<bool()> m_shouldBeginEditing;
};
