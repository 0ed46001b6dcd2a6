#pragma once

#include "Platform/Map/AnnotationView.h"

#include <QImage>
#include <QSizeF>
#include <QString>

class QLabel;
namespace platform {
class ImageView;
}

// A pin standing on its point with a small name badge above it: the numbered start and end of
// each track on the merge screen, the cut point on the split screen. Both parts are centred
// over the point; the pin's bottom edge is the point.
class PosInfoAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("PosInfoAnnotationIdentifier");

    PosInfoAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier, QSizeF pinSize,
                          QSizeF badgeSize, QWidget *parent = nullptr);

    void setPinImage(const QImage &image);
    void setName(const QString &name);
    QString name() const;

    platform::ImageView *pinView() const { return m_pin; }
    QLabel *nameLabel() const { return m_name; }
    // The badge's frame in the view.
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF m_pinSize;
    QSizeF m_badgeSize;
    platform::ImageView *m_pin = nullptr;
    QLabel *m_name = nullptr;
};
