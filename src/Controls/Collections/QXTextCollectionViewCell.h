#pragma once

#include "Platform/UI/CollectionView.h"

#include <QColor>
#include <QLabel>

#include <functional>

class QPushButton;

// The chip of a text cell: a rounded, bordered label that shortens long text in the middle.
class ChipLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ChipLabel(QWidget *parent = nullptr);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor &color);
    QColor textColor() const { return m_text; }
    void setTextColor(const QColor &color);
    // The text as it fits the chip.
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
    QColor m_text;
};

// A bordered text chip with a small delete badge over its top right corner while editing.
class QXTextCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit QXTextCollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    void setDeleteHandler(std::function<void(QXTextCollectionViewCell *cell)> handler) { m_deleteHandler = std::move(handler); }

    ChipLabel *textLabel() const { return m_textLabel; }
    QPushButton *deleteButton() const { return m_deleteButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChip();

    QString m_text;
    QColor m_textColor;
    bool m_editing = false;
    std::function<void(QXTextCollectionViewCell *)> m_deleteHandler;
    ChipLabel *m_textLabel;
    QPushButton *m_deleteButton;
};
