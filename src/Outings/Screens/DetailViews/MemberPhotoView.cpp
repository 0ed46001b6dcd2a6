/*
 * Shows up to five members of an outing as avatar buttons, each paired with a role mark. setMember
 * compares the new list with the held one and, on a difference, hands over to reloadMembers, which
 * grows or trims two parallel lists of widgets and refills the ones it keeps. layoutSubviews then
 * places them and decides from the member's role whether a mark is seen; a resize runs that last
 * step alone.
 */
#include "Outings/Screens/DetailViews/MemberPhotoView.h"

#include "Controls/Icons/Icons.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"

#include <algorithm>

namespace {

// The publisher's mark on the first avatar, the staff's on the second.
QImage photoRoleMark(qsizetype index)
{
    if (index == 0)
        return Icons::image(IconId::Star, 16, PaletteRole::Warning);
    if (index == 1)
        return Icons::image(IconId::SettingPrivacy, 16, PaletteRole::Brand);
    return {};
}

// Two null entries pass the first test as equal, and a single null fails the second. Fresh records
// with the same uid, avatar, gender and role match too, whatever else in them differs.
bool samePhotoMember(const KRActivityMemberBriefInfoPtr &a, const KRActivityMemberBriefInfoPtr &b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->uid == b->uid && a->avatarUrl() == b->avatarUrl() && a->gender() == b->gender()
        && a->memberRole == b->memberRole;
}

} // namespace

MemberPhotoView::MemberPhotoView(QWidget *parent)
    : QWidget(parent)
{
}

void MemberPhotoView::setMember(const QList<KRActivityMemberBriefInfoPtr> &members)
{
    if (members.size() == m_member.size() && std::equal(members.begin(), members.end(), m_member.begin(), samePhotoMember))
        return;
    m_member = members;
    reloadMembers();
}

bool MemberPhotoView::showsRoleMark(qint8 memberRole)
{
    return memberRole == KRActivityRoleStayBehind || memberRole == KRActivityRoleStaff
        || memberRole == KRActivityRolePublisher;
}

int MemberPhotoView::markTag(const platform::ImageView *mark)
{
    return mark ? mark->property("tag").toInt() : -1;
}

void MemberPhotoView::reloadMembers()
{
    ++m_reloadCount;
    const qsizetype n = std::min<qsizetype>(m_member.size(), kMaxShown);
    // Button i and mark i belong together, so both lists must shrink in step.
    while (m_buttons.size() > n) {
        delete m_buttons.takeLast();
        delete m_marks.takeLast();
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (i == m_buttons.size()) {
            auto *button = new KorvaIMProfileButton(QRectF(), KorvaIMProfileButton::AndStyle{0}, this);
            button->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
            button->setFocusPolicy(Qt::NoFocus);
            // A child added to a parent already on screen stays hidden until it is shown; the
            // marks get this from setVisible in layoutSubviews.
            button->show();
            m_buttons.append(button);
            auto *mark = new platform::ImageView(this);
            mark->setProperty("tag", int(kMarkTagBase + i));
            mark->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_marks.append(mark);
        }
        m_marks.at(i)->setImage(photoRoleMark(i));
        const KRActivityMemberBriefInfoPtr &member = m_member.at(i);
        KorvaIMProfileButton *button = m_buttons.at(i);
        button->setImageUrl(member ? member->avatarUrlWithSpecification(KRActivityMemberBriefInfo::kAvatarSpec) : QString());
        button->setGender(member ? member->gender() : 0);
    }
    layoutSubviews();
    update();
}

void MemberPhotoView::layoutSubviews()
{
    if (m_buttons.isEmpty())
        return;
    const double W = width();
    const double H = height();
    const double s = std::min((W - 30) / 5, H - 10);
    // At 320 by 80, s is min(58, 70) = 58 and g is raised from 4 to 5, so the fifth avatar spans
    // 262 to 320. At 320 by 60, s is 50 and g is capped from 12 to 10.
    const double g = std::max(std::min((W - 10) / 5 - s, 10.0), 5.0);
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const QRectF avatar(10 + double(i) * (s + g), H / 2 - s / 2, s, s);
        m_buttons.at(i)->setGeometry(avatar.toRect());
        platform::ImageView *mark = m_marks.at(i);
        mark->setGeometry(QRectF(avatar.center().x() + 5, avatar.center().y(), s / 2, s / 2).toRect());
        const KRActivityMemberBriefInfoPtr &member = i < m_member.size() ? m_member.at(i) : nullptr;
        mark->setVisible(member && showsRoleMark(member->memberRole));
        // Button i + 1 is created after mark i and would stack above it, so each mark is raised
        // over the avatars.
        mark->raise();
    }
}

void MemberPhotoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}
