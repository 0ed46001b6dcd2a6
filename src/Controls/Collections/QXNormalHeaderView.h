#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/KRImageView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The shop page's ordinary section header: the module's title picture in the middle and a grey
// "more" button at the right. It has no background of its own. A hidden "more" button keeps
// its place, so the picture does not move between modules.
class QXNormalHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "normalCollectionHeaderView";
    static constexpr int kMoreButtonWidth = 50;
    static constexpr int kMoreButtonRightMargin = 10;

    explicit QXNormalHeaderView(QWidget *parent = nullptr);

    qint64 iconId() const { return m_iconId; }
    // Loads the full-size picture of the file id; nothing shows while it loads or if it fails.
    void setIconId(qint64 iconId);
    bool hideMoreButton() const { return m_hideMoreButton; }
    void setHideMoreButton(bool hide);

    // The owner's handler of the "more" button; may be empty.
    std::function<void(KRButton *button)> MoreButtonDidPressed;
    void moreButtonDidPressed();

    KRImageView *iconView() const { return m_iconView; }
    KRButton *moreButton() const { return m_moreButton; }

    // The title picture's height on a screen of the given width.
    static int iconHeightForScreenWidth(double screenWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();

    qint64 m_iconId = 0;
    bool m_hideMoreButton = false;
    QPointer<KRImageView> m_iconView;
    QPointer<KRButton> m_moreButton;
};
