/*
 * Declares a collection cell that creates its icon and label itself and hands them out by pointer;
 * the owner fills them for each item, and resizeEvent keeps them centred in the cell.
 */
#pragma once

#include "Platform/UI/CollectionView.h"

class QLabel;

namespace platform {
class ImageView;
}

// One sport type of the grid: its icon over its title.
class SelectSportTypeViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SelectSportTypeViewCell");
    explicit SelectSportTypeViewCell(QWidget *parent = nullptr);

    platform::ImageView *imgView() const { return m_imgView; }
    QLabel *typeLab() const { return m_typeLab; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_imgView = nullptr;
    QLabel *m_typeLab = nullptr;
};
