#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One run of a leader name line; a run without a font or colour takes the label's.
struct LeaderNameRun
{
    QString text;
    std::optional<QFont> font;
    std::optional<QColor> color;
};

// A user's name as every list, row and header draws it next to the leader certification: the
// name (cut with "..." to fit), the level badge " Lv<n> ", then for a certified leader the
// picture "authenticated" at its natural size, 2 points right and 1 point down.
struct LeaderNameLine
{
    static constexpr const char *kCertifiedPictureName = "authenticated";
    static constexpr double kPictureOffsetX = 2;
    static constexpr double kPictureOffsetY = -1;
    // The side, in points, of the picture as a label draws it inline.
    static constexpr int kInlinePictureSide = 14;

    QList<LeaderNameRun> runs;
    bool certifiedPicture = false;

    QString string() const;
    // The runs as rich text for a label, kept on one line. A screen that draws the picture
    // as a view of its own beside the label uses this.
    QString html() const;
    // The runs and, for a certified leader, the picture after them in the same line, so a
    // label alone shows the whole line.
    QString htmlWithPicture() const;
};

// How a name is drawn. The defaults are the shorter forms' values: the highlight orange, the
// normal grey 0.2, the system font at 14 points, no level and no width limit.
struct LeaderNameStyle
{
    LeaderNameStyle();

    int status = 0; // the certification status; only 3 (certified leader) changes the drawing
    QColor highlightColor;
    QColor normalColor;
    QFont font;
    qint64 level = 0; // 0: no badge
    std::optional<QColor> levelColor;
    std::optional<QFont> levelFont; // without one the badge reserves no width
    double limitWidth = 0; // points the whole line must fit; 0 no limit
};

class LeaderNameStrings
{
public:
    // Single-line width of a text in a font, in points.
    using WidthMeasure = std::function<double(const QString &text, const QFont &font)>;

    static constexpr double kCertifiedPictureReserve = 35;
    static constexpr double kMargin = 10;
    static QColor defaultHighlightColor() { return Palette::color(PaletteRole::LeaderName); }
    static QColor defaultNormalColor() { return Palette::color(PaletteRole::Text); }
    static QFont defaultFont();

    // Nothing for an empty name. The name is cut at whole characters as the user sees them,
    // so an emoji or a combined character is never split.
    static std::optional<LeaderNameLine> attributedString(const QString &name, const LeaderNameStyle &style,
                                                          const WidthMeasure &measure = {});
    // Every name in one colour, never with the certified picture.
    static std::optional<LeaderNameLine> attributedStringWithStringColor(
        const QString &name, const QColor &color, const QFont &font, qint64 level,
        const std::optional<QColor> &levelColor, const std::optional<QFont> &levelFont, double limitWidth,
        const WidthMeasure &measure = {});

    static QString levelBadgeText(qint64 level);
    // The width a label gives the text on one line.
    static double textWidth(const QString &text, const QFont &font);
};
