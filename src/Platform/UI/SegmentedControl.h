#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace platform {

// A row of segments of which one is chosen. A tap on another segment chooses it and emits
// valueChanged; choosing from code emits nothing.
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
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);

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

    QStringList m_titles;
    QList<bool> m_enabled;
    int m_selected = kNoSegment;
    int m_pressed = kNoSegment;
    bool m_momentary = false;
    QColor m_tint = QColor(0, 122, 255);
};

} // namespace platform
