#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace platform {

class NavigationBar;

// A row of segments of which one is chosen. A tap on another segment chooses it and emits
// valueChanged; choosing from code emits nothing. Without a tint of its own it takes the tint
// of the navigation bar it sits in (white on the application's green bar); on a bar the chosen
// segment's title shows the bar's colour through its fill, so it stays readable.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList &items = {}, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(m_titles.size()); }
    QString titleForSegmentAtIndex(int index) const { return m_titles.value(index); }
    void setTitle(const QString &title, int index);
    void insertSegmentWithTitle(const QString &title, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();
    bool isEnabledForSegmentAtIndex(int index) const;
    void setEnabled(bool enabled, int index);

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    // A momentary control shows the tap but keeps no selection.
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    QColor tintColor() const;
    void setTintColor(const QColor &color);
    // The colour a segment's title is drawn in now (dimmed while disabled).
    QColor titleColorForSegment(int index) const;

    QRect segmentRect(int index) const;
    QSize sizeHint() const override;

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int segmentAt(const QPoint &point) const;
    NavigationBar *enclosingBar() const;

    QStringList m_titles;
    QList<bool> m_enabled;
    int m_selected = kNoSegment;
    int m_pressed = kNoSegment;
    bool m_momentary = false;
    QColor m_tint; // invalid: the bar's tint, or the default one
};

} // namespace platform
