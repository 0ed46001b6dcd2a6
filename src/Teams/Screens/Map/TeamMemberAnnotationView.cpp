/*
 * Draws one member's marker: a round pin at the bottom, a bubble above it with the name and an age
 * text, and on demand a callout that lists members. The constructor and setAnnotation feed
 * setupViewWithAnnotation, which picks the image and texts and ends in layoutSubviews; that
 * measures the texts, resizes the widget about the pin and emits placementChanged. Opening and
 * closing the list run the same layout. Mouse events are tested by pointInside against the
 * rectangles the layout left, and a pick in the list goes on to m_delegate. Bubbles of equal size
 * share one cached background.
 */
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The layout below uses just the width, as the bubble's upper limit; the height goes to the base
// class through setMaxTitleBubbleSize.
constexpr QSizeF kMemberBubbleMax{100, 200};
// Room around the texts inside the bubble; the bottom holds its pointer.
constexpr int kMemberBubbleTop = 2, kMemberBubbleLeft = 5, kMemberBubbleBottom = 14, kMemberBubbleRight = 5;
constexpr int kMemberSubtitleHeight = 12;
// A starting frame for a new callout; layoutSubviews then gives it its own fullSize.
constexpr int kMemberCalloutWidth = 100, kMemberCalloutHeight = 84;

// The name bubble: a white card with a pointer at its bottom centre. Hundreds are on the map
// at once and bubbles of one size look alike: the outline and the filled card are made once per
// size, the card copied and the edge stroked at every frame. Copying the card gives the very
// pixels filling it would; drawn through a scaled painter, the card is filled again.
class MemberNameBubble : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal dpr = p.device()->devicePixelRatio();
        const Look &look = lookOf(size(), dpr);
        p.setRenderHint(QPainter::Antialiasing);
        const QTransform t = p.deviceTransform();
        // The copy matches the filled card when the painter does no more than scale by the
        // screen's ratio and starts on a whole pixel. At ratio 1.5 an offset of 3 units gives dx
        // 4.5: the image would be resampled and blur, so the path is filled instead.
        if (t.type() <= QTransform::TxScale && t.m11() == dpr && t.m22() == dpr && t.dx() == std::floor(t.dx())
            && t.dy() == std::floor(t.dy())) {
            p.drawImage(QPointF(0, 0), look.card);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(look.outline);
        }
        // The edge is not part of the cached card, so its colour is read from the palette at each
        // paint.
        p.setPen(QPen(Palette::color(PaletteRole::Separator), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(look.outline);
    }

private:
    struct Look
    {
        QPainterPath outline;
        QImage card;
    };

    // The reference holds until the next call, which may clear the hash or move its entries.
    // paintEvent finishes with it before another bubble can ask.
    static const Look &lookOf(const QSize &size, qreal dpr)
    {
        // Main thread only; a few sizes of name at one or two ratios.
        static QHash<quint64, Look> looks;
        // Width in bits 0 to 15, height in bits 16 to 31, the ratio in thousandths from bit 32: a
        // 73 by 48 bubble at ratio 1.25 gives 73, 48 and 1250. Rounding to thousandths keeps a
        // floating ratio usable as a key.
        const quint64 key = quint64(quint16(size.width())) | quint64(quint16(size.height())) << 16
                            | quint64(qRound(dpr * 1000)) << 32;
        if (const auto it = looks.constFind(key); it != looks.constEnd())
            return *it;
        // When full, the whole cache is dropped, with no order of age kept; sizes still in use are
        // made again at their next paint.
        if (looks.size() >= kMaxLooks)
            looks.clear();
        Look look;
        look.outline = outline(size);
        // Rounded up so that a broken last pixel is kept: 73 units at ratio 1.5 are 109.5 pixels
        // and get 110.
        look.card = QImage(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                           QImage::Format_ARGB32_Premultiplied);
        look.card.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the corners outside the outline must stay
        // clear.
        look.card.fill(Qt::transparent);
        {
            // The block ends the painter before the image is copied into the hash.
            QPainter p(&look.card);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(look.outline);
        }
        return *looks.insert(key, look);
    }

    static QPainterPath outline(const QSize &size)
    {
        // The half-unit inset keeps the thin edge inside the widget. The card stops 8 units above
        // the bottom to leave room for the pointer: at height 48 it runs from 0.5 to 40, and the
        // pointer from 39 to its tip at 47.
        const QRectF card(0.5, 0.5, size.width() - 1.0, size.height() - 8.5);
        QPainterPath path;
        path.addRoundedRect(card, 5, 5);
        const double cx = size.width() / 2.0;
        QPainterPath pointer;
        pointer.moveTo(cx - 5, card.bottom() - 1);
        pointer.lineTo(cx, size.height() - 1.0);
        pointer.lineTo(cx + 5, card.bottom() - 1);
        pointer.closeSubpath();
        // The pointer starts one unit inside the card, so the union is a single contour and the
        // stroke draws no line between the two.
        return path.united(pointer);
    }

    static constexpr qsizetype kMaxLooks = 256;
};

} // namespace

QImage TeamMemberAnnotationView::memberPositionImage(bool locked)
{
    // Both pictures are drawn at the first call and kept, with the palette's colours of that
    // moment. Index 0 is the plain pin, 1 the locked one.
    static const QImage images[2] = {
        [] {
            QImage image(QSize(kImageSize, kImageSize) * 2, QImage::Format_ARGB32_Premultiplied);
            // The image has twice the pixels in each direction; with the ratio set before
            // painting, the drawing below counts in units of kImageSize.
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 2.5));
            p.setBrush(Palette::color(PaletteRole::Link));
            // Inset by 2 because the rim is 2.5 wide and reaches 1.25 outside the ellipse; nearer
            // the edge it would be cut.
            p.drawEllipse(QRectF(2, 2, kImageSize - 4, kImageSize - 4));
            p.drawImage(QRectF(8, 8, kImageSize - 16, kImageSize - 16), Icons::image(IconId::TeamLoad, 20, QColor(Qt::white)));
            return image;
        }(),
        [] {
            QImage image(QSize(kImageSize, kImageSize) * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 2.5));
            p.setBrush(Palette::color(PaletteRole::Danger));
            p.drawEllipse(QRectF(2, 2, kImageSize - 4, kImageSize - 4));
            p.drawImage(QRectF(8, 8, kImageSize - 16, kImageSize - 16), Icons::image(IconId::TeamLoad, 20, QColor(Qt::white)));
            // The lock ring: the map follows this member.
            p.setPen(QPen(Palette::color(PaletteRole::Warning), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(0.5, 0.5, kImageSize - 1, kImageSize - 1));
            return image;
        }(),
    };
    return images[locked ? 1 : 0];
}

TeamMemberAnnotationView::TeamMemberAnnotationView(const platform::AnnotationPtr &annotation,
                                                   const QString &reuseIdentifier, QWidget *parent)
    : MarkPointAnnotationView(annotation, reuseIdentifier, parent)
{
    // The base's own bubble stays hidden: this view draws a two-line one.
    MarkPointAnnotationView::setTitleBubbleHidden(true);
    setMaxTitleBubbleSize(kMemberBubbleMax);
    m_bubble = new MemberNameBubble(this);
    // Presses on the bubble and its labels fall through to this view, where event() decides
    // whether they hit.
    m_bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel = new QLabel(m_bubble);
    m_titleLabel->setFont(KitStyle::font(FontRole::Caption));
    // The colour through the palette, not a style sheet: a styled label costs many times as
    // much at every frame, and hundreds of markers are drawn in one.
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
    m_titleLabel->setPalette(titlePalette);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_subTitleLabel = new QPushButton(m_bubble);
    m_subTitleLabel->setFlat(true);
    m_subTitleLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_subTitleLabel->setStyleSheet(
        QStringLiteral("border: none; background: transparent; padding: 0; color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
    m_subTitleLabel->hide();
    if (QAbstractButton *image = imageButton())
        image->resize(kImageSize, kImageSize);
    setupViewWithAnnotation(memberAnnotation());
}

TeamMemberAnnotationView::~TeamMemberAnnotationView() = default;

TeamMemberAnnotationPtr TeamMemberAnnotationView::memberAnnotation() const
{
    // Null when there is no annotation or it is of another type; callers must check.
    return std::dynamic_pointer_cast<TeamMemberAnnotation>(annotation());
}

void TeamMemberAnnotationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    MarkPointAnnotationView::setAnnotation(annotation);
    // The open list belongs to the marker's former annotation, so it closes before the new one is
    // shown.
    hideMemberList();
    setupViewWithAnnotation(memberAnnotation());
}

void TeamMemberAnnotationView::setupViewWithAnnotation(const TeamMemberAnnotationPtr &annotation)
{
    if (!m_bubble)
        return; // the base's constructor lays out before this view has its parts
    setImage(memberPositionImage(annotation && annotation->isLocked()), Normal);
    // Name and time give two lines; either one alone takes the title line, so the age moves up
    // there when names are off. With neither, or without an annotation, the bubble is hidden and
    // the pin stands alone.
    const bool name = annotation && annotation->isShowMemberName;
    const bool time = annotation && annotation->isShowMemberLocationTime;
    m_bubble->setVisible(name || time);
    m_bubbleMinSize = name && time ? QSize(70, 40) : QSize(30, 40);
    m_titleLabel->setText(name ? annotation->displayName() : (time ? annotation->ageText() : QString()));
    m_subTitleLabel->setVisible(name && time);
    m_subTitleLabel->setText(name && time ? annotation->ageText() : QString());
    layoutSubviews();
}

QString TeamMemberAnnotationView::shownTitle() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

QString TeamMemberAnnotationView::shownSubtitle() const
{
    // isHidden tells whether the label itself was hidden, so the answer is right even while the
    // marker or its parent is not on screen.
    return m_subTitleLabel && !m_subTitleLabel->isHidden() ? m_subTitleLabel->text() : QString();
}

bool TeamMemberAnnotationView::isBubbleShown() const
{
    return m_bubble && !m_bubble->isHidden();
}

QRect TeamMemberAnnotationView::pinRect() const
{
    // The pin sits at the bottom centre, whatever the widget's size; the layout and the hit test
    // both rely on this.
    return QRect((width() - kImageSize) / 2, height() - kImageSize, kImageSize, kImageSize);
}

QRect TeamMemberAnnotationView::placementRect() const
{
    return pinRect();
}

void TeamMemberAnnotationView::layoutSubviews()
{
    if (!m_bubble)
        return;
    const bool subtitle = !m_subTitleLabel->isHidden();
    if (subtitle)
        if (const TeamMemberAnnotationPtr member = memberAnnotation())
            m_subTitleLabel->setText(member->ageText()); // the age is current at every layout
    QSize bubble(0, 0);
    if (!m_bubble->isHidden()) {
        const QSizeF title = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_titleLabel->text(), KitStyle::font(FontRole::Caption));
        const QSizeF sub = subtitle ? TextSizing::adaptiveLabelSingleLineSizeWithFont(m_subTitleLabel->text(), KitStyle::font(FontRole::Footnote)) : QSizeF();
        const double text = std::max(title.width(), sub.width());
        // A text 62.3 wide plus 10 of margins makes 72.3, so the bubble is 73 wide; short texts
        // get the minimum of 70 or 30, long ones stop at 100.
        const int w = int(std::ceil(std::clamp(text + kMemberBubbleLeft + kMemberBubbleRight, double(m_bubbleMinSize.width()), kMemberBubbleMax.width())));
        // 40 less 2 and 14 leaves 24 for the title. With a subtitle the title gives up 4, the
        // second line runs from 22 to 34, and the bubble grows by 8 to 48, which keeps the same 14
        // free at the bottom.
        const int titleHeight = m_bubbleMinSize.height() - kMemberBubbleTop - kMemberBubbleBottom;
        m_titleLabel->setGeometry(kMemberBubbleLeft, kMemberBubbleTop, w - kMemberBubbleLeft - kMemberBubbleRight, titleHeight);
        m_subTitleLabel->setGeometry(kMemberBubbleLeft, kMemberBubbleTop + titleHeight - 4, w - kMemberBubbleLeft - kMemberBubbleRight, kMemberSubtitleHeight);
        if (subtitle)
            m_titleLabel->setGeometry(kMemberBubbleLeft, kMemberBubbleTop, w - kMemberBubbleLeft - kMemberBubbleRight, titleHeight - 4);
        // One line in full; a long name is cut at its end.
        m_titleLabel->setText(QFontMetrics(m_titleLabel->font()).elidedText(m_titleLabel->text(), Qt::ElideRight,
                                                                             m_titleLabel->width()));
        bubble = QSize(w, m_bubbleMinSize.height() + (subtitle ? kMemberSubtitleHeight - 4 : 0));
    }
    const bool list = isMemberListShown();
    const QSize callout = m_memberListView ? m_memberListView->fullSize() : QSize();
    // The bubble overlaps the pin by 4 and the callout by 2, so the taller of the two decides the
    // height above the pin. With both hidden, the 0 keeps the height from falling below the pin's.
    const int above = std::max(bubble.height() - 4, list ? callout.height() - 2 : 0);
    const QSize whole(std::max({kImageSize, bubble.width(), list ? callout.width() : 0}), kImageSize + std::max(0, above));
    // Taken in the parent's coordinates before the resize, which shifts pinRect. A view without a
    // size yet has no pin position to keep.
    const QRect pinBefore = geometry().isValid() && !size().isEmpty() ? pinRect().translated(pos()) : QRect();
    if (size() != whole) {
        resize(whole);
        if (pinBefore.isValid())
            move(pinBefore.topLeft() - pinRect().topLeft()); // grown about the pin
    }
    const QRect pin = pinRect();
    if (QAbstractButton *image = imageButton())
        image->setGeometry(pin);
    // When the bubble sets the height its top lands at 0; under a taller callout it stays down at
    // the pin.
    m_bubble->setGeometry((whole.width() - bubble.width()) / 2, pin.top() + 4 - bubble.height(), bubble.width(), bubble.height());
    if (m_memberListView) {
        m_memberListView->setGeometry(QRect(QPoint((whole.width() - callout.width()) / 2, pin.top() + 2 - callout.height()), callout));
        // Callout and bubble share the space above the pin, and the list must lie on top.
        m_memberListView->raise();
    }
    m_bubble->update();
    emit placementChanged();
}

void TeamMemberAnnotationView::displayMemberList(const QList<TeamMemberAnnotationPtr> &annotations)
{
    if (!m_memberListView) {
        m_memberListView = new MemberListCalloutView(QRect((width() - kMemberCalloutWidth) / 2, 0, kMemberCalloutWidth, kMemberCalloutHeight), this);
        m_memberListView->setDelegate(this);
    }
    // A second call while the list is open closes it, so the same tap can open and close.
    if (m_memberListView->isShown()) {
        hideMemberList();
        return;
    }
    // Filled before the layout, which asks the callout for its fullSize.
    m_memberListView->setupWithMemberList(annotations);
    // Shown before the layout so that the view grows to hold it; the pop-in follows.
    m_memberListView->setVisible(true);
    layoutSubviews();
    raise(); // over the neighbours it lists
    m_memberListView->show();
}

void TeamMemberAnnotationView::hideMemberList()
{
    if (!m_memberListView || !m_memberListView->isShown())
        return;
    m_memberListView->dismiss();
    layoutSubviews();
}

bool TeamMemberAnnotationView::isMemberListShown() const
{
    return m_memberListView && m_memberListView->isShown();
}

bool TeamMemberAnnotationView::pointInside(const QPoint &point) const
{
    if (pinRect().contains(point))
        return true;
    if (isBubbleShown()) {
        // The labels' geometry is relative to the bubble, so the point is moved into its
        // coordinates first.
        const QPoint inBubble = point - m_bubble->pos();
        if (m_titleLabel->geometry().contains(inBubble) || (!m_subTitleLabel->isHidden() && m_subTitleLabel->geometry().contains(inBubble)))
            return true;
        // The bubble's margins and pointer count as a hit just while the list is open; otherwise
        // they leave the touch to the map.
        if (isMemberListShown() && m_bubble->geometry().contains(point))
            return true;
    }
    return isMemberListShown() && m_memberListView->geometry().contains(point);
}

bool TeamMemberAnnotationView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (!pointInside(at)) {
            // Beside the marker's parts the map gets the touch.
            m_pressInside = false;
            event->ignore();
            return false;
        }
        // A double click does not set the flag, so the release that ends it does not click the
        // image a second time.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressInside = true;
        if (event->type() == QEvent::MouseButtonRelease && m_pressInside && mouse->button() == Qt::LeftButton) {
            m_pressInside = false;
            // A tap on the name counts as one on the image.
            if (QAbstractButton *image = imageButton(); image && !image->geometry().contains(at))
                image->click();
        }
        event->accept();
        return true;
    }
    default:
        return MarkPointAnnotationView::event(event);
    }
}

void TeamMemberAnnotationView::memberListCalloutView(MemberListCalloutView *, const TeamMemberAnnotationPtr &annotation,
                                                     int index)
{
    // The view passed on is the marker the list hangs from, while the annotation is the member
    // picked in it.
    if (m_delegate)
        m_delegate->teamMemberAnnotationView(this, annotation, index);
}
