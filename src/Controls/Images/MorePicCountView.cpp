#include "Controls/Images/MorePicCountView.h"

#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

MorePicCountView::MorePicCountView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MorePicCountView::setPicsCount(int count)
{
    m_count = count;
    update();
}

QString MorePicCountView::text() const
{
    return QStringLiteral("%1").arg(m_count);
}

void MorePicCountView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -2);
    QPainterPath pill;
    pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(pill, Palette::color(PaletteRole::DimmingPanel));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(r, Qt::AlignCenter, text());
}
