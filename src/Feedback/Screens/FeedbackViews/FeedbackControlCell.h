#pragma once

#include <QString>

class QWidget;

namespace platform {
class TableView;
class TableViewCell;
}

// A reused cell of `table` holding the screen's own `control` (found by `tag`). The screens keep
// one control per row kind, so what the user chose or typed survives a reload; it moves into
// whichever cell the table hands out.
platform::TableViewCell *feedbackCellHolding(platform::TableView *table, const QString &identifier, QWidget *control,
                                             int tag);
