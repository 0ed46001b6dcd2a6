/*
 * Draws the small square icons of the track screens in code, so no picture files are loaded. A
 * name is looked up in a table built once and shared by later calls, and the entry found gives a
 * character, a colour and a choice between a filled disc and a bare glyph. The result is a fresh
 * image on each call, with nothing cached, so a caller that repaints often should keep its copy.
 */
#include "Tracks/Detail/TrackDetailImages.h"

#include <QHash>
#include <QPainter>

namespace {

// Device pixels per logical unit: a 24 unit icon is stored as 48 by 48 pixels.
constexpr int kScale = 2;

// One table entry. The text must be a non-null UTF-8 literal, since the drawing code reads its
// first byte; an empty string asks for a hollow circle when the entry is not filled.
struct Glyph
{
    const char *text;
    QColor color;
    bool filled;
};

const QHash<QString, Glyph> &glyphs()
{
    // These colours matter only on the first call, when the static table copies them.
    const QColor green(54, 166, 108), grey(150, 150, 150), orange(245, 166, 35), red(220, 70, 60);
    // Keys must match exactly, including case and any ".png" ending. If a key is listed twice, the
    // later entry replaces the earlier one.
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("new_navigation"), {"➤", green, false}},
        {QStringLiteral("nav_more"), {"⋯", grey, false}},
        {QStringLiteral("new_jiazaiMap"), {"＋", green, false}},
        {QStringLiteral("new_trackCancelAddToMap"), {"－", green, false}},
        {QStringLiteral("new_trackDetailUpload"), {"↑", green, false}},
        {QStringLiteral("new_trackHaveUpload"), {"✓", green, false}},
        {QStringLiteral("new_trackDetailEdit"), {"✎", green, false}},
        {QStringLiteral("new_trackDetailDelete"), {"✕", red, false}},
        {QStringLiteral("new_trackDetailSaveAsInterest"), {"★", orange, false}},
        {QStringLiteral("icon_check_No_selected"), {"", grey, false}},
        {QStringLiteral("icon_My_activity_Selected"), {"✓", green, true}},
        {QStringLiteral("icon_track_landscape"), {"⟲", grey, false}},
        {QStringLiteral("new_sportUsedTime"), {"◷", green, false}},
        {QStringLiteral("new_sportAverageSpeed"), {"➚", green, false}},
        {QStringLiteral("new_maxAltitude"), {"▲", green, false}},
        {QStringLiteral("new_leijiPasheng"), {"⇡", green, false}},
        {QStringLiteral("new_kcalUsed"), {"♨", orange, false}},
        {QStringLiteral("new_stepCount"), {"⋯", green, false}},
        {QStringLiteral("new_averagePeiSu"), {"◷", green, false}},
        {QStringLiteral("new_trackMarkTime"), {"◷", grey, false}},
        {QStringLiteral("new_trackMarkVoice"), {"♪", green, true}},
        {QStringLiteral("new_trackMarkMovie"), {"▶", green, true}},
        {QStringLiteral("his_point_index_text"), {"T", green, true}},
        {QStringLiteral("his_point_index_pic"), {"▦", grey, true}},
        {QStringLiteral("about_pendari_img"), {"⋮", Qt::white, false}},
        {QStringLiteral("arrow_right"), {"›", Qt::white, false}},
        {QStringLiteral("description_OpenImage"), {"⌄", grey, false}},
        {QStringLiteral("shareIcon"), {"⇪", green, false}},
        {QStringLiteral("markPointSaveAsInterest_mark"), {"★", green, false}},
        {QStringLiteral("addMarkIcon"), {"⚑", green, false}},
        {QStringLiteral("new_trackDownLoadOfflineMap"), {"⇣", green, false}},
        {QStringLiteral("continueNav"), {"»", green, false}},
        {QStringLiteral("icon_altitude_correct"), {"⛰", green, false}},
        {QStringLiteral("trackSeparateIcon"), {"✂", green, false}},
        {QStringLiteral("trackMergeIcon"), {"⧉", green, false}},
        {QStringLiteral("changeStartEndIcon"), {"⇆", green, false}},
        {QStringLiteral("new_trackExportAllImage"), {"▣", green, false}},
        {QStringLiteral("new_track_fix"), {"⚒", green, false}},
        {QStringLiteral("delete"), {"✕", red, false}},
        {QStringLiteral("trackAnnotation_pic_IconSel"), {"▦", orange, true}},
        {QStringLiteral("trackAnnotation_voice_IconSel"), {"♪", orange, true}},
        {QStringLiteral("trackAnnotation_vedio_IconSel"), {"▶", orange, true}},
        {QStringLiteral("trackAnnotation_Text_IconSel"), {"T", orange, true}},
        {QStringLiteral("reset_end_point_img.png"), {"✂", red, true}},
        {QStringLiteral("point_add_new.png"), {"＋", orange, true}},
        {QStringLiteral("new_trackDetailZan"), {"♡", grey, false}},
        {QStringLiteral("new_trackHaveZan"), {"♥", red, false}},
        {QStringLiteral("new_trackDetailComment"), {"✉", grey, false}},
        {QStringLiteral("new_trackDetailDownload"), {"⇣", grey, false}},
        {QStringLiteral("new_trackHaveDownload"), {"✓", green, false}},
        {QStringLiteral("new_trackDetailShoucang"), {"☆", grey, false}},
        {QStringLiteral("trackDetailPublic"), {"公", green, false}},
        {QStringLiteral("trackDetailPrivate"), {"私", grey, false}},
        {QStringLiteral("trackdownloadIcon"), {"⇣", green, false}},
        {QStringLiteral("trackHaveDownloadIcon"), {"✓", grey, false}},
    };
    return table;
}

} // namespace

QImage TrackDetailImages::imageNamed(const QString &name)
{
    const int side = 24;
    QImage image(side * kScale, side * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn.
    image.fill(Qt::transparent);
    // Set before the painter starts, so that all coordinates below run from 0 to 24 rather than 0
    // to 48.
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto it = glyphs().constFind(name);
    // Both calls return the same static table, which makes the two iterators comparable.
    if (it == glyphs().constEnd()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 200));
        // Centred, as 8 + 8 + 8 = 24; on the bitmap it covers pixels 16 to 32.
        p.drawEllipse(QRectF(8, 8, 8, 8));
        return image;
    }
    const Glyph &g = it.value();
    if (g.filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(g.color);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        // The disc was drawn with no pen, and text drawn that way would not appear, so a pen is
        // set again.
        p.setPen(Qt::white);
    } else {
        p.setPen(QPen(g.color, 1.4));
        // The brush is still the default empty one here, so the circle stays hollow. With no text,
        // the drawText call below adds nothing to it.
        if (!*g.text)
            p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(g.color);
    }
    QFont font = p.font();
    // Logical units again: 15 here becomes 30 pixels in the stored image.
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString::fromUtf8(g.text));
    return image;
}
