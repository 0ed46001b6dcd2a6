/*
 * Draws an award as stacked child views: the picture, a coupon amount over it, a count badge and a
 * line of text at the bottom. setAward() is the entry point: it stores the award, fills the
 * children from it, then lays them out and asks for a repaint. The kind last drawn is remembered
 * apart from the award, because an award of another kind is stored without changing what is on
 * show. The cell's own painting is a fallback behind the children, used when the picture could not
 * be loaded.
 */
#include "Profile/Screens/Level/AwardCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kAwardCouponMarkPoints = 14;

QImage awardCouponMark()
{
    return Icons::imageForName(QStringLiteral("icon_lingqianyy"), kAwardCouponMarkPoints);
}

QFont awardCouponFont()
{
    return KitStyle::boldFont(FontRole::Amount);
}

// Replaces the label's whole style sheet, so any other style rule set on it earlier is lost. The
// transparent background lets the cell show through.
void awardSetLabelColour(QLabel *label, PaletteRole text)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(text)));
}

} // namespace

AwardCouponFace::AwardCouponFace(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Setting an empty text blanks the face, since painting stops before the mark is drawn.
void AwardCouponFace::setText(const QString &text)
{
    m_text = text;
    update();
}

void AwardCouponFace::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QImage mark = awardCouponMark();
    const QSizeF markSize = mark.isNull() ? QSizeF() : mark.deviceIndependentSize();
    const QFont font = awardCouponFont();
    // Mark and amount are measured first so that the pair can be centred as one. In a face 58 wide
    // with a mark of 14 and text of 20, x is (58 - 14 - 20) / 2 = 12 and the text starts at 26. A
    // missing mark counts as zero width, which centres the amount alone.
    const double textWidth = TextSizing::widthWithFont(m_text, font);
    // The mark and the amount sit together in the middle, as one line of text.
    const double x = (width() - markSize.width() - textWidth) / 2;
    if (!mark.isNull())
        painter.drawImage(QRectF(QPointF(x, (height() - markSize.height()) / 2), markSize), mark);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The extra point of width gives slack for rounding in the measured text, as drawText clips to
    // its rectangle.
    painter.drawText(QRectF(x + markSize.width(), 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

AwardCell::AwardCell(QWidget *parent)
    : platform::CollectionViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    m_icon = new KRImageView(content);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the picture, so it stacks above it.
    m_coupon = new AwardCouponFace(content);
    m_coupon->hide();

    m_badge = new QLabel(content);
    m_badge->setFont(KitStyle::font(FontRole::Micro));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 7px;")
                               .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Badge)));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();

    m_money = new QLabel(content);
    m_money->setFont(KitStyle::font(FontRole::Tiny));
    m_money->setAlignment(Qt::AlignCenter);
    m_money->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Lays out every child, so it has to come after the last one is created.
    layoutSubviews();
}

// A null award or one of another kind is stored and returned by award(), but the picture, texts
// and m_drawnType keep their earlier state. Code that needs to know what is on show must not rely
// on award() alone.
void AwardCell::setAward(const AwardPtr &award)
{
    m_award = award;
    if (!award)
        return;
    const bool coupon = award->type == AwardOfLevelArchivement::Coupon;
    if (!coupon && award->type != AwardOfLevelArchivement::Change)
        return;

    m_drawnType = award->type;
    // The picture is requested at the cell's current width, or at 58 before the cell has one. A
    // later resize moves the view but does not request the picture again.
    m_icon->setImage(Icons::imageForName(coupon ? QStringLiteral("img_coupon") : QStringLiteral("img_lingqian"),
                                         int(width() > 0 ? width() : 58)));
    m_coupon->setVisible(coupon);
    // Rounded to whole units: 4.6 becomes " 5". The leading space separates the amount from the
    // mark. For change the text is cleared, so a reused cell keeps no old amount.
    m_coupon->setText(coupon ? QStringLiteral(" %1").arg(QString::number(award->money, 'f', 0)) : QString());
    const QString count = award->countText();
    m_badge->setText(count);
    m_badge->setVisible(!count.isEmpty());
    m_money->setText(award->title());
    awardSetLabelColour(m_money, coupon ? PaletteRole::GoldLight : PaletteRole::SegmentIndicator);
    layoutSubviews();
    update();
}

// Runs beneath the children and stops when a picture is set or when no coupon or change has been
// shown yet.
void AwardCell::paintEvent(QPaintEvent *)
{
    if (!m_icon->image().isNull() || m_drawnType == 0)
        return;
    const bool coupon = m_drawnType == AwardOfLevelArchivement::Coupon;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The plate leaves out the money line and is inset by one point. A cell of 58 by 73 gives a
    // plate from 1 to 57 both ways, with its notches centred at y = 29.
    const QRectF plate = QRectF(0, 0, width(), height() - kMoneyHeight).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(plate, 5, 5);
    // A ticket's notches halfway down.
    QPainterPath notches;
    notches.addEllipse(QPointF(plate.left(), plate.center().y()), 3.5, 3.5);
    notches.addEllipse(QPointF(plate.right(), plate.center().y()), 3.5, 3.5);
    painter.fillPath(path.subtracted(notches),
                     Palette::color(coupon ? PaletteRole::AccentOrange : PaletteRole::SegmentIndicator));
    // Change gets a yuan sign here; a coupon needs none, because its face already draws the mark
    // and amount on top.
    if (!coupon) {
        painter.setPen(Palette::color(PaletteRole::OnBrand));
        painter.setFont(KitStyle::boldFont(FontRole::Figure));
        painter.drawText(plate, Qt::AlignCenter, QString::fromUtf8("¥"));
    }
}

void AwardCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}

void AwardCell::layoutSubviews()
{
    const double w = width();
    const double h = height();
    m_icon->setGeometry(QRectF(0, 0, w, h).toRect());
    m_coupon->setGeometry(QRectF(0, 0, w, h - kMoneyHeight).toRect());
    // In the corner, not half over it: a child is cut at its item's edge.
    m_badge->setGeometry(QRectF(w - kBadgeSide, 0, kBadgeSide, kBadgeSide).toRect());
    m_money->setGeometry(QRectF(0, h - kMoneyHeight, w, kMoneyHeight).toRect());
    // Keeps the count above the picture and the coupon face, which both reach into the same
    // corner.
    m_badge->raise();
}
