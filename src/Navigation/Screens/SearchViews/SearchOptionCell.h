/*
 * Holds the state of one selectable option row: the area it stands for, its label and icon, and
 * whether it is chosen. The area is only stored and handed back; setting it changes nothing on
 * screen. What the row shows comes from setText(), setIconName() and setChosen(), which a caller
 * uses after taking the row from cellWithTableView().
 */
#pragma once

#include "Controls/Style/Palette.h"
#include "Navigation/Services/Districts/NSAreaModel.h"
#include "Platform/UI/TableView.h"

#include <QColor>

class QLabel;
namespace platform {
class ImageView;
}

// One row of an option list: an optional icon, the text, a disclosure mark for an area with
// children.
class SearchOptionCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QColor kChosenColor = Palette::color(PaletteRole::BrandSelected);
    static inline const QColor kNormalColor = Palette::color(PaletteRole::Text);

    explicit SearchOptionCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    static SearchOptionCell *cellWithTableView(platform::TableView *tableView);

    NSAreaModelPtr areaModel() const { return m_areaModel; }
    void setAreaModel(const NSAreaModelPtr &area) { m_areaModel = area; }
    QLabel *textLabelView() const { return m_label; }
    platform::ImageView *iconView() const { return m_icon; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    void setText(const QString &text);
    void setIconName(const QString &name);

    void layoutSubviews() override;

private:
    NSAreaModelPtr m_areaModel;
    // Created in the constructor as a child of the content view, which deletes it with itself.
    QLabel *m_label = nullptr;
    platform::ImageView *m_icon = nullptr;
    bool m_chosen = false;
};
