#pragma once

#include "Controls/Editors/EditableLineEdit.h"

#include <QPointer>

#include <QLabel>

// The one-line editor of a team's texts: a white field with a "length/limit" counter at its
// right end. The field only shows the count; its screen cuts what is too long.
class TeamTextEditField : public EditableLineEdit
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultTextCountLimit = 12;

    explicit TeamTextEditField(QWidget *parent = nullptr);

    quint16 textCountLimit() const { return m_textCountLimit; }
    // Shows "0/limit" whatever the current text.
    void setTextCountLimit(quint16 limit);
    // Sets the text and counts it.
    void setText(const QString &text);
    // "length/limit" for the current text.
    void showCount();

    QLabel *textNumberLb() const { return m_textNumberLb; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    quint16 m_textCountLimit = kDefaultTextCountLimit;
    QPointer<QLabel> m_textNumberLb;
};
