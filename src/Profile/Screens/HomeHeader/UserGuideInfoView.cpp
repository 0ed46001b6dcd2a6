/*
 * Fills and lays out the leader box: certification, rating, impression tags and a résumé line. The
 * setters for status, résumé and appraisal store their data, update the labels and ask
 * layoutSubviews() to decide whether the box shows and how tall it is. The box sets its own height
 * there and reports it through heightUpdatedBlock, so the owner has to follow the box and not the
 * other way round. Clicks on the two background buttons go out through the résumé and impression
 * blocks.
 */
#include "Profile/Screens/HomeHeader/UserGuideInfoView.h"

#include "Profile/Screens/HomeHeader/GuideTagListView.h"
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

using platform::keytext::text;

constexpr int kGuideInfoArrowSide = 12;

QLabel *guideInfoLabel(QWidget *parent, const QString &title, PaletteRole colour, int pixelSize, bool bold,
                       Qt::Alignment alignment)
{
    auto *label = new QLabel(title, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(colour)));
    // Some of these labels lie on a button. Letting mouse events through means a click on the text
    // still reaches the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPushButton *guideInfoBackgroundButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(Palette::css(PaletteRole::LeaderInfoBox), Palette::css(PaletteRole::DividerSoft)));
    return button;
}

QLabel *guideInfoArrow(QWidget *parent)
{
    auto *arrow = new QLabel(parent);
    arrow->setPixmap(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon_nav__arrow_right"), kGuideInfoArrowSide)));
    arrow->setScaledContents(true);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden; layoutSubviews() shows it once there is something to open.
    arrow->hide();
    return arrow;
}

} // namespace

UserGuideInfoView::UserGuideInfoView(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass paints a style sheet background only with this attribute set. The object
    // name below ties the rule to this box, so its border doesn't spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("UserGuideInfoView"));
    m_titleLb = guideInfoLabel(this, text("领队信息"), PaletteRole::SecondaryTextGrey, 14, true, Qt::AlignHCenter);
    m_authTitleLb = guideInfoLabel(this, text("认证 :"), PaletteRole::SecondaryTextGrey, 12, false, Qt::AlignRight);
    m_authLb = guideInfoLabel(this, text("未认证"), PaletteRole::TextSubtle, 12, false, Qt::AlignLeft);
    // setStatus() may write HTML here, so the format is fixed instead of being guessed from the
    // text.
    m_authLb->setTextFormat(Qt::RichText);
    m_authMark = new QLabel(this);
    m_authMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_authMark->hide();
    m_rateTitleLb = guideInfoLabel(this, text("评分 :"), PaletteRole::SecondaryTextGrey, 12, false, Qt::AlignRight);
    m_rateView = new StarRateAndCommentNumView(this);
    m_rateView->hide();
    m_impressTitleLb = guideInfoLabel(this, text("印象 :"), PaletteRole::SecondaryTextGrey, 12, false, Qt::AlignRight);
    m_impressTitleLb->hide();

    m_tagButton = guideInfoBackgroundButton(this);
    // Stays off until a layout finds more impressions than the list has room for.
    m_tagButton->setEnabled(false);
    connect(m_tagButton, &QPushButton::clicked, this, &UserGuideInfoView::impressionClick);
    m_tagArrow = guideInfoArrow(m_tagButton);
    m_tagList = new GuideTagListView(this);
    m_tagList->setMaxRows(UserHomeHeaderLogic::kBoxTagRows);

    m_resumeTitleLb = guideInfoLabel(this, text("履历 :"), PaletteRole::SecondaryTextGrey, 12, false, Qt::AlignRight);
    m_resumeTitleLb->hide();
    m_resumeButton = guideInfoBackgroundButton(this);
    connect(m_resumeButton, &QPushButton::clicked, this, &UserGuideInfoView::resumeClick);
    m_resumeLb = guideInfoLabel(m_resumeButton, text("户外足迹") + QStringLiteral("\n..."), PaletteRole::TextSubtle, 12,
                                false, Qt::AlignLeft);
    m_resumeLb->setWordWrap(true);
    m_resumeLb->hide();
    m_resumeArrow = guideInfoArrow(m_resumeButton);
    setStyleSheet(QStringLiteral("#UserGuideInfoView { background: %1; border: 0.5px solid %2; border-radius: 3px; }")
                      .arg(Palette::css(PaletteRole::LeaderInfoBox), Palette::css(PaletteRole::PlaceholderLight)));
    // Hidden until a layout finds something to show: a box hidden while its parent is being
    // shown would be shown again with it.
    hide();
}

void UserGuideInfoView::setStatus(int status)
{
    m_status = status;
    if (status == UserHomeHeaderLogic::kCertifiedStatus) {
        LeaderNameStyle style;
        style.status = status;
        // Both colours are the same, so the line comes out in one colour whichever of them a part
        // of it uses.
        style.highlightColor = Palette::color(PaletteRole::TextSubtle);
        style.normalColor = style.highlightColor;
        style.font = m_authLb->font();
        const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedString(text("已认证"), style);
        m_authLb->setText(line ? line->html() : text("已认证"));
        // The mark needs both a built line and its picture flag; when no line comes back, the
        // plain text stands alone.
        const bool mark = line && line->certifiedPicture;
        if (mark)
            m_authMark->setPixmap(QPixmap::fromImage(
                Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), 14)));
        m_authMark->setVisible(mark);
    } else {
        m_authLb->setText(text("未认证"));
        m_authMark->hide();
    }
    layoutSubviews();
}

void UserGuideInfoView::setResume(const NewOutingResumePtr &resume)
{
    m_resume = resume;
    const std::optional<QString> line = UserHomeHeaderLogic::resumeLineText(resume);
    if (!line)
        return;
    m_resumeLb->setText(*line);
    layoutSubviews();
}

void UserGuideInfoView::setAppraiseInfo(const KRAppraiseInfoPtr &appraise)
{
    m_appraiseInfo = appraise;
    m_rateView->setStarLevel(appraise ? appraise->score : 0);
    m_rateView->setCommenterNum(appraise ? appraise->appraiseNum : 0);
    const QList<KRImpressionPtr> all = impressions();
    if (!all.isEmpty())
        m_tagStrArr = UserHomeHeaderLogic::impressionTexts(all, UserHomeHeaderLogic::kTagTextLimit);
    layoutSubviews();
}

// Gives an empty list when there is no appraisal or it carries no impressions, so callers needn't
// test for either.
QList<KRImpressionPtr> UserGuideInfoView::impressions() const
{
    return m_appraiseInfo && m_appraiseInfo->outingImpressions ? *m_appraiseInfo->outingImpressions
                                                               : QList<KRImpressionPtr>();
}

void UserGuideInfoView::resumeClick()
{
    if (resumeClickBlock)
        resumeClickBlock(this);
}

// Hands over the full list from the appraisal, not the shortened texts in m_tagStrArr.
void UserGuideInfoView::impressionClick()
{
    if (impressionClickBlock)
        impressionClickBlock(this, impressions());
}

void UserGuideInfoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Works in a fixed order: decide visibility, measure the tags, get the frames from
// UserHomeHeaderLogic, place the parts, then set and report the height. The tags must be measured
// first because their height is an input to the frames of the whole box.
void UserGuideInfoView::layoutSubviews()
{
    // Setting the height below lays the box out again; that pass changes nothing more.
    if (m_laying)
        return;
    m_laying = true;
    const bool resumePresent = UserHomeHeaderLogic::resumePresent(m_resume);
    const qint64 appraiseNum = m_appraiseInfo ? m_appraiseInfo->appraiseNum : 0;
    if (!UserHomeHeaderLogic::sectionVisible(m_status, appraiseNum, resumePresent)) {
        hide();
        // The height really goes to 0, so the box's own size agrees with the 0 it reports.
        if (height() != 0)
            resize(width(), 0);
        // The guard is released before the report, because the owner's callback may resize the box
        // and that needs a layout pass of its own.
        m_laying = false;
        reportHeight(0);
        return;
    }
    // Showing a widget can deliver a resize event that was held back while it was hidden; m_laying
    // is still set, so that event doesn't start a second pass.
    show();

    const double w = width();
    const bool hasTags = !m_tagStrArr.isEmpty();
    // The tag view is filled once; later layouts never change its tags.
    if (m_tagList->tags().isEmpty() && hasTags)
        m_tagList->setTags(m_tagStrArr);
    // What remains for tags after the fixed 48, 8 and 7 points: a box 300 wide leaves 237. A box
    // narrower than 63 gives 0 instead of a negative width.
    const double tagsWidth = std::max(0.0, w - 48 - 8 - 7);
    const double tagHeight = hasTags ? m_tagList->contentHeight(tagsWidth) : 0;
    const UserHomeHeaderLogic::SectionLayout l = UserHomeHeaderLogic::sectionLayout(w, hasTags, tagHeight, resumePresent);

    m_titleLb->setGeometry(l.title.toRect());
    m_authTitleLb->setGeometry(l.authTitle.toRect());
    m_authLb->setGeometry(l.auth.toRect());
    // isVisibleTo() asks whether the mark would show if the box did. isVisible() would be false
    // while a parent is off screen, and the mark would be left unplaced.
    if (m_authMark->isVisibleTo(this)) {
        // The mark follows the measured text, rounded up: a text 35.2 wide puts it 36 points plus
        // the picture offset after the label's left edge.
        const int textWidth = int(std::ceil(LeaderNameStrings::textWidth(text("已认证"), m_authLb->font())));
        m_authMark->setGeometry(int(l.auth.x()) + textWidth + int(LeaderNameLine::kPictureOffsetX),
                                int(l.auth.y()) + 3, 14, 14);
    }
    m_rateTitleLb->setGeometry(l.rateTitle.toRect());
    m_rateView->setGeometry(l.rate.toRect());
    m_rateView->show();
    m_impressTitleLb->setGeometry(l.impressTitle.toRect());
    m_impressTitleLb->setVisible(hasTags);
    m_tagList->setGeometry(l.tags.toAlignedRect());
    m_tagButton->setGeometry(l.tagButton.toAlignedRect());
    // The arrow is a child of the button, so its frame counts from the button's corner and not
    // from the box's. The résumé label and arrow below work the same way.
    m_tagArrow->setGeometry(l.tagArrow.toRect());
    // More impressions than the three rows show: the tags open the full list.
    const bool more = hasTags && impressions().size() > m_tagList->tagFrames(l.tags.width()).size();
    // With 9 impressions and 6 placed tags the button works and shows its arrow; with 6 and 6 both
    // stay off.
    m_tagButton->setEnabled(more);
    m_tagArrow->setVisible(more);
    // The button paints a background over its area, so the tags have to be stacked above it.
    m_tagList->raise();

    m_resumeTitleLb->setGeometry(l.resumeTitle.toRect());
    m_resumeTitleLb->setVisible(resumePresent);
    m_resumeButton->setGeometry(l.resumeButton.toRect());
    m_resumeLb->setGeometry(l.resumeLabel.toRect());
    m_resumeLb->setVisible(resumePresent);
    m_resumeArrow->setGeometry(l.resumeArrow.toRect());
    m_resumeArrow->setVisible(resumePresent);

    // Widget heights are whole points, so the comparison uses the rounded value. A layout height
    // of 120.4 matches a box 120 high, and no resize follows.
    const int boxHeight = int(std::lround(l.height));
    const bool changed = boxHeight != height();
    if (changed)
        resize(width(), boxHeight);
    m_laying = false;
    // The second test covers a box that already had the right height but hasn't reported it, as on
    // the first pass, when m_reportedHeight is still -1.
    if (changed || m_reportedHeight != boxHeight)
        reportHeight(boxHeight);
}

void UserGuideInfoView::reportHeight(double height)
{
    // Stored before the callback runs: if the callback causes another layout at the same height,
    // that pass finds the value already reported and stays quiet.
    m_reportedHeight = height;
    if (heightUpdatedBlock)
        heightUpdatedBlock(this, height);
}
