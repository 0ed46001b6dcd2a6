/*
 * Fills a swipeable row with a folder icon, a name, a line of counts and a check box seen only
 * while editing. setFolder turns a summary into texts and an enabled state, then runs a layout
 * built on top of MenuCell's. The counts line takes the type name held at that moment, so
 * setFileTypeName has to come first.
 */
#include "Controls/Cells/NewFolderCell.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

#include <QLabel>
#include <QPushButton>

NewFolderCell::NewFolderCell(const QString &reuseIdentifier, QWidget *parent)
    : MenuCell(Style::Default, reuseIdentifier, parent)
{
    m_iconView = new platform::ImageView(Icons::image(IconId::Folder, 40), contentView());
    m_titleLabel = new QLabel(contentView());
    QFont title;
    title.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_titleLabel->setFont(title);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    m_infoLable = new QLabel(contentView());
    QFont info;
    info.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    m_infoLable->setFont(info);
    m_infoLable->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
    // On the cell, not the content view, so it stays put when the content slides or makes room.
    // Mouse events pass through it to the row.
    m_checkButton = new QPushButton(this);
    m_checkButton->setFlat(true);
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkButton->setIconSize(QSize(22, 22));
    m_checkButton->hide();
}

void NewFolderCell::setFolder(const std::optional<FolderSummary> &folder)
{
    const bool forbidden = folder && folder->forbidden;
    // Set both ways on each call, since a reused row may last have shown a forbidden folder.
    contentView()->setEnabled(!forbidden);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    if (!folder || !folder->hasDirectory) {
        m_titleLabel->clear();
        m_infoLable->clear();
        return;
    }
    m_titleLabel->setText(folder->name);
    // 3 items of type 轨迹 and 2 folders give 3个轨迹,2个文件夹 when the format is left untranslated.
    m_infoLable->setText(formatText(KRLocalizedString(QStringLiteral("%d个%@,%d个文件夹")),
                                    {qint64(folder->itemCount), m_fileTypeName, qint64(folder->folderCount)}));
    m_checkButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(folder->checked ? IconId::CheckOn : IconId::CheckOff, 22))));
    m_checkButton->setChecked(folder->checked);
    layoutSubviews();
}

void NewFolderCell::layoutSubviews()
{
    MenuCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    // Room for the check box, which ends at 13 + 22 = 35. A content view 375 wide shrinks to 327,
    // and the title gets 327 - 10 - 66 = 251.
    if (isEditing())
        contentView()->setGeometry(contentView()->geometry().adjusted(48, 0, 0, 0));
    const int w = contentView()->width();
    m_iconView->setGeometry(16, 15, 40, 40);
    const int left = 16 + 40 + 10;
    m_titleLabel->setGeometry(left, 15, qMax(0, w - 10 - left), 18);
    m_infoLable->setGeometry(left, 15 + 18 + 2, qMax(0, w - 10 - left), 16);
    m_checkButton->setGeometry(13, (height() - 22) / 2, 22, 22);
    m_checkButton->setVisible(isEditing());
    m_checkButton->raise();
}
