#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

// Text tags laid out in rows that wrap at the view's width, with an optional row limit: the
// impressions of a leader. The view draws the tags itself and reports the height they need.
class GuideTagListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kPadding = 5; // inside a tag, around its text
    static constexpr double kSpacing = 5; // between tags and rows

    explicit GuideTagListView(QWidget *parent = nullptr);

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags);
    QFont tagFont() const { return m_font; }
    void setTagFont(const QFont &font);
    // 0: no limit.
    int maxRows() const { return m_maxRows; }
    void setMaxRows(int rows);

    // Where each shown tag is drawn at a width; tags past the row limit are left out.
    QList<QRectF> tagFrames(double width) const;
    // The height the shown tags need at a width; 0 without tags.
    double contentHeight(double width) const;
    int shownTagCount() const { return int(tagFrames(width()).size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_tags;
    QFont m_font;
    int m_maxRows = 0;
};
