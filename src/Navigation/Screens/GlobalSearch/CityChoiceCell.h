#pragma once

#include "Controls/Style/Palette.h"
#include "Navigation/Services/SearchHistory/SearchCityModel.h"
#include "Platform/UI/TableViewCell.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class CityChoiceCell;
namespace platform {
class ScrollView;
}

// Both optional: the defaults do nothing.
class CityChoiceCellDelegate
{
public:
    virtual ~CityChoiceCellDelegate() = default;
    virtual void cellDidSelectedWithCityModel(CityChoiceCell *cell, const SearchCityModelPtr &city)
    {
        Q_UNUSED(cell);
        Q_UNUSED(city);
    }
    virtual void cellMoreButtonClick(CityChoiceCell *cell, QPushButton *button)
    {
        Q_UNUSED(cell);
        Q_UNUSED(button);
    }
};

// The area row of the global search: a prompt over a sideways-scrolling line of rounded city
// buttons, the most recently searched first, ending in a "more" button.
class CityChoiceCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kCityButtonTag = 1000;
    static constexpr double kMinimumGap = 10;

    explicit CityChoiceCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *promptLabel() const { return m_promptLabel; }
    platform::ScrollView *containerView() const { return m_containerView; }
    QColor normalColor() const { return m_normalColor; }
    CityChoiceCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(CityChoiceCellDelegate *delegate) { m_delegate = delegate; }
    const QList<SearchCityModelPtr> &items() const { return m_items; }
    // Rebuilds the buttons, one per city in order, then the more button.
    void setItems(const QList<SearchCityModelPtr> &items);
    QPushButton *moreButton();
    // The city button of an index, made when there is none yet.
    QPushButton *buttonAtIndex(int index);

    void layoutSubviews() override;

private:
    QPushButton *makeRoundButton(const QString &title);
    void cityButtonClicked(QPushButton *button);

    QLabel *m_promptLabel = nullptr;
    platform::ScrollView *m_containerView = nullptr;
    QColor m_normalColor = Palette::color(PaletteRole::Brand);
    QImage m_hightlightImage;
    CityChoiceCellDelegate *m_delegate = nullptr;
    QList<SearchCityModelPtr> m_items;
    QList<QPointer<QPushButton>> m_cityButtons;
    QPointer<QPushButton> m_moreButton;
};
