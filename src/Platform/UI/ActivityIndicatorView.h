#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class Timer;

// A spinner. It turns on a common-mode run-loop timer, so it keeps turning while a list is
// dragged, and follows Clock in tests.
class ActivityIndicatorView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicatorView(Style style = Style::Gray, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(Style style);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // Which of the twelve spokes leads now.
    int phase() const { return m_phase; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    bool m_animating = false;
    int m_phase = 0;
    Timer *m_timer = nullptr;
};

} // namespace platform
