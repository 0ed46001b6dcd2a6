#pragma once

#include "Base/Dates/StringTime.h"

#include <QColor>
#include <QList>
#include <QString>

// Runs of differently sized text as one label's rich text.
QString sportRichText(const QList<StringTime::TextRun> &runs, const QColor &colour);
