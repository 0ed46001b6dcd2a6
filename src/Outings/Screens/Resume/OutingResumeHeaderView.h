#pragma once

#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Screens/Rows/OutingStarsView.h"

#include <QPointer>
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include <QLabel>
#include <QWidget>


// The summary above a leader's résumé: the avatar, the name with the certification state and
// level, the number of outings led and the rating as stars and a number.
class OutingResumeHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 150;

    explicit OutingResumeHeaderView(const QRect &frame = {}, QWidget *parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }
    const GuideAuthenticationSpaceDtoPtr &authenticationSpaceDto() const { return m_authenticationSpaceDto; }
    void setAuthenticationSpaceDto(const GuideAuthenticationSpaceDtoPtr &space);

    // Whole stars plus a half for any tenth above them: 4.2 gives 4.5, 4.0 gives 4.
    static double starsOfScore(float score);

    KorvaIMProfileButton *avatarView() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    OutingStarsView *starView() const { return m_starView; }
    QLabel *rateLabel() const { return m_rateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutViews();

    qint64 m_userId = 0;
    bool m_spaceGiven = false;
    GuideAuthenticationSpaceDtoPtr m_authenticationSpaceDto;
    QPointer<KorvaIMProfileButton> m_avatar;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_countLabel;
    QPointer<OutingStarsView> m_starView;
    QPointer<QLabel> m_rateLabel;
};
