#pragma once

#include "Shop/Logic/Ads/PopInfo.h"

#include <QWidget>

#include <functional>

class KRImageView;
class QGraphicsOpacityEffect;
class QPushButton;

// One pop-up advertisement over the screen: its picture in a square on a dim veil, with a
// close button under it. It reports once its picture has loaded; only then is it shown. A tap
// on the picture opens the advertisement's target; any tap closes it.
class AdPopupView : public QWidget
{
    Q_OBJECT
public:
    using ImageLoadCompleteBlock = std::function<void(AdPopupView *view, const PopInfo &info)>;
    using DismissBlock = std::function<void(AdPopupView *view)>;

    // Covers the screen and starts loading the picture; the block is called from the main
    // queue once the picture shows, never from inside this constructor.
    AdPopupView(const PopInfo &info, ImageLoadCompleteBlock imageLoadCompleteBlock, QWidget *parent = nullptr);
    ~AdPopupView() override;

    const PopInfo &popInfo() const { return m_popInfo; }
    void setDismissBlock(DismissBlock block) { m_dismissBlock = std::move(block); }

    // Adds the view to the key window (unless it is there) and fades it in; false without a
    // window.
    bool showPopup();
    // Fades out, tells the dismiss block, then leaves the screen.
    void dismiss();
    // What a tap on the picture does: opens the target through the link routing, then closes.
    void adTab();

    KRImageView *pictureView() const { return m_picture; }
    QPushButton *closeButton() const { return m_closeButton; }
    bool isDismissing() const { return m_dismissing; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubViews();

    PopInfo m_popInfo;
    ImageLoadCompleteBlock m_imageLoadCompleteBlock;
    DismissBlock m_dismissBlock;
    KRImageView *m_picture = nullptr;
    QPushButton *m_closeButton = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    bool m_dismissing = false;
};
