#pragma once

#include "Platform/UI/TableView.h"

namespace platform {
class ImageView;
}

// A row with a check-mark picture on the right: "<name>_selected" when ticked, "<name>" when not.
class CheckmarkCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit CheckmarkCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                           QWidget *parent = nullptr);

    QString checkmarkName() const { return m_checkmarkName; }
    // Takes effect at the next setIsChecked.
    void setCheckmarkName(const QString &name) { m_checkmarkName = name; }
    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked);
    platform::ImageView *checkmarkView() const { return m_checkmarkView; }

    void layoutSubviews() override;

private:
    QString m_checkmarkName;
    bool m_isChecked = false;
    platform::ImageView *m_checkmarkView = nullptr;
};
