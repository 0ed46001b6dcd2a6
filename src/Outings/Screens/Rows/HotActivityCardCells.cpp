/*
 * Draws the cards of the hot outings strip: one for an outing, and a closing one that shows only a
 * picture. The outing card has a fixed size, so initViews() places nearly everything once from the
 * constants, and setActivity() refills it, placing only the fee tag anew because its width follows
 * the text. The end card instead lays itself out and redraws its picture in resizeEvent(). Both
 * sit on the same rimmed card, placed 5 below the top of the cell so that their upper edges line
 * up.
 */
#include "Outings/Screens/Rows/HotActivityCardCells.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Views/KRImageView.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Screens/Rows/HotActivityRows.h"
#include "Outings/Screens/Rows/OutingCardViews.h"
#include "Outings/Logic/OutingList/OutingListRowLogic.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using OutingRowLogic = OutingListRowLogic;

namespace {

constexpr double kHotTitleHeight = 55;
constexpr double kHotAvatar = 30;
// Equals the width initViews() gives the name label: 270 - 5 - 43 = 222, where 43 is 8 + 30 + 5. A
// change to the avatar size or the card width has to be carried over here.
constexpr double kHotNameLimit = 222;
constexpr int kEndCardMark = 56;

// A white card with round corners and a thin grey rim; the children are clipped to it.
class HotRimmedCard : public QWidget
{
public:
    HotRimmedCard(const QColor &rim, const QColor &fill, QWidget *parent) : QWidget(parent), m_rim(rim), m_fill(fill) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OutingRowsStyle::kListCardRadius, OutingRowsStyle::kListCardRadius);
        // Painting the rounded shape would not hold back the children, which draw over it; the
        // mask does, and it must follow every change of size.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_rim, 0.5));
        p.setBrush(m_fill);
        // A pen is centred on its outline, so half of the 0.5 rim would fall outside the widget.
        // Moving the outline in by 0.25 on each side keeps the whole rim visible.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), OutingRowsStyle::kListCardRadius,
                          OutingRowsStyle::kListCardRadius);
    }

private:
    QColor m_rim;
    QColor m_fill;
};

// The end card's picture: the flag at the end of the way on the page colour.
QImage hotEndCardPicture(const QSize &size)
{
    // Twice the pixels at a ratio of 2 keep the picture sharp on dense screens, while the painter
    // still works in card units. The ratio must be set before the painter is opened. An empty size
    // would give a null image that cannot be painted on, so the caller checks for that.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Palette::color(PaletteRole::Paper));
    QPainter p(&image);
    const QImage mark = Icons::image(IconId::Destination, kEndCardMark, PaletteRole::Brand);
    const QSizeF markSize = mark.deviceIndependentSize();
    // Centres the mark by its size in card units, not in pixels: a mark 56 wide on a card 270 wide
    // starts at (270 - 56) / 2 = 107.
    p.drawImage(QPointF((size.width() - markSize.width()) / 2, (size.height() - markSize.height()) / 2), mark);
    return image;
}

} // namespace

// ---- the hot card

HotActivityCollectionViewCell::HotActivityCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    resize(int(kWidth), int(HotActivityTableViewCell::kRowHeight));
    initViews();
}

void HotActivityCollectionViewCell::initViews()
{
    // The parts are stacked from the top: the cover takes 135 and the title 55, so the avatar
    // starts at 190. With its 30 and a margin of 5 the card is 225 high and ends at 230 in the
    // cell.
    const double avatarTop = kCoverHeight + kHotTitleHeight;
    m_cellView = new HotRimmedCard(OutingRowsStyle::hotCardRim(), OutingRowsStyle::card(), contentView());
    m_cellView->setGeometry(0, 5, int(kWidth), int(avatarTop + kHotAvatar + 5));

    m_contentImageView = new KRImageView(m_cellView);
    m_contentImageView->setGeometry(0, 0, int(kWidth), int(kCoverHeight));
    m_contentImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_contentImageView->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, int(kWidth)));
    m_contentImageView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    m_contentImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the lower part of the cover is darkened, from 67 down, because the info line at 110 and
    // the fee tag at 83 both lie there.
    auto *shade = new OutingCardViews::GradientView({{0, Qt::transparent}, {1, OutingRowsStyle::coverShade()}}, m_cellView);
    shade->setGeometry(0, int(kCoverHeight / 2), int(kWidth), int(kCoverHeight / 2));

    m_infoLb = OutingCardViews::coverLabel(m_cellView, KitStyle::font(FontRole::Detail));
    m_infoLb->setGeometry(10, int(kCoverHeight - 25), 250, 15);
    m_infoLb->setTextFormat(Qt::PlainText);

    m_costLb = new QLabel(m_cellView);
    m_costLb->setFont(KitStyle::font(FontRole::Detail));
    m_costLb->setAlignment(Qt::AlignCenter);
    m_costLb->setTextFormat(Qt::PlainText);
    m_costLb->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 3px; }")
                                .arg(OutingRowsStyle::feeTag().name(), OutingRowsStyle::onCover().name()));
    // Stays hidden and without a frame until setActivity() has a fee to measure.
    m_costLb->hide();

    m_titleLb = new QLabel(m_cellView);
    m_titleLb->setGeometry(8, int(kCoverHeight), 260, int(kHotTitleHeight));
    m_titleLb->setFont(KitStyle::boldFont(FontRole::Headline));
    m_titleLb->setWordWrap(true);
    m_titleLb->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                 .arg(OutingRowsStyle::hotTitle().name()));

    m_headView = new KorvaIMProfileButton(QRectF(8, avatarTop, kHotAvatar, kHotAvatar), m_cellView);
    m_headView->setFocusPolicy(Qt::NoFocus);
    connect(m_headView, &QAbstractButton::clicked, this, [this] { headViewClick(); });

    m_nameLb = new QLabel(m_cellView);
    const int nameLeft = int(8 + kHotAvatar + 5);
    m_nameLb->setGeometry(nameLeft, int(avatarTop), int(kWidth) - 5 - nameLeft, int(kHotAvatar));
    m_nameLb->setFont(KitStyle::font(FontRole::Footnote));
    m_nameLb->setTextFormat(Qt::RichText);
    m_nameLb->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
}

QString HotActivityCollectionViewCell::insuranceIconAttributedStringWithText(const QString &text)
{
    return OutingCardViews::insuranceIconAttributedStringWithText(text, KitStyle::boldFont(FontRole::Headline));
}

QString HotActivityCollectionViewCell::publisherName(const KRActivityMemberBriefInfo &publisher)
{
    if (OutingRowLogic::guideStatus(&publisher) == 3)
        return publisher.nickName;
    // Both values go in with one arg() call, so a "%2" inside a nickname is not taken for the
    // second placeholder. Nickname "Lin" with user name "lin88" gives "Lin(lin88)".
    return QStringLiteral("%1(%2)").arg(publisher.nickName, publisher.userName);
}

void HotActivityCollectionViewCell::setActivity(const KRActivityBaseInfoPtr &activity)
{
    m_activity = activity;
    if (!activity)
        return;
    const KRActivityBaseInfo &outing = *activity;
    m_contentImageView->setImageUrl(outing.urlOfCoverPicWithSpecification(OutingRowLogic::kCoverSpec));
    // Both branches set the format, since a reused card may have held the other kind of title: the
    // mark needs rich text, and a plain name has to show a "<" as it is.
    if (outing.insuranceStatue == KRActivityInsuranceGranted) {
        m_titleLb->setTextFormat(Qt::RichText);
        m_titleLb->setText(insuranceIconAttributedStringWithText(outing.activityName));
    } else {
        m_titleLb->setTextFormat(Qt::PlainText);
        m_titleLb->setText(outing.activityName);
    }
    m_infoLb->setText(QStringLiteral("%1 %2").arg(OutingRowLogic::dateAndDuration(outing), OutingRowLogic::firstDestination(outing.destination)));

    if (const std::optional<QString> fee = OutingRowLogic::feeText(outing.activtyFee)) {
        m_costLb->setText(*fee);
        // Rounded up so the last character is not cut, plus 8 on each side of the centred text: a
        // fee 41.3 wide gives 42 + 16 = 58. The tag is 17 high and ends 10 above the info line, so
        // its top is 110 - 10 - 17 = 83.
        const int w = int(std::ceil(TextSizing::widthWithFont(*fee, m_costLb->font()))) + 16;
        m_costLb->setGeometry(10, m_infoLb->y() - 10 - 17, w, 17);
        m_costLb->show();
    } else {
        m_costLb->hide();
    }

    OutingCardViews::showPublisher(m_headView, outing.createrInfo);
    std::optional<LeaderNameLine> name;
    // publisherName() takes a reference, so it may be called only when there is a publisher.
    // Otherwise the name stays unset and the label is emptied below, which removes the previous
    // outing's name.
    if (outing.createrInfo) {
        LeaderNameStyle style;
        style.status = OutingRowLogic::guideStatus(outing.createrInfo.get());
        style.highlightColor = OutingRowsStyle::hotNameHighlight();
        style.normalColor = OutingRowsStyle::hotTitle();
        style.font = m_nameLb->font();
        style.limitWidth = kHotNameLimit;
        name = LeaderNameStrings::attributedString(publisherName(*outing.createrInfo), style);
    }
    m_nameLb->setText(name ? name->htmlWithPicture() : QString());
}

void HotActivityCollectionViewCell::headViewClick()
{
    // The card can be tapped before it has an outing or a delegate, and then nothing happens. The
    // publisher handed over may itself be null.
    if (m_delegate && m_activity)
        m_delegate->userHeadClick(this, m_activity->createrInfo);
}

// ---- the end card

TheEndCollectionViewCell::TheEndCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    auto *card = new HotRimmedCard(OutingRowsStyle::endCardRim(), Palette::color(PaletteRole::Paper), contentView());
    card->setObjectName(QStringLiteral("endCard"));
    m_bgImageView = new platform::ImageView(card);
    m_bgImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_bgImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes after the views are made, because resizeEvent() uses m_bgImageView without checking
    // it.
    resize(int(HotActivityCollectionViewCell::kWidth), int(HotActivityTableViewCell::kRowHeight));
}

void TheEndCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    auto *card = m_bgImageView->parentWidget();
    // The card runs from 5 to the bottom of the cell; a cell lower than 5 gives height 0 instead
    // of a negative one.
    card->setGeometry(0, 5, width(), std::max(0, height() - 5));
    m_bgImageView->setGeometry(card->rect());
    // Drawn anew for each size instead of being stretched, so the mark keeps its size and stays in
    // the middle.
    if (!card->size().isEmpty())
        m_bgImageView->setImage(hotEndCardPicture(card->size()));
}
