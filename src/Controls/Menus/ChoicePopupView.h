#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QXPopupBackdrop;

namespace platform {
class GestureRecognizer;
}

// The drop-down panel: over the area the caller gives it (a screen below its navigation bar)
// the caller's content slides down from the top edge while a backdrop darkens, and slides back
// up on a tap outside or a call. The caller adds the panel to its screen's view before showing
// it. Hiding removes the panel, which is then deleted on the next turn of the event loop (hold
// it by QPointer); the content survives it, hidden, back in the view the panel was in, so a
// screen can keep its list and drop it down again in a new panel.
class ChoicePopupView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDuration = 0.25;
    static constexpr double kBackdropAlpha = 0.3;

    using Completion = std::function<void(bool finished)>;
    using CancelBlock = std::function<void(platform::GestureRecognizer &tap)>;

    explicit ChoicePopupView(QWidget *parent = nullptr);
    explicit ChoicePopupView(const QRect &frame, QWidget *parent = nullptr);

    QXPopupBackdrop *backgroundView() const { return m_backgroundView; }
    QWidget *contentView() const { return m_contentView; }
    // The caller sizes it; the panel only moves it.
    void setContentView(QWidget *contentView) { m_contentView = contentView; }
    CancelBlock cancelBlock() const { return m_cancelBlock; }
    void setCancelBlock(CancelBlock block) { m_cancelBlock = std::move(block); }

    // Each block is called with true once the movement has ended (after removal, for a hide).
    void showWithAnimated(bool animated, Completion completionBlock = {});
    void hideWithAnimated(bool animated, Completion completionBlock = {});
    bool isHiding() const { return m_hiding; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void backgroundTapped(platform::GestureRecognizer &tap);
    // Moves the content up from its resting place at the top edge by offset points.
    void setContentLift(double offset);
    void finishHide(const Completion &completion);

    QXPopupBackdrop *m_backgroundView = nullptr;
    QPointer<QWidget> m_contentView;
    CancelBlock m_cancelBlock;
    bool m_hiding = false;
};
