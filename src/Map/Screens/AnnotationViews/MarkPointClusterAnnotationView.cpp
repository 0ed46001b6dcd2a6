/*
 * Adds a count badge to a mark point view and switches between title bubble and badge as the count
 * passes one. The state comes together in layoutSubviews: it sets the bubble's visibility, lets
 * the base lay itself out and then places the badge against the resulting width. The bubble state
 * asked for by the caller is kept apart from the one in force, so it returns when a cluster
 * shrinks to a single point.
 */
#include "Map/Screens/AnnotationViews/MarkPointClusterAnnotationView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

MarkPointClusterAnnotationView::MarkPointClusterAnnotationView(const platform::AnnotationPtr &annotation,
                                                               const QString &reuseIdentifier, QWidget *parent)
    : MarkPointAnnotationView(annotation, reuseIdentifier, parent)
{
    m_countLabel = new QLabel(this);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(KitStyle::boldFont(FontRole::Tiny));
    m_countLabel->setStyleSheet(QStringLiteral("background: %1; color: white; border: 2px solid white;"
                                               " border-radius: 8px;")
                                    .arg(kBadgeColor.name()));
    m_countLabel->hide();
    layoutSubviews();
}

void MarkPointClusterAnnotationView::setCount(unsigned count)
{
    m_count = count;
    m_countLabel->setText(QString::number(count));
    layoutSubviews();
}

void MarkPointClusterAnnotationView::setTitleBubbleHidden(bool hidden)
{
    m_wantsBubbleHidden = hidden;
    MarkPointAnnotationView::setTitleBubbleHidden(hidden || isCluster());
}

void MarkPointClusterAnnotationView::reset()
{
    MarkPointAnnotationView::reset();
    m_wantsBubbleHidden = false;
    if (m_countLabel)
        m_countLabel->hide();
}

void MarkPointClusterAnnotationView::placeBadge()
{
    const double textWidth = std::ceil(TextSizing::adaptiveLabelSingleLineSizeWithFont(m_countLabel->text(),
                                                                                        m_countLabel->font())
                                           .width());
    // Five points of padding, but never narrower than high: text 7 wide gives a 16 point badge,
    // text 14 wide gives 19.
    const double w = std::max(textWidth + 5, kBadgeHeight);
    m_countLabel->setGeometry(QRectF(width() - w, m_countLabel->y(), w, kBadgeHeight).toRect());
}

void MarkPointClusterAnnotationView::layoutSubviews()
{
    if (!m_countLabel) {
        // Called from the base's construction, before the badge exists.
        MarkPointAnnotationView::layoutSubviews();
        return;
    }
    // The base version is called directly, since this class's override would overwrite
    // m_wantsBubbleHidden with the cluster's forced state.
    MarkPointAnnotationView::setTitleBubbleHidden(isCluster() || m_wantsBubbleHidden);
    MarkPointAnnotationView::layoutSubviews();
    m_countLabel->setVisible(isCluster());
    placeBadge();
    m_countLabel->raise();
}
