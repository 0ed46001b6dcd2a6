#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// The featured posts grid without its views: the item size and row height for a row width,
// the frames inside an item, and what an item shows of a post's first file.
class WonderfulDynamicLogic
{
public:
    static constexpr double kSpacing = 8;       // between lines, and the grid's side insets
    static constexpr double kTitleHeight = 30;  // the text line under the picture
    static constexpr double kInitialHeight = 200;
    static constexpr int kPictureSpec = 34;
    static constexpr int kVideoCoverSpec = 0;
    static constexpr qint32 kVideoFileType = 2;

    // Two items a line: w = (W − 8) × 0.5 − 8, h = 0.72 w.
    static QSizeF itemSizeWithCellWidth(double width);
    // 0 without posts, else one item height and one spacing per line of two.
    static double cellHeightWithDynamics(qsizetype count, double width);
    static QRectF pictureFrame(const QSizeF &item);
    static QRectF titleFrame(const QSizeF &item);

    // What the picture of an item shows for a file. Exactly one source is set, or none: the
    // placeholder stays.
    struct Cover
    {
        bool video = false;
        QString lengthText;    // "m:ss"; empty for no known length
        qint64 fileId = 0;     // load this server file ...
        int fileSpec = 0;      // ... at this size spec
        QString localVideo;    // else a frame of this local video
        QString localPicture;  // else this local picture
    };
    static Cover coverForFile(const KorvaFileInfoPtr &file);
};
