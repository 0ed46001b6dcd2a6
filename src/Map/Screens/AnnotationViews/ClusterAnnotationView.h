#pragma once

#include "Platform/Map/AnnotationView.h"

class QLabel;

// A plain round count badge for a cluster of other annotations: red, blue, or green when all
// its members stand on one place.
class ClusterAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kSide = 30;

    ClusterAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                          QWidget *parent = nullptr);

    unsigned count() const { return m_count; }
    void setCount(unsigned count);
    bool blue() const { return m_blue; }
    void setBlue(bool blue);
    bool uniqueLocation() const { return m_uniqueLocation; }
    void setUniqueLocation(bool unique);
    QLabel *countLabel() const { return m_countLabel; }
    // The badge colour the current state shows.
    QColor badgeColor() const;

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_countLabel = nullptr;
    unsigned m_count = 1;
    bool m_blue = false;
    bool m_uniqueLocation = false;
};
