/*
 * Shows one discover item, an outing, a track or a mall entry, as a card whose widgets are built
 * once and refilled for each item. setFoundInfo() stores the item and picks the setup method for
 * its type; since cells are reused, each setup also has to undo what another type left behind.
 * Taps on the head and the two action buttons go to the delegate, with the button's progress state
 * switched on first where the action has one. The outcome comes back through
 * operateSuccessWithType(), which updates the item and redraws the counts, and
 * operateFinishWithType(), which ends the progress state.
 */
#include "Feed/Screens/Discover/DiscoverTableViewCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Screens/Discover/DiscoverActionButton.h"
#include "Feed/Kit/Discover/DiscoverCellDrawings.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Feed/Screens/FeedStyle.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

using Logic = DiscoverTableViewCellLogic;

namespace {

constexpr double kDiscoverCellCornerRadius = 5;
constexpr double kDiscoverCellBorder = 0.5;
constexpr int kDiscoverCellTagIcon = 12;
constexpr int kDiscoverCellBandIcon = 12;
constexpr int kDiscoverCellPlaceholder = 48;

// The white card with its thin rim and the rule under the text; the rule is painted, as a half
// point line is no widget's height.
class DiscoverCellCard : public QWidget
{
public:
    // The rule is in the card's own coordinates, as paintEvent() fills it without any translation.
    DiscoverCellCard(const QRectF &rule, QWidget *parent) : QWidget(parent), m_rule(rule) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A stroke is centred on its path, so the plate moves in by half the pen, 0.25 on each
        // side; on the bare rect the outer half of the rim would be cut off.
        const double inset = kDiscoverCellBorder / 2;
        const QRectF plate = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        p.setPen(QPen(Palette::color(PaletteRole::FillGrey), kDiscoverCellBorder));
        p.setBrush(Palette::color(PaletteRole::Surface));
        p.drawRoundedRect(plate, kDiscoverCellCornerRadius, kDiscoverCellCornerRadius);
        // Smoothing is only wanted for the round corners; with it on, the rule's fractional edges
        // would blend into the plate.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(m_rule, Palette::color(PaletteRole::FillPanel));
    }

private:
    QRectF m_rule;
};

// A line thinner than a point, at a fractional frame of its parent.
class DiscoverCellHairline : public QWidget
{
public:
    DiscoverCellHairline(const QRectF &frame, QWidget *parent) : QWidget(parent), m_frame(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Widgets have whole-number geometry, so this one takes the smallest whole rectangle
        // around the frame: a line at y 10.25, 0.5 high, gets a widget at y 10, 1 high.
        setGeometry(frame.toAlignedRect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Moves the parent's coordinates into the widget's own, keeping the fraction: y 10.25 in a
        // widget at 10 is filled from 0.25.
        p.fillRect(m_frame.translated(-QPointF(geometry().topLeft())), Palette::color(PaletteRole::FillPanel));
    }

private:
    QRectF m_frame;
};

QLabel *discoverCellLabel(QWidget *parent, const QRectF &frame, double size, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame.toRect());
    label->setFont(TextSizing::systemFontOfSize(size));
    label->setWordWrap(true);
    // Titles and contents come from the item, so markup in them must show as typed; methods that
    // need rich text switch the format themselves and have to escape the text.
    label->setTextFormat(Qt::PlainText);
    // A label would otherwise be the target of the tap instead of the card beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void discoverCellSetLabelColor(QLabel *label, const QColor &color)
{
    // Starts from the label's current palette, so only the text colour changes and the other roles
    // stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A line of the band: a white icon and white text from its left edge; only shows.
KRButton *discoverCellBandLine(QWidget *parent, const QRectF &frame, IconId icon)
{
    auto *button = new KRButton(parent);
    button->setFrame(frame);
    button->setImage(Icons::image(icon, kDiscoverCellBandIcon), KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Detail));
    button->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    // Five points on the left hold the title off the icon.
    button->setTitleEdgeInsets({0, 5, 0, 0});
    button->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

IconId discoverCellBadgeIcon(Logic::BadgeKind kind)
{
    switch (kind) {
    case Logic::BadgeKind::Green: return IconId::DiscoverStatusGreen;
    case Logic::BadgeKind::Yellow: return IconId::DiscoverStatusYellow;
    case Logic::BadgeKind::Red: return IconId::DiscoverStatusRed;
    case Logic::BadgeKind::Gray:
    case Logic::BadgeKind::None: break;
    }
    // Gray and None both end here, as would a value outside the switch. showBadge() returns before
    // asking for None, so in practice this is the gray plate.
    return IconId::DiscoverStatusGray;
}

// The given-insurance mark as an inline picture of the text, lowered as the Part's bounds
// (0, -8) lower it under the line's base.
QString discoverCellInsuranceImage(const QFont &font, int *width)
{
    // The mark is a little taller than the text: 20 points for a font of 16 pixels.
    const QImage mark = Icons::image(IconId::DiscoverInsurance, font.pixelSize() + 4);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mark.save(&buffer, "PNG");
    // Uses the size in points, not pixels: an image 40 pixels wide at device ratio 2 gives 20. The
    // caller needs the same number to shorten the first line of text.
    const int side = int(std::lround(mark.deviceIndependentSize().width()));
    *width = side;
    // The picture travels inside the HTML, so no resource has to be registered. Base64 has no
    // percent sign, so the second arg() cannot hit anything in the inserted data.
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" style=\"vertical-align:middle\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(side);
}

// The lines of a text that fit a label's fixed frame, the last one cut with "…", as a label of
// any number of lines shows them there. indent is taken from the first line (an inline mark).
QString discoverCellFitted(const QString &text, const QFont &font, const QSizeF &frame, double indent = 0)
{
    const QFontMetricsF metrics(font);
    // Only whole lines count: a frame 50 high with a spacing of 19 fits 2. At least one line is
    // kept even when the frame is lower than the font.
    const int fitting = std::max(1, int(frame.height() / metrics.lineSpacing()));
    QTextLayout layout(text, font);
    QList<int> starts;
    layout.beginLayout();
    // Lays out one line more than fits and then stops; that extra line is enough to know that the
    // text overflows, however long it is.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Only the first line is narrowed by the indent. The lower bound of 1 keeps the width
        // positive if the indent is wider than the frame.
        line.setLineWidth(std::max(1.0, starts.isEmpty() ? frame.width() - indent : frame.width()));
        starts << line.textStart();
        if (starts.size() > fitting)
            break;
    }
    layout.endLayout();
    if (starts.size() <= fitting)
        return text;
    // Cuts at the start of the last line that fits: with starts 0, 14 and 29 and two lines
    // fitting, the first 14 characters stay as they are and everything from 14 on is elided to one
    // line.
    const int last = starts.at(fitting - 1);
    const double lastWidth = fitting == 1 ? frame.width() - indent : frame.width();
    QString rest = text.mid(last);
    // The rest is measured and shown as a single line, so a newline in it must not start another
    // one below the frame.
    rest.replace(u'\n', u' ');
    return text.left(last) + metrics.elidedText(rest, Qt::ElideRight, std::max(1.0, lastWidth));
}

} // namespace

// Gives back a reused cell untouched, still showing its earlier item, so the caller has to follow
// with setFoundInfo(). Without a table, or with no cell to reuse, a new one is made.
DiscoverTableViewCell *DiscoverTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        if (auto *cell = qobject_cast<DiscoverTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    auto *cell = new DiscoverTableViewCell(kReuseIdentifier);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

// Fixes every frame at construction from the given width, or from the screen's width when that is
// zero or negative; initViews() and the later text fitting both read this layout.
DiscoverTableViewCell::DiscoverTableViewCell(const QString &reuseIdentifier, double screenWidth, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_layout(Logic::layoutForScreenWidth(screenWidth > 0 ? screenWidth : MenuSupport::screenWidth()))
{
    // Comes before initViews(), which already asks Icons for the discover pictures.
    DiscoverCellDrawings::ensureRegistered();
    // The cell is 16 points wider than its card, so a card of 304 gives a cell of 320, and it ends
    // at the card's bottom edge.
    resize(int(std::lround(m_layout.card.width() + 16)), int(std::lround(m_layout.card.bottom())));
    initViews();
}

DiscoverTableViewCell::~DiscoverTableViewCell() = default;

// Builds the widget tree once. Parents matter: frames are relative to them, hiding one hides its
// children, and siblings made later lie on top of earlier ones.
void DiscoverTableViewCell::initViews()
{
    const Logic::Layout &l = m_layout;
    m_cellView = new DiscoverCellCard(l.rule, contentView());
    m_cellView->setGeometry(l.card.toRect());

    m_headView = new KorvaIMProfileButton(l.head, KorvaIMProfileButton::AndStyle{0}, m_cellView);
    m_headView->setFocusPolicy(Qt::NoFocus);
    connect(m_headView, &QAbstractButton::clicked, this, [this] { headViewClick(); });

    m_typeTagBtn = new KRButton(m_cellView);
    m_typeTagBtn->setFrame(l.typeTag);
    m_typeTagBtn->setImage(Icons::image(IconId::DiscoverTagGray, kDiscoverCellTagIcon), KRButton::Normal);
    m_typeTagBtn->setTitleFont(KitStyle::font(FontRole::Footnote));
    m_typeTagBtn->setTitleColor(Palette::color(PaletteRole::SecondaryTextGrey), KRButton::Normal);
    m_typeTagBtn->setTitleEdgeInsets({0, 3, 0, 0});
    m_typeTagBtn->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_titleLb = discoverCellLabel(m_cellView, l.title, 15, Palette::color(PaletteRole::TextSubtle));
    m_timeLb = discoverCellLabel(m_cellView, l.time, 11, Palette::color(PaletteRole::SecondaryTextGrey));

    m_contentImageView = new KRImageView(m_cellView);
    m_contentImageView->setGeometry(l.cover.toRect());
    m_contentImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    platform::setBackgroundColor(m_contentImageView, Palette::color(PaletteRole::Background));
    // The attribute also covers child widgets, so the band, its lines and the price tag inside the
    // cover let taps through as well.
    m_contentImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_statusIcon = new platform::ImageView(m_cellView);
    m_statusIcon->setGeometry(l.badge.toRect());
    m_statusIcon->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    m_statusIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of the plate, so the text shows and hides together with it.
    m_statusIconLb = new QLabel(m_statusIcon);
    m_statusIconLb->setGeometry(l.badgeLabel.toRect());
    QFont badgeFont(QStringLiteral("Helvetica"));
    badgeFont.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    badgeFont.setBold(true);
    m_statusIconLb->setFont(badgeFont);
    m_statusIconLb->setAlignment(Qt::AlignCenter);
    m_statusIconLb->setWordWrap(true);
    m_statusIconLb->setTextFormat(Qt::PlainText);
    discoverCellSetLabelColor(m_statusIconLb, Palette::color(PaletteRole::OnBrand));

    // Lies inside the cover, so the whole band with dates, members and price disappears by hiding
    // this one view.
    m_activityInfoView = new platform::ImageView(m_contentImageView);
    m_activityInfoView->setGeometry(l.band.toRect());
    m_activityInfoView->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    m_activityInfoView->setImage(Icons::image(IconId::DiscoverCoverBand, l.band.size().toSize(), PaletteRole::Shade));
    auto *marker = new QWidget(m_activityInfoView);
    // toAlignedRect() rounds outwards, so a marker thinner than a point keeps a visible width
    // where toRect() could round it to nothing.
    marker->setGeometry(l.bandMarker.toAlignedRect());
    marker->setAutoFillBackground(true);
    platform::setBackgroundColor(marker, FeedStyle::discoverBandMarker());
    m_activityTimeBtn = discoverCellBandLine(m_activityInfoView, l.dates, IconId::DiscoverBandTime);
    m_activityMemberBtn = discoverCellBandLine(m_activityInfoView, l.members, IconId::DiscoverBandMembers);
    m_costLb = new QLabel(m_activityInfoView);
    m_costLb->setGeometry(l.priceTag.toRect());
    m_costLb->setFont(KitStyle::font(FontRole::Detail));
    m_costLb->setAlignment(Qt::AlignCenter);
    m_costLb->setTextFormat(Qt::PlainText);
    m_costLb->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 3px; }")
                                .arg(Palette::color(PaletteRole::PriceTag).name(),
                                     Palette::color(PaletteRole::OnBrand).name()));

    m_textLb = discoverCellLabel(m_cellView, l.text, 16, Palette::color(PaletteRole::Text));

    m_operateView = new QWidget(m_cellView);
    m_operateView->setGeometry(l.actionRow.toRect());
    m_operateView->setAutoFillBackground(true);
    platform::setBackgroundColor(m_operateView, Palette::color(PaletteRole::Surface));
    m_leftBtn = new DiscoverActionButton(m_operateView);
    m_leftBtn->setGeometry(l.leftButton.toRect());
    connect(m_leftBtn, &QAbstractButton::clicked, this, [this] { leftButtonClick(); });
    m_rightBtn = new DiscoverActionButton(m_operateView);
    m_rightBtn->setGeometry(l.rightButton.toRect());
    connect(m_rightBtn, &QAbstractButton::clicked, this, [this] { rightButtonClick(); });
    // Owned by the action row, so no pointer is kept; made after the buttons, it is painted over
    // their opaque backgrounds.
    new DiscoverCellHairline(l.divider, m_operateView);

    // The plate hangs over the cover's top edge.
    m_statusIcon->raise();
    // The type is not known yet, so a new cell starts without the parts that only an outing shows.
    hideOutingParts();
}

void DiscoverTableViewCell::setFoundInfo(const FoundInfoPtr &item)
{
    // Stored before the setup methods run, because they read the item from the member. With a null
    // item the views keep their content, while the click handlers see the null and do nothing.
    m_foundInfo = item;
    if (!item)
        return;
    switch (item->type) {
    case FoundTypeOuting:
        // The common parts are set inside the branch, so time and button states change only when
        // the payload is there to fill the rest.
        if (const auto outing = item->payload<FoundActivityInfo>()) {
            setupCommon();
            setupOuting(*outing);
        }
        break;
    case FoundTypeTrack:
        if (const auto track = item->payload<FoundTrackInfo>()) {
            setupCommon();
            setupTrack(*track);
        }
        break;
    case FoundTypeMall:
        if (const auto mall = item->payload<FoundMallInfo>()) {
            setupCommon();
            setupMall(*mall);
        }
        break;
    default:
        break;
    }
}

void DiscoverTableViewCell::setupCommon()
{
    const FoundInfo &item = *m_foundInfo;
    // An item without a time gets an empty text, which also clears the time of the item shown
    // before.
    m_timeLb->setText(item.time ? DateUtility::referencedDateDescription(*item.time) : QString());
    // A reused cell may still be in progress for the earlier item's action.
    m_leftBtn->setInProgress(false);
    m_rightBtn->setInProgress(false);
}

// The same field holds either a picture's address or its numeric id as text, and byUrl says which.
// The source not in use is cleared first, so a reused cell cannot keep the previous item's head.
void DiscoverTableViewCell::setupHead(qint64 profileType, qint64 gender, bool byUrl)
{
    const FoundInfo &item = *m_foundInfo;
    m_headView->setProfileType(profileType);
    m_headView->setGender(gender);
    if (byUrl) {
        m_headView->setImageID(0);
        m_headView->setImageUrl(item.titlePicUrl);
    } else {
        m_headView->setImageUrl(QString());
        // "12345" becomes 12345; a text that is no number becomes 0, the same value the other
        // branch uses for no id.
        m_headView->setImageID(item.titlePicUrl.toLongLong());
    }
}

// Undoes what an insured outing leaves in a reused cell, the mark's flag and the rich format,
// before the new text is set; otherwise markup in the text would be interpreted.
void DiscoverTableViewCell::setPlainText(const QString &text)
{
    m_insuranceMark = false;
    m_textLb->setTextFormat(Qt::PlainText);
    m_textLb->setText(discoverCellFitted(text, m_textLb->font(), m_layout.text.size()));
}

void DiscoverTableViewCell::setPlainTitle(const QString &title, const QColor &color)
{
    // A track leaves the title in rich format, so it is set back before the text goes in.
    m_titleLb->setTextFormat(Qt::PlainText);
    m_titleLb->setText(discoverCellFitted(title, m_titleLb->font(), m_layout.title.size()));
    discoverCellSetLabelColor(m_titleLb, color);
}

void DiscoverTableViewCell::setupOuting(const FoundActivityInfo &outing)
{
    const FoundInfo &item = *m_foundInfo;
    // Without base info an empty record stands in, so the code below can read its fields without
    // checking for null each time.
    const KRActivityBaseInfoPtr base = outing.activityBaseInfo ? outing.activityBaseInfo
                                                               : KRActivityBaseInfo::initWithDictionary({});
    const bool partner = base->source != 0;
    m_headView->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    // An outing with a source other than 0 gets profile type 1, no gender and its head by address;
    // one with source 0 gets type 0, the creator's gender if there is a creator, and its head by
    // id.
    setupHead(partner ? 1 : 0, partner || !base->createrInfo ? 0 : base->createrInfo->gender(), partner);

    m_typeTagBtn->setTitle(KRLocalizedString(QStringLiteral("活动")), KRButton::Normal);
    setPlainTitle(item.title, Palette::color(PaletteRole::TextSubtle));

    m_contentImageView->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, int(m_layout.cover.width())));
    m_contentImageView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    m_contentImageView->setFileId(item.contentPicId, Logic::kCoverSpec);

    m_activityInfoView->show();
    m_activityTimeBtn->setTitle(Logic::datesText(*base), KRButton::Normal);
    m_activityMemberBtn->setTitle(Logic::membersText(*base), KRButton::Normal);

    if (base->insuranceStatue == KRActivityInsuranceGranted) {
        m_insuranceMark = true;
        m_textLb->setTextFormat(Qt::RichText);
        int markWidth = 0;
        const QString mark = discoverCellInsuranceImage(m_textLb->font(), &markWidth);
        // The space sets the text off from the mark and is part of what is measured.
        const QString text = QStringLiteral(" ") + item.contentText;
        // Fitting comes before escaping: it measures the characters as they are shown, and the cut
        // cannot fall inside an entity such as &amp;. The mark's width is passed as the indent,
        // since it takes that much of the first line.
        m_textLb->setText(mark + discoverCellFitted(text, m_textLb->font(), m_layout.text.size(), markWidth).toHtmlEscaped());
    } else {
        setPlainText(item.contentText);
    }

    m_leftBtn->setImages(IconId::DiscoverPraise, IconId::DiscoverPraiseSelected);
    m_rightBtn->setImages(IconId::DiscoverComment, std::nullopt);
    // Badge and price are set for each outing, including the cases with nothing to show, so
    // nothing stays from the last one.
    showBadge(Logic::badgeForOuting(*base));
    showPrice(base->activtyFee);
    refreshButtons();
}

void DiscoverTableViewCell::setupTrack(const FoundTrackInfo &track)
{
    const FoundInfo &item = *m_foundInfo;
    m_headView->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    // A track carries no gender; a mark left from an earlier item would be another person's.
    setupHead(0, 0, false);

    m_typeTagBtn->setTitle(KRLocalizedString(QStringLiteral("轨迹")), KRButton::Normal);
    QFont levelFont(QStringLiteral("Helvetica"));
    levelFont.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    levelFont.setBold(true);
    levelFont.setItalic(true);
    // Joins the name and the level in one line of two fonts, held to the title's width, which is
    // why this title does not pass through setPlainTitle().
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedStringWithStringColor(
        item.title, Palette::color(PaletteRole::TextSubtle), KitStyle::font(FontRole::Headline), track.level,
        Palette::color(PaletteRole::LevelBadge), levelFont, m_layout.titleLbW);
    m_titleLb->setTextFormat(Qt::RichText);
    // When no line can be made, the title is emptied and does not keep the earlier item's name.
    m_titleLb->setText(line ? line->html() : QString());

    setupPlainBody(IconId::DiscoverPraise, IconId::DiscoverPraiseSelected, IconId::DiscoverDownload);
}

void DiscoverTableViewCell::setupMall(const FoundMallInfo &)
{
    const FoundInfo &item = *m_foundInfo;
    m_headView->setPlaceholderImage(Icons::image(IconId::DiscoverMarket, 40));
    setupHead(0, 0, false);

    m_typeTagBtn->setTitle(KRLocalizedString(QStringLiteral("装备")), KRButton::Normal);
    setPlainTitle(item.title, FeedStyle::discoverMallTitle());

    // The left button has no selected image here, as it shows a count of views.
    setupPlainBody(IconId::DiscoverViews, std::nullopt, IconId::DiscoverComment);
}

// The part that tracks and mall entries share: cover, text and buttons. Only the images differ, so
// the callers pass them in.
void DiscoverTableViewCell::setupPlainBody(IconId leftImage, std::optional<IconId> leftSelectedImage, IconId rightImage)
{
    const FoundInfo &item = *m_foundInfo;
    m_contentImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, kDiscoverCellPlaceholder,
                                                         PaletteRole::Separator, 1));
    // The small placeholder is centred at its own size; an outing's fills the cover, so both
    // setups have to set the mode.
    m_contentImageView->setPlacehoderMode(KRImageView::ContentMode::Center);
    m_contentImageView->setFileId(item.contentPicId, Logic::kCoverSpec);

    // Needed for a cell that showed an outing before, as its band, plate and price would stay over
    // the new cover.
    hideOutingParts();
    setPlainText(item.contentText);
    m_leftBtn->setImages(leftImage, leftSelectedImage);
    m_rightBtn->setImages(rightImage, std::nullopt);
    refreshButtons();
}

void DiscoverTableViewCell::hideOutingParts()
{
    m_activityInfoView->hide();
    m_statusIcon->hide();
    m_costLb->hide();
    m_badgeKind = Logic::BadgeKind::None;
}

// The kind None keeps the plate's view shown but takes away its picture and text, so the previous
// badge is gone in that case too.
void DiscoverTableViewCell::showBadge(const Logic::Badge &badge)
{
    m_badgeKind = badge.kind;
    m_statusIcon->show();
    if (badge.kind == Logic::BadgeKind::None) {
        m_statusIcon->setImage({});
        m_statusIconLb->clear();
        return;
    }
    m_statusIcon->setImage(Icons::image(discoverCellBadgeIcon(badge.kind), m_layout.badge.size().toSize(),
                                        Palette::color(Icons::defaultRole(discoverCellBadgeIcon(badge.kind)))));
    m_statusIconLb->setText(badge.text);
}

void DiscoverTableViewCell::showPrice(const QString &fee)
{
    const std::optional<QString> text = Logic::priceText(fee);
    if (!text) {
        m_costLb->hide();
        return;
    }
    m_costLb->setText(*text);
    // The tag is as wide as its text needs, so it is measured again and placed anew within the
    // band for each price.
    const double width = QFontMetricsF(m_costLb->font()).horizontalAdvance(*text);
    m_costLb->setGeometry(Logic::priceTagFrame(m_layout.band, width).toRect());
    m_costLb->show();
}

// Reads counts and the praised state from the item each time and keeps no numbers of its own;
// whatever changes the item has to call this to make it visible.
void DiscoverTableViewCell::refreshButtons()
{
    const FoundInfo &item = *m_foundInfo;
    const bool praises = Logic::leftButtonPraises(item.type);
    m_leftBtn->setTitle(Logic::countText(Logic::leftCount(item)), 0);
    // Both conditions are needed: a button that only counts views stays unselected even if the
    // item is marked as praised.
    m_leftBtn->setSelected(praises && item.isPraised);
    // A view count only shows; a tap on it falls through to the row.
    m_leftBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !praises);
    m_rightBtn->setTitle(Logic::countText(Logic::rightCount(item)), 0);
}

void DiscoverTableViewCell::leftButtonClick()
{
    if (!m_foundInfo || !Logic::leftButtonPraises(m_foundInfo->type))
        return;
    // Set before the delegate is called: if it finishes at once and calls operateFinishWithType(),
    // the progress state must already be on to be ended. The count waits for
    // operateSuccessWithType().
    m_leftBtn->setInProgress(true);
    if (m_delegate)
        m_delegate->operateBtnClickWithType(this, Logic::OperatePraise);
}

void DiscoverTableViewCell::rightButtonClick()
{
    if (!m_foundInfo)
        return;
    // The item's type decides the action; a type without one ends here and the tap has no effect.
    const std::optional<qint64> operate = Logic::rightButtonOperate(m_foundInfo->type);
    if (!operate)
        return;
    // Only a download shows progress on this button; other actions go straight to the delegate.
    if (*operate == Logic::OperateDownload)
        m_rightBtn->setInProgress(true);
    if (m_delegate)
        m_delegate->operateBtnClickWithType(this, *operate);
}

void DiscoverTableViewCell::headViewClick()
{
    if (!m_foundInfo || !m_delegate)
        return;
    const Logic::HeadTarget target = Logic::headTarget(*m_foundInfo);
    // The text id goes first and the numeric one is used only without it, so the delegate gets one
    // call at most, and none when the item has neither.
    if (target.userIdString)
        m_delegate->quilboHeadViewClickWithUserIdString(this, *target.userIdString);
    else if (target.userId)
        m_delegate->headViewClickWithUserId(this, *target.userId);
}

void DiscoverTableViewCell::operateSuccessWithType(qint64 type)
{
    // The item itself is updated first; when Logic reports false, the buttons are left as they
    // are. The progress state is not touched here, that is the task of operateFinishWithType().
    if (!m_foundInfo || !Logic::operateSuccess(*m_foundInfo, type))
        return;
    refreshButtons();
}

// Marks the item as praised without a tap on this cell: no progress state and no call to the
// delegate, just the item and then the buttons.
void DiscoverTableViewCell::foundInfoHasPraised()
{
    if (!m_foundInfo || !Logic::markPraised(*m_foundInfo))
        return;
    refreshButtons();
}

void DiscoverTableViewCell::operateFinishWithType(qint64 type)
{
    // Praise belongs to the left button and every other type to the right one, matching the
    // buttons that start them. It says nothing about success, so it serves a failed action as
    // well.
    if (type == Logic::OperatePraise)
        m_leftBtn->setInProgress(false);
    else
        m_rightBtn->setInProgress(false);
}
