#pragma once

#include "Controls/Style/KitFonts.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// What a card of the feedback history shows and where, without widgets: the name line (the
// writer and the time), the kind and error-time lines, the status icon, the text with its
// links and digit runs, the pictures, and the row height. Text sizes come from the caller's
// measures (the UI kit's, in the cell), so the numbers here test without fonts.
class FeedbackHisCellLogic
{
public:
    // The list is as wide as the phone's screen.
    static constexpr double kScreenWidth = 375;
    static constexpr double kNameFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kTimeFontSize = KitStyle::fontSize(FontRole::Caption);
    static constexpr double kLineFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kContentFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kPictureLabelFontSize = KitStyle::fontSize(FontRole::Caption);
    static constexpr double kPicSpace = 3;

    struct Metrics
    {
        // One line of text at a point size.
        std::function<QSizeF(const QString &text, double pointSize)> singleLine;
        // Text wrapped to a width at a point size.
        std::function<double(const QString &text, double pointSize, double width)> wrappedHeight;
        // The picture grid's height (PictureGridView's rule).
        std::function<double(int count, double picSpace, double gridWidth, double singleImageHeight)> gridHeight;
    };

    enum class StatusIcon { None = 0, Uploading = 1, Failed = 2 };

    struct Texts
    {
        QString sender;    // S
        QString time;      // T
        bool fromService = false;
        bool timeOnNewLine = false;
        QString kindLine;  // "反馈类型：…"
        QString errorTimeLine;
        bool showsKind = false;
        bool showsErrorTime = false;
        bool showsPictures = false;
        StatusIcon status = StatusIcon::None;
    };

    struct Layout
    {
        QRectF name;
        QRectF status;
        QRectF kind;
        QRectF errorTime; // empty when not shown
        QRectF content;
        QRectF pictureLabel; // empty without pictures
        QRectF grid;         // empty without pictures
    };

    // The name line of a writer: the store's contact, else the logged-in user's own record,
    // else the user id.
    static QString userDisplayName(qint64 userId);
    static QString kindText(qint32 bugType);
    static QString errorTimeText(qint32 errorTime);
    static QString serviceSender();
    static QString pictureLabelText();

    static Texts textsFor(const FeedBackInfo &info, const Metrics &metrics);
    static double nameHeight(const Texts &texts, const Metrics &metrics);
    static double gridHeightFor(int pictureCount, const Metrics &metrics);
    // Algorithms of the list: the row height the table reserves.
    static double cellHeightWithFeedinfo(const FeedBackInfo &info, const Metrics &metrics);
    // Where the card's parts go; the labels are measured as they are drawn.
    static Layout layoutFor(const FeedBackInfo &info, const Metrics &metrics);
    // Bottom of the grid with pictures, else of the text, plus 10.
    static double cellHeightOfLayout(const Layout &layout, bool hasPictures);

    // The text split into plain runs, web addresses and runs of five or more digits, in order.
    struct ContentRun
    {
        enum Kind { Plain = 0, Link = 1, Digits = 2 };
        Kind kind = Plain;
        QString text;
    };
    static QList<ContentRun> contentRuns(const QString &content);
    // The status a tap on the icon acts on: only a failed record is offered again.
    static bool offersResubmission(const FeedBackInfo &info) { return info.uploadStatus == FeedBackUploadFailed; }
};
