#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// The colour strip of the doodle's line menu: ten colours in equal cells, the chosen one
// drawn as a larger square. A touch or drag picks the cell under the finger; beyond either end
// it keeps to the first or last colour.
class QXCanvasColorSlider : public QWidget
{
    Q_OBJECT
public:
    // The palette, as six-digit RGB hex strings without a prefix.
    static const QStringList &defaultColors();

    explicit QXCanvasColorSlider(QWidget *parent = nullptr);

    QStringList colors() const { return m_colors.isEmpty() ? defaultColors() : m_colors; }
    void setColors(const QStringList &colors);
    int stepValue() const { return m_stepValue; }
    // Selects the colour at index (held within the palette) and reports a change.
    void setStepValue(int index);
    // Empty until a colour is chosen.
    QString currentColorHexStr() const { return m_currentColorHexStr; }
    // Selects a palette colour by its string without reporting; others are ignored.
    void setCurrentColorHexStr(const QString &hex);

    // The cell under x (slider coordinates), held within the palette.
    int indexAt(double x) const;
    void handleTouch(const QPointF &point);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_colors;
    int m_stepValue = 0;
    QString m_currentColorHexStr;
};
