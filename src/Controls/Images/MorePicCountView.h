#pragma once

#include <QWidget>

// The green badge over the last tile of a picture grid that tells how many pictures a post
// has; the grid places it and shows it only past six pictures.
class MorePicCountView : public QWidget
{
    Q_OBJECT
public:
    explicit MorePicCountView(QWidget *parent = nullptr);

    qint64 picsCount() const { return m_count; }
    // Stores the number and redraws; nothing is drawn for 0 or less.
    void setPicsCount(qint64 count);
    // "共%ld张" with the count.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count = 0;
};
