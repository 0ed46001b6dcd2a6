#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {
class ImageView;
}

// The bottom bar of the list of loaded tracks: equally wide buttons divided by separators,
// with a hairline on top and a status number that its owner sets and reads.
class ImportBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit ImportBottomView(const QRectF &frame = {}, QWidget *parent = nullptr);

    QList<QWidget *> buttons() const { return m_buttons; }
    // Takes the old buttons and separators off the bar (they are deleted) and adds these.
    void setButtons(const QList<QWidget *> &buttons);
    QImage seperateImage() const { return m_seperateImage; }
    void setSeperateImage(const QImage &image);
    QList<platform::ImageView *> seperateImageViews() const { return m_seperateImageViews; }
    void setSeperateImageViews(const QList<platform::ImageView *> &views) { m_seperateImageViews = views; }
    quint64 status() const { return m_status; }
    void setStatus(quint64 status) { m_status = status; }
    QWidget *hairline() const { return m_hairline; }

    // The main screen's scale by default; a separator image's pixels are divided by it.
    void setScreenScale(double scale);

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_buttons;
    QList<platform::ImageView *> m_seperateImageViews;
    QImage m_seperateImage;
    quint64 m_status = 0;
    QWidget *m_hairline = nullptr;
    double m_screenScale = 0; // 0: the main screen's
};
