#pragma once

#include "Media/Logic/Viewers/GalleryViewerLogic.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QVariantList>

#include <memory>

class GalleryZoomPage;
class ImageCollectionViewCell;
class QLabel;
class QPushButton;
class QToolButton;

// The full-screen gallery of server pictures (file ids or local paths): one zoomable page,
// "关闭" and "保存" on top, and with two or more pictures a strip of thumbnails between two
// arrows. A tap on the photo hides and shows the bars; a swipe over a fitted photo pages.
class PZViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit PZViewController(const QVariantList &imageIds);
    ~PZViewController() override;

    void setInitialPageIndex(int index) { m_initialPage = index; }
    GalleryViewerLogic &logic() { return *m_logic; }

    void showPage(int index);
    void saveImage();
    void toggleFullScreen();
    bool barsShown() const;

    GalleryZoomPage *page() const { return m_page; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QString title() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void refreshPage();
    void refreshThumbnail(int index);
    void refreshBars();

    std::unique_ptr<GalleryViewerLogic> m_logic;
    int m_initialPage = 0;
    GalleryZoomPage *m_page = nullptr;
    QWidget *m_topBar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_save = nullptr;
    QWidget *m_strip = nullptr;
    QToolButton *m_left = nullptr;
    QToolButton *m_right = nullptr;
    QList<ImageCollectionViewCell *> m_thumbs;
    bool m_barsShown = true;
};
