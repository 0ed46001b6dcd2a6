#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>
#include <optional>

// The picture button of the map's floating items: a background image per state (normal,
// highlighted while pressed, selected) drawn over an optional fill with rounded corners and
// a border, optionally tinted. A state without its own image shows the normal one.
class MapItemButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum State : unsigned { Normal = 0, Highlighted = 1, Selected = 4 };

    explicit MapItemButton(QWidget *parent = nullptr);

    // The image is looked up by name among the map items' pictures.
    void setBackgroundImage(const QString &name, unsigned state);
    QString backgroundImageName(unsigned state) const;
    // The name the current state shows.
    QString currentBackgroundImageName() const;

    // Set by the owner; a click never changes it.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }
    void setBorder(double width, const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    // Draws the image's shape in one colour; none shows the image as it is.
    std::optional<QColor> tintColor() const { return m_tint; }
    void setTintColor(const std::optional<QColor> &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHash<unsigned, QString> m_images;
    QColor m_fill = Qt::transparent;
    double m_radius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor;
    std::optional<QColor> m_tint;
    bool m_selected = false;
};
