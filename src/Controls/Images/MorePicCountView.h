#pragma once

#include <QWidget>

// The dark pill over the last tile of a picture grid that tells how many pictures a post has.
class MorePicCountView : public QWidget
{
    Q_OBJECT
public:
    explicit MorePicCountView(QWidget *parent = nullptr);

    int picsCount() const { return m_count; }
    void setPicsCount(int count);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};
