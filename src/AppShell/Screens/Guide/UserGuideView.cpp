/*
 * Shows full-screen introduction pages once per application version, then hands control back
 * through a completion callback. The static entry method compares the stored version with the
 * running one and either calls the completion at once or puts up a guide that keeps it for later.
 * Pictures and the start button scroll inside the paged scroller, while the skip button and the
 * page dots lie fixed above it. Scrolling and dots update each other through the scroller's
 * delegate calls and the page control's signal. Both buttons and a pull past the last page end in
 * dismiss, which runs the completion at most once.
 */
#include "AppShell/Screens/Guide/UserGuideView.h"

#include "AppShell/Screens/AppShellStyle.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {
const QColor kStartColor = AppShellStyle::guideStartButton();
constexpr int kSkipWidth = 60;
constexpr int kSkipHeight = 20;

} // namespace

UserGuideView::UserGuideView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_screen(frame.size())
{
    setGeometry(frame);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::FillPanel));

    const int w = m_screen.width();
    const int h = m_screen.height();
    m_scroller = new platform::ScrollView(this);
    m_scroller->setGeometry(rect());
    platform::setBackgroundColor(m_scroller, Qt::transparent);
    m_scroller->setContentSize(QSizeF(kPageCount * w, h));
    m_scroller->setPagingEnabled(true);
    m_scroller->setBounces(true);
    m_scroller->setShowsHorizontalScrollIndicator(false);
    m_scroller->setShowsVerticalScrollIndicator(false);
    m_scroller->setDelegate(this);

    // File names count pages from 1, positions from 0: picture 2 starts at x = w.
    for (int page = 1; page <= kPageCount; ++page) {
        // Read from disk each time: the pictures are shown once.
        auto *picture = new platform::ImageView(QImage(imagePathAtPageIndex(page)));
        picture->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        m_scroller->addSubviewInContent(picture, QRectF((page - 1) * w, 0, w, h));
    }

    m_startBtn = new QPushButton(KRLocalizedString(QStringLiteral("立即进入")));
    m_startBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: %1; border-radius: 5px;"
                                             " border: 1px solid %2; background: %2; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(AppShellStyle::guideStartButton())));
    // Lies in the content of the fourth page and scrolls with it. On a 375 by 667 screen it is at
    // x 1125 + 90 = 1215, y 627 * 0.9 = 564.3, and 195 wide; the fixed 90 margins need a screen
    // wider than 180.
    m_scroller->addSubviewInContent(m_startBtn, QRectF(3 * w + 90, (h - 40) * 0.9, w - 180, 40));
    connect(m_startBtn, &QPushButton::clicked, this, &UserGuideView::dismiss);

    // A child of the guide, not of the scroller's content, so it stays in place on each page.
    m_skipBtn = new QPushButton(KRLocalizedString(QStringLiteral("直接跳过")), this);
    m_skipBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: %1; border: none;"
                                            " background: %2; }").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::DimmingAlert)));
    connect(m_skipBtn, &QPushButton::clicked, this, &UserGuideView::dismiss);

    m_pageControl = new platform::PageControl(this);
    m_pageControl->setNumberOfPages(kPageCount);
    m_pageControl->setCurrentPage(0);
    m_pageControl->setCurrentPageIndicatorTintColor(Qt::white);
    m_pageControl->setPageIndicatorTintColor(AppShellStyle::guidePageIndicator());
    connect(m_pageControl, &platform::PageControl::valueChanged, this, &UserGuideView::showPanelAtPageControl);
    layoutFixedControls();
}

UserGuideView::~UserGuideView()
{
    // The scroller is a child and is destroyed only after this body, in the QWidget destructor.
    // Clearing the delegate keeps it from calling into a guide that is already partly gone.
    if (m_scroller)
        m_scroller->setDelegate(nullptr);
}

// When the stored version matches, the completion runs before this returns and the result is null.
// Otherwise it runs on dismissal, and the returned guide deletes itself then, so callers must not
// keep the pointer beyond that.
UserGuideView *UserGuideView::checkIfShowGuideViewWithCompletionBlock(std::function<void()> completion)
{
    auto &settings = SettingManager::defaultManager();
    const QString bundleVersion = QCoreApplication::applicationVersion();
    if (settings.version() == bundleVersion) {
        if (completion)
            completion();
        return nullptr;
    }
    // Prefers the root controller's view, then the window itself. Without a key window the host
    // stays null and the guide becomes a top-level widget.
    QWidget *host = nullptr;
    if (platform::Window *window = platform::Window::keyWindow())
        host = window->rootViewController() ? window->rootViewController()->view() : window;
    auto *guide = new UserGuideView(QRect(QPoint(0, 0), platform::screenSize()), host);
    guide->raise();
    guide->show();
    // Stored now, so a guide cut short by the end of the process is not shown again.
    settings.setVersion(bundleVersion);
    guide->setFinishBlock(std::move(completion));
    return guide;
}

int UserGuideView::generationForScreenHeight(int height)
{
    switch (height) {
    case 480:
        return 4;
    case 568:
        return 5;
    case 667:
    case 736:
        return 6;
    // Heights not listed use the pictures of generation 4, so an 812 high screen gets the same set
    // as a 480 one.
    default:
        return 4;
    }
}

int UserGuideView::generationOfDevice()
{
    return generationForScreenHeight(platform::screenSize().height());
}

QString UserGuideView::imagePathAtPageIndex(int page)
{
    // Generation 6 and page 2 give page6-2.jpg; page starts at 1.
    return QStringLiteral(":/UserGuide.bundle/page%1-%2.jpg").arg(generationOfDevice()).arg(page);
}

void UserGuideView::showPanelAtPageControl()
{
    m_scroller->setContentOffset(QPointF(m_pageControl->currentPage() * m_screen.width(), 0), true);
}

// Can be reached repeatedly, for instance by a tap and a pull, so the flag lets only the first
// call through. Deletion is deferred because the caller may be a child's signal or the scroller's
// delegate call, still on the stack. The completion is moved to a local and run last, when the
// guide is hidden and out of its parent, so it meets a window without the guide.
void UserGuideView::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    std::function<void()> finish = std::move(m_finishBlock);
    m_finishBlock = nullptr;
    m_scroller->setDelegate(nullptr);
    hide();
    setParent(nullptr);
    deleteLater();
    if (finish)
        finish();
}

// With four pages of 375 the last one rests at 1500 - 375 = 1125. Stopping exactly there keeps the
// guide; only an offset beyond it, which the enabled bounce makes possible, closes it.
void UserGuideView::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    // Pulled past the last page.
    if (scrollView->contentOffset().x() > scrollView->contentSize().width() - m_screen.width())
        dismiss();
}

void UserGuideView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The division is cut to a whole page: 750 / 375 gives 2, but 749 still gives 1. A zero width
    // would give no usable number to convert.
    if (m_screen.width() > 0)
        m_pageControl->setCurrentPage(int(scrollView->contentOffset().x() / m_screen.width()));
}

void UserGuideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The null checks cover a resize arriving before the constructor has created the controls.
    // Pages keep the size taken from the frame at construction; only the viewport and the fixed
    // controls follow.
    if (m_scroller)
        m_scroller->setGeometry(rect());
    layoutFixedControls();
}

void UserGuideView::layoutFixedControls()
{
    // At width 375 the skip button spans x 295 to 355, leaving 20 free at the right edge, and sits
    // below the status bar.
    if (m_skipBtn)
        m_skipBtn->setGeometry(width() - 80, platform::kStatusBarHeight + 5, kSkipWidth, kSkipHeight);
    if (m_pageControl)
        m_pageControl->setGeometry(0, height() - 40, width(), 20);
}
