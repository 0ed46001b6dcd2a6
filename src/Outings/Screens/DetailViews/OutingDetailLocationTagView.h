#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

// The outing's type tags as green pills.
class OutingDetailLocationTagView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags);
    // One rectangle per tag, in the view's coordinates; a tag without one is not drawn.
    QList<QRectF> tagsFrame() const { return m_tagsFrame; }
    void setTagsFrame(const QList<QRectF> &frames);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_tags;
    QList<QRectF> m_tagsFrame;
};
