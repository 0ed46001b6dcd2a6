#include "Core/Account/Views/AccountImages.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kGreen(54, 166, 108);
const QColor kGrey(150, 150, 150);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

using Drawing = std::function<void(QPainter &p, const QRectF &r)>;

QImage drawn(int w, int h, const Drawing &draw)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, w, h));
    return image;
}

// A round platform badge with its letter mark.
QImage badge(int side, const QColor &color, const QString &mark)
{
    return drawn(side, side, [&](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        QFont font;
        font.setBold(true);
        font.setPixelSize(int(side * 0.36));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, mark);
    });
}

QImage person(const QColor &color)
{
    return drawn(18, 18, [&](QPainter &p, const QRectF &) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(5.5, 1.5, 7, 7));
        QPainterPath body;
        body.moveTo(2, 17);
        body.cubicTo(2, 10, 16, 10, 16, 17);
        body.closeSubpath();
        p.drawPath(body);
    });
}

QImage padlock(const QColor &color)
{
    return drawn(18, 18, [&](QPainter &p, const QRectF &) {
        p.setPen(QPen(color, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(5, 1.5, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(5, 6.5), QPointF(5, 8));
        p.drawLine(QPointF(13, 6.5), QPointF(13, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(3, 8, 12, 9), 2, 2);
    });
}

QImage handset(const QColor &color, int side)
{
    return drawn(side, side, [&](QPainter &p, const QRectF &r) {
        const QRectF body(r.width() * 0.28, 1, r.width() * 0.44, r.height() - 2);
        p.setPen(QPen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body, 2.5, 2.5);
        p.drawLine(QPointF(body.center().x() - 1.5, body.bottom() - 2.5), QPointF(body.center().x() + 1.5, body.bottom() - 2.5));
    });
}

QImage envelope(const QColor &color)
{
    return drawn(18, 18, [&](QPainter &p, const QRectF &) {
        p.setPen(QPen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 4, 15, 10), 1.5, 1.5);
        QPainterPath flap(QPointF(2, 4.5));
        flap.lineTo(9, 10);
        flap.lineTo(16, 4.5);
        p.drawPath(flap);
    });
}

QImage eye(bool open)
{
    return drawn(39, 39, [&](QPainter &p, const QRectF &) {
        p.setPen(QPen(kGrey, 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath lid(QPointF(10, 19.5));
        lid.quadTo(19.5, 10, 29, 19.5);
        lid.quadTo(19.5, 29, 10, 19.5);
        p.drawPath(lid);
        p.setBrush(kGrey);
        p.drawEllipse(QPointF(19.5, 19.5), 3, 3);
        if (!open)
            p.drawLine(QPointF(11, 27), QPointF(28, 12));
    });
}

QImage checkBox(bool checked)
{
    return drawn(18, 18, [&](QPainter &p, const QRectF &) {
        p.setPen(QPen(checked ? kGreen : kGrey, 1.4));
        p.setBrush(checked ? kGreen : Qt::transparent);
        p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 2, 2);
        if (checked) {
            p.setPen(QPen(Qt::white, 2));
            QPainterPath tick(QPointF(4.5, 9));
            tick.lineTo(7.5, 12.5);
            tick.lineTo(13.5, 5.5);
            p.drawPath(tick);
        }
    });
}

QImage chevron(const QColor &color)
{
    return drawn(10, 16, [&](QPainter &p, const QRectF &) {
        p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(2.5, 2));
        path.lineTo(8, 8);
        path.lineTo(2.5, 14);
        p.drawPath(path);
    });
}

// The entry screen's background: an evening sky over two ridges.
QImage landscape()
{
    return drawn(375, 667, [](QPainter &p, const QRectF &r) {
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0, QColor(28, 52, 74));
        sky.setColorAt(0.6, QColor(64, 118, 118));
        sky.setColorAt(1, QColor(120, 160, 120));
        p.fillRect(r, sky);
        p.setPen(Qt::NoPen);
        QPainterPath far(QPointF(0, 470));
        far.lineTo(90, 400);
        far.lineTo(170, 450);
        far.lineTo(260, 380);
        far.lineTo(375, 440);
        far.lineTo(375, 667);
        far.lineTo(0, 667);
        p.setBrush(QColor(40, 78, 70));
        p.drawPath(far);
        QPainterPath near(QPointF(0, 560));
        near.lineTo(120, 500);
        near.lineTo(230, 560);
        near.lineTo(375, 520);
        near.lineTo(375, 667);
        near.lineTo(0, 667);
        p.setBrush(QColor(26, 52, 46));
        p.drawPath(near);
    });
}

QImage logo()
{
    return drawn(96, 96, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawEllipse(r.adjusted(3, 3, -3, -3));
        QPainterPath peak(QPointF(20, 66));
        peak.lineTo(40, 34);
        peak.lineTo(52, 52);
        peak.lineTo(60, 42);
        peak.lineTo(76, 66);
        p.setBrush(Qt::NoBrush);
        p.drawPath(peak);
    });
}

QImage camera()
{
    return drawn(80, 80, [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 210, 214));
        p.drawEllipse(r);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(22, 30, 36, 26), 4, 4);
        p.drawRect(QRectF(33, 25, 14, 6));
        p.setBrush(QColor(210, 210, 214));
        p.drawEllipse(QPointF(40, 43), 8, 8);
    });
}

QImage alertTips()
{
    return drawn(60, 60, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(QColor(240, 160, 40));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 16), QPointF(30, 34));
        p.drawPoint(QPointF(30, 44));
    });
}

QImage greyed(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]) / 2 + 100;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

QImage bindingIcon(const QString &name)
{
    if (name == QStringLiteral("bind_phone"))
        return badge(30, kGreen, QStringLiteral("☎"));
    if (name == QStringLiteral("bind_qq"))
        return badge(40, QColor(18, 150, 219), QStringLiteral("QQ"));
    if (name == QStringLiteral("bind_wechat"))
        return badge(40, QColor(26, 173, 25), QStringLiteral("微"));
    if (name == QStringLiteral("bind_sina"))
        return badge(40, QColor(230, 22, 45), QStringLiteral("博"));
    if (name == QStringLiteral("bind_quelbo"))
        return badge(30, QColor(232, 120, 40), QStringLiteral("枫"));
    return {};
}

QImage drawnNamed(const QString &name)
{
    static const QHash<QString, std::function<QImage()>> kTable = {
        {QStringLiteral("login-bk"), [] { return landscape(); }},
        {QStringLiteral("enter-login-logo"), [] { return logo(); }},
        {QStringLiteral("get_more_markPoint_arrow_img"), [] { return chevron(Qt::white); }},
        {QStringLiteral("ic_username.png"), [] { return person(kGrey); }},
        {QStringLiteral("ic_password.png"), [] { return padlock(kGrey); }},
        {QStringLiteral("phone-logo"), [] { return handset(kGrey, 18); }},
        {QStringLiteral("message-logo"), [] { return envelope(kGrey); }},
        {QStringLiteral("phone-login"), [] { return handset(kGreen, 16); }},
        {QStringLiteral("password-login"), [] { return padlock(kGreen); }},
        {QStringLiteral("qq.png"), [] { return badge(38, QColor(18, 150, 219), QStringLiteral("QQ")); }},
        {QStringLiteral("wechat.png"), [] { return badge(38, QColor(26, 173, 25), QStringLiteral("微")); }},
        {QStringLiteral("sina.png"), [] { return badge(38, QColor(230, 22, 45), QStringLiteral("博")); }},
        {QStringLiteral("platform_left_line.png"), [] {
             return drawn(60, 1, [](QPainter &p, const QRectF &r) { p.fillRect(r, QColor(200, 200, 200)); });
         }},
        {QStringLiteral("login_line.png"), [] {
             return drawn(1, 20, [](QPainter &p, const QRectF &r) { p.fillRect(r, QColor(200, 200, 200)); });
         }},
        {QStringLiteral("will_share_btn_normal.png"), [] { return checkBox(false); }},
        {QStringLiteral("will_share_btn_selected.png"), [] { return checkBox(true); }},
        {QStringLiteral("camer_btn.png"), [] { return camera(); }},
        {QStringLiteral("icon_secret_entry_no"), [] { return eye(true); }},
        {QStringLiteral("icon_secret_entry"), [] { return eye(false); }},
        {QStringLiteral("icon_alert_tips"), [] { return alertTips(); }},
    };
    if (const auto draw = kTable.value(name))
        return draw();
    if (name.endsWith(QStringLiteral("_selected"))) {
        const QImage bound = bindingIcon(name.chopped(int(qstrlen("_selected"))));
        return bound.isNull() ? QImage() : greyed(bound);
    }
    return bindingIcon(name);
}

} // namespace

QImage AccountImages::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    QString base = name;
    if (base.endsWith(QStringLiteral(".png")))
        base.chop(4);
    const QString bundled = QStringLiteral(":/images/%1.png").arg(base);
    if (QFile::exists(bundled))
        return QImage(bundled);
    return drawnNamed(name);
}
