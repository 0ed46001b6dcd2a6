#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace platform {
class TableViewCell;
}

// What any cell can carry besides its own content: a white card behind it, inset and with
// optional round corners (grouped-looking rows on plain tables), and the subviews that the
// screen's configuration block last added to it. The values live on the cell.
class CellUtility
{
public:
    static constexpr int kWhiteBackViewTag = 357355;

    static bool hasWhiteRoundCornerBackView(const platform::TableViewCell *cell);
    static void setHasWhiteRoundCornerBackView(platform::TableViewCell *cell, bool has);
    static void showWhiteRoundCornerBackView(platform::TableViewCell *cell);
    static void removeWhiteRoundCornerBackView(platform::TableViewCell *cell);
    static QMargins whiteBackViewInsets(const platform::TableViewCell *cell);
    static void setWhiteBackViewInsets(platform::TableViewCell *cell, const QMargins &insets);
    static double whiteBackViewRound(const platform::TableViewCell *cell);
    static void setWhiteBackViewRound(platform::TableViewCell *cell, double radius);
    static QWidget *whiteBackView(const platform::TableViewCell *cell);

    static QList<QWidget *> blockAddedSubviews(const platform::TableViewCell *cell);
    static void setBlockAddedSubviews(platform::TableViewCell *cell, const QList<QWidget *> &views);
    // Before a configuration block runs on a reused cell: the views it added last time leave.
    static void removeBlockAddedSubviews(platform::TableViewCell *cell);
};
