/*
 * Draws a tappable banner by hand: brand-coloured ground, centred title and a chevron at the
 * right. arrowFrame is the shared measure, as the title's width and the chevron both come from it.
 * Pressing the button raises the opacity to full.
 */
#include "Messaging/Screens/Chat/Team/MemberSharePosView.h"

#include "Controls/Style/KitFonts.h"
#include "Messaging/Logic/Chat/Dialog/DialogLogic.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QPainter>
#include <QPolygonF>

namespace {
constexpr int kBannerArrowWidth = 7;
constexpr int kBannerArrowHeight = 14;
constexpr int kBannerArrowInset = 30;
}

MemberSharePosView::MemberSharePosView(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(KitStyle::font(FontRole::Body));
    setCursor(Qt::PointingHandCursor);
}

QRect MemberSharePosView::arrowFrame() const
{
    // In a 320 × 32 banner this is x 290, y 9, 7 wide and 14 high.
    return QRect(width() - kBannerArrowInset, (height() - kBannerArrowHeight) / 2, kBannerArrowWidth, kBannerArrowHeight);
}

QSize MemberSharePosView::sizeHint() const
{
    return QSize(320, kHeight);
}

QString MemberSharePosView::titleFor(int sharingMembers, bool userShares)
{
    return DialogLogic::shareBannerTitle(sharingMembers, userShares);
}

void MemberSharePosView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole banner, title and arrow too, is drawn see-through over the chat.
    p.setOpacity(isDown() ? 1.0 : kOpacity);
    p.fillRect(rect(), Palette::color(PaletteRole::Brand));
    p.setPen(Palette::color(PaletteRole::OnBrand));
    p.setFont(font());
    const QRect arrow = arrowFrame();
    // At width 320 the title box runs from 12 to 284, 6 short of the arrow. The lower bound of 0
    // keeps a very narrow banner from getting a negative width.
    p.drawText(QRect(12, 0, std::max(0, arrow.left() - 18), height()), Qt::AlignCenter, text());
    // The right arrow: a chevron filling its 7 × 14 box.
    QPen pen(Palette::color(PaletteRole::OnBrand), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // The pen is 2 wide and reaches 1 to each side of its path, so the path is drawn in by 1 to
    // keep the stroke inside the box.
    const QRectF box = QRectF(arrow).adjusted(1, 1, -1, -1);
    p.drawPolyline(QPolygonF{box.topLeft(), QPointF(box.right(), box.center().y()), box.bottomLeft()});
}
