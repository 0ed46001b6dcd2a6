#pragma once

#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Teams/Screens/Map/MemberListCalloutView.h"
#include "Teams/Logic/Map/TeamMemberAnnotation.h"

#include <QList>
#include <QPointer>

class QPushButton;
class TeamMemberAnnotationView;

class TeamMemberAnnotationViewDelegate
{
public:
    virtual ~TeamMemberAnnotationViewDelegate() = default;
    // A member picked in the list of members standing at one spot.
    virtual void teamMemberAnnotationView(TeamMemberAnnotationView *view, const TeamMemberAnnotationPtr &annotation,
                                          int index)
    {
        Q_UNUSED(view);
        Q_UNUSED(annotation);
        Q_UNUSED(index);
    }
};

// A member marker: the position image (locked form while the map follows him), a bubble with
// his name and/or the age of his position, and the list of members at one spot above it. The
// tap on the image goes to the action given with setTarget().
class TeamMemberAnnotationView : public MarkPointAnnotationView, public MemberListCalloutViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 118;
    static constexpr int kImageSize = 36;
    static inline const QString kReuseIdentifier = QStringLiteral("TeamMemberAnnotationView");

    TeamMemberAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                             QWidget *parent = nullptr);
    ~TeamMemberAnnotationView() override;

    // Dismisses the member list, then shows the new marker.
    void setAnnotation(const platform::AnnotationPtr &annotation) override;
    void setupViewWithAnnotation(const TeamMemberAnnotationPtr &annotation);
    TeamMemberAnnotationPtr memberAnnotation() const;
    void layoutSubviews() override;
    QRect placementRect() const override;
    // The title and subtitle shown now (for owners' tests).
    QString shownTitle() const;
    QString shownSubtitle() const;
    bool isBubbleShown() const;
    QWidget *bubbleView() const { return m_bubble; }

    // The position images, drawn here: plain, and while the map follows the member.
    static QImage memberPositionImage(bool locked);

    // Shows the callout with these markers, or hides it when it is shown.
    void displayMemberList(const QList<TeamMemberAnnotationPtr> &annotations);
    void hideMemberList();
    bool isMemberListShown() const;
    MemberListCalloutView *memberListView() const { return m_memberListView; }
    QPushButton *subTitleLabel() const { return m_subTitleLabel; }

    void setDelegate(TeamMemberAnnotationViewDelegate *delegate) { m_delegate = delegate; }
    // Image, title and subtitle take touches; the bubble and the list only while it is shown.
    bool pointInside(const QPoint &point) const;

    void memberListCalloutView(MemberListCalloutView *view, const TeamMemberAnnotationPtr &annotation,
                               int index) override;

protected:
    bool event(QEvent *event) override;

private:
    QRect pinRect() const;
    QWidget *m_bubble = nullptr;
    class QLabel *m_titleLabel = nullptr;
    QPushButton *m_subTitleLabel = nullptr;
    QSize m_bubbleMinSize{30, 40};
    bool m_pressInside = false;
    QPointer<MemberListCalloutView> m_memberListView;
    TeamMemberAnnotationViewDelegate *m_delegate = nullptr;
};
