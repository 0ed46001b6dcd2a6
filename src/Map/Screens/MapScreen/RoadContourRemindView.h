#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

// The content of the terrain data offer: one line for contours or road network alone, or two
// lines with a tick box each when both are offered.
class RoadContourRemindView : public QWidget
{
    Q_OBJECT
public:
    enum RemindType : int { Nothing = 0, Contour = 1, Road = 2, Both = 3 };
    static constexpr double kWidth = 280;
    static constexpr double kSingleHeight = 65;
    static constexpr double kBothHeight = 120;

    explicit RoadContourRemindView(QWidget *parent = nullptr);

    int remindType() const { return m_remindType; }
    void setRemindType(int type);
    // The download sizes as text, shown in their sentences.
    void setContourRemind(const QString &contourSize, const QString &roadSize);
    // The user's choice: the remind type itself for one line; for both the sum of 1 (contour
    // ticked) and 2 (road ticked), 0 when none is ticked.
    int type() const;

    QLabel *contourLabel() const { return m_contourLabel; }
    QLabel *roadLabel() const { return m_roadLabel; }
    QCheckBox *contourBox() const { return m_contourBox; }
    QCheckBox *roadBox() const { return m_roadBox; }

private:
    void relayout();

    int m_remindType = Nothing;
    QLabel *m_contourLabel = nullptr;
    QLabel *m_roadLabel = nullptr;
    QCheckBox *m_contourBox = nullptr;
    QCheckBox *m_roadBox = nullptr;
};
