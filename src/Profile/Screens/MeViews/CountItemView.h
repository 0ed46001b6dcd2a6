/*
 * Offers a button that shows a prompt with a count, as text or as a badge. Setters store the state
 * and refresh the layout, so callers need no extra update call.
 */
#pragma once

#include <QAbstractButton>

class BadgeView;
class QLabel;

// One counter of the me header's strip: a prompt beside its value, or beside a badge.
class CountItemView : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CountItemView(QWidget *parent = nullptr);

    QString prompt() const;
    void setPrompt(const QString &prompt);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isBadge() const { return m_isBadge; }
    void setIsBadge(bool isBadge);

    QLabel *promptLabel() const { return m_promptLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    BadgeView *badgeView() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    void layoutSubviews();

    QLabel *m_promptLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
    BadgeView *m_badge = nullptr;
    // Kept apart from the labels, because an empty text also decides whether the badge is hidden.
    QString m_text;
    bool m_isBadge = false;
};
