#pragma once

#include "Platform/Map/Annotation.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

// The view that marks one annotation on the map. The map places it with its centre on the
// annotation's point plus centerOffset, and keeps views of annotations that leave the screen
// for reuse under their reuse identifier. Taps reach the map, which selects the annotation.
class AnnotationView : public QWidget
{
    Q_OBJECT
public:
    explicit AnnotationView(const AnnotationPtr &annotation, const QString &reuseIdentifier = {},
                            QWidget *parent = nullptr);
    ~AnnotationView() override;

    AnnotationPtr annotation() const { return m_annotation; }
    virtual void setAnnotation(const AnnotationPtr &annotation);
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    // Drawn in place of the default pin (which only a plain view draws); the view takes the
    // image's size in points.
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // Points from the annotation's place to the centre of placementRect (negative y: above).
    QPointF centerOffset() const { return m_centerOffset; }
    // The part of the view that centerOffset places; a view may hold more (a title above its
    // pin, say), which then stands out of that part. The whole view unless told otherwise.
    virtual QRect placementRect() const { return rect(); }
    void setCenterOffset(const QPointF &offset);
    // Where the callout's tip points, from the top centre of the view.
    QPointF calloutOffset() const { return m_calloutOffset; }
    void setCalloutOffset(const QPointF &offset) { m_calloutOffset = offset; }

    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    // Shown at the ends of the callout; the view owns them while they are not shown.
    QWidget *leftCalloutAccessoryView() const { return m_left; }
    void setLeftCalloutAccessoryView(QWidget *view);
    QWidget *rightCalloutAccessoryView() const { return m_right; }
    void setRightCalloutAccessoryView(QWidget *view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);

    // Called before a reused view is handed out again.
    virtual void prepareForReuse();

signals:
    void placementChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adoptAccessory(QWidget *view);

    AnnotationPtr m_annotation;
    QString m_reuseIdentifier;
    QImage m_image;
    QPointF m_centerOffset;
    QPointF m_calloutOffset;
    bool m_canShowCallout = false;
    bool m_selected = false;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
};

// The bubble over a selected annotation's view: title, subtitle and the view's accessories.
class CalloutView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kTipHeight = 8;

    explicit CalloutView(QWidget *parent = nullptr);

    // Lays the callout out for view; the accessories move into the callout until release.
    void present(AnnotationView *view);
    // Gives the accessories back to their annotation view.
    void release();
    AnnotationView *annotationView() const { return m_view; }
    QString titleText() const;
    QString subtitleText() const;

signals:
    void accessoryTapped(platform::AnnotationView *view, QWidget *control);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void connectControl(QWidget *control);

    QPointer<AnnotationView> m_view;
    class QLabel *m_title;
    class QLabel *m_subtitle;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
};

} // namespace platform
