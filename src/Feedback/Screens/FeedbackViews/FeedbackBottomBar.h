#pragma once

#include <QPushButton>
#include <QString>

// The green bar across the bottom of the feedback screens ("提交", "回复"): a flat button the
// list stands above.
class FeedbackBottomBar : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    FeedbackBottomBar(const QString &title, QWidget *parent);

    // Lays `list` from `top` down to the bar, and the bar along the bottom of `bounds`.
    void layoutWithList(QWidget *list, const QRect &bounds, int top);
};
