/*
 * Shows a fixed pin image as a map annotation; the constructor sets up the whole view, and
 * paintEvent draws nothing, leaving the painting to the image child.
 */
#pragma once

#include "Platform/Map/AnnotationView.h"

namespace platform {
class ImageView;
}

// A pin standing on a selected point.
class SelectedPointAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    SelectedPointAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                                QWidget *parent = nullptr);

    platform::ImageView *pinView() const { return m_pin; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    platform::ImageView *m_pin = nullptr;
};
