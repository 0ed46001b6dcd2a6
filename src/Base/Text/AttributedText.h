#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <optional>

// A text made of runs, each in its own font and optionally its own colour.
struct TextRun
{
    QString text;
    QFont font;
    std::optional<QColor> color;
};

class AttributedText
{
public:
    QList<TextRun> runs;

    QString string() const;
    void append(const TextRun &run) { runs.append(run); }
    // Rich text for a QLabel.
    QString toHtml() const;
};
