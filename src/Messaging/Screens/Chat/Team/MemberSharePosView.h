#pragma once

#include <QAbstractButton>

// The green banner over the top of a team chat: how many members share their position, and
// the way to their positions on a map (the arrow at its right edge).
class MemberSharePosView : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr double kOpacity = 0.7;

    explicit MemberSharePosView(QWidget *parent = nullptr);

    // The arrow's frame: 7 × 14, its left edge 30 points from the right edge, centred.
    QRect arrowFrame() const;
    QSize sizeHint() const override;

    // The banner's title for the count: "…，我已共享位置" added when the user shares too.
    static QString titleFor(int sharingMembers, bool userShares);

protected:
    void paintEvent(QPaintEvent *event) override;
};
