#pragma once

#include "Controls/Forms/NSSettingObject.h"
#include "Platform/UI/TableView.h"

namespace platform {
class ImageView;
}

// A row with a title and a square picture on the right (an album cover).
class ImageSettingCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit ImageSettingCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                              QWidget *parent = nullptr);

    NSSettingObjectPtr settingObject() const { return m_settingObject; }
    // content: a file id text (loaded), an image (shown); anything else leaves the picture.
    void setSettingObject(const NSSettingObjectPtr &settingObject);
    platform::ImageView *pictureView() const { return m_pictureView; }

    void layoutSubviews() override;

private:
    NSSettingObjectPtr m_settingObject;
    platform::ImageView *m_pictureView = nullptr;
};
