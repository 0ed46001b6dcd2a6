/*
 * Shows a member row with avatars on the left and two counts stacked on the right. The constructor
 * builds the views inside m_content with zero counts, and setActivityInfo later refills them from
 * an outing, or empties them for a null one. Placement is kept apart from content: layoutViews
 * works from the size of m_content and runs again on a resize.
 */
#include "Outings/Screens/DetailViews/QXOutingMemberCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Screens/DetailViews/MemberPhotoView.h"

#include <QLabel>

namespace {

QLabel *memberCountLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(KitStyle::font(FontRole::Caption));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                             .arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The format is the localization key, so it is looked up with %ld still in it and the number goes
// in afterwards. A count of 12 turns "%ld人报名" into "12人报名" where the text is not translated.
QString memberCountText(const char *format, qint64 count)
{
    return KRLocalizedString(QString::fromUtf8(format)).replace(QStringLiteral("%ld"), QString::number(count));
}

} // namespace

QXOutingMemberCell::QXOutingMemberCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
    , m_content(new QWidget)
{
    m_photoView = new MemberPhotoView(m_content);
    m_photoView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_signUpLabel = memberCountLabel(m_content);
    m_confirmedLabel = memberCountLabel(m_content);
    m_signUpLabel->setText(memberCountText("%ld人报名", 0));
    m_confirmedLabel->setText(memberCountText("%ld人确认", 0));
    setupCodeMadeRow(m_content);
    layoutViews();
}

void QXOutingMemberCell::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    QXOutingBaseCell::setActivityInfo(activityInfo);
    m_photoView->setMember(activityInfo ? activityInfo->frontMembers : QList<KRActivityMemberBriefInfoPtr>());
    m_signUpLabel->setText(memberCountText("%ld人报名", activityInfo ? activityInfo->signUpNum : 0));
    m_confirmedLabel->setText(memberCountText("%ld人确认", activityInfo ? activityInfo->memberJoinedCount : 0));
}

void QXOutingMemberCell::layoutViews()
{
    const int w = m_content->width();
    const int h = m_content->height();
    constexpr int kCountsWidth = 80;
    // With content 375 wide and 70 high the photos get 295, and the labels start at 295 and are 70
    // wide, which leaves 10 free at the right edge. They meet at the middle: 17 to 35 and 35 to
    // 53. A content narrower than 80 gives the photos no width instead of a negative one.
    m_photoView->setGeometry(0, 0, std::max(0, w - kCountsWidth), h);
    m_signUpLabel->setGeometry(w - kCountsWidth, h / 2 - 18, kCountsWidth - 10, 18);
    m_confirmedLabel->setGeometry(w - kCountsWidth, h / 2, kCountsWidth - 10, 18);
}

void QXOutingMemberCell::resizeEvent(QResizeEvent *event)
{
    QXOutingBaseCell::resizeEvent(event);
    layoutViews();
}
