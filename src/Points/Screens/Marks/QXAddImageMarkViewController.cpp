/*
 * Shows a photo, lets the user draw on it and name it, and passes the name and the drawing to the
 * caller's completion. The photo as taken stays in m_pointImage and the drawing goes to
 * m_editedImage. save() needs the completion set beforehand and closes the screen unless the
 * answer is a refusal; goBack() or the destructor, whichever comes first, runs the cancel handler,
 * and m_saved stops that after a save. Taps and keyboard notes only change m_barsHidden and
 * m_panelLift, which layoutPanels() turns into visibility and geometry.
 */
#include "Points/Screens/Marks/QXAddImageMarkViewController.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Controls/Style/KitFonts.h"
#include "Media/MediaRoutes.h"

#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Kit/Marks/QXNameSettingViewController.h"
#include "Points/Screens/PointsStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>

#include <utility>

namespace {

using platform::keytext::text;

// The photo, aspect fit on black.
class PhotoView : public QWidget
{
public:
    using QWidget::QWidget;
    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_image.isNull())
            return;
        // Largest size with the photo's proportions that fits: 4000 x 3000 in a 400 x 800 view
        // becomes 400 x 300, drawn from y = 250 so the black left over is equal above and below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), m_image);
    }

private:
    QImage m_image;
};

class TintedPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Palette::color(PaletteRole::DimmingPhoto)); }
};

} // namespace

QXAddImageMarkViewController::QXAddImageMarkViewController(const QImage &image, QObject *parent)
    : KorvaViewController(parent)
    , m_pointImage(image)
{
}

// After goBack() the handler is already empty, so nothing runs twice. After a save m_saved is true
// and the caller keeps its photo.
QXAddImageMarkViewController::~QXAddImageMarkViewController()
{
    // Popped by the stack itself (a swipe, the system back): left without a mark all the same.
    if (!m_saved && m_cancelHandler)
        std::exchange(m_cancelHandler, nullptr)();
    for (platform::ObserverToken token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A new photo drops the drawing, which was made on the old one; otherwise save() would hand over a
// picture of the wrong photo.
void QXAddImageMarkViewController::setPointImage(const QImage &image)
{
    m_pointImage = image;
    m_editedImage.reset();
    // The cast relies on viewDidLoad() storing nothing but a PhotoView here. Before the view is
    // loaded the pointer is null, and viewDidLoad() picks up the stored image later.
    if (auto *photo = static_cast<PhotoView *>(m_imageView.data()))
        photo->setImage(image);
}

void QXAddImageMarkViewController::setEditedImage(const QImage &image)
{
    m_editedImage = image;
    if (auto *photo = static_cast<PhotoView *>(m_imageView.data()))
        photo->setImage(image);
}

void QXAddImageMarkViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("添加图片标注点"));
    platform::setBackgroundColor(view(), Qt::black);

    auto *photo = new PhotoView(view());
    photo->setImage(m_editedImage ? *m_editedImage : m_pointImage);
    m_imageView = photo;

    m_naviBar = new TintedPanel(view());
    m_backButton = new QPushButton(m_naviBar);
    m_backButton->setFlat(true);
    m_backButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Back, 28))));
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_backButton, &QPushButton::clicked, this, &QXAddImageMarkViewController::goBack);
    m_doodleButton = new QPushButton(text("涂鸦"), m_naviBar);
    m_doodleButton->setFlat(true);
    m_doodleButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    connect(m_doodleButton, &QPushButton::clicked, this, &QXAddImageMarkViewController::doodle);

    m_editView = new TintedPanel(view());
    m_saveButton = new QPushButton(text("使用"), m_editView);
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_saveButton, &QPushButton::clicked, this, &QXAddImageMarkViewController::save);
    m_textInputView = new ExtensionTextView(m_editView);
    m_textInputView->setPlaceholder(text("选择常用名称或输入标注点名称"));
    m_textInputView->setPlaceholderColor(Palette::color(PaletteRole::FrostHint));
    QFont font = m_textInputView->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_textInputView->setFont(font);
    m_textInputView->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background: %1; border: none; border-radius: 6px; }").arg(Palette::css(PointsStyle::pictureVeil())));
    // The callbacks below are held by other objects and may be called after this screen is gone;
    // the guarded pointer then reads null and they do nothing.
    QPointer<QXAddImageMarkViewController> self(this);
    m_nameSettingView = MediaRoutes::shared().makePointNamePicker(
        m_editView, 1, this,
        [self](const QString &name) {
            if (self)
                self->chooseCommonName(name);
        },
        [](platform::ViewController *host) { host->navigationController()->pushViewController(new QXNameSettingViewController, true); });

    view()->setFocusPolicy(Qt::ClickFocus);
    view()->installEventFilter(this);
    photo->installEventFilter(this);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    m_observers << center.observe<platform::KeyboardWillShowNote>(this, [self](const platform::KeyboardWillShowNote &note) {
        if (self)
            self->keyboardFrameChanged(note.keyboard.frameEnd);
    });
    m_observers << center.observe<platform::KeyboardWillHideNote>(this, [self](const platform::KeyboardWillHideNote &) {
        if (self)
            self->keyboardFrameChanged(QRectF());
    });
    layoutPanels();
}

void QXAddImageMarkViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // The screen's own bar stands in for the navigation bar.
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, animated);
}

void QXAddImageMarkViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    layoutPanels();
}

// Safe to call repeatedly, since every position is computed from the current view size,
// m_panelLift and m_barsHidden. Until the photo view exists there is nothing to place, so early
// layout passes return at once.
void QXAddImageMarkViewController::layoutPanels()
{
    if (!m_imageView)
        return;
    const int W = view()->width();
    const int H = view()->height();
    m_imageView->setGeometry(0, 0, W, H);
    m_imageView->lower();
    m_naviBar->setGeometry(0, 0, W, kBarHeight);
    m_backButton->setGeometry(0, 20, 50, kBarHeight - 20);
    m_doodleButton->setGeometry(W - 50, 20, 50, kBarHeight - 20);
    // The lift moves the whole panel up: in an 800 high view with a lift of 300 its top is at 280
    // and its bottom at 500, just above the keyboard.
    m_editView->setGeometry(0, H - kPanelHeight - int(m_panelLift), W, kPanelHeight);
    // Panel coordinates. At a width of 375 the button starts at x = 305, y = 169; the text field
    // spans 10 to 300, leaving a gap of 5, and the name picker gets the upper 159.
    const QRect save(W - 10 - 60, kPanelHeight - 15 - 36, 60, 36);
    m_saveButton->setGeometry(save);
    m_textInputView->setGeometry(10, save.top(), save.left() - 5 - 10, save.height());
    m_nameSettingView->setGeometry(0, 0, W, save.top() - 10);
    m_naviBar->setVisible(!m_barsHidden);
    m_editView->setVisible(!m_barsHidden);
    m_naviBar->raise();
    m_editView->raise();
}

void QXAddImageMarkViewController::chooseCommonName(const QString &name)
{
    if (!m_textInputView)
        return;
    if (m_textInputView->toPlainText().isEmpty()) {
        m_textInputView->setText(name);
        QTextCursor end = m_textInputView->textCursor();
        end.movePosition(QTextCursor::End);
        m_textInputView->setTextCursor(end);
        return;
    }
    // Inserted at the caret, never replacing a selection; the caret ends behind it.
    QTextCursor cursor = m_textInputView->textCursor();
    // Moves the anchor along with the caret, which drops the selection; insertText() would
    // otherwise overwrite it. With "gate" selected in "north gate", choosing "east " gives "north
    // east gate".
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(name);
    m_textInputView->setTextCursor(cursor);
}

// Three outcomes, tested in this order: a tap on a visible bar is ignored, a tap while typing only
// ends the typing, and any other tap hides or shows the bars. Hidden bars keep their geometry, so
// m_barsHidden is tested first; without that, taps in their area could not bring them back.
void QXAddImageMarkViewController::tapAt(const QPoint &point)
{
    if (!m_barsHidden && ((m_naviBar && m_naviBar->geometry().contains(point)) || (m_editView && m_editView->geometry().contains(point))))
        return;
    if (m_textInputView && m_textInputView->hasFocus()) {
        m_textInputView->clearFocus();
        view()->setFocus();
        // Lowers the panel at once instead of waiting for the keyboard's hide note.
        keyboardFrameChanged(QRectF());
        return;
    }
    m_barsHidden = !m_barsHidden;
    layoutPanels();
}

// A null rectangle means no keyboard and resets the lift to 0. Otherwise the lift is the part of
// the window below the keyboard's top edge: height 800 and top 500 give 300. A top edge below the
// window would give a negative value, which is clamped to 0.
void QXAddImageMarkViewController::keyboardFrameChanged(const QRectF &keyboardInWindow)
{
    double lift = 0;
    if (!keyboardInWindow.isNull() && view()->window()) {
        const double screenHeight = view()->window()->height();
        lift = qMax(0.0, screenHeight - keyboardInWindow.top());
    }
    m_panelLift = lift;
    layoutPanels();
}

bool QXAddImageMarkViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == view() || watched == m_imageView)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // tapAt() compares against the bars' geometry, which is in the view's coordinates, so the
        // position is mapped from the widget that got the event.
        tapAt(static_cast<QWidget *>(watched)->mapTo(view(), mouse->position().toPoint()));
    }
    return KorvaViewController::eventFilter(watched, event);
}

void QXAddImageMarkViewController::doodle()
{
    // Always from the photo as taken: a second drawing replaces the first.
    if (!navigationController())
        return;
    MediaRoutes::PhotoEditorRequest request;
    request.image = m_pointImage;
    request.overlay = MediaRoutes::PhotoEditorRequest::Overlay::Doodle;
    QPointer<QXAddImageMarkViewController> self(this);
    request.completion = [self](const QImage &edited) {
        if (self)
            self->setEditedImage(edited);
    };
    MediaRoutes::shared().openPhotoEditor(this, request);
}

void QXAddImageMarkViewController::save()
{
    if (!m_completion || m_saved)
        return;
    // Set before the completion runs, so a second call arriving meanwhile returns at the check
    // above.
    m_saved = true;
    // Kept in a variable so that the progress is stopped on the same widget it was started on.
    QWidget *overlayHost = navigationController() ? navigationController()->view() : view();
    ViewProgress::startLoadingWithText(overlayHost, text("正在添加标注点..."));
    const QString name = m_textInputView ? m_textInputView->toPlainText().trimmed() : QString();
    const PhotoMarkAnswer answer = m_completion(name, m_editedImage);
    ViewProgress::stopLoadingAnimated(overlayHost, false);
    // An answer with neither mark nor refusal falls through: the screen closes without posting a
    // note, and m_saved stays true, so the cancel handler does not run.
    if (!answer.mark && !answer.refusal.isEmpty()) {
        // Refused: the name, the photo and the drawing stay for the next try.
        m_saved = false;
        ViewProgress::showMessageWithStatus(overlayHost, answer.refusal, MessageStatus::Error);
        return;
    }
    if (answer.mark)
        platform::NotificationCenter::defaultCenter().post(ShowAddNewMarkPointAnimationNote{answer.mark}, this);
    closeStack();
}

void QXAddImageMarkViewController::goBack()
{
    platform::NavigationController *navigation = navigationController();
    // Pops only when another screen lies beneath this one. As the first of its stack, or without a
    // stack, the screen can be left only by dismissing what was presented.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().first() != this) {
        navigation->popViewController(true);
    } else {
        closeStack();
    }
    if (!m_saved && m_cancelHandler) {
        // Moved out and cleared before the call, so the destructor finds no handler left to run.
        std::function<void()> handler = std::move(m_cancelHandler);
        m_cancelHandler = nullptr;
        handler();
    }
}

void QXAddImageMarkViewController::closeStack()
{
    platform::NavigationController *navigation = navigationController();
    // What was presented is the navigation controller when there is one, so its whole stack goes,
    // else this screen. If nobody presented it, nothing happens.
    platform::ViewController *presented = navigation ? static_cast<platform::ViewController *>(navigation) : this;
    if (presented->presentingViewController())
        presented->presentingViewController()->dismissViewController(true);
}
