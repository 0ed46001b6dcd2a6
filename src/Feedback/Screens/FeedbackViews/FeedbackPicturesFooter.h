#pragma once

#include "Feed/FeedRoutes.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>


namespace platform {
class TableView;
class ViewController;
}

// The footer of the feedback form and of the reply screen: the caption "附带图片（非必填）" over
// the feed's compose grid (up to six photos, no video, no watermark choice). It follows the
// grid's height after every picture the user adds or removes and is set again as its list's
// footer, so that the list lays it out anew.
class FeedbackPicturesFooter : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHeight = 175;
    static constexpr double kCaptionHeight = 30;
    static constexpr double kGridHeight = 125;
    static constexpr qint64 kMaxPictures = 6;

    // Made as `table`'s footer.
    FeedbackPicturesFooter(platform::ViewController *host, double width, platform::TableView *table);

    QWidget *grid() const { return m_grid.view; }
    // The pictures at full size, in grid order.
    QList<QImage> pictures() const;
    // Replaces the pictures (none empties the grid); the footer follows the grid's rows.
    void setPictures(const QList<QImage> &pictures);
    void gridResized(double gridHeight);

private:
    FeedRoutes::ComposeImageGrid m_grid;
    QPointer<QWidget> m_gridView;
    QPointer<platform::TableView> m_table;
};
