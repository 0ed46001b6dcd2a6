#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

// A round button of the recording screens: an opaque disc with a white icon and, when given, a
// title under the icon. The disc darkens while pressed.
class RoundIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RoundIconButton(QWidget *parent = nullptr);

    QColor discColor() const { return m_discColor; }
    void setDiscColor(const QColor &color);
    QImage image() const { return m_image; }
    // Keeps the resource name so that tests and the layout can tell the images apart.
    QString imageName() const { return m_imageName; }
    void setImageNamed(const QString &name);
    void setTitleFont(const QFont &font);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_discColor = Qt::transparent;
    QImage m_image;
    QString m_imageName;
    QFont m_titleFont;
};
