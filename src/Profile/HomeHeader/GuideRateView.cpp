/*
 * Paints a row of five stars and places a score plate and a count label to their right. The
 * setters store the value, rewrite the label's text and lay the labels out again, because their
 * widths follow the text. Painting reads only the stored score, so a new score also asks for a
 * repaint while a new count does not.
 */
#include "Profile/HomeHeader/GuideRateView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

GuideRateView::GuideRateView(QWidget *parent)
    : QWidget(parent)
{
    m_scoreLabel = new QLabel(this);
    QFont scoreFont = m_scoreLabel->font();
    scoreFont.setPixelSize(11);
    m_scoreLabel->setFont(scoreFont);
    m_scoreLabel->setAlignment(Qt::AlignCenter);
    m_scoreLabel->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 3px;")
                                    .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::LeaderScorePlate)));
    m_countLabel = new QLabel(this);
    QFont countFont = m_countLabel->font();
    countFont.setPixelSize(12);
    m_countLabel->setFont(countFont);
    m_countLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::UserHomeRegion)));
    // Running the setters once gives both labels their starting state: no plate, and the "no
    // ratings" text.
    setStarLevel(0);
    setCommenterNum(0);
}

double GuideRateView::shownStars(double score)
{
    // A score of 3.1 has floor 3 and becomes 3.5, while 3.0 stays as it is. The clamp comes last,
    // so 5.2 first becomes 5.5 and then 5.
    const double whole = std::floor(score);
    return std::clamp(score > whole ? whole + 0.5 : score, 0.0, 5.0);
}

void GuideRateView::setStarLevel(double score)
{
    m_starLevel = score;
    m_scoreLabel->setText(QString::number(score, 'f', 1));
    m_scoreLabel->setVisible(score > 0);
    layoutLabels();
    update();
}

void GuideRateView::setCommenterNum(qint64 count)
{
    m_commenterNum = count;
    // The number replaces "%ld" after the lookup, so a translation has to keep that marker.
    m_countLabel->setText(count <= 0 ? KRLocalizedString(QStringLiteral("暂无评价"))
                                     : KRLocalizedString(QStringLiteral("%ld个人已评价"))
                                           .replace(QStringLiteral("%ld"), QString::number(count)));
    layoutLabels();
}

void GuideRateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLabels();
}

void GuideRateView::layoutLabels()
{
    const int h = height();
    int x = kStarsWidth + 6;
    // Uses the same test as the plate's visibility; without a score the count moves up against the
    // stars.
    if (m_starLevel > 0) {
        const int scoreWidth = m_scoreLabel->fontMetrics().horizontalAdvance(m_scoreLabel->text()) + 10;
        m_scoreLabel->setGeometry(x, 2, scoreWidth, std::max(0, h - 4));
        x += scoreWidth + 10;
    }
    // The count gets at most the width that is left, and 0 rather than a negative width in a
    // narrow view.
    const int countWidth = std::min(m_countLabel->fontMetrics().horizontalAdvance(m_countLabel->text()) + 2,
                                    std::max(0, width() - x));
    m_countLabel->setGeometry(x, 2, countWidth, std::max(0, h - 4));
}

void GuideRateView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Each star has a slot of 60 / 5 = 12. A height of 14 leaves 10, so the stars shrink but keep
    // their slots.
    const double side = std::min(kStarsWidth / 5.0, double(std::max(0, height() - 4)));
    if (side <= 0)
        return;
    const int points = int(std::round(side));
    const double shown = shownStars(m_starLevel);
    const double top = (height() - side) / 2;
    for (int i = 0; i < 5; ++i) {
        const QRectF star(i * kStarsWidth / 5.0, top, side, side);
        // With 3.5 shown, stars 0 to 2 are full, star 3 gets the outline and the half, and star 4
        // only the outline.
        if (shown >= i + 1) {
            p.drawImage(star, Icons::image(IconId::LeaderRateStar, points));
            continue;
        }
        p.drawImage(star, Icons::image(IconId::LeaderRateStarEmpty, points));
        // The half star's glyph is only its left half, over the outline.
        if (shown >= i + 0.5)
            p.drawImage(star, Icons::image(IconId::LeaderRateStarHalf, points));
    }
}
