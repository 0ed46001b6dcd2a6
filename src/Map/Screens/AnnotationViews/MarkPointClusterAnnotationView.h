#pragma once

#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Screens/MapStyle.h"

#include <QColor>

class QLabel;

// A mark point, or a cluster of mark points with a green count badge at its top right
// instead of the title bubble.
class MarkPointClusterAnnotationView : public MarkPointAnnotationView
{
    Q_OBJECT
public:
    static constexpr double kBadgeHeight = 16;

    MarkPointClusterAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                                   QWidget *parent = nullptr);

    unsigned count() const { return m_count; }
    void setCount(unsigned count);
    bool isCluster() const { return m_count > 1; }
    bool uniqueLocation() const { return m_uniqueLocation; }
    void setUniqueLocation(bool unique) { m_uniqueLocation = unique; }
    QLabel *countLabel() const { return m_countLabel; }

    // What the map screen asks for a single point; a cluster never shows the bubble.
    void setTitleBubbleHidden(bool hidden) override;
    void reset() override;
    void layoutSubviews() override;

    static inline const QColor kBadgeColor = MapStyle::clusterBadge();

private:
    void placeBadge();

    QLabel *m_countLabel = nullptr;
    unsigned m_count = 0;
    bool m_uniqueLocation = false;
    bool m_wantsBubbleHidden = false;
};
