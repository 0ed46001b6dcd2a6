#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QStringList>

class QLabel;
class QPushButton;
namespace platform {
class ScrollView;
}

// The top row of a folder list: the root title and the path down to the folder shown, as
// a strip of path buttons that scrolls sideways when it is long.
class DirectoryCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kPathButtonTag = 1000;

    explicit DirectoryCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    QList<QPushButton *> pathButtons() const;

    void layoutSubviews() override;

private:
    QString m_title;
    QStringList m_items;
    QLabel *m_titleLabel = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
};
