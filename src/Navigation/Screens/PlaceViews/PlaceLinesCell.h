#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class QLabel;

// A place's two rich-text lines, its name over its address, laid out alike in both lists.
class PlaceLinesCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit PlaceLinesCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *nameLabel() const { return m_name; }
    QLabel *addressLabel() const { return m_address; }

protected:
    void resizeEvent(QResizeEvent *event) override;

    QLabel *m_name = nullptr;
    QLabel *m_address = nullptr;
};
