/*
 * Draws a rating in one line: stars, a score plate and a count, placed from left to right by
 * layoutSubviews. The setters keep the raw values and update the child views; once a first layout
 * has run they also lay out again, because a changed text moves whatever stands to its right. A
 * level of zero or less hides the score and closes its gap.
 */
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Screens/Rows/OutingStarsView.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

StarRateAndCommentNumView::StarRateAndCommentNumView(QWidget *parent)
    : QWidget(parent)
{
    buildViews();
}

StarRateAndCommentNumView::StarRateAndCommentNumView(double starLevel, qint64 commenterNum, QWidget *parent)
    : QWidget(parent)
{
    buildViews();
    setStarLevel(starLevel);
    setCommenterNum(commenterNum);
}

void StarRateAndCommentNumView::buildViews()
{
    m_starView = new OutingStarsView(this);
    m_starView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_starView->hide(); // until the first layout gives it its place

    m_scoreLabel = new QLabel(this);
    m_scoreLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_scoreLabel->setAlignment(Qt::AlignCenter);
    m_scoreLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 3px; }")
                                    .arg(OutingRowsStyle::scoreText().name(), OutingRowsStyle::scorePlate().name()));
    m_countLabel = new QLabel(this);
    m_countLabel->setFont(KitStyle::font(FontRole::Caption));
    m_countLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                                    .arg(OutingRowsStyle::ratingCount().name()));
    // The setters use the child views, so they can run only after all three exist. m_laidOut is
    // still false here, so neither call starts a layout.
    setStarLevel(0);
    setCommenterNum(0);
}

// 3.1 has the floor 3 and becomes 3.5, while 3.0 stays as it is. The clamp comes last: 5.2 first
// becomes 5.5 and then 5.
double StarRateAndCommentNumView::shownStars(double starLevel)
{
    const double whole = std::floor(starLevel);
    return std::clamp(starLevel > whole ? whole + 0.5 : starLevel, 0.0, 5.0);
}

void StarRateAndCommentNumView::setStarLevel(double starLevel)
{
    m_starLevel = starLevel;
    m_starView->setFilledShare(shownStars(starLevel) / 5);
    // The score prints the level itself, not the rounded stars: 3.14 shows "3.1" beside three and
    // a half stars, a filled share of 0.7.
    m_scoreLabel->setText(QString::asprintf("%.1f", starLevel));
    m_scoreLabel->setVisible(starLevel > 0);
    if (m_laidOut)
        layoutSubviews();
}

void StarRateAndCommentNumView::setCommenterNum(qint64 commenterNum)
{
    m_commenterNum = commenterNum;
    // The number replaces the marker as text after the lookup, so the translated sentence decides
    // where it stands; 12 gives "12个人已评价".
    m_countLabel->setText(commenterNum <= 0
                              ? KRLocalizedString(QStringLiteral("暂无评价"))
                              : KRLocalizedString(QStringLiteral("%ld个人已评价"))
                                    .replace(QStringLiteral("%ld"), QString::number(commenterNum)));
    if (m_laidOut)
        layoutSubviews();
}

void StarRateAndCommentNumView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void StarRateAndCommentNumView::layoutSubviews()
{
    m_laidOut = true;
    const int h = height();
    m_starView->setGeometry(0, 0, kStarsWidth, std::max(0, h - 4));
    m_starView->show();
    int x = kStarsWidth + 6;
    if (m_starLevel > 0) {
        // The extra 10 leave 5 pixels of plate on each side of the centred score. A score text 20
        // wide gives a plate from 66 to 96, and the count starts at 106.
        const int scoreWidth = m_scoreLabel->fontMetrics().horizontalAdvance(m_scoreLabel->text()) + 10;
        m_scoreLabel->setGeometry(x, 2, scoreWidth, std::max(0, h - 4));
        x += scoreWidth + 10;
    }
    // The count gets its text width but never more than the space left, and zero when nothing is
    // left.
    const int countWidth = std::min(m_countLabel->fontMetrics().horizontalAdvance(m_countLabel->text()) + 1,
                                    std::max(0, width() - x));
    m_countLabel->setGeometry(x, 2, countWidth, std::max(0, h - 4));
    if (m_alignmentCenter) {
        // QRect::right() is x plus width minus one, hence the further minus one to get the free
        // space. With a width of 200 and a count from 106, 51 wide, 43 are free and everything
        // moves by 21. Stars and count were placed afresh above, so repeated layouts do not add up
        // their shifts.
        const int shift = std::max(0, width() - m_countLabel->geometry().right() - 1) / 2;
        for (QWidget *view : {static_cast<QWidget *>(m_starView), static_cast<QWidget *>(m_scoreLabel),
                              static_cast<QWidget *>(m_countLabel)})
            view->move(view->x() + shift, view->y());
    }
}
