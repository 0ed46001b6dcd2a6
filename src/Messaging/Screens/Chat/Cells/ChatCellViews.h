#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <optional>

// The white card the track, interest point and outing cells draw their content on.
class ChatCellCard : public QWidget
{
    Q_OBJECT
public:
    ChatCellCard(double cornerRadius, std::optional<QColor> border, QWidget *parent = nullptr);

    // A horizontal hairline under the card's header, in card coordinates.
    void setSeparator(double y, double inset, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    std::optional<QColor> m_border;
    std::optional<double> m_separatorY;
    double m_separatorInset = 0;
    QColor m_separatorColor;
};

// A label of at most a few lines whose font shrinks, down to a share of its size, until the
// text fits its frame; past that the text is cut at the last line.
class ChatFittingLabel : public QLabel
{
    Q_OBJECT
public:
    ChatFittingLabel(const QFont &font, const QColor &color, int maximumLines, double minimumScale,
                     QWidget *parent = nullptr);

    void setText(const QString &text);
    QFont baseFont() const { return m_baseFont; }
    // The font the text is drawn with now.
    QFont fittedFont() const { return font(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QFont m_baseFont;
    int m_maximumLines;
    double m_minimumScale;
};

// White text on a rounded panel of its own colour: the time stamp, the caption and the
// transfer progress.
class ChatPanelLabel : public QLabel
{
    Q_OBJECT
public:
    ChatPanelLabel(const QColor &panel, double radius, double pointSize, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_panel;
    double m_radius;
};

namespace chat_cell_views {

// A single-line label of the system font of the size, in colour, on no background.
QLabel *label(double pointSize, const QColor &color, QWidget *parent);

} // namespace chat_cell_views
