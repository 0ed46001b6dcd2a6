#pragma once

#include "Platform/UI/CollectionView.h"

#include <QPointer>

class QPushButton;

// One item of a formatting toolbar: a cell that carries a single button; the toolbar's data
// source gives the button its image or title.
class EditToolBarCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit EditToolBarCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QPushButton *itemButton() const { return m_itemButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QPushButton> m_itemButton;
};
