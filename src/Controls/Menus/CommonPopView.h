#pragma once

#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QXPopupBackdrop;

// The edge popup: covers a container and slides the content in from one edge, ending flush
// with that edge (a drawer) or centred; a tap on the backdrop or a swipe back the way it came
// takes it away. Dismissing removes the popup, which is deleted with its content on the next
// turn of the event loop (hold it by QPointer).
class CommonPopView : public QWidget
{
    Q_OBJECT
public:
    enum Direction : int { Top = 0, Left = 1, Bottom = 2, Right = 3 };
    static constexpr double kDuration = 0.3;

    explicit CommonPopView(QWidget *parent = nullptr);

    QXPopupBackdrop *backView() const { return m_backView; }
    QWidget *contentView() const { return m_contentView; }
    // Adds it above the backdrop; the popup owns it.
    void setContentView(QWidget *contentView);
    // The backdrop is black at this alpha; the popup itself stays opaque.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }
    bool dockCenter() const { return m_dockCenter; }
    void setDockCenter(bool dock) { m_dockCenter = dock; }
    std::function<void()> actionBeforeRemove() const { return m_actionBeforeRemove; }
    void setActionBeforeRemove(std::function<void()> action) { m_actionBeforeRemove = std::move(action); }
    QVariant finalPosition() const { return m_finalPosition; }
    void setFinalPosition(const QVariant &position) { m_finalPosition = position; }

    // The content's movement so far, relative to where showInView placed it.
    QPointF contentTranslation() const { return m_translation; }

    void showInView(QWidget *container);
    void dismissViewWithCompleteActionBlock(std::function<void()> block);
    void removeSelfAnimation() { dismissViewWithCompleteActionBlock({}); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // How far the content moves in, along its direction, for the popup's current size.
    QPointF inwardMove() const;
    void setTranslation(const QPointF &translation);

    QXPopupBackdrop *m_backView = nullptr;
    QPointer<QWidget> m_contentView;
    double m_alpha = 0;
    int m_direction = Top;
    bool m_dockCenter = false;
    std::function<void()> m_actionBeforeRemove;
    QVariant m_finalPosition;
    QPointF m_base;
    QPointF m_translation;
    bool m_swipeAttached = false;
    bool m_dismissing = false;
};
