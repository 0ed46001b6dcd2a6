#pragma once

#include "Controls/Menus/ActionSheetItem.h"

#include <QAbstractButton>
#include <QImage>

class QLabel;

namespace platform {
class ImageView;
}

// One row of the action sheet as a button: the title and the detail line centred, a check
// image at the left when it is the chosen row, at half alpha and untappable when disabled.
class ActionSheetItemView : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr const char *kSelectedImageName = "sport_item_select_yes";

    explicit ActionSheetItemView(const ActionSheetItem &item, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailTitleLabel() const { return m_detailTitleLabel; }
    const ActionSheetItem &actionSheetItem() const { return m_item; }
    void setActionSheetItem(const ActionSheetItem &item);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    // Null until the row is first chosen.
    platform::ImageView *selectedImageView() const { return m_selectedImageView; }

    // Stretched over the row: normal (also when disabled) and pressed.
    void setBackgroundImages(const QImage &normal, const QImage &highlighted);

    // The check image, the bundled one or our own green tick.
    static QImage selectedImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailTitleLabel = nullptr;
    ActionSheetItem m_item;
    bool m_isSelected = false;
    platform::ImageView *m_selectedImageView = nullptr;
    QImage m_normalImage;
    QImage m_highlightedImage;
};
