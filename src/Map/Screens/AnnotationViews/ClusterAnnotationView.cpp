/*
 * Shows the number of annotations in a cluster on a round coloured label as large as the view.
 * Each setter stores its value and runs layoutSubviews, which puts the label in place and rebuilds
 * its style sheet from badgeColor, so the colour shown follows the stored state. The view paints
 * nothing itself.
 */
#include "Map/Screens/AnnotationViews/ClusterAnnotationView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Map/Screens/MapStyle.h"

#include <QLabel>

namespace {
const QColor kUniqueGreen = MapStyle::clusterOneKind();
}

ClusterAnnotationView::ClusterAnnotationView(const platform::AnnotationPtr &annotation,
                                             const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(int(kSide), int(kSide));
    m_countLabel = new QLabel(this);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(KitStyle::boldFont(FontRole::Caption));
    // Gives the label its first text, colour and place. It must follow the label's creation, since
    // layoutSubviews uses m_countLabel without testing it for null.
    setCount(1);
}

void ClusterAnnotationView::setCount(unsigned count)
{
    m_count = count;
    m_countLabel->setText(QString::number(count));
    layoutSubviews();
}

void ClusterAnnotationView::setBlue(bool blue)
{
    m_blue = blue;
    layoutSubviews();
}

void ClusterAnnotationView::setUniqueLocation(bool unique)
{
    m_uniqueLocation = unique;
    layoutSubviews();
}

QColor ClusterAnnotationView::badgeColor() const
{
    // One place wins over blue: with both flags set the badge is green, and blue shows again once
    // the unique flag is cleared.
    if (m_uniqueLocation)
        return kUniqueGreen;
    return m_blue ? QColor(Qt::blue) : QColor(Qt::red);
}

void ClusterAnnotationView::layoutSubviews()
{
    // A badge of members on one place sits 2 points higher, clear of the place itself.
    const double lift = m_uniqueLocation ? 2 : 0;
    m_countLabel->setGeometry(QRectF(0, -lift, width(), height()).toRect());
    m_countLabel->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px;")
                                    .arg(badgeColor().name())
                                    .arg(int(width() / 2)));
    setCenterOffset({});
}

void ClusterAnnotationView::resizeEvent(QResizeEvent *event)
{
    platform::AnnotationView::resizeEvent(event);
    layoutSubviews();
}

void ClusterAnnotationView::paintEvent(QPaintEvent *)
{
    // The label is the whole badge; no image.
}
