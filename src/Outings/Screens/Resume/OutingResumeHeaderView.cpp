/*
 * Shows a leader's avatar, name, outing count and rating, all taken from one guide record whose
 * parts may each be missing. Setting the record runs refresh, which writes the texts, fonts and
 * stars, and refresh ends in layoutViews, which measures those texts to place them. A resize runs
 * only the layout step. The name is built during layout rather than in refresh, because its limit
 * is the current width.
 */
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Screens/Rows/OutingStarsView.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QLabel>

#include <cmath>

namespace {
constexpr double kResumeHeaderAvatarSide = 60;
constexpr double kResumeHeaderStarWidth = 60;
constexpr double kResumeHeaderRowHeight = 20;

QString resumeHeaderLabelCss(const QColor &colour)
{
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(colour));
}
} // namespace

OutingResumeHeaderView::OutingResumeHeaderView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_avatar = new KorvaIMProfileButton(QRectF(0, 0, kResumeHeaderAvatarSide, kResumeHeaderAvatarSide), 1.0, this);
    m_avatar->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kResumeHeaderAvatarSide)));
    m_avatar->setImageID(0);
    // Mouse events pass through the avatar to what lies beneath, so it does not act as a button
    // here; the stars are treated likewise.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->hide();
    m_nameLabel = new QLabel(this);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setTextFormat(Qt::RichText);
    m_nameLabel->setFont(KitStyle::boldFont(FontRole::Title));
    m_nameLabel->setStyleSheet(resumeHeaderLabelCss(Palette::color(PaletteRole::Text)));
    m_countLabel = new QLabel(this);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(KitStyle::font(FontRole::Caption));
    m_countLabel->setStyleSheet(resumeHeaderLabelCss(Palette::color(PaletteRole::TextHeavy)));
    m_starView = new OutingStarsView(this);
    m_starView->setFilledShare(0);
    m_starView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rateLabel = new QLabel(this);
    // Gives the labels their no-data texts at once; the avatar stays hidden, as no answer has been
    // given yet.
    refresh();
}

double OutingResumeHeaderView::starsOfScore(float score)
{
    // The float is widened first, so 4.1 stored just below itself stays 4 whole stars.
    const qint64 tenths = qint64(std::floor(double(score) * 10));
    // A score of 4.2 is about 4.1999998 as a float, giving 41 tenths: 41 / 10 is 4 whole stars,
    // and the remainder 1 adds the half. 4.0 gives 40 tenths, no remainder and so 4.
    double stars = double(tenths / 10);
    if (tenths % 10 > 0)
        stars += 0.5;
    return stars;
}

// Call setUserId first: it does not refresh, and the level in the name is looked up by that ID
// during the layout started here. Null is accepted and counts as an answer, and the flag is not
// reset afterwards.
void OutingResumeHeaderView::setAuthenticationSpaceDto(const GuideAuthenticationSpaceDtoPtr &space)
{
    m_authenticationSpaceDto = space;
    m_spaceGiven = true;
    refresh();
}

void OutingResumeHeaderView::refresh()
{
    // The two parts are checked separately, so a record with only one of them still shows that
    // one, with zeros or the no-rating text for the other.
    const GuideSimpleInfoPtr simple = m_authenticationSpaceDto ? m_authenticationSpaceDto->guideSimpleInfo : nullptr;
    const GuideAuthenticationPtr authentication = m_authenticationSpaceDto ? m_authenticationSpaceDto->authentication : nullptr;
    // Shown from the first answer on; a failed one (no space) shows the placeholder.
    m_avatar->setVisible(m_spaceGiven);
    m_avatar->setImageID(simple ? simple->picId : 0);
    m_avatar->setGender(simple ? simple->gender : 0);
    m_countLabel->setText(KRLocalizedString(QStringLiteral("带队次数:%1， 领队评分：")).arg(simple ? simple->guideTimes : 0));
    const float score = authentication ? authentication->score : 0.0f;
    // The star view takes a share from 0 to 1, so 4.5 of 5 stars is passed as 0.9.
    m_starView->setFilledShare(starsOfScore(score) / 5.0);
    // A score of exactly 0 stands for no rating, and a missing certification ends up here as 0
    // too.
    if (score != 0) {
        m_rateLabel->setText(QString::asprintf("%.1f", double(score)));
        m_rateLabel->setFont(KitStyle::boldFont(FontRole::Caption));
        m_rateLabel->setStyleSheet(resumeHeaderLabelCss(OutingRowsStyle::leaderScorePlate()));
    } else {
        m_rateLabel->setText(KRLocalizedString(QStringLiteral("暂无评价")));
        m_rateLabel->setFont(KitStyle::font(FontRole::Caption));
        m_rateLabel->setStyleSheet(resumeHeaderLabelCss(Palette::color(PaletteRole::TertiaryText)));
    }
    // Has to come last, because the widths of the bottom row are measured from the texts and fonts
    // just set.
    layoutViews();
}

void OutingResumeHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void OutingResumeHeaderView::layoutViews()
{
    // From top to bottom the avatar takes 20 to 80, the name 85 to 105 and the count row 110 to
    // 130, which fits the fixed height of 150.
    const double w = width();
    m_avatar->setGeometry(QRectF((w - kResumeHeaderAvatarSide) / 2, 20, kResumeHeaderAvatarSide, kResumeHeaderAvatarSide).toRect());
    const double nameTop = 20 + kResumeHeaderAvatarSide + 5;

    const GuideSimpleInfoPtr simple = m_authenticationSpaceDto ? m_authenticationSpaceDto->guideSimpleInfo : nullptr;
    const GuideAuthenticationPtr authentication = m_authenticationSpaceDto ? m_authenticationSpaceDto->authentication : nullptr;
    LeaderNameStyle style;
    style.status = authentication ? authentication->status : 0;
    style.font = KitStyle::boldFont(FontRole::Title);
    style.normalColor = Palette::color(PaletteRole::Text);
    // An ID of 0 means no user was set, so the lookup is skipped; if no user is found, the style
    // keeps its default level.
    if (m_userId != 0) {
        if (const KorvaIMBaseUserInfoPtr user = ContactMananger::manager()->userInfoByUserId(m_userId))
            style.level = user->level;
    }
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = QFont(QStringLiteral("Helvetica"), KitStyle::fontSize(FontRole::Footnote), QFont::Bold, true);
    style.limitWidth = w;
    // Without basic info, or when no styled name comes back, the label is cleared so that an
    // earlier name does not stay.
    const auto line = simple ? LeaderNameStrings::attributedString(simple->nickname, style) : std::nullopt;
    m_nameLabel->setText(line ? line->htmlWithPicture() : QString());
    m_nameLabel->setGeometry(QRectF(0, nameTop, w, kResumeHeaderRowHeight).toRect());

    const double rowTop = nameTop + kResumeHeaderRowHeight + 5;
    // Rounded up to whole pixels, so that the label is not narrower than its text.
    const double countWidth = std::ceil(TextSizing::widthWithFont(m_countLabel->text(), m_countLabel->font()));
    const double rateWidth = std::ceil(TextSizing::widthWithFont(m_rateLabel->text(), m_rateLabel->font()));
    // With a width of 320, a count 120 wide and a rating 20 wide, left is 60: the count runs from
    // 60 to 180, the stars to 240 and the rating from 245 to 265, after a gap of 5.
    const double left = (w - countWidth - kResumeHeaderStarWidth - rateWidth) / 2;
    m_countLabel->setGeometry(QRectF(left, rowTop, countWidth, kResumeHeaderRowHeight).toRect());
    m_starView->setGeometry(QRectF(left + countWidth, rowTop - 1, kResumeHeaderStarWidth, kResumeHeaderRowHeight).toRect());
    m_rateLabel->setGeometry(QRectF(left + countWidth + kResumeHeaderStarWidth + 5, rowTop - 1, rateWidth, kResumeHeaderRowHeight).toRect());
}
