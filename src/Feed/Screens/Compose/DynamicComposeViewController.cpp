/*
 * Runs the screen where a post is composed: a text field, then a media grid or an attachment view,
 * with a toolbar that follows the keyboard. The toolbar's choosers and the emoticon panel feed
 * their results back into the text, the tag, the place or the prepared post. Publishing goes
 * through a local check, a sensitive-word check, file preparation off the main thread when there
 * is media, and then the issue manager's queue. m_publishing blocks a second start while this
 * runs, and m_emotionInput decides whether the keyboard or the emoticon panel places the toolbar.
 * Programmatic text changes pass through setPlainText, which restores the tag's colour.
 */
#include "Feed/Screens/Compose/DynamicComposeViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Controls/RichText/InputTextHandler.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Compose/DynamicComposeImageView.h"
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/FeedRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <tuple>

namespace {

using platform::keytext::text;

constexpr int kComposeToolButtonSide = 30;
constexpr int kComposePlaceWidth = 88;
constexpr int kComposePlaceHeight = 30;
// Both the height of the emoticon panel and the distance the toolbar is raised above it, so the
// two always meet.
constexpr double kComposeEmotionHeight = 216;

// The image is drawn 4 smaller than the button side, so the default 30 gives 26. That equals the
// icon size set in composeToolButton, so the icon is not scaled again.
QIcon composeIcon(IconId id, int side = kComposeToolButtonSide)
{
    return QIcon(QPixmap::fromImage(Icons::image(id, side - 4)));
}

QPushButton *composeToolButton(QWidget *parent, IconId id, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setIcon(composeIcon(id));
    button->setIconSize(QSize(kComposeToolButtonSide - 4, kComposeToolButtonSide - 4));
    button->setFixedSize(kComposeToolButtonSide, kComposeToolButtonSide);
    return button;
}

// Text insets as the Part gives them, which QTextEdit keeps protected.
class ComposeTextView : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;
    using QTextEdit::setViewportMargins;
};

// The toolbar's lower bar: a hairline at its top.
class ComposeToolbarBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::color(PaletteRole::FillWhisper));
        // Painted after the background fill, which would otherwise cover it.
        painter.fillRect(QRectF(0, 0, width(), 0.6), Palette::color(PaletteRole::DividerSoft));
    }
};

} // namespace

// The keyboard notes are dropped while m_emotionInput is set, because the panel then decides where
// the toolbar stands. The callbacks hold a guarded pointer, so a note that comes late finds null
// instead of a dead screen.
DynamicComposeViewController::DynamicComposeViewController(QObject *parent) : platform::ViewController(parent)
{
    QPointer<DynamicComposeViewController> self(this);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    m_observers << center.observe<platform::KeyboardWillShowNote>(this, [self](const platform::KeyboardWillShowNote &note) {
        if (self && !self->m_emotionInput)
            self->keyboardFrameWillChange(note.keyboard.frameEnd, note.keyboard.animationDuration);
    });
    // A null frame stands for no keyboard: keyboardFrameWillChange turns it into a lift of 0.
    m_observers << center.observe<platform::KeyboardWillHideNote>(this, [self](const platform::KeyboardWillHideNote &note) {
        if (self && !self->m_emotionInput)
            self->keyboardFrameWillChange(QRectF(), note.keyboard.animationDuration);
    });
}

DynamicComposeViewController::~DynamicComposeViewController()
{
    for (platform::ObserverToken token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The scroll view holds this object as its delegate, so the link is cut in case the view
    // outlives the screen.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

// The order matters. The kind is settled first because it selects the grid or the attachment view
// and the toolbar's buttons, and the text field comes before either of those since they are placed
// under its bottom edge.
void DynamicComposeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_kind = DynamicComposeLogic::kindOf(m_dynamicInfo.get());
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Surface));
    m_scrollView = new platform::ScrollView(view());
    m_scrollView->setGeometry(view()->rect());
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setDelegate(this);

    setTitle(text("发动态"));
    QPointer<DynamicComposeViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(text("取消"), platform::BarButtonItem::Style::Plain,
                                                                       [self](platform::BarButtonItem *) {
                                                                           if (self)
                                                                               self->cancel();
                                                                       }));
    m_publishItem = new platform::BarButtonItem(text("发送"), platform::BarButtonItem::Style::Done,
                                                [self](platform::BarButtonItem *) {
                                                    if (self)
                                                        self->publish();
                                                });
    navigationItem()->setRightBarButtonItem(m_publishItem);

    buildTextView();
    if (m_kind != DynamicComposeLogic::Kind::Attachment)
        buildImageView();
    else
        initTypeView();
    buildToolbar();

    // Focus waits a tenth of a second, by which time the field may be gone, so both the screen and
    // the field are checked again.
    platform::Dispatch::after(0.1, [self] {
        if (self && self->m_textView)
            self->m_textView->setFocus();
    }, this);
    // A tag set before the field existed was only stored, so it is applied again now that there is
    // text to put it in.
    setTagInfo(m_tagInfo);
}

void DynamicComposeViewController::buildTextView()
{
    const int top = NavigationBarConfit::contentRect(this).top();
    // Views up to 480 high get a shorter field of 80 instead of 110. layoutContent repeats the
    // same rule and the same offsets, so the two have to change together.
    const int height = view()->height() <= 480 ? 80 : 110;
    auto *textView = new ComposeTextView(m_scrollView);
    m_textView = textView;
    m_textView->setObjectName(QStringLiteral("composeTextView"));
    m_textView->setAcceptRichText(false);
    m_textView->setGeometry(0, top, m_scrollView->width(), height);
    m_textView->setFrameStyle(0);
    textView->setViewportMargins(10, 15, 10, 15);
    m_textView->document()->setDocumentMargin(0);
    QFont font = m_textView->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_textView->setFont(font);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { color: %1; background: transparent; border: none; }")
                                  .arg(Palette::css(PaletteRole::TextHeavy)));
    m_textView->installEventFilter(this);
    // The placeholder does not exist yet at this point; updatePlaceholder, which setPlainText
    // calls, checks for that.
    if (m_dynamicInfo && !m_dynamicInfo->text.isEmpty())
        setPlainText(m_dynamicInfo->text, int(m_dynamicInfo->text.size()));

    m_placeholder = new QLabel(text("分享精彩瞬间......"), m_scrollView);
    m_placeholder->setEnabled(false);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setFont(font);
    m_placeholder->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(Palette::css(PaletteRole::TertiaryText)));
    // Follows the text's own inset: the viewport margins of 10 and 15, plus 10 and 2 more. It lets
    // mouse events through, so a click on it still reaches the field.
    m_placeholder->setGeometry(m_textView->x() + 10 + 10, m_textView->y() + 15 + 2, m_textView->width(), 18);
    connect(m_textView, &QTextEdit::cursorPositionChanged, this, &DynamicComposeViewController::updatePlaceholder);
    connect(m_textView, &QTextEdit::textChanged, this, &DynamicComposeViewController::updatePlaceholder);
    updatePlaceholder();
}

// Fills the grid from the first source that applies: the fixed picture, the handed-in pictures,
// then the handed-in file. The setters neither resize the grid nor call back, so the first height
// is set by hand at the end.
void DynamicComposeViewController::buildImageView()
{
    const int top = m_textView->geometry().bottom() + 1 + 10;
    m_imageView = new DynamicComposeImageView(m_scrollView);
    m_imageView->setGeometry(15, top, m_scrollView->width() - 30, std::max(0, m_scrollView->height() - top - 46));
    m_imageView->setLimitCount(DynamicComposeLogic::kLimitCount);
    m_imageView->setParentVC(this);
    QPointer<DynamicComposeViewController> self(this);
    m_imageView->setBeginChooseImageBlock([self] {
        if (self)
            self->lowerKeyboard();
    });
    // Runs after the user adds or deletes media. From then on m_gridChanged makes layoutContent
    // ask the grid for its real height instead of using the first sizing.
    auto resized = [self](const QRect &bounds) {
        if (!self)
            return;
        self->m_gridChanged = true;
        self->updateImageViewHeight(bounds.height());
    };
    m_imageView->setDidAddImage(resized);
    m_imageView->setDidDeleteImage(resized);
    int handedIn = int(std::min<qsizetype>(m_images.size(), DynamicComposeLogic::kLimitCount));
    // A fixed picture can be neither removed nor joined by others, so both buttons are hidden. It
    // counts as one picture for the sizing even when the image is null.
    if (m_kind == DynamicComposeLogic::Kind::FixedPicture) {
        m_imageView->setHideAddButton(true);
        m_imageView->setHideDeleteButton(true);
        if (!m_fixedPicture.isNull())
            m_imageView->setImages({m_fixedPicture});
        handedIn = 1;
    } else if (!m_images.isEmpty()) {
        m_imageView->setImages(m_images.mid(0, DynamicComposeLogic::kLimitCount));
    } else if (m_fileInfo && m_fileInfo->fileType() == 2) {
        // A file of type 2 goes to the grid as its movie, while one of type 0 is read as an image
        // below. A movie leaves the count at 0, which still gives one row.
        m_imageView->setMovieFileInfo(m_fileInfo);
    } else if (m_fileInfo && m_fileInfo->fileType() == 0) {
        const QImage picture(m_fileInfo->filePath());
        // A file that cannot be read as an image leaves the grid empty rather than showing a blank
        // cell.
        if (!picture.isNull()) {
            m_imageView->setImages({picture});
            handedIn = 1;
        }
    }
    // First sizing: one row, or two when three or more pictures were handed in.
    m_handedInPictures = handedIn;
    updateImageViewHeight(0);
}

// Sizes the grid and moves what depends on it. A height of 0 asks for the first sizing, derived
// from the width and m_handedInPictures; any other value is the height of the rows, to which 10 is
// added.
void DynamicComposeViewController::updateImageViewHeight(double height)
{
    if (!m_imageView)
        return;
    const double width = m_imageView->width();
    double newHeight = height + 10;
    // Cells are a third of the width. For a grid 345 wide, two pictures give 345 / 3 + 5 = 120,
    // and three give 2 * 345 / 3 + 5 = 235, since the add cell after the third picture starts a
    // second row.
    if (height == 0)
        newHeight = m_handedInPictures < 3 ? width / 3 + 5 : 2 * width / 3 + 5;
    m_imageView->setGeometry(m_imageView->x(), m_imageView->y(), m_imageView->width(), int(std::ceil(newHeight)));
    if (m_typeView)
        m_typeView->move(m_typeView->x(), m_imageView->geometry().bottom() + 1);
    // The extra toolbar height lets the end of the content scroll clear of the toolbar, which lies
    // over the scroll view.
    m_scrollView->setContentSize(QSizeF(m_scrollView->width(), m_imageView->geometry().bottom() + 1 + kToolbarHeight));
}

// Shows the attachment of the prepared post. It may be called again, as didChooseTrack does, and
// then refreshes the existing view instead of stacking a second one on it.
void DynamicComposeViewController::initTypeView()
{
    const DynamicExtInfoPtr extInfo = m_dynamicInfo ? m_dynamicInfo->extInfo : nullptr;
    if (m_typeView) {
        m_typeView->setExtInfo(extInfo);
        m_typeView->layoutSubviews();
        return;
    }
    const int top = (m_imageView ? m_imageView->geometry().bottom() : m_textView->geometry().bottom()) + 1 + 10;
    m_typeView = new DynamicTypeView(m_scrollView);
    m_typeView->setGeometry(15, top, m_scrollView->width() - 30, DynamicTypeViewBase::kHeight);
    m_typeView->setExtInfo(extInfo);
    m_typeView->show();
}

// The toolbar is a child of the screen's view and not of the scroll view, so it stays in place
// while the content scrolls. Positions are left to layoutToolbar, which needs all the buttons to
// exist and is therefore called last.
void DynamicComposeViewController::buildToolbar()
{
    m_toolbar = new QWidget(view());
    m_toolbar->setObjectName(QStringLiteral("composeToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this one widget, so the buttons placed on it do not pick up the
    // background as well.
    m_toolbar->setStyleSheet(QStringLiteral("#composeToolbar { background: %1; }").arg(Palette::css(PaletteRole::Surface)));
    m_placeButton = new QPushButton(text("显示位置 "), m_toolbar);
    m_placeButton->setObjectName(QStringLiteral("composePlaceButton"));
    m_placeButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ComposeLocate, 16))));
    m_placeButton->setIconSize(QSize(16, 16));
    m_placeButton->setGeometry(15, 5, kComposePlaceWidth, kComposePlaceHeight);
    m_placeButton->setStyleSheet(
        QStringLiteral("QPushButton { font-size: %1; color: %2; background: %3; border: 1px solid %4; border-radius: %5px; }"
                       "QPushButton:pressed { background: %6; }")
            .arg(KitStyle::cssFontSize(FontRole::Body))
            .arg(Palette::css(PaletteRole::SecondaryText), Palette::css(PaletteRole::BarBackground),
                 Palette::css(PaletteRole::DividerSoft))
            .arg(kComposePlaceHeight / 2)
            .arg(Palette::css(PaletteRole::BarLine)));
    connect(m_placeButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarPOIButtonClick);

    m_toolbarBar = new ComposeToolbarBar(m_toolbar);
    m_pictureButton = composeToolButton(m_toolbarBar, IconId::ComposePicture, "composePictureButton");
    m_emotionButton = composeToolButton(m_toolbarBar, IconId::ComposeEmoticon, "composeEmotionButton");
    m_tagButton = composeToolButton(m_toolbarBar, IconId::ComposeTag, "composeTagButton");
    m_trackButton = composeToolButton(m_toolbarBar, IconId::ComposeTrack, "composeTrackButton");
    m_wechatButton = composeToolButton(m_toolbarBar, IconId::ComposeWechatOff, "composeWechatButton");
    m_qqZoneButton = composeToolButton(m_toolbarBar, IconId::ComposeQzoneOff, "composeQQZoneButton");
    for (QPushButton *toggle : {m_wechatButton.data(), m_qqZoneButton.data()})
        toggle->setCheckable(true);
    // Attachment posts have no grid and a fixed picture cannot be changed, so the picture button
    // is kept for plain posts. layoutToolbar applies the same condition, so that a hidden button
    // leaves no gap in the row.
    m_pictureButton->setVisible(m_kind == DynamicComposeLogic::Kind::Plain);
    connect(m_pictureButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarPicButtonClick);
    connect(m_emotionButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarEmotionButtonClick);
    connect(m_tagButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarTagButtonClick);
    connect(m_trackButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarTrackButtonClick);
    connect(m_wechatButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarWechatButtonClick);
    connect(m_qqZoneButton, &QPushButton::clicked, this, &DynamicComposeViewController::toolbarQQZoneButtonClick);
    layoutToolbar();
}

// Places the toolbar and the emoticon panel from m_toolbarLift and m_emotionInput alone, without
// animation. Code that changes either value calls this afterwards to make it visible.
void DynamicComposeViewController::layoutToolbar()
{
    if (!m_toolbar)
        return;
    const int width = view()->width();
    const double emotionLift = m_emotionInput ? kComposeEmotionHeight : 0;
    // The larger of the two wins; they are not added. With the panel open and no keyboard the lift
    // is 216, so the toolbar's lower edge sits exactly on the panel's top edge.
    const double lift = std::max(m_toolbarLift, emotionLift);
    m_toolbar->setGeometry(0, int(view()->height() - kToolbarHeight - lift), width, kToolbarHeight);
    m_toolbarBar->setGeometry(0, kToolbarHeight - kToolbarBarHeight, width, kToolbarBarHeight);
    const int y = (kToolbarBarHeight - kComposeToolButtonSide) / 2;
    QList<QPushButton *> row;
    if (m_kind == DynamicComposeLogic::Kind::Plain)
        row << m_pictureButton;
    row << m_emotionButton << m_tagButton << m_trackButton;
    // The row grows from the left in steps of 30 + 15, so buttons stand at 15, 60, 105 and so on.
    // The two share toggles are set from the right edge: in a width of 375 they start at 330 and
    // 285.
    int x = 15;
    for (QPushButton *button : row) {
        button->move(x, y);
        x += button->width() + 15;
    }
    m_wechatButton->move(width - 15 - m_wechatButton->width(), y);
    m_qqZoneButton->move(m_wechatButton->x() - 15 - m_qqZoneButton->width(), y);
    m_toolbar->raise();
    if (m_emotionPan) {
        m_emotionPan->setGeometry(0, int(view()->height() - kComposeEmotionHeight), width, int(kComposeEmotionHeight));
        m_emotionPan->setVisible(m_emotionInput);
        m_emotionPan->raise();
    }
}

void DynamicComposeViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    layoutContent();
    layoutToolbar();
}

// Stacks the text field, grid and attachment view again for the current size, carrying the lower
// edge of each one on to the next. It does nothing before the scroll view exists.
void DynamicComposeViewController::layoutContent()
{
    if (!m_scrollView)
        return;
    m_scrollView->setGeometry(view()->rect());
    const int width = m_scrollView->width();
    const int top = NavigationBarConfit::contentRect(this).top();
    const int height = view()->height() <= 480 ? 80 : 110;
    m_textView->setGeometry(0, top, width, height);
    m_placeholder->setGeometry(m_textView->x() + 10 + 10, m_textView->y() + 15 + 2, m_textView->width(), 18);
    int bottom = m_textView->geometry().bottom() + 1;
    if (m_imageView) {
        // Compared before setGeometry changes the width. If the width is the same the grid keeps
        // its height, so an ordinary layout pass does not undo the height set after the user's
        // last change.
        const bool resized = m_imageView->width() != width - 30;
        m_imageView->setGeometry(15, bottom + 10, width - 30, m_imageView->height());
        // Until the user changes the media the grid keeps its first sizing, which follows its width.
        if (resized)
            updateImageViewHeight(m_gridChanged ? m_imageView->gridHeight() : 0);
        // Read after updateImageViewHeight, which may just have changed the grid's height. The
        // content size that method sets is replaced below, once the attachment view is counted
        // too.
        bottom = m_imageView->geometry().bottom() + 1;
    }
    if (m_typeView) {
        m_typeView->setGeometry(15, bottom + 10, width - 30, DynamicTypeViewBase::kHeight);
        bottom = m_typeView->geometry().bottom() + 1;
    }
    m_scrollView->setContentSize(QSizeF(width, bottom + kToolbarHeight));
}

// Moves the toolbar to stay above the keyboard. A null frame, or a view without a window, gives a
// lift of 0 and brings it back to the bottom.
void DynamicComposeViewController::keyboardFrameWillChange(const QRectF &endFrame, double duration)
{
    double lift = 0;
    if (!endFrame.isNull() && view()->window()) {
        const QPointF origin = view()->mapTo(view()->window(), QPoint(0, 0));
        // The lift is the part of the view that the keyboard covers, in window coordinates. A view
        // at 0 with a height of 667 and a keyboard top at 409 gives 258; a view that ends above
        // the keyboard gives 0, never a negative lift.
        lift = std::max(0.0, origin.y() + view()->height() - endFrame.top());
    }
    // Stored before the animation starts, so a layoutToolbar call at any later time computes the
    // same place the animation is heading for.
    m_toolbarLift = lift;
    if (!m_toolbar || duration <= 0) {
        layoutToolbar();
        return;
    }
    // From where the toolbar is now to its place over the keyboard.
    const QRect target(0, int(view()->height() - kToolbarHeight - std::max(lift, m_emotionInput ? kComposeEmotionHeight : 0)),
                       view()->width(), kToolbarHeight);
    // No start value is set, so Qt begins from the toolbar's geometry at the moment of starting.
    // The duration arrives in seconds and Qt wants milliseconds, hence the factor of 1000. The
    // object deletes itself when it stops.
    auto *animation = new QPropertyAnimation(m_toolbar, "geometry", this);
    animation->setDuration(int(duration * 1000));
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DynamicComposeViewController::scrollViewWillBeginDragging(platform::ScrollView *)
{
    lowerKeyboard();
}

// Closes whichever input is open, keyboard or emoticon panel, and puts the toolbar back at the
// bottom. It can be called when neither is open.
void DynamicComposeViewController::lowerKeyboard()
{
    if (m_textView)
        m_textView->clearFocus();
    platform::Keyboard::instance().dismiss();
    if (m_emotionInput) {
        m_emotionInput = false;
        m_emotionButton->setIcon(composeIcon(IconId::ComposeEmoticon));
    }
    // Reset here and not left to the keyboard's hide note, because a note that arrives while
    // m_emotionInput is still set is ignored.
    m_toolbarLift = 0;
    layoutToolbar();
}

void DynamicComposeViewController::updatePlaceholder()
{
    if (m_placeholder && m_textView)
        m_placeholder->setText(m_textView->toPlainText().isEmpty() ? text("分享精彩瞬间......") : QString());
}

QString DynamicComposeViewController::composedText() const
{
    return m_textView ? m_textView->toPlainText() : QString();
}

// Replaces the whole text, colours it and places the cursor. The steps build on each other: the
// plain format covers the entire document, so colourTag has to run after it or the tag's green
// would be wiped out.
void DynamicComposeViewController::setPlainText(const QString &text, int cursor)
{
    if (!m_textView)
        return;
    // Silences the document while it is rebuilt, so the field's text change signal does not fire
    // for these steps. That is why updatePlaceholder is called directly at the end.
    const QSignalBlocker blocker(m_textView->document());
    m_textView->setPlainText(text);
    QTextCursor all(m_textView->document());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Palette::color(PaletteRole::TextHeavy));
    all.setCharFormat(plain);
    colourTag();
    QTextCursor at(m_textView->document());
    // Qt refuses a position outside the document, so the cursor is brought into range first:
    // position 9 in a text of 5 characters becomes 5.
    at.setPosition(std::clamp(cursor, 0, int(text.size())));
    m_textView->setTextCursor(at);
    updatePlaceholder();
}

// Colours the tag only while the text still begins with its complete string; otherwise the text is
// left plain.
void DynamicComposeViewController::colourTag()
{
    const QString full = DynamicComposeLogic::tagFullString(m_tagInfo.get());
    if (full.isEmpty() || !composedText().startsWith(full))
        return;
    // The tag in the brand green; its trailing space stays plain so typing after it is too.
    QTextCursor tag(m_textView->document());
    tag.setPosition(0);
    // One less than the full size leaves out the trailing space: of a string of 6 characters, the
    // first 5 turn green.
    tag.setPosition(int(full.size()) - 1, QTextCursor::KeepAnchor);
    QTextCharFormat green;
    green.setForeground(Palette::color(PaletteRole::Brand));
    tag.setCharFormat(green);
    QTextCharFormat plain;
    plain.setForeground(Palette::color(PaletteRole::TextHeavy));
    m_textView->setCurrentCharFormat(plain);
}

// Swaps the tag inside the text. textWithTag is given the old tag as well as the new one, and the
// cursor ends up after the last character.
void DynamicComposeViewController::setTagInfo(const TagInfoPtr &tag)
{
    const TagInfoPtr old = m_tagInfo;
    // Stored even when there is no field yet, since viewDidLoad applies it later. It must also be
    // set before setPlainText, because colourTag reads the tag from here.
    m_tagInfo = tag;
    if (!m_textView)
        return;
    const QString text = DynamicComposeLogic::textWithTag(composedText(), old.get(), tag.get());
    const int cursor = int(text.size());
    setPlainText(text, cursor);
}

// Decides on an edit before the field makes it. False means the edit has already been carried out
// here, so the caller must swallow the event; true lets the field go on by itself. For a Backspace
// without a selection, position is the cursor and length is 0.
bool DynamicComposeViewController::shouldChangeText(int position, int length, const QString &replacement)
{
    const QString text = composedText();
    if (const auto edit = DynamicComposeLogic::editTouchingTag(text, m_tagInfo.get(), position, replacement)) {
        // The tag is dropped before the text is written, so setPlainText no longer colours what
        // remains of it.
        m_tagInfo.reset();
        setPlainText(edit->text, edit->cursor);
        return false;
    }
    // A backspace that closes an emoticon token takes the whole token.
    if (replacement.isEmpty() && length == 0 && position > 0 && !text.isEmpty()) {
        if (const auto token = InputTextHandler::lastFaceWordFromString(text.left(position))) {
            QTextCursor cursor = m_textView->textCursor();
            cursor.setPosition(position);
            // Nothing is deleted here; the selection is widened and the field's own Backspace
            // removes it. With the cursor at 9 behind a token of 4 characters, 5 to 9 gets
            // selected.
            cursor.setPosition(position - int(token->size()), QTextCursor::KeepAnchor);
            m_textView->setTextCursor(cursor);
        }
    }
    return true;
}

// Sends typed, pasted and input method text through shouldChangeText first. Returning true stops
// the event, which is right when shouldChangeText has already rewritten the text; otherwise the
// event goes on to the field.
bool DynamicComposeViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the field also sees events while it is being destroyed, when it is no
    // longer a text edit and reading the guard (a cast to one) is undefined.
    const QEvent::Type type = event->type();
    if (type != QEvent::InputMethod && type != QEvent::KeyPress)
        return platform::ViewController::eventFilter(watched, event);
    if (watched == m_textView && type == QEvent::InputMethod) {
        // Most text arrives from an input method, not as key presses.
        const QString commit = static_cast<QInputMethodEvent *>(event)->commitString();
        const QTextCursor cursor = m_textView->textCursor();
        // An empty commit means the input method is still composing, so there is no final text to
        // check yet.
        if (!commit.isEmpty() && !shouldChangeText(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), commit))
            return true;
    }
    if (watched == m_textView && type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QTextCursor cursor = m_textView->textCursor();
        const int start = cursor.selectionStart();
        const int length = cursor.selectionEnd() - start;
        // Tested before the printable keys, because what gets inserted is the clipboard's text and
        // not that of the key. The clipboard is only read here; the field does the actual pasting
        // when the event passes on.
        if (key->matches(QKeySequence::Paste)) {
            const QString pasted = QGuiApplication::clipboard()->text();
            if (!pasted.isEmpty() && !shouldChangeText(start, length, pasted))
                return true;
        } else if (key->key() == Qt::Key_Backspace) {
            if (!shouldChangeText(start, length, QString()))
                return true;
        } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            if (!shouldChangeText(start, length, key->text()))
                return true;
        }
    }
    return platform::ViewController::eventFilter(watched, event);
}

void DynamicComposeViewController::toolbarPOIButtonClick()
{
    QPointer<DynamicComposeViewController> self(this);
    NavigationRoutes::shared().choosePostPlace(this, m_currentPlace ? m_currentPlace->siteName : QString(),
                                        [self](const QString &name, const platform::LocationCoordinate2D &coordinate) {
                                            if (self)
                                                self->didSelectPlace(name, coordinate);
                                        });
}

// Takes the chooser's answer. An empty name means no place: the stored one is cleared, and the
// button gets its first text and size back.
void DynamicComposeViewController::didSelectPlace(const QString &name, const platform::LocationCoordinate2D &coordinate)
{
    if (name.isEmpty()) {
        m_currentPlace.reset();
        m_placeButton->setText(text("显示位置 "));
        m_placeButton->resize(kComposePlaceWidth, kComposePlaceHeight);
        return;
    }
    SiteInfo site;
    site.siteName = name;
    site.pos.coordinate = coordinate;
    site.pos.altitude = 0;
    m_currentPlace = site;
    m_placeButton->setText(name + QLatin1Char(' '));
    m_placeButton->adjustSize();
    // Long names are cut off at the view's width less 30, which keeps the margin of 15 on both
    // sides: at most 345 in a view 375 wide.
    m_placeButton->resize(std::min(m_placeButton->sizeHint().width() + 20, view()->width() - 30), kComposePlaceHeight);
}

void DynamicComposeViewController::toolbarPicButtonClick()
{
    lowerKeyboard();
    if (m_imageView)
        m_imageView->addVideoOrImage();
}

// Switches between the keyboard and the emoticon panel. The panel is made on first use and then
// kept, with layoutToolbar showing or hiding it.
void DynamicComposeViewController::toolbarEmotionButtonClick()
{
    if (m_emotionInput) {
        // Cleared before the field takes focus, because the keyboard notes are ignored while it is
        // set and the toolbar would not follow the keyboard up.
        m_emotionInput = false;
        m_emotionButton->setIcon(composeIcon(IconId::ComposeEmoticon));
        layoutToolbar();
        m_textView->setFocus();
        return;
    }
    if (!m_emotionPan) {
        QPointer<DynamicComposeViewController> self(this);
        // The three callbacks are, in order, a chosen emoticon, the delete key and the send key.
        // The last one runs the same publish as the navigation bar's button.
        m_emotionPan = MessagingRoutes::shared().makeEmoticonPanel(
            view(), view()->width(),
            [self](const QString &word) {
                if (self)
                    self->didSelectEmotionText(word);
            },
            [self] {
                if (self)
                    self->emotionDeleteButtonClick();
            },
            [self] {
                if (self)
                    self->publish();
            });
        // Without a panel the screen stays as it was, since neither the keyboard nor
        // m_emotionInput has been touched yet.
        if (!m_emotionPan)
            return;
    }
    // The panel stands where the keyboard would.
    platform::Keyboard::instance().dismiss();
    m_toolbarLift = 0;
    m_emotionInput = true;
    m_emotionButton->setIcon(composeIcon(IconId::ComposeKeyboard));
    layoutToolbar();
}

void DynamicComposeViewController::didSelectEmotionText(const QString &word)
{
    // Appended at the end wherever the cursor is, as the panel's keys always have.
    const QString text = composedText() + word;
    setPlainText(text, int(text.size()));
}

// Deletes from the end of the text, wherever the cursor is: a whole emoticon token if the text
// ends with one, otherwise one character.
void DynamicComposeViewController::emotionDeleteButtonClick()
{
    QString text = composedText();
    if (text.isEmpty())
        return;
    if (const auto token = InputTextHandler::lastFaceWordFromString(text))
        text.chop(token->size());
    else
        text.chop(1);
    // The tag lasts only while its full string opens the text. If the text is just a tag string of
    // 6 characters, one delete leaves 5, so the tag is dropped and those 5 stay as ordinary text.
    if (!DynamicComposeLogic::tagFullString(m_tagInfo.get()).isEmpty()
        && !text.startsWith(DynamicComposeLogic::tagFullString(m_tagInfo.get())))
        m_tagInfo.reset();
    setPlainText(text, int(text.size()));
}

void DynamicComposeViewController::toolbarTagButtonClick()
{
    QPointer<DynamicComposeViewController> self(this);
    FeedRoutes::shared().presentHotTags(this, [self](const TagInfoPtr &tag) {
        if (self)
            self->setTagInfo(tag);
    });
}

// Hands the chooser the track already attached to the post, or null when there is no attachment or
// it is of another type.
void DynamicComposeViewController::toolbarTrackButtonClick()
{
    KorvaTrackInfoPtr current;
    if (m_dynamicInfo && m_dynamicInfo->extInfo)
        if (auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&m_dynamicInfo->extInfo->typeInfo))
            current = *track;
    QPointer<DynamicComposeViewController> self(this);
    TracksRoutes::shared().choosePostTrack(this, current, [self](const KorvaTrackInfoPtr &track) {
        if (self)
            self->didChooseTrack(track);
    });
}

// Turns the post into a track post. A null track leaves everything as it was. The prepared post is
// changed in place if there is one; otherwise it is created here. m_kind does not change, so an
// existing grid and its button remain.
void DynamicComposeViewController::didChooseTrack(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    if (!m_dynamicInfo)
        m_dynamicInfo = std::make_shared<DynamicInfo>();
    if (!m_dynamicInfo->extInfo)
        m_dynamicInfo->extInfo = std::make_shared<DynamicExtInfo>();
    m_dynamicInfo->type = DynamicTypeTrack;
    m_dynamicInfo->targetId = track->trackId();
    m_dynamicInfo->extInfo->typeInfo = track;
    initTypeView();
    // Called to move the attachment view and update the scroll area, not to resize the grid.
    // Taking off 10 cancels the 10 that the method adds: a grid of 120 passes 110 and stays at
    // 120.
    if (m_imageView)
        updateImageViewHeight(m_imageView->height() - 10);
}

// At most one share target can be on. The button has already toggled when the click arrives, so
// switching this one on clears the other. Both icons are set again because either may have
// changed, and setChecked sends no click, so the two handlers do not call each other.
void DynamicComposeViewController::toolbarWechatButtonClick()
{
    if (m_wechatButton->isChecked())
        m_qqZoneButton->setChecked(false);
    m_wechatButton->setIcon(composeIcon(m_wechatButton->isChecked() ? IconId::ComposeWechatOn : IconId::ComposeWechatOff));
    m_qqZoneButton->setIcon(composeIcon(m_qqZoneButton->isChecked() ? IconId::ComposeQzoneOn : IconId::ComposeQzoneOff));
}

void DynamicComposeViewController::toolbarQQZoneButtonClick()
{
    if (m_qqZoneButton->isChecked())
        m_wechatButton->setChecked(false);
    m_wechatButton->setIcon(composeIcon(m_wechatButton->isChecked() ? IconId::ComposeWechatOn : IconId::ComposeWechatOff));
    m_qqZoneButton->setIcon(composeIcon(m_qqZoneButton->isChecked() ? IconId::ComposeQzoneOn : IconId::ComposeQzoneOff));
}

// Tells whether there is something that could be published. publish calls it with a message for
// the user; cancel calls it silently, to find out whether there is anything to lose.
bool DynamicComposeViewController::isOkWithWarning(bool warn)
{
    // Without a prepared post the check sees a normal post with target 0.
    const qint8 type = m_dynamicInfo ? m_dynamicInfo->type : qint8(DynamicTypeNormal);
    const qint64 targetId = m_dynamicInfo ? m_dynamicInfo->targetId : 0;
    const bool pictures = m_imageView && !m_imageView->oringinalImages().isEmpty();
    const bool video = m_imageView && m_imageView->hasMovieFile();
    const DynamicComposeLogic::Check check = DynamicComposeLogic::check(type, targetId, composedText(), pictures, video);
    if (check == DynamicComposeLogic::Check::Ok)
        return true;
    if (warn) {
        if (check == DynamicComposeLogic::Check::NeedsTextOrMedia)
            lowerKeyboard();
        ViewControllerProgress::showMessage(this, DynamicComposeLogic::checkMessage(check));
    }
    return false;
}

// Gathers the screen's current state into one input for the logic. The prepared post goes in as a
// bare pointer, which holds for this call because m_dynamicInfo keeps the object alive.
DynamicInfoPtr DynamicComposeViewController::newDynamicInfoWithFileInfos(const QList<KorvaFileInfoPtr> &files) const
{
    DynamicComposeLogic::PostInput input;
    input.text = composedText();
    input.tag = m_tagInfo;
    input.prepared = m_dynamicInfo.get();
    input.files = files;
    input.shareType = DynamicComposeLogic::shareType(m_qqZoneButton && m_qqZoneButton->isChecked(),
                                                     m_wechatButton && m_wechatButton->isChecked());
    input.site = m_currentPlace;
    return DynamicComposeLogic::newDynamicInfo(input);
}

// Opens and closes the file preparation stage: the flag, the send button and the progress view
// change together. Each true has to be followed by a false on every way out, or the button stays
// disabled and the progress stays up.
void DynamicComposeViewController::setPublishing(bool publishing)
{
    m_publishing = publishing;
    if (m_publishItem)
        m_publishItem->setEnabled(!publishing);
    // Shown over the navigation controller's view when there is one, so the progress covers the
    // navigation bar too.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    if (publishing) {
        // The pictures are written into files of the post's own: that runs to its end.
        m_preparing = LongTask::create(text("请稍候..."), TaskCancel::None);
        TaskProgressView::showInView(host, m_preparing);
    } else if (m_preparing) {
        m_preparing->finish();
        m_preparing.reset();
    }
}

// Starts a post. The checks run from cheap to slow: already publishing, logged in, something to
// send, then the word check, whose callback goes on with the media. A movie takes precedence over
// pictures, and text alone goes straight to the queue.
void DynamicComposeViewController::publish()
{
    if (m_publishing)
        return;
    if (!LoginManager::checkLoggedInOrAsk())
        return;
    if (!isOkWithWarning(true))
        return;
    // Every post's text is checked here; the server still decides.
    const QString text = composedText();
    // Set directly instead of through setPublishing, because the word check shows no progress
    // view.
    m_publishing = true;
    if (m_publishItem)
        m_publishItem->setEnabled(false);
    QPointer<DynamicComposeViewController> self(this);
    QXDynamicIssueManager::shareDynamicIssueManager().checkSensitiveWordByDynamicText(
        text, [self](const QString &word, qint64 location, qint64 length) {
            if (!self)
                return;
            // Released before any branch, so a rejected text leaves the send button usable. The
            // media branches lock it again through setPublishing.
            self->m_publishing = false;
            if (self->m_publishItem)
                self->m_publishItem->setEnabled(true);
            if (!word.isEmpty() && location != QXDynamicIssueManager::kNotFound) {
                QTextCursor match(self->m_textView->document());
                // Selects the word that was found: a location of 3 and a length of 2 select 3 to
                // 5.
                match.setPosition(int(location));
                match.setPosition(int(location + length), QTextCursor::KeepAnchor);
                self->m_textView->setTextCursor(match);
                ViewControllerProgress::showMessage(self.data(), platform::keytext::text("该动态包含敏感词“%@”，不能发布").replace(QStringLiteral("%@"), word));
                return;
            }
            DynamicComposeImageView *grid = self->m_imageView;
            if (grid && grid->hasMovieFile()) {
                self->setPublishing(true);
                // The path is read on the main thread and copied into the task, so the worker
                // never touches the grid. The screen itself is used again only after returning to
                // the main thread.
                const QString path = grid->movieFileInfo()->filePath();
                platform::Dispatch::async(platform::QueuePriority::Default, [self, path] {
                    const KorvaFileInfoPtr record = DynamicComposeLogic::videoRecord(path);
                    platform::Dispatch::runOnMain([self, record] {
                        if (self)
                            self->continueWithFiles({record}, false); // the grid's own movie
                    });
                });
                return;
            }
            if (grid && !grid->oringinalImages().isEmpty()) {
                self->setPublishing(true);
                // A copy of the list, so the worker writes the pictures as they were at this
                // moment even if the grid changes meanwhile.
                const QList<QImage> pictures = grid->oringinalImages();
                platform::Dispatch::async(platform::QueuePriority::Default, [self, pictures] {
                    const auto records = DynamicComposeLogic::writePictures(pictures);
                    platform::Dispatch::runOnMain([self, records] {
                        if (!self)
                            return;
                        // Writing failed, so preparation is ended here by hand; the other outcome
                        // ends it in continueWithFiles. The text and the pictures stay for another
                        // try.
                        if (!records) {
                            self->setPublishing(false);
                            ViewControllerProgress::showMessage(self.data(), platform::keytext::text("图片保存失败，请检查存储空间后重试"));
                            return;
                        }
                        self->continueWithFiles(*records, true);
                    });
                });
                return;
            }
            // If the queue refuses the post, the screen simply stays open with its text; there are
            // no files to tidy up.
            self->startPublishDynamicInfo(self->newDynamicInfoWithFileInfos({}));
        });
}

// Ends the preparation and queues the post with its files. ownFiles tells whether the files were
// written for this post and may be removed if it is refused; a movie belongs to the grid and must
// stay.
void DynamicComposeViewController::continueWithFiles(const QList<KorvaFileInfoPtr> &files, bool ownFiles)
{
    setPublishing(false);
    // The call has to come first in the condition. If ownFiles were tested before it, a movie post
    // would return without ever being queued.
    if (startPublishDynamicInfo(newDynamicInfoWithFileInfos(files)) || !ownFiles)
        return;
    // Written again from the grid at the next try; nothing else names them.
    for (const KorvaFileInfoPtr &file : files) {
        if (file)
            FileReferenceRegistry::removeIfUnnamed({file->fileID(), file->fileType(), file->filePath()});
    }
}

// Queues the post, leaves the screen and announces the post, in that order. False means the queue
// refused it, and then the screen stays open and nothing is announced.
bool DynamicComposeViewController::startPublishDynamicInfo(const DynamicInfoPtr &post)
{
    // A post the queue's file cannot take still goes out, and the queue says so.
    if (!QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamic(post))
        return false;
    platform::NavigationController *stack = navigationController();
    // Action 1 needs a navigation stack to push on; without one the screen closes as for any other
    // value.
    if (m_issueCompletionAction == 1 && stack) {
        // On to the feed tabs on this modal stack; their back closes the whole stack. Pushed
        // first, so the latest list is there when the new post is announced.
        auto *tabs = new DiscoverDynamicViewController;
        tabs->setBackToDismiss(true);
        stack->pushViewController(tabs, true);
    } else {
        closeScreen();
    }
    platform::NotificationCenter::defaultCenter().post(PublishNewDynamicNote{post}, post.get());
    return true;
}

// Asks before closing only when the content could be published. Anything less is closed at once.
void DynamicComposeViewController::cancel()
{
    if (!isOkWithWarning(false)) {
        closeScreen();
        return;
    }
    QPointer<DynamicComposeViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("确定取消发布吗?"), [self](int index) {
        // Index 1 is the answer that closes; any other answer returns to the post.
        if (self && index == 1)
            self->closeScreen();
    });
}

void DynamicComposeViewController::closeScreen()
{
    // Inside a navigation stack it is the stack that was presented, so that is what has to be
    // dismissed. If nothing presented it, the call has no effect.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->presentingViewController()->dismissViewController(true);
}
