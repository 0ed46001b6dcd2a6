#pragma once

#include "Platform/Map/AnnotationView.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>

class MapItemButton;
class QAbstractButton;
class QLabel;

// The view of a mark point or an interest point: an image button standing on the point with
// the point's title in a bubble above it. The view grows to hold the bubble, keeping the
// image's bottom centre on the point.
class MarkPointAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kImageSide = 30;
    static constexpr double kBubbleHeight = 20;
    static constexpr double kBubbleGap = 2;
    static constexpr double kBubbleFontSize = 11;
    enum State : unsigned { Normal = 0, Highlighted = 1, Selected = 4 };

    MarkPointAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                            QWidget *parent = nullptr);
    ~MarkPointAnnotationView() override;

    void setAnnotation(const platform::AnnotationPtr &annotation) override;
    void prepareForReuse() override;
    // Clears images, titles and the tap action for reuse; the bubble shows again.
    virtual void reset();

    using platform::AnnotationView::setImage;
    void setImage(const QImage &image, unsigned state);
    QImage imageForState(unsigned state) const;
    // The bubble shows the normal title (the annotation's title until one is set).
    void setTitle(const QString &title, unsigned state);
    QString titleForState(unsigned state) const;
    // The tap on the image, with this view.
    void setTarget(std::function<void(MarkPointAnnotationView *)> action);
    virtual void setTitleBubbleHidden(bool hidden);
    bool isTitleBubbleHidden() const { return m_bubbleHidden; }

    QAbstractButton *imageButton() const;
    QLabel *titleBubble() const { return m_bubble; }
    // Where the image sits inside the view.
    QRectF imageFrame() const;

    virtual void layoutSubviews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    MapItemButton *m_button = nullptr;
    QLabel *m_bubble = nullptr;
    QHash<unsigned, QImage> m_images;
    QHash<unsigned, QString> m_titles;
    std::function<void(MarkPointAnnotationView *)> m_action;
    bool m_bubbleHidden = false;
    bool m_layingOut = false;
};
