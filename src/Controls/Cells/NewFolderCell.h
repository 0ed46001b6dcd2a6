#pragma once

#include "Controls/Cells/MenuCell.h"
#include "Core/DataBase/FolderSummary.h"

#include <optional>

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

// One folder of a folder list: its name, how many items and sub-folders it directly holds,
// and a check box that comes into view when the table edits.
class NewFolderCell : public MenuCell
{
    Q_OBJECT
public:
    explicit NewFolderCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Nullopt clears the row.
    void setFolder(const std::optional<FolderSummary> &folder);
    // The word naming what the folder holds ("轨迹", "兴趣点").
    QString fileTypeName() const { return m_fileTypeName; }
    void setFileTypeName(const QString &name) { m_fileTypeName = name; }

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *infoLable() const { return m_infoLable; }
    QPushButton *checkButton() const { return m_checkButton; }

    void layoutSubviews() override;

private:
    QString m_fileTypeName;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_infoLable = nullptr;
    QPushButton *m_checkButton = nullptr;
};
