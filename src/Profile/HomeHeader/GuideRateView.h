#pragma once

#include <QWidget>

class QLabel;

// A leader's rating: five stars filled to the nearest half star, the average score on a small
// plate and the number of ratings.
class GuideRateView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStarsWidth = 60;

    explicit GuideRateView(QWidget *parent = nullptr);

    double starLevel() const { return m_starLevel; }
    void setStarLevel(double score);
    qint64 commenterNum() const { return m_commenterNum; }
    void setCommenterNum(qint64 count);
    // Every fraction counts as half a star: 3.0 is three stars, 3.1 and 3.9 three and a half.
    static double shownStars(double score);

    QLabel *scoreLabel() const { return m_scoreLabel; }
    QLabel *countLabel() const { return m_countLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutLabels();

    double m_starLevel = 0;
    qint64 m_commenterNum = 0;
    QLabel *m_scoreLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};
