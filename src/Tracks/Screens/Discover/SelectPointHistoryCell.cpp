/*
 * Shows one place in a table row and lets the user make it the start or the end of a search. Table
 * code gets a cell from cellWithTableView and fills it through setStartEndModel; a click on either
 * button then passes the stored model to the delegate. The child widgets are created once, in the
 * constructor, and layoutSubviews places them by the current content size.
 */
#include "Tracks/Screens/Discover/SelectPointHistoryCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPushButton>

namespace {

QPushButton *historyButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    // The font size fills %1 first, then one call fills %2 and %3. The QPushButton selector keeps
    // these rules off the divider, which is a child of the start button.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2; font-size: %1; }"
                                         " QPushButton:pressed { color: %3; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TextHeavy), Palette::css(PaletteRole::TertiaryText)));
    return button;
}

} // namespace

SelectPointHistoryCell::SelectPointHistoryCell()
    : platform::TableViewCell(Style::Default, kReuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_nameLabel = new QLabel(content);
    m_nameLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Text)));
    m_addressLabel = new QLabel(content);
    m_addressLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TertiaryText)));
    m_line = new QWidget(content);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillGrey)));
    m_startButton = historyButton(KRLocalizedString(QStringLiteral("设为起点")), content);
    m_endButton = historyButton(KRLocalizedString(QStringLiteral("设为终点")), content);
    m_divider = new QWidget(m_startButton);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillGrey)));
    connect(m_startButton, &QPushButton::clicked, this, [this] { setAsStartBtnClick(); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { setAsEndBtnClick(); });
}

SelectPointHistoryCell *SelectPointHistoryCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast is unchecked, so no other cell class may use this identifier in the same table. A
    // recycled cell still carries its last model and delegate until they are set again.
    auto *cell = static_cast<SelectPointHistoryCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier));
    return cell ? cell : new SelectPointHistoryCell;
}

void SelectPointHistoryCell::setStartEndModel(const SearchStartEndModel &model)
{
    m_model = model;
    m_nameLabel->setText(model.name);
    m_addressLabel->setText(model.address);
}

void SelectPointHistoryCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // 375 by 100 stands in while the content view has no size yet.
    const int w = contentView()->width() > 0 ? contentView()->width() : 375;
    const int h = contentView()->height() > 0 ? contentView()->height() : 100;
    m_nameLabel->setGeometry(10, 10, w - 10, 18);
    m_addressLabel->setGeometry(10, 33, w - 10, 13);
    m_line->setGeometry(0, 56, w, 1);
    m_startButton->setGeometry(0, 56, w / 2, h - 56);
    // Takes the remainder rather than another half, so an odd width leaves no gap: 375 gives 187
    // and 188.
    m_endButton->setGeometry(w / 2, 56, w - w / 2, h - 56);
    // Relative to the start button: at height 100 the button is 44 high, so 8 above and 28 of line
    // leave 8 below.
    m_divider->setGeometry(m_startButton->width() - 1, 8, 1, 28);
}
