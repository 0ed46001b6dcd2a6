#pragma once

#include <QLabel>
#include <QMarginsF>

// Edge insets of drawn text, as the label kit uses them.
struct TextDrawInsets
{
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const TextDrawInsets &) const = default;
};

// A label that draws its text inside adjustable insets.
class QXLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QXLabel(QWidget *parent = nullptr);

    TextDrawInsets textDrawInsets() const { return m_insets; }
    void setTextDrawInsets(const TextDrawInsets &insets);
    // Where the text is drawn: the bounds shrunk by the insets.
    QRectF textRect() const;

private:
    TextDrawInsets m_insets;
};

// A label that draws its text 10 points in from every edge.
class GapLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    explicit GapLabel(QWidget *parent = nullptr);
    QRectF textRect() const { return QRectF(rect()).adjusted(kGap, kGap, -kGap, -kGap); }
};
