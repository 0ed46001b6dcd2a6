/*
 * Builds the top of the outing detail and fills it from one activity record. initCommon creates
 * the child views once; setActivityInfo puts a record's cover, publisher, rating and texts into
 * them and ends in layoutViews, which is the one place that sets geometry. Because the outing's
 * name may wrap, layoutViews measures it, moves the info line below it and emits
 * titleHeightChanged when the height differs, after which preferredHeight gives the new total.
 * Scrolling only shifts the top of the picture and mask, and taps leave through two optional
 * callbacks.
 */
#include "Outings/Screens/DetailViews/QXOutingActiveDetailHeaderView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Logic/OutingList/OutingListRowLogic.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int kHeaderCoverSpec = 92;
constexpr double kHeaderAvatarSide = 60;
// This is 180 + 55 = 235, clear of the avatar, which is centred on the picture's lower edge and
// ends at 210.
constexpr double kHeaderTitleTop = QXOutingActiveDetailHeaderView::kPictureHeight + 55;
constexpr double kHeaderInfoLineHeight = 18;

QLabel *headerInfoLabel(QWidget *parent, PaletteRole role, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setFont(KitStyle::font(FontRole::Caption));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
    // Labels let the mouse through, so a click on one arrives at the header's own
    // mouseReleaseEvent.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFont headerLevelFont()
{
    QFont font = KitStyle::boldFont(FontRole::Footnote);
    font.setFamily(QStringLiteral("Helvetica"));
    font.setItalic(true);
    return font;
}

} // namespace

QXOutingActiveDetailHeaderView::QXOutingActiveDetailHeaderView(QWidget *parent)
    : QWidget(parent)
{
    initCommon();
}

void QXOutingActiveDetailHeaderView::initCommon()
{
    // A QWidget subclass paints a style sheet background only with this attribute. The object name
    // in the selector keeps the white from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("outingDetailHeader"));
    setStyleSheet(QStringLiteral("#outingDetailHeader { background: white; }"));
    // The child views do not exist yet. Qt holds back the resize event of a widget that has not
    // been shown, so layoutViews cannot run on null pointers here; keep the header hidden until
    // initCommon is done.
    resize(int(KRActivityInfoLayout::mainScreenWidth()), kDefaultHeight);

    auto *cover = new KRImageView(this);
    cover->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    cover->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, 375));
    cover->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    cover->setImage(Icons::image(IconId::ChatActivityCover, 375));
    // Clicks must pass through the picture, and through the mask above it, to reach
    // mouseReleaseEvent and handleTapAt. The avatar button keeps its mouse events and reports its
    // clicks itself.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backgroundImageView = cover;

    // Darkens the lower picture so the white publisher line stays readable.
    m_maskView = new QWidget(this);
    m_maskView->setAttribute(Qt::WA_StyledBackground);
    m_maskView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_maskView->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 transparent, "
                                             "stop:0.6 transparent, stop:1 %1);")
                                  .arg(Palette::css(PaletteRole::Dimming)));

    m_userAvaterButton = new KorvaIMProfileButton(QRectF(0, 0, kHeaderAvatarSide, kHeaderAvatarSide), 2, this);
    m_userAvaterButton->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kHeaderAvatarSide)));
    m_userAvaterButton->setFocusPolicy(Qt::NoFocus);
    connect(m_userAvaterButton, &QAbstractButton::clicked, this, [this] { avaterButtonDidPressed(); });

    m_userNameLabel = new QLabel(this);
    m_userNameLabel->setFont(KitStyle::font(FontRole::Body));
    m_userNameLabel->setTextFormat(Qt::RichText);
    m_userNameLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    m_userNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_userSubTitleLabel = headerInfoLabel(this, PaletteRole::SecondaryTextGrey, Qt::AlignLeft);
    m_rateView = new StarRateAndCommentNumView(this);
    m_rateView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rateView->hide();

    m_contentTitleLabel = new QLabel(this);
    m_contentTitleLabel->setFont(KitStyle::boldFont(FontRole::Headline));
    m_contentTitleLabel->setWordWrap(true);
    m_contentTitleLabel->setTextFormat(Qt::PlainText);
    m_contentTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_contentTitleLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                           .arg(Palette::css(PaletteRole::Text)));
    m_contentTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_memberCountLabel = headerInfoLabel(this, PaletteRole::SecondaryTextGrey, Qt::AlignLeft);
    m_dateLabel = headerInfoLabel(this, PaletteRole::SecondaryTextGrey, Qt::AlignCenter);
    m_costLabel = headerInfoLabel(this, PaletteRole::AccentOrange, Qt::AlignRight);
    // At 320 wide the date line has only 320 - 30 - 50 - 70 = 170 points, so the three labels take
    // a smaller font.
    if (KRActivityInfoLayout::mainScreenWidth() <= 320) {
        for (QLabel *label : {m_memberCountLabel, m_dateLabel, m_costLabel})
            label->setFont(KitStyle::font(FontRole::Badge));
    }
    // With no record the title height comes out as 30, the starting value of m_titleHeight, so
    // this first pass emits no signal.
    layoutViews();
}

QString QXOutingActiveDetailHeaderView::coverUrlForActivity(const KRActivityInfo &activityInfo)
{
    // The list may be empty or its first entry null, and a picID of 0 or less counts as no
    // picture; each of these falls back to the cover URL.
    if (!activityInfo.trackInfos.isEmpty() && activityInfo.trackInfos.first()
        && activityInfo.trackInfos.first()->picID > 0)
        return NSParameterHelper::urlForFileID(activityInfo.trackInfos.first()->picID, kHeaderCoverSpec);
    return activityInfo.coverPicUrl();
}

QString QXOutingActiveDetailHeaderView::feeStringForActivity(const KRActivityBaseInfo &activityInfo)
{
    // A fee without a text becomes an empty string, which leaves the cost label blank.
    return OutingListRowLogic::feeText(activityInfo.activtyFee).value_or(QString());
}

std::optional<QString> QXOutingActiveDetailHeaderView::timeStringForActivity(const KRActivityBaseInfo &activityInfo)
{
    const QDateTime start = activityInfo.startTime;
    const QDateTime end = activityInfo.endTime;
    if (!start.isValid() && !end.isValid())
        return std::nullopt;
    // Trip days travel as UTC midnights of the days picked: read in UTC they are those days
    // anywhere, where the phone's zone would show the day before west of UTC.
    const auto day = [](const QDateTime &at) {
        return OutingTripDays::dayOfInstant(at).toString(QStringLiteral("yyyy.MM.dd"));
    };
    // A start without an end keeps its trailing hyphen, an end without a start has none, and the
    // day count is added only when both are valid.
    QString text;
    if (start.isValid())
        text += day(start) + u'-';
    if (end.isValid())
        text += day(end);
    if (start.isValid() && end.isValid()) {
        const qint64 days = OutingTripDays::dayCount(start, end);
        // The translated text carries a printf-style %ld, which QString::arg does not know, so the
        // number is put in by replacing it.
        text += KRLocalizedString(QStringLiteral(" 共%ld天")).replace(QStringLiteral("%ld"), QString::number(days));
    }
    return text;
}

void QXOutingActiveDetailHeaderView::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    // Pointers are compared, not contents: a record changed in place and passed again is ignored,
    // so new values need a new record object. Null is stored, and the method then returns before
    // it touches the views.
    if (activityInfo == m_activityInfo)
        return;
    m_activityInfo = activityInfo;
    if (!activityInfo)
        return;
    const KRActivityInfo &outing = *activityInfo;

    const QString coverUrl = coverUrlForActivity(outing);
    if (!coverUrl.isEmpty()) {
        m_loadedCoverUrl = coverUrl;
        // The member has the base type, but initCommon always creates a KRImageView for it, which
        // is what makes this cast valid. Anyone changing that type there must change this line
        // too.
        static_cast<KRImageView *>(m_backgroundImageView)->setImageUrl(coverUrl);
    }

    const KRActivityMemberBriefInfoPtr &publisher = outing.createrInfo;
    m_userAvaterButton->setProfileInfo(publisher);
    m_userAvaterButton->setImageUrl(publisher ? publisher->avatarUrl() : QString());
    const bool partner = publisher && publisher->memberSource == 1;
    m_userAvaterButton->setProfileType(partner ? 1 : 0);
    if (!partner)
        m_userAvaterButton->setGender(publisher ? publisher->gender() : 0);

    LeaderNameStyle style;
    style.status = OutingListRowLogic::guideStatus(publisher.get());
    style.font = m_userNameLabel->font();
    style.level = publisher ? publisher->level : 0;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = headerLevelFont();
    style.limitWidth = 290;
    // No publisher, or no line from LeaderNameStrings, ends as an empty name label. The label is
    // set to rich text because the result is HTML.
    const std::optional<LeaderNameLine> name =
        publisher ? LeaderNameStrings::attributedString(publisher->nickName, style) : std::nullopt;
    m_userNameLabel->setText(name ? name->htmlWithPicture() : QString());

    // A missing appraisal counts as a score of 0. The subtitle and the rating row share the same
    // place, 26 points below the picture, so exactly one of them is shown in either branch.
    const double score = outing.guideAppraiseBaseInfo ? outing.guideAppraiseBaseInfo->score : 0;
    if (score == 0) {
        m_userSubTitleLabel->show();
        m_rateView->hide();
        m_userSubTitleLabel->setText(outing.source == 0 ? KRLocalizedString(QStringLiteral("发布%ld次活动"))
                                                              .replace(QStringLiteral("%ld"),
                                                                       QString::number(outing.activityNumForCeater))
                                                        : QString());
    } else {
        m_userSubTitleLabel->hide();
        m_rateView->show();
        m_rateView->setIsAlignmentCenter(true);
        m_rateView->setStarLevel(score);
        // The appraisal can be read without a null test here, since a score other than 0 can only
        // have come from it.
        m_rateView->setCommenterNum(outing.guideAppraiseBaseInfo->appraiseNum);
    }

    m_contentTitleLabel->setText(outing.activityName);
    // Three joined out of a limit of twenty reads "3/20".
    m_memberCountLabel->setText(QStringLiteral("%1/%2").arg(outing.memberJoinedCount).arg(outing.memberLimit));
    m_dateLabel->setText(timeStringForActivity(outing).value_or(QString()));
    m_costLabel->setText(feeStringForActivity(outing));
    // The name has to be set in m_activityInfo by now, because its measured height decides where
    // the info line goes and whether the signal is sent.
    layoutViews();
}

// Adds up the same offsets layoutViews uses, with 12 points left below the info line. A name
// height of 30 gives 235 + 30 + 6 + 18 + 12 = 301, and 50 gives 321. A change to the spacing in
// one method has to be made in the other.
int QXOutingActiveDetailHeaderView::preferredHeight() const
{
    return int(std::ceil(kHeaderTitleTop + m_titleHeight + 6 + kHeaderInfoLineHeight + 12));
}

void QXOutingActiveDetailHeaderView::layoutViews()
{
    const double w = width();
    // The name is measured at the width its label will get, w - 30. A measured 22 is raised to 30,
    // 44 stays 44, and anything above 50 is held at 50.
    const double nameHeight =
        m_activityInfo ? std::ceil(TextSizing::boundingSize(m_activityInfo->activityName, m_contentTitleLabel->font(),
                                                            QSizeF(w - 30, 50))
                                       .height())
                       : 0;
    // At most 50 points (two lines); a longer name is cut rather than pushing the info line away.
    const double titleHeight = std::max(std::min(nameHeight, 50.0), 30.0);

    // The picture and its mask start above the header when the table is pulled down.
    m_backgroundImageView->setGeometry(QRectF(0, m_backgroundTop, w, kPictureHeight - m_backgroundTop).toAlignedRect());
    m_maskView->setGeometry(QRectF(0, m_maskTop, w, kPictureHeight - m_maskTop).toAlignedRect());
    // Half the avatar lies on the picture: 180 - 30 puts its top at 150. The texts beside it start
    // at 85, which is 15 + 60 and a gap of 10.
    const double avatarY = kPictureHeight - kHeaderAvatarSide / 2;
    m_userAvaterButton->setGeometry(QRectF(15, avatarY, kHeaderAvatarSide, kHeaderAvatarSide).toRect());
    m_userNameLabel->setGeometry(QRectF(85, kPictureHeight + 4, w - 100, 20).toRect());
    m_userSubTitleLabel->setGeometry(QRectF(85, kPictureHeight + 26, w - 100, 16).toRect());
    m_rateView->setGeometry(QRectF(85, kPictureHeight + 26, std::min(w - 100, 220.0), 16).toRect());
    m_rateView->layoutSubviews();
    m_contentTitleLabel->setGeometry(QRectF(15, kHeaderTitleTop, w - 30, titleHeight).toAlignedRect());
    const double infoY = kHeaderTitleTop + titleHeight + 6;
    // Members at the left, the fee at the right, the date line (the longest) between them.
    m_dateLabel->setGeometry(QRectF(15 + 50, infoY, w - 30 - 50 - 70, kHeaderInfoLineHeight).toRect());
    // The three fields meet without overlapping: at a width of 375 the members take 15 to 65, the
    // dates 65 to 290 and the fee 290 to 360.
    m_memberCountLabel->setGeometry(QRectF(15, infoY, 50, kHeaderInfoLineHeight).toRect());
    m_costLabel->setGeometry(QRectF(w - 15 - 70, infoY, 70, kHeaderInfoLineHeight).toRect());
    // The order matters: the avatar's upper half lies inside the mask, so it must be raised last
    // or it would be darkened.
    m_maskView->raise();
    m_userAvaterButton->raise();

    // The new height is stored before the signal goes out. A slot that resizes the header comes
    // back here through resizeEvent, finds the heights equal and does not emit again, and
    // preferredHeight already answers with the new value.
    if (titleHeight != m_titleHeight) {
        m_titleHeight = titleHeight;
        emit titleHeightChanged(titleHeight);
    }
}

// A negative sum means the table is pulled past its top. An offset of -104 with an inset of 64
// gives -40: the picture then runs from -40 to 180, so it is 220 high and its lower edge stays put
// while the aspect fill enlarges it.
void QXOutingActiveDetailHeaderView::headerViewDidScroll(double contentOffsetY, double contentInsetTop)
{
    const double t = contentOffsetY + contentInsetTop;
    if (t >= 0)
        return;
    m_backgroundTop = t;
    m_maskTop = t;
    layoutViews();
}

void QXOutingActiveDetailHeaderView::handleTapAt(const QPointF &point)
{
    // The child's geometry is in header coordinates, like the point, and includes the part
    // stretched above the header. Without a callback the tap does nothing.
    if (m_backgroundImageView->geometry().contains(point.toPoint()) && m_headerDidHandleTap)
        m_headerDidHandleTap();
}

void QXOutingActiveDetailHeaderView::avaterButtonDidPressed()
{
    if (m_userProfileButtonDidPressed)
        m_userProfileButtonDidPressed();
}

void QXOutingActiveDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void QXOutingActiveDetailHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the header and released outside is not a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        handleTapAt(event->position());
    QWidget::mouseReleaseEvent(event);
}
