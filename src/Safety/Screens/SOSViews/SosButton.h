#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A button of the SOS screens with a normal and a selected look (title and plate colour), a
// plain rounded plate or a circle. The selected state is the screen's, not a toggle on tap.
class SosButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SosButton(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setTitle(const QString &title, bool selectedState = false);
    QString titleForState(bool selectedState) const { return selectedState ? m_selectedTitle : m_normalTitle; }
    QString currentTitle() const { return titleForState(m_selected); }
    // An invalid colour draws no plate.
    void setPlateColor(const QColor &color, bool selectedState = false);
    QColor plateColor(bool selectedState) const { return selectedState ? m_selectedPlate : m_normalPlate; }
    void setTitleColor(const QColor &color) { m_titleColor = color; update(); }
    void setHighlightedTitleColor(const QColor &color) { m_highlightedTitleColor = color; update(); }
    void setCornerRadius(double radius) { m_radius = radius; update(); }
    void setCircle(bool circle) { m_circle = circle; update(); }
    void setFontSize(double points);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
    bool m_circle = false;
    double m_radius = 0;
    QString m_normalTitle;
    QString m_selectedTitle;
    QColor m_normalPlate;
    QColor m_selectedPlate;
    QColor m_titleColor = Qt::white;
    QColor m_highlightedTitleColor;
};
