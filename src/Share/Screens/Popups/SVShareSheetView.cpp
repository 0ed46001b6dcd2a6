/*
 * Builds the share sheet: a title, a stack of item rows and a cancel button at the bottom.
 * setDataArray creates the rows without placing them, so layoutSheet has to run after it with the
 * screen's width. Both the sheet's height and the rows' positions follow from the number of rows.
 * layoutSheet sets the sheet's size but not its position.
 */
#include "Share/Screens/Popups/SVShareSheetView.h"

#include "Controls/Style/KitFonts.h"
#include "Share/Screens/Popups/SVShareSheetCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPainter>

SVShareSheetView::SVShareSheetView(QWidget *parent) : QWidget(parent)
{
    m_titleLabel = new QLabel(KRLocalizedString(QStringLiteral("分享")), this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(KitStyle::font(FontRole::Detail));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextGrey));
    m_titleLabel->setPalette(palette);

    m_tableView = new QWidget(this);

    m_cancelButton = new KRButton(this);
    m_cancelButton->setTitle(KRLocalizedString(QStringLiteral("取消")), KRButton::Normal);
    m_cancelButton->setTitleColor(Palette::color(PaletteRole::Text), KRButton::Normal);
    m_cancelButton->setAutoFillBackground(true);
    QPalette buttonPalette = m_cancelButton->palette();
    // Both roles get the bar's colour, so the fill is the same whichever of the two the button
    // paints with.
    buttonPalette.setColor(QPalette::Button, Palette::color(PaletteRole::BarBackground));
    buttonPalette.setColor(QPalette::Window, Palette::color(PaletteRole::BarBackground));
    m_cancelButton->setPalette(buttonPalette);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] {
        // Looked up at the moment of the click, so it may be set late or left empty; the button
        // does nothing else by itself.
        if (m_cancelBlock)
            m_cancelBlock();
    });
}

void SVShareSheetView::setDataArray(const QList<QList<SVShareItemPtr>> &rows)
{
    m_dataArray = rows;
    // Deleting a row also deletes the item cells inside it.
    qDeleteAll(m_rowCells);
    m_rowCells.clear();
    for (const QList<SVShareItemPtr> &row : rows) {
        auto *cell = new SVShareSheetCell(m_tableView);
        cell->setItemArray(row);
        cell->show();
        m_rowCells.append(cell);
    }
}

double SVShareSheetView::titleHeight() const
{
    // An empty title takes no room, and layoutSheet then starts the rows at the top.
    return m_titleLabel->text().isEmpty() ? 0 : 30;
}

double SVShareSheetView::shareSheetHeight() const
{
    // Two rows add 2 * 123 - 1 = 245 to the initial height. It counts m_dataArray, so the rows
    // must be set first.
    return initialHeight() + SVShareSheetCell::kRowHeight * m_dataArray.size() - 1;
}

void SVShareSheetView::layoutSheet(double screenWidth)
{
    const double height = shareSheetHeight();
    resize(int(screenWidth), int(height));
    m_titleLabel->setGeometry(20, 0, int(screenWidth - 40), int(titleHeight()));
    // Placed up from the bottom edge, so it stays there whatever the number of rows.
    m_cancelButton->setGeometry(0, int(height - kCancelHeight), int(screenWidth), int(kCancelHeight));
    m_tableView->setGeometry(0, int(titleHeight()), int(screenWidth), int(SVShareSheetCell::kRowHeight * m_dataArray.size()));
    // Row 0 starts at 0 within the table and row 1 at 123.
    for (int row = 0; row < m_rowCells.size(); ++row)
        m_rowCells.at(row)->setGeometry(0, int(row * SVShareSheetCell::kRowHeight), int(screenWidth),
                                        int(SVShareSheetCell::kRowHeight));
}

void SVShareSheetView::paintEvent(QPaintEvent *)
{
    // The bar's translucent background.
    QPainter painter(this);
    // The title and the table set no background here, so this one fill shows behind both.
    painter.fillRect(rect(), Palette::color(PaletteRole::BarBackground));
}
