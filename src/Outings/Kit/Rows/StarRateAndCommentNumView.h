#pragma once

#include <QWidget>

class OutingStarsView;
class QLabel;

// An outing's rating: five stars in half steps, the average score on an orange plate and the
// number of ratings.
class StarRateAndCommentNumView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStarsWidth = 60;

    explicit StarRateAndCommentNumView(QWidget *parent = nullptr);
    StarRateAndCommentNumView(double starLevel, qint64 commenterNum, QWidget *parent = nullptr);

    // Every fraction counts as half a star: 3.0 shows three stars, 3.1 and 3.9 three and a half.
    static double shownStars(double starLevel);

    double starLevel() const { return m_starLevel; }
    void setStarLevel(double starLevel);
    qint64 commenterNum() const { return m_commenterNum; }
    void setCommenterNum(qint64 commenterNum);
    bool isAlignmentCenter() const { return m_alignmentCenter; }
    // Takes effect at the next layout.
    void setIsAlignmentCenter(bool center) { m_alignmentCenter = center; }

    OutingStarsView *starView() const { return m_starView; }
    QLabel *scoreLabel() const { return m_scoreLabel; }
    QLabel *countLabel() const { return m_countLabel; }

    // Places the stars and labels; the first call shows the stars.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();

    double m_starLevel = 0;
    qint64 m_commenterNum = 0;
    bool m_alignmentCenter = false;
    bool m_laidOut = false;
    OutingStarsView *m_starView = nullptr;
    QLabel *m_scoreLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};
