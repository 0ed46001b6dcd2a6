#pragma once

#include "Controls/Style/KitFonts.h"
#include "Platform/Map/AnnotationView.h"

#include <QHash>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

class MapItemButton;
class QAbstractButton;
class QLabel;

// The view of a mark point or an interest point: an image button, the pin, with the point's
// title in a bubble above it. The size its owner gives is the pin's, and the centre offset
// places the pin; the view grows upward to hold the bubble, which stands out above the pin.
class MarkPointAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr int kDefaultPinWidth = 34;
    static constexpr int kDefaultPinHeight = 31;
    static constexpr double kBubbleFontSize = KitStyle::fontSize(FontRole::Caption);
    // Room around the title inside the bubble; the bottom holds the bubble's pointer.
    static constexpr double kTitleTop = 5, kTitleLeft = 5, kTitleBottom = 9, kTitleRight = 5;
    static constexpr QSizeF kDefaultMaxTitleBubbleSize{100, 31.5};
    static constexpr QSizeF kDefaultMinTitleBubbleSize{40, 31.5};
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
    void setTitleColor(const QColor &color, unsigned state);
    QColor titleColorForState(unsigned state) const;
    void setTitleImage(const QImage &image, unsigned state);
    QImage titleImageForState(unsigned state) const;
    // Bounds of the title's measured size; call layoutSubviews after changing them.
    QSizeF maxTitleBubbleSize() const { return m_maxTitleSize; }
    void setMaxTitleBubbleSize(const QSizeF &size) { m_maxTitleSize = size; }
    QSizeF minTitleBubbleSize() const { return m_minTitleSize; }
    void setMinTitleBubbleSize(const QSizeF &size) { m_minTitleSize = size; }
    // The title's place inside the bubble.
    QRectF titleFrame() const { return m_titleFrame; }
    // The tap on the image, with this view.
    void setTarget(std::function<void(MarkPointAnnotationView *)> action);
    virtual void setTitleBubbleHidden(bool hidden);
    bool isTitleBubbleHidden() const { return m_bubbleHidden; }

    QAbstractButton *imageButton() const;
    QLabel *titleBubble() const { return m_bubble; }
    // Where the pin sits inside the view: its bottom part, of the size the owner gave.
    QRectF imageFrame() const;
    QRect placementRect() const override { return imageFrame().toRect(); }
    QSize pinSize() const { return m_pinSize; }

    virtual void layoutSubviews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    MapItemButton *m_button = nullptr;
    QLabel *m_bubble = nullptr;
    QHash<unsigned, QImage> m_images;
    QHash<unsigned, QString> m_titles;
    QHash<unsigned, QColor> m_titleColors;
    QHash<unsigned, QImage> m_titleImages;
    QSizeF m_maxTitleSize = kDefaultMaxTitleBubbleSize;
    QSizeF m_minTitleSize = kDefaultMinTitleBubbleSize;
    QRectF m_titleFrame;
    std::function<void(MarkPointAnnotationView *)> m_action;
    QSize m_pinSize{kDefaultPinWidth, kDefaultPinHeight};
    QSize m_ownSize; // the size the last layout gave the view
    bool m_bubbleHidden = false;
    bool m_layingOut = false;
};
