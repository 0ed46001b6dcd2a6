/*
 * Makes the value view that fits the row kind once, in the constructor, and then feeds it row
 * models. A model goes first to the cell's own label, image and accessory, then to the value view,
 * and a layout pass ends the round because the model's left and rightOffset decide where that view
 * sits. The kind is fixed from construction on, so a reused cell needs models of the same
 * settingType.
 */
#include "Controls/Forms/SettingCell.h"

#include "Controls/Forms/SettingView.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPushButton>

SettingCell::SettingCell(Style style, const QString &reuseIdentifier, quint64 settingType, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
    , m_settingType(settingType)
{
    m_settingView = settingViewForType(settingType);
    if (m_settingView) {
        // The view is made without a parent, so this hands its ownership to the content view.
        // setParent hides a widget, hence the show() after it.
        m_settingView->setParent(contentView());
        m_settingView->show();
    }
}

SettingView *SettingCell::settingViewForType(quint64 type)
{
    switch (type) {
    case 1:
        return new SingleTextSettingView;
    case 2:
        return new MultiTextSettingView;
    case 3: {
        auto *view = new IconSettingView;
        QPushButton *button = view->userButton();
        // The delegate is looked up at click time, so it can be set or changed after the cell is
        // made.
        connect(button, &QPushButton::clicked, this, [this, button] { userButtonClick(button); });
        return view;
    }
    case 4:
        return new MultiIconsSettingView;
    case 5:
        return new ColorLineSettingView;
    default:
        return nullptr;
    }
}

void SettingCell::setSettingObject(const NSSettingObjectPtr &settingObject)
{
    m_settingObject = settingObject;
    // Stands in for a null model, so title, selection style and accessory fall back to their
    // defaults.
    const NSSettingObject empty;
    const NSSettingObject &model = settingObject ? *settingObject : empty;
    setSelectionStyle(model.canEdit ? SelectionStyle::Gray : SelectionStyle::None);
    setAccessoryType(model.showDisclosure ? AccessoryType::DisclosureIndicator : AccessoryType::None);
    textLabel()->setText(model.title());
    // The cell lays its picture out by pixels: one a point.
    imageView()->setImage(Icons::imageForName(model.icon, 24, 1));
    if (m_settingView)
        m_settingView->setSettingObject(settingObject);
    layoutSubviews();
}

void SettingCell::userButtonClick(QPushButton *button)
{
    if (m_delegate)
        m_delegate->userButtonClick(this, button);
}

void SettingCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_settingView)
        return;
    const float left = m_settingObject ? m_settingObject->left() : 0;
    const float rightOffset = m_settingObject ? m_settingObject->rightOffset : 0;
    // With width 320, left 110 and rightOffset 10 the view runs from 110 to 300, 190 wide. A title
    // reaching past the right edge gives width 0, not a negative one.
    const int x = qRound(left);
    const int right = qRound(width() - 30 + rightOffset);
    m_settingView->setGeometry(x, 0, qMax(0, right - x), height());
    m_settingView->raise();
}
