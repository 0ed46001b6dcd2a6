/*
 * Runs the full-screen picture gallery on top of a logic object that holds the pictures, the
 * current index and the save state. Swipes, arrows and thumbnails all go through showPage, which
 * sets the index in the logic and then redraws page, bars and thumbnails from it. Loading news
 * comes back through the logic's pictureChanged callback and redraws just what it touches. The
 * views exist from viewDidLoad on, and viewWillAppear shows the first page.
 */
#include "Media/Screens/Gallery/PZViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/HttpClientEngine.h"
#include "Media/Screens/Viewers/GalleryZoomPage.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/Screens/Gallery/ImageCollectionViewCell.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kBarHeight = 64;
constexpr int kStripHeight = 80;
constexpr int kArrowWidth = 30;
constexpr int kThumbSize = 50;
// Applied on both sides of a thumbnail, so neighbours stand 10 apart.
constexpr int kThumbSpacing = 5;
constexpr double kBarsFadeSeconds = 0.4;

// Pixel sized: image views lay out by pixels.
QImage failedPicture()
{
    return Icons::imageForName(QStringLiteral("message_image_failed"), 48, 1);
}

// A plain widget paints its Window colour only with autoFillBackground on. The white text roles
// pass down to child widgets that set no colour of their own, such as the title label.
void fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    widget->setPalette(palette);
}

QPushButton *barButton(const char *key, QWidget *parent)
{
    auto *button = new QPushButton(KRLocalizedString(QString::fromUtf8(key)), parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: %1; border: none; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(KitStyle::cssFontSize(FontRole::Title))
                              .arg(Palette::css(PaletteRole::SecondaryText)));
    return button;
}
} // namespace

PZViewController::PZViewController(const QVariantList &imageIds)
    : m_logic(std::make_unique<GalleryViewerLogic>(imageIds, &HttpClientEngine::shareClientEngine()))
{
    // Progress news for the current picture moves just the indicator, so the image is not set
    // again at every step. Other news redraws the page and that picture's thumbnail, whether or
    // not it is the current one.
    m_logic->pictureChanged = [this](int index, bool progressOnly) {
        if (index == m_logic->currentIndex()) {
            if (progressOnly && m_page)
                m_page->showLoadProgress(m_logic->picture(index).progress());
            else
                refreshPage();
        }
        if (!progressOnly)
            refreshThumbnail(index);
    };
}

PZViewController::~PZViewController() = default;

void PZViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    QWidget *root = view();
    fill(root, Qt::black);

    // Created before the bars, so that they stack above the page, which fills the whole view.
    m_page = new GalleryZoomPage(root);
    m_page->singleTapped = [this] { toggleFullScreen(); };
    // The step may lead past either end; showPage ignores such an index, so a swipe there changes
    // nothing.
    m_page->swiped = [this](int step) { showPage(m_logic->currentIndex() + step); };

    m_topBar = new QWidget(root);
    fill(m_topBar, Palette::color(PaletteRole::Dimming));
    m_close = barButton("关闭", m_topBar);
    m_save = barButton("保存", m_topBar);
    connect(m_close, &QPushButton::clicked, this, [this] { dismissViewController(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveImage(); });
    m_title = new QLabel(m_topBar);
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Prompt));
    font.setBold(true);
    m_title->setFont(font);

    m_strip = new QWidget(root);
    fill(m_strip, Palette::color(PaletteRole::DimmingStrong));
    m_left = new QToolButton(m_strip);
    m_left->setArrowType(Qt::LeftArrow);
    m_left->setAutoRaise(true);
    m_right = new QToolButton(m_strip);
    m_right->setArrowType(Qt::RightArrow);
    m_right->setAutoRaise(true);
    connect(m_left, &QToolButton::clicked, this, [this] { showPage(m_logic->currentIndex() - 1); });
    connect(m_right, &QToolButton::clicked, this, [this] { showPage(m_logic->currentIndex() + 1); });
    for (int i = 0; i < m_logic->count(); ++i) {
        auto *cell = new ImageCollectionViewCell(QRect(0, 0, kThumbSize, kThumbSize), m_strip);
        // The loop index is captured by value, which ties each cell to its picture; m_thumbs keeps
        // the same order, and refreshThumbnail relies on that.
        connect(cell, &ImageCollectionViewCell::tapped, this, [this, i] { showPage(i); });
        m_thumbs.append(cell);
    }
    m_strip->setVisible(m_logic->stripShown());
}

void PZViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Runs at each appearance, so the gallery goes back to m_initialPage whenever it appears
    // again. An initial index out of range shows no page.
    showPage(m_initialPage);
}

void PZViewController::viewDidLayoutSubviews()
{
    const QSize size = view()->size();
    m_page->setGeometry(0, 0, size.width(), size.height());
    m_topBar->setGeometry(0, 0, size.width(), kBarHeight);
    m_close->setGeometry(8, 20, 60, kBarHeight - 20);
    m_save->setGeometry(size.width() - 68, 20, 60, kBarHeight - 20);
    m_title->setGeometry((size.width() - 80) / 2, 20 + (kBarHeight - 20 - 40) / 2, 80, 40);
    m_strip->setGeometry(0, size.height() - kStripHeight, size.width(), kStripHeight);
    m_left->setGeometry(0, 0, kArrowWidth, kStripHeight);
    m_right->setGeometry(size.width() - kArrowWidth, 0, kArrowWidth, kStripHeight);
    // Thumbnails that do not fill the strip stand in its middle.
    const int room = size.width() - 2 * kArrowWidth;
    // The gap after the last thumbnail is not counted. With 4 thumbnails the total is 4 * 60 - 10
    // = 230; in a view 375 wide the room is 315, so x starts at 30 + 42 = 72. When the total
    // exceeds the room, the row starts right at the left arrow's edge.
    const int total = int(m_thumbs.size()) * (kThumbSize + 2 * kThumbSpacing) - 2 * kThumbSpacing;
    int x = kArrowWidth + std::max(0, (room - total) / 2);
    for (ImageCollectionViewCell *cell : m_thumbs) {
        cell->move(x, (kStripHeight - kThumbSize) / 2);
        x += kThumbSize + 2 * kThumbSpacing;
    }
}

void PZViewController::showPage(int index)
{
    // This also turns away every index when the gallery is empty.
    if (index < 0 || index >= m_logic->count())
        return;
    m_logic->setCurrentIndex(index);
    // Before viewDidLoad there is only the index to set.
    if (!m_page)
        return;
    // The page is one widget reused for all pictures, so it is reset before refreshPage fills it;
    // the other order would reset the new content.
    m_page->prepareForReuse();
    refreshPage();
    for (int i = 0; i < m_logic->count(); ++i)
        refreshThumbnail(i);
}

// Draws the current picture's state from the logic: image or failure sign, progress, then the
// bars.
void PZViewController::refreshPage()
{
    const int index = m_logic->currentIndex();
    if (m_logic->count() == 0)
        return;
    const QImage image = m_logic->picture(index).image();
    if (m_logic->hasFailed(index)) {
        m_page->displayImage(failedPicture());
        // The failure sign takes no mouse input, so the page's taps and swipes are off while it
        // shows. The other branch must turn them on again, since the same page shows the next
        // picture.
        m_page->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        m_page->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_page->displayImage(image);
    }
    if (m_logic->showsProgress())
        m_page->showLoadProgress(m_logic->picture(index).progress());
    else
        m_page->hideProgress();
    refreshBars();
}

void PZViewController::refreshThumbnail(int index)
{
    if (index < 0 || index >= m_thumbs.size())
        return;
    // A picture without an image yet gets the same sign as a failed one, until a later
    // pictureChanged replaces it.
    const QImage image = m_logic->hasFailed(index) ? QImage() : m_logic->picture(index).image();
    m_thumbs[index]->imageView()->setImage(image.isNull() ? failedPicture()
                                                          : image);
}

void PZViewController::refreshBars()
{
    m_title->setText(m_logic->title());
    m_left->setEnabled(m_logic->leftArrowEnabled());
    m_right->setEnabled(m_logic->rightArrowEnabled());
    m_save->setEnabled(m_logic->canSave());
    // While a save runs the close button is off, so the gallery stays until the answer arrives.
    m_close->setEnabled(!m_logic->isSaving());
}

void PZViewController::saveImage()
{
    // The album's answer waits to be read: an alert without title, not a passing message.
    const bool started = m_logic->save([this](const QString &message) {
        // The save is over here, so the buttons are set again from the logic before the alert
        // comes up.
        refreshBars();
        ViewControllerProgress::showMessageWithTitle(this, QString(), message, KRLocalizedString(QStringLiteral("确定")));
    });
    // A save that did not start leaves the bars as they are.
    if (started)
        refreshBars();
}

void PZViewController::toggleFullScreen()
{
    if (!m_topBar)
        return;
    m_barsShown = !m_barsShown;
    QList<QWidget *> bars{m_topBar};
    // For a gallery without a strip the bar is left out, as show() below would otherwise reveal
    // it.
    if (m_logic->stripShown())
        bars.append(m_strip);
    for (QWidget *bar : bars) {
        QGraphicsOpacityEffect *alpha = platform::opacityEffect(bar);
        // A tap may come during the fade; without the stop the old animation would go on pulling
        // the opacity to 0 after the bar is shown again.
        platform::Animation::stop(alpha, "opacity");
        if (m_barsShown) {
            alpha->setOpacity(1);
            bar->show();
            continue;
        }
        // The bars fade out before they go.
        QPointer<QWidget> going(bar);
        platform::Animation::animate(alpha, "opacity", 0.0, kBarsFadeSeconds, platform::Animation::Curve::EaseInOut,
                                     [going](bool finished) {
                                         // Only a completed fade hides the bar, so an interrupted
                                         // one cannot hide a bar that has come back. The QPointer
                                         // is null if the bar was destroyed meanwhile.
                                         if (finished && going)
                                             going->hide();
                                     });
    }
}

bool PZViewController::barsShown() const
{
    // False before viewDidLoad, although m_barsShown starts as true. It turns false as soon as the
    // fade begins, not when it ends.
    return m_topBar && m_barsShown;
}

QString PZViewController::title() const
{
    return m_logic->title();
}
