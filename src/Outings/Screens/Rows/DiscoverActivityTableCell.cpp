/*
 * Builds the row for one outing and refills it whenever the table hands it another. The
 * constructor fixes the layout for a screen width, and initViews() creates the widgets once with
 * frames from it. setActivity() stores the record and then writes the cover, texts, badge, fee and
 * publisher; showBadge() and showFee() read the stored record, so they may run only after it is
 * set and not null. Because rows are reused, each of these steps also clears or hides what the
 * previous outing left behind.
 */
#include "Outings/Screens/Rows/DiscoverActivityTableCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Kit/Discover/DiscoverCellDrawings.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Screens/Rows/OutingCardViews.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using OutingRowLogic = OutingListRowLogic;

namespace {

// The card clips the cover to its rounded corners.
class OutingListCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Children paint over their parent, so the round rectangle drawn in paintEvent() would
        // disappear under the cover's square corners. The mask cuts the children as well, and it
        // has to be rebuilt for each size because it is a fixed region in the card's own
        // coordinates.
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OutingRowsStyle::kListCardRadius, OutingRowsStyle::kListCardRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(OutingRowsStyle::card());
        p.drawRoundedRect(QRectF(rect()), OutingRowsStyle::kListCardRadius, OutingRowsStyle::kListCardRadius);
    }
};

IconId outingListBadgeIcon(OutingRowLogic::Badge badge)
{
    switch (badge) {
    case OutingRowLogic::Badge::Green: return IconId::DiscoverStatusGreen;
    case OutingRowLogic::Badge::Yellow: return IconId::DiscoverStatusYellow;
    case OutingRowLogic::Badge::Red: return IconId::DiscoverStatusRed;
    // Grey stands for every value not listed above. None does not get this far, as showBadge()
    // returns before asking for an icon.
    default: return IconId::DiscoverStatusGray;
    }
}

} // namespace

DiscoverActivityTableCell *DiscoverActivityTableCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast gives null both for an empty queue and for a cell of another class, and either
        // way a new row is made. A reused row comes back with nothing reset here, so the caller
        // has to set its activity.
        if (auto *cell = qobject_cast<DiscoverActivityTableCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    auto *cell = new DiscoverActivityTableCell(kReuseIdentifier);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

DiscoverActivityTableCell::DiscoverActivityTableCell(const QString &reuseIdentifier, double screenWidth, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_layout(OutingRowLogic::layoutForScreenWidth(screenWidth > 0 ? screenWidth : MenuSupport::screenWidth()))
{
    // The state plates are drawn by the discover cards' drawings.
    DiscoverCellDrawings::ensureRegistered();
    // The layout holds fractions, so the size is rounded rather than cut: a row height of 226.94
    // becomes 227, where a plain cast would give 226.
    resize(int(std::lround(m_layout.card.width() + 16)), int(std::lround(m_layout.rowHeight)));
    initViews();
}

double DiscoverActivityTableCell::rowHeight(double screenWidth)
{
    // Uses the same fallback for a width of 0 as the constructor, so the height given to the table
    // agrees with the row built for that width.
    return OutingRowLogic::layoutForScreenWidth(screenWidth > 0 ? screenWidth : MenuSupport::screenWidth()).rowHeight;
}

QString DiscoverActivityTableCell::insuranceIconAttributedStringWithText(const QString &text)
{
    return OutingCardViews::insuranceIconAttributedStringWithText(text, KitStyle::boldFont(FontRole::Headline));
}

void DiscoverActivityTableCell::initViews()
{
    const OutingRowLogic::Layout &l = m_layout;
    // Sibling widgets stack in the order they are created, so the cover comes first, then the
    // shade, then everything that has to stay readable on top. Moving the cover further down would
    // hide the texts.
    m_cellView = new OutingListCard(contentView());
    m_cellView->setGeometry(l.card.toRect());

    m_contentImageView = new KRImageView(m_cellView);
    m_contentImageView->setGeometry(QRect(QPoint(0, 0), l.card.size().toSize()));
    m_contentImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_contentImageView->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, int(l.card.width())));
    m_contentImageView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    m_contentImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor shade = OutingRowsStyle::coverShade();
    // The shade fades out from 0 to 0.6, stays clear up to 0.8 and is full again at 1, which
    // leaves the picture undimmed between those two stops.
    auto *gradient = new OutingCardViews::GradientView(
        {{0, shade}, {0.6, Qt::transparent}, {0.8, Qt::transparent}, {1, shade}}, m_cellView);
    gradient->setGeometry(m_contentImageView->geometry());

    m_titleLb = OutingCardViews::coverLabel(m_cellView, KitStyle::boldFont(FontRole::Headline));
    m_titleLb->setGeometry(l.title.toRect());
    m_titleLb->setWordWrap(true);

    m_infoView = new QWidget(m_cellView);
    m_infoView->setGeometry(l.band.toRect());
    // The attribute takes the children out of mouse handling too, so a tap on the bar or the two
    // lines reaches what lies beneath the band.
    m_infoView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *bar = new QWidget(m_infoView);
    bar->setGeometry(l.bandBar.toRect());
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(OutingRowsStyle::bandMarker().name()));
    m_infoLb1 = OutingCardViews::coverLabel(m_infoView, KitStyle::font(FontRole::Detail));
    // The line frames are relative to the band, not to the card, because the labels are children
    // of m_infoView.
    m_infoLb1->setGeometry(l.infoLine1.toRect());
    // Keeps a "<" in the record's text a character; by default a label guesses whether its text is
    // markup.
    m_infoLb1->setTextFormat(Qt::PlainText);
    m_infoLb2 = OutingCardViews::coverLabel(m_infoView, KitStyle::font(FontRole::Detail));
    m_infoLb2->setGeometry(l.infoLine2.toRect());
    m_infoLb2->setTextFormat(Qt::PlainText);

    m_statusIcon = new platform::ImageView(m_cellView);
    m_statusIcon->setGeometry(l.badge.toRect());
    m_statusIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusIconLb = new QLabel(m_statusIcon);
    m_statusIconLb->setGeometry(QRect(QPoint(0, 0), l.badge.size().toSize()));
    QFont badgeFont(QStringLiteral("Helvetica"));
    badgeFont.setPixelSize(KitStyle::fontSize(FontRole::Badge));
    badgeFont.setBold(true);
    m_statusIconLb->setFont(badgeFont);
    m_statusIconLb->setAlignment(Qt::AlignCenter);
    m_statusIconLb->setTextFormat(Qt::PlainText);
    m_statusIconLb->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                      .arg(OutingRowsStyle::onCover().name()));

    m_costLb = new QLabel(m_cellView);
    m_costLb->setFont(KitStyle::font(FontRole::Detail));
    m_costLb->setAlignment(Qt::AlignCenter);
    m_costLb->setTextFormat(Qt::PlainText);
    m_costLb->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 3px; }")
                                .arg(OutingRowsStyle::feeTag().name(), OutingRowsStyle::onCover().name()));
    // Has no frame yet: its width depends on the fee text, so showFee() places it before showing
    // it.
    m_costLb->hide();

    m_nameLb = OutingCardViews::coverLabel(m_cellView, KitStyle::font(FontRole::Footnote));
    m_nameLb->setGeometry(l.name.toRect());
    m_nameLb->setTextFormat(Qt::RichText);

    m_headView = new KorvaIMProfileButton(l.avatar, m_cellView);
    m_headView->setFocusPolicy(Qt::NoFocus);
    connect(m_headView, &QAbstractButton::clicked, this, [this] { headViewClick(); });
}

void DiscoverActivityTableCell::setActivity(const KRActivityBaseInfoPtr &activity)
{
    // Stored before the null check, so a null activity makes headViewClick() do nothing, while the
    // views keep what they last showed.
    m_activity = activity;
    if (!activity)
        return;
    const KRActivityBaseInfo &outing = *activity;
    m_contentImageView->setImageUrl(outing.urlOfCoverPicWithSpecification(OutingRowLogic::kCoverSpec));

    // The text format is set in both branches because a reused row may come from the other one:
    // the insurance mark needs rich text, and a plain name must not be read as markup.
    m_insuranceMark = outing.insuranceStatue == KRActivityInsuranceGranted;
    if (m_insuranceMark) {
        m_titleLb->setTextFormat(Qt::RichText);
        m_titleLb->setText(insuranceIconAttributedStringWithText(outing.activityName));
    } else {
        m_titleLb->setTextFormat(Qt::PlainText);
        m_titleLb->setText(outing.activityName);
    }

    m_infoLb1->setText(OutingRowLogic::firstInfoLine(outing));
    m_infoLb2->setText(OutingRowLogic::firstDestination(outing.destination));
    showBadge();
    showFee();

    OutingCardViews::showPublisher(m_headView, outing.createrInfo);
    LeaderNameStyle style;
    style.status = OutingRowLogic::guideStatus(outing.createrInfo.get());
    style.normalColor = OutingRowsStyle::onCover();
    style.font = m_nameLb->font();
    // An outing may come without a publisher, so displayName() is called only when there is one.
    // Without a name the label is emptied, or a reused row would show the previous publisher.
    const std::optional<LeaderNameLine> name = outing.createrInfo
                                                   ? LeaderNameStrings::attributedString(outing.createrInfo->displayName(), style)
                                                   : std::nullopt;
    m_nameLb->setText(name ? name->htmlWithPicture() : QString());
}

void DiscoverActivityTableCell::showBadge()
{
    const KRActivityBaseInfo &outing = *m_activity;
    m_badge = OutingRowLogic::badge(outing);
    const std::optional<QString> text = OutingRowLogic::stateText(outing);
    // Written before the check for None, so a state text appears even when there is no plate
    // behind it, and a missing text empties the label.
    m_statusIconLb->setText(text.value_or(QString()));
    if (m_badge == OutingRowLogic::Badge::None) {
        m_statusIcon->setImage({});
        return;
    }
    const IconId icon = outingListBadgeIcon(m_badge);
    m_statusIcon->setImage(Icons::image(icon, m_layout.badge.size().toSize(), Icons::defaultRole(icon)));
}

void DiscoverActivityTableCell::showFee()
{
    const std::optional<QString> text = OutingRowLogic::feeText(m_activity->activtyFee);
    if (!text) {
        m_costLb->hide();
        return;
    }
    m_costLb->setText(*text);
    // Measured with the label's own font, so the tag's frame follows the text as it will be drawn.
    m_costLb->setGeometry(OutingRowLogic::feeTagFrame(m_layout, TextSizing::widthWithFont(*text, m_costLb->font())).toRect());
    m_costLb->show();
}

void DiscoverActivityTableCell::headViewClick()
{
    // The publisher is passed on as it is and may be null when the outing has none, so a delegate
    // has to check it.
    if (m_delegate && m_activity)
        m_delegate->userHeadClick(this, m_activity->createrInfo);
}
