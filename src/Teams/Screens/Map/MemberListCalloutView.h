#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class TeamMemberAnnotation;
class MemberListCalloutView;

class MemberListCalloutViewDelegate
{
public:
    virtual ~MemberListCalloutViewDelegate() = default;
    virtual void memberListCalloutView(MemberListCalloutView *view,
                                       const std::shared_ptr<TeamMemberAnnotation> &annotation, int index)
    {
        Q_UNUSED(view);
        Q_UNUSED(annotation);
        Q_UNUSED(index);
    }
};

// The bubble above a member marker listing the members at one spot: one titled avatar per
// member in a strip that scrolls by whole buttons, with arrows beyond four members. A tap
// outside it closes it (the tap still reaches what is under it).
class MemberListCalloutView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonStep = 65;
    static constexpr int kVisibleButtons = 4;
    static constexpr int kArrowWidth = 20;
    static constexpr QMarginsF kPadding{5, 5, 5, 15}; // left, top, right, bottom

    explicit MemberListCalloutView(const QRect &frame, QWidget *parent = nullptr);
    ~MemberListCalloutView() override;

    void setupWithMemberList(const QList<std::shared_ptr<TeamMemberAnnotation>> &members);
    void show();
    void dismiss();
    bool isShown() const { return !isHidden(); }

    void setDelegate(MemberListCalloutViewDelegate *delegate) { m_delegate = delegate; }
    const QList<std::shared_ptr<TeamMemberAnnotation>> &memberArray() const { return m_memberArray; }
    quint64 count() const { return m_count; }
    // The size once popped out (the frame changes while it pops).
    QSize fullSize() const { return m_fullSize; }

    // The strip's visible window; the strip inside it moves by the content offset.
    QWidget *scrollView() const { return m_scrollView; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    // The strip's buttons, in list order (KorvaIMTitledProfileButton).
    QList<QWidget *> profileButtons() const;
    int contentOffset() const;
    void setContentOffset(int x);
    int contentWidth() const;

    // Where a drag ending at the current offset with this velocity (points per ms) settles.
    int snappedOffset(double velocityX, double offsetX) const;
    void leftButtonTapped();
    void rightButtonTapped();
    void profileButtonTapped(int tag);
    // A tap at a point of the window; outside the callout it closes it.
    void touchHandler(const QPoint &globalPoint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutArrows();

    QWidget *m_scrollView = nullptr;
    int m_offset = 0;
    QSize m_fullSize;
    QWidget *m_strip = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPointer<QWidget> m_touchWindow; // the window whose taps we watch while shown
    quint64 m_count = 0;
    QList<std::shared_ptr<TeamMemberAnnotation>> m_memberArray;
    MemberListCalloutViewDelegate *m_delegate = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart;
    int m_dragStartOffset = 0;
    QElapsedTimer m_dragTimer;
};
