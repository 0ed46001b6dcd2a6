#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Overlays/ProgressButton.h"

#include <optional>

// An action of a discover card: its image, then the count 8 points to the right, centred
// together on a white plate. Selection shows the selected image where there is one; it is the
// card's to set from its item, a tap never toggles it.
class DiscoverActionButton : public ProgressButton
{
    Q_OBJECT
public:
    static constexpr int kIconPoints = 18;
    static constexpr double kTitleInset = 8;

    explicit DiscoverActionButton(QWidget *parent = nullptr);

    // The image and, where the action has one, the selected image.
    void setImages(IconId image, std::optional<IconId> selectedImage);
    bool hasSelectedImage() const { return m_hasSelectedImage; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasSelectedImage = false;
};
