#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A thin bar filled from the left by progress, from 0 to 1.
class ProgressView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double displayedProgress READ displayedProgress WRITE setDisplayedProgress)
public:
    enum class Style { Default = 0, Bar = 1 };

    explicit ProgressView(Style style = Style::Default, QWidget *parent = nullptr);

    Style progressViewStyle() const { return m_style; }
    void setProgressViewStyle(Style style);

    // Clamped to 0…1 (a value that is not a number counts as 0). Animated, the bar moves there
    // over a quarter of a second; progress() is the new value at once.
    double progress() const { return m_progress; }
    void setProgress(double progress, bool animated = false);

    // An invalid colour means the style's own.
    QColor progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(const QColor &color);
    QColor trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(const QColor &color);

    // Where the bar's end is drawn now (differs from progress while animating).
    double displayedProgress() const { return m_displayed; }

    QSize sizeHint() const override { return QSize(150, m_style == Style::Bar ? 3 : 2); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setDisplayedProgress(double progress);

    Style m_style;
    double m_progress = 0;
    double m_displayed = 0;
    QColor m_progressTint;
    QColor m_trackTint;
};

} // namespace platform
