#pragma once

#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"

// A cell whose selected and highlighted look is a plain light grey background (white 0.866)
// in place of the table's own selection look.
class AKTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit AKTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                             QWidget *parent = nullptr);

    static QColor litColor() { return Palette::color(PaletteRole::SeparatorLight); }

    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    void showLit(bool lit, bool animated);
};
