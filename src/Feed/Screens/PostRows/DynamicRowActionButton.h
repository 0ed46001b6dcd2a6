#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Overlays/ProgressButton.h"

#include <optional>

// The small icon buttons of the feed rows (praise, comment, share): an image, a selected image
// where the button has one, a white plate and never a title. Selection is the row's to set
// from its post; a tap never toggles it.
class DynamicRowActionButton : public ProgressButton
{
    Q_OBJECT
public:
    static constexpr int kIconPoints = 18;

    explicit DynamicRowActionButton(IconId image, std::optional<IconId> selectedImage = std::nullopt,
                                    QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    void nextCheckState() override {}
    // The plate and the image of the state only: selection shows as its image, not as a
    // pressed panel.
    void paintEvent(QPaintEvent *event) override;
};
