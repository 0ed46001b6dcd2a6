/*
 * Provides the table cells for typing one name and for showing several names as removable tags.
 * The first cell exposes its line edit, and the owner connects to that directly; the second takes
 * a comma-joined string and reports add clicks and deletions through a delegate. Both place their
 * content by hand when they are resized.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Outings/Screens/PublishEditors/CVCell.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
// Named early because the delegate interface below uses the cell before its class is declared.
class NameCollectionCell;

// The theme row: one text field over the whole row.
class NameInputCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("NameInputCell");
    explicit NameInputCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QLineEdit *textField() const { return m_textField; }
    QString placeholderString() const { return m_placeholderString; }
    // Ignored when empty.
    void setPlaceholderString(const QString &text);
    QImage placeholderImage() const { return m_placeholderImage; }
    void setPlaceholderImage(const QImage &image);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPlaceholder();

    QLineEdit *m_textField = nullptr;
    QString m_placeholderString;
    QImage m_placeholderImage;
};

// The update call passes the whole string that remains after a deletion, not the name that went
// away, so a receiver can store it as it is.
class NameCollectionCellDelegate
{
public:
    virtual ~NameCollectionCellDelegate() = default;
    virtual void collectionCellDidAddButtonClick(NameCollectionCell *cell) = 0;
    virtual void collectionCellDidUpdateWithNameString(NameCollectionCell *cell, const QString &names) = 0;
};

// The destinations row: title, a scrolling strip of tags and an add button.
class NameCollectionCell : public platform::TableViewCell, public CVCellDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("NameCollectionCell");
    explicit NameCollectionCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QString nameSting() const { return m_nameSting; }
    // Sets the names without calling the delegate, so an owner can fill the cell without hearing
    // its own change back.
    void setNameSting(const QString &names);
    QStringList items() const { return m_items; }
    NameCollectionCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(NameCollectionCellDelegate *delegate) { m_delegate = delegate; }
    QPushButton *addButton() const { return m_addButton; }
    // The pointers hold only until the next rebuild, which deletes these tags; do not keep them.
    QList<CVCell *> tagCells() const { return m_tagCells; }

    void cvCellDidDeleteButtonClick(CVCell *cell) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadTags();

    QString m_nameSting;
    // The same names as m_nameSting, split at the commas; change both together.
    QStringList m_items;
    // Not owned. It must outlive the cell or be set back to null.
    NameCollectionCellDelegate *m_delegate = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripContent = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    QPushButton *m_addButton = nullptr;
    QList<CVCell *> m_tagCells;
};
