#pragma once

#include "Controls/RichText/EmoticonTextRun.h"
#include "Controls/Style/Palette.h"

#include <QTextDocument>
#include <QWidget>

// A label whose text shows its emoticon tokens as pictures, each one line high.
class EmoticonLabel : public QWidget
{
    Q_OBJECT
public:
    explicit EmoticonLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text as shown: each token one character.
    QString displayText() const { return m_displayText; }
    const QList<EmoticonTextRun> &runs() const { return m_runs; }
    void setTextColor(const QColor &color);
    // Ranges of the display text drawn in their own colour (a mention, an action); setText
    // clears them.
    struct ColouredRange
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor color;
    };
    void setColouredRanges(const QList<ColouredRange> &ranges);
    const QList<ColouredRange> &colouredRanges() const { return m_ranges; }
    // The display-text index of the character under point, or -1 off the text.
    qsizetype displayIndexAt(const QPointF &point) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    QString m_text;
    QString m_displayText;
    QList<EmoticonTextRun> m_runs;
    QList<ColouredRange> m_ranges;
    QColor m_color = Palette::color(PaletteRole::Text);
    QTextDocument m_document;
};
