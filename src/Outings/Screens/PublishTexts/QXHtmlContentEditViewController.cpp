/*
 * Builds a rich text editor with two tools, statement templates and photos, and hands the edited
 * text to a callback when the user leaves. The initial text comes in as HTML or as a document
 * fragment and is kept until viewDidLoad puts it into the text view. From then on text changes
 * drive the placeholder and the save button, whose enabled state later stands for "there is
 * something to save". Both the save button and the way back end in
 * navigationControllerShouldPopBack, which compares the text with m_attributedContent and decides
 * between leaving, reporting and asking.
 */
#include "Outings/Screens/PublishTexts/QXHtmlContentEditViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Cells/EditToolBarCell.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/RichText/TextViewHtml.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Outings/Screens/PublishTexts/PublishTextsLayout.h"
#include "Outings/Screens/PublishTexts/QXOutingTextModelListViewController.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>
#include <QUuid>

#include <iterator>

namespace {
// Serves as the bar's height and as the side of its square items, so one row of tools fills the
// bar.
constexpr int kHtmlToolBarHeight = 50;
constexpr int kHtmlInsetTop = 10;
constexpr int kHtmlInsetBottom = 10;
constexpr int kHtmlInsetRight = 10;
constexpr int kHtmlInsetLeft = 0;
// Registration in loadView and the dequeue in cellForItemAtIndexPath must use the same identifier;
// the static_cast to EditToolBarCell relies on it.
const QString kHtmlToolCellId = QStringLiteral("editBarCell");
// The tools in their order: the statement templates, the photos.
constexpr IconId kHtmlTools[] = {IconId::Edit, IconId::ImportPhotos};

QTextCharFormat htmlCharFormat(const QFont &font, const QColor &color)
{
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

// QTextDocumentFragment has no comparison operator, so fragments are compared through their HTML.
// Every empty fragment maps to the empty string, because toHtml can return document boilerplate
// for a fragment that exists but holds no text.
QString fragmentKey(const QTextDocumentFragment &fragment)
{
    return fragment.isEmpty() ? QString() : fragment.toHtml();
}

// A picture reduced so that its shorter side is at most limit.
QImage resizedByShorterSide(const QImage &image, double limit)
{
    // With a limit of 360, a 4000 x 3000 image has a shorter side of 3000, a scale of 0.12 and
    // becomes 480 x 360. Images already within the limit are returned as they are, never enlarged,
    // and the check against 0 keeps the division below valid.
    const int shorter = qMin(image.width(), image.height());
    if (shorter <= limit || shorter <= 0)
        return image;
    const double scale = limit / shorter;
    return image.scaled(qRound(image.width() * scale), qRound(image.height() * scale), Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}
} // namespace

// m_attributedContent stays empty here until a save or setAttributedContent. Leaving compares the
// text with that fragment, not with the HTML, so once the save button is enabled the text counts
// as changed.
QXHtmlContentEditViewController::QXHtmlContentEditViewController(const QString &htmlString, EditedHandle editedHandle,
                                                                 QObject *parent)
    : KorvaViewController(parent)
    , m_htmlString(htmlString)
    , m_editedHandle(std::move(editedHandle))
{
}

QXHtmlContentEditViewController::QXHtmlContentEditViewController(const QTextDocumentFragment &attributedContent,
                                                                 EditedHandle editedHandle, QObject *parent)
    : KorvaViewController(parent)
    , m_attributedContent(attributedContent)
    , m_editedHandle(std::move(editedHandle))
{
}

QXHtmlContentEditViewController::~QXHtmlContentEditViewController() = default;

QFont QXHtmlContentEditViewController::defaultTitleFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(KitStyle::fontSize(FontRole::Prompt));
    return font;
}

QColor QXHtmlContentEditViewController::defaultTitleColor()
{
    return OutingsStyle::outingEditorText();
}

// Body text takes the size of the Title role, while the headings of inserted templates take Prompt
// through defaultTitleFont.
QFont QXHtmlContentEditViewController::defaultContentFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    return font;
}

QColor QXHtmlContentEditViewController::defaultContentColor()
{
    return Palette::color(PaletteRole::TextMid);
}

int QXHtmlContentEditViewController::contentLength(const QTextDocumentFragment &text)
{
    if (text.isEmpty())
        return 0;
    // Measured in a scratch document, since a fragment has no character count of its own.
    // Paragraph breaks inside the text count as one each: the paragraphs "ab" and "c" give a
    // characterCount of 5 and a length of 4.
    QTextDocument document;
    QTextCursor(&document).insertFragment(text);
    // Every picture is one object character; the last paragraph end is not text.
    return document.characterCount() - 1;
}

void QXHtmlContentEditViewController::setHtmlString(const QString &html)
{
    // The comparison is with the last string set, not with what the view shows, so setting the
    // same HTML again does not undo the user's typing.
    if (html == m_htmlString)
        return;
    m_htmlString = html;
    if (m_textView)
        TextViewHtml::setHtmlString(m_textView, html);
}

void QXHtmlContentEditViewController::setAttributedContent(const QTextDocumentFragment &content)
{
    if (fragmentKey(content) == fragmentKey(m_attributedContent))
        return;
    m_attributedContent = content;
    // Before the view exists the content is only stored, and viewDidLoad shows it.
    if (m_textView)
        AttributedStringHtml::showFragment(m_textView->document(), content);
}

QTextDocumentFragment QXHtmlContentEditViewController::currentText() const
{
    // Without a view, or with an empty document, the result is a default fragment, which
    // fragmentKey and contentLength both treat as empty.
    if (!m_textView || m_textView->document()->isEmpty())
        return {};
    return QTextDocumentFragment(m_textView->document());
}

double QXHtmlContentEditViewController::shorterSideLimit() const
{
    // The view is asked for its width only once loaded; before that a width of 375 is assumed,
    // which gives 360. A width of 320 gives 200, and 321 already gives 360.
    const int width = isViewLoaded() ? const_cast<QXHtmlContentEditViewController *>(this)->view()->width() : 375;
    return width <= 320 ? 200 : 360;
}

void QXHtmlContentEditViewController::loadView()
{
    auto *root = new QWidget;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);

    auto *content = new QWidget(root);
    content->setObjectName(QStringLiteral("contentView"));
    content->setStyleSheet(QStringLiteral("#contentView { background: %1; }").arg(Palette::css(PaletteRole::PaperBar)));
    // The filter sees presses that reach the area around the text and takes the focus away from
    // the editor.
    content->installEventFilter(this);
    m_contentView = content;

    auto *header = new QLabel(content);
    header->setTextFormat(Qt::RichText);
    // Each arg call fills the lowest numbered markers still left, so the order of the calls
    // matters: the sizes go to %1 and %2, the texts to %3 and %4, then the two colours to %5 and
    // %6. The texts are escaped because the label reads them as HTML.
    header->setText(QStringLiteral("<span style=\"font-size:%1; color:%5;\">%3</span>"
                                   "<span style=\"font-size:%2; color:%6;\">%4</span>")
                        .arg(KitStyle::cssFontSize(FontRole::Text), KitStyle::cssFontSize(FontRole::Caption))
                        .arg(KRLocalizedString(QStringLiteral("活动说明")).toHtmlEscaped(),
                             KRLocalizedString(QStringLiteral("(不少于30字)")).toHtmlEscaped()).arg(Palette::css(OutingsStyle::outingEditorMark())).arg(Palette::css(OutingsStyle::editorHeaderHint())));
    m_header = header;
    auto *headerIcon = new QLabel(content);
    headerIcon->setObjectName(QStringLiteral("headerIcon"));
    headerIcon->setPixmap(QPixmap::fromImage(Icons::image(IconId::Edit, 16, OutingsStyle::outingEditorMark())));
    headerIcon->setGeometry(20, 20, 16, 16);

    auto *text = new QTextEdit(content);
    text->setAcceptRichText(true);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The font set here becomes the document's default; the current character format set below
    // makes typed text carry font and colour explicitly, as inserted templates do.
    text->setFont(defaultContentFont());
    text->setTextColor(defaultContentColor());
    text->setCurrentCharFormat(htmlCharFormat(defaultContentFont(), defaultContentColor()));
    // The padding values follow the CSS order of top, right, bottom, left.
    text->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: 1px solid %5; border-radius: 4px; "
                                       "padding: %1px %2px %3px %4px; }")
                            .arg(kHtmlInsetTop)
                            .arg(kHtmlInsetRight)
                            .arg(kHtmlInsetBottom)
                            .arg(kHtmlInsetLeft).arg(Palette::css(PaletteRole::SeparatorLight)));
    m_textView = text;

    auto *placeholder = new QLabel(text->viewport());
    placeholder->setTextFormat(Qt::RichText);
    // The label lies over the viewport, so clicks must pass through it to reach the editor and
    // place the cursor.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textPlaceHolder = placeholder;

    auto *hint = new QLabel(content);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("font-size: %1; color: %2;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(OutingsStyle::templateGreen())));
    // The web address is shown without its query and fragment parts.
    hint->setText(KRLocalizedString(QStringLiteral("推荐通过电脑访问维克萨网站发布活动")) + QLatin1Char('\n') +
                  QUrl(ServerEnvironment::webBaseUrl()).toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
    m_hint = hint;

    platform::CollectionViewFlowLayout tools;
    tools.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    tools.itemSize = QSizeF(kHtmlToolBarHeight, kHtmlToolBarHeight);
    tools.minimumLineSpacing = 0;
    tools.minimumInteritemSpacing = 0;
    auto *toolBar = new platform::CollectionView(tools, root);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setStyleSheet(QStringLiteral("#toolBar { background: %1; }").arg(Palette::css(PaletteRole::FillWhisper)));
    toolBar->registerClass(kHtmlToolCellId, [] { return new EditToolBarCell(kHtmlToolCellId); });
    toolBar->setDataSource(this);
    toolBar->setCollectionDelegate(this);
    m_toolBar = toolBar;
    QPointer<QXHtmlContentEditViewController> self(this);

    // With root as context the connection ends together with the view; the QPointer covers the
    // case that the controller goes first.
    QObject::connect(text, &QTextEdit::textChanged, root, [self] {
        if (self)
            self->textViewDidChange();
    });
    // Resize and show events of the root view are what trigger layoutContent later on.
    root->installEventFilter(this);
    setView(root);
}

void QXHtmlContentEditViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("活动说明")));
    QPointer<QXHtmlContentEditViewController> self(this);
    auto *save = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("保存")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->saveAttributedString();
                                             });
    navigationItem()->setRightBarButtonItem(save);
    {
        // Loading the initial text must not count as an edit: with signals blocked,
        // textViewDidChange does not run and the save button is not enabled by it.
        const QSignalBlocker block(m_textView);
        if (!m_attributedContent.isEmpty())
            AttributedStringHtml::showFragment(m_textView->document(), m_attributedContent);
        if (!m_htmlString.isEmpty())
            TextViewHtml::setHtmlString(m_textView, m_htmlString);
    }
    refreshTextViewPlaceHolder();
    // Content that was given but yields an empty document, such as HTML with bare tags, would
    // leave the hint standing, so it is cleared here once more.
    if (!m_htmlString.isEmpty() || !m_attributedContent.isEmpty())
        m_textPlaceHolder->clear();
    // Starts disabled even when text is shown. navigationControllerShouldPopBack reads the
    // disabled state as "unchanged or empty", so enabling the button here would make it treat an
    // untouched text as edited.
    save->setEnabled(false);
    layoutContent();
}

bool QXHtmlContentEditViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_contentView)
        hideKeyBoard();
    // The view is compared only after isViewLoaded, so the filter does not ask for a view that is
    // not set yet. Events are passed on to the base class, not consumed here.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && isViewLoaded() && watched == view())
        layoutContent();
    return KorvaViewController::eventFilter(watched, event);
}

void QXHtmlContentEditViewController::layoutContent()
{
    if (!m_contentView)
        return;
    const int width = view()->width();
    const int height = view()->height();
    const int top = publishTextsTopInset(*this);
    // For a height of 667 and a top inset of 64 the content gets 553, and the tool bar starts at
    // 617. On very low views the content keeps 120 and pushes the tool bar down.
    const int contentHeight = qMax(120, height - top - kHtmlToolBarHeight);
    m_contentView->setGeometry(0, top, width, contentHeight);
    m_toolBar->setGeometry(0, top + contentHeight, width, kHtmlToolBarHeight);
    m_header->setGeometry(40, 18, width - 50, 20);
    const int textTop = 18 + 20 + 5;
    // With a content height of 553 the text gets 553 - 29 - 43 = 481, and the hint below it runs
    // from 523 to 553, the content's lower edge. The minimum content height of 120 still leaves 48
    // here.
    const int textHeight = qMax(40, contentHeight - 29 - textTop);
    m_textView->setGeometry(10, textTop, width - 20, textHeight);
    // Coordinates are relative to the viewport; the x of 4 equals QTextDocument's default margin,
    // so the hint starts where typed text does.
    m_textPlaceHolder->setGeometry(4, kHtmlInsetTop - 4, width - 40, 24);
    m_hint->setGeometry(10, textTop + textHeight - 1, width - 20, 30);
}

int QXHtmlContentEditViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(std::size(kHtmlTools));
}

platform::CollectionViewCell *QXHtmlContentEditViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                     const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<EditToolBarCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kHtmlToolCellId, indexPath));
    if (QPushButton *button = cell->itemButton()) {
        // A row outside the table is clamped to the first or last tool instead of reading past the
        // array.
        const IconId icon = kHtmlTools[qBound(0, indexPath.row, int(std::size(kHtmlTools)) - 1)];
        button->setIcon(QIcon(QPixmap::fromImage(Icons::image(icon, 26, Palette::color(PaletteRole::IconInkSoft)))));
        button->setIconSize(QSize(26, 26));
        // The picture only shows the tool: the tap selects the item.
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return cell;
}

void QXHtmlContentEditViewController::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                               const platform::IndexPath &indexPath)
{
    // Deselecting at once makes the item act as a button and not as a lasting choice. The row
    // numbers below must follow the order of kHtmlTools.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        modelButtonDidPressed();
    else if (indexPath.row == 1)
        photoButtonDidPressed();
}

void QXHtmlContentEditViewController::refreshTextViewPlaceHolder()
{
    if (!m_textPlaceHolder || !m_textView)
        return;
    if (!m_textView->document()->isEmpty()) {
        m_textPlaceHolder->clear();
        return;
    }
    // A hint that is already showing is left alone, so repeated changes on an empty text do not
    // rebuild it.
    if (!m_textPlaceHolder->text().isEmpty())
        return;
    m_textPlaceHolder->setText(
        QStringLiteral("<span style=\"font-family:Helvetica; font-size:%1; color:%3;\">%2</span>")
            .arg(KitStyle::cssFontSize(FontRole::Body))
            .arg(KRLocalizedString(QStringLiteral("具体行程路线、活动安排、活动地点介绍... ")).toHtmlEscaped()).arg(Palette::css(PaletteRole::TextPale)));
}

void QXHtmlContentEditViewController::refreshSaveButton()
{
    // Only an empty document disables the button; a lone picture or line break is enough to enable
    // it. The minimum length is checked later, when saving.
    if (platform::BarButtonItem *save = navigationItem()->rightBarButtonItem())
        save->setEnabled(m_textView && !m_textView->document()->isEmpty());
}

bool QXHtmlContentEditViewController::isSaveEnabled()
{
    // The button is created in viewDidLoad, so before that the answer is false.
    platform::BarButtonItem *save = navigationItem()->rightBarButtonItem();
    return save && save->isEnabled();
}

void QXHtmlContentEditViewController::textViewDidChange()
{
    refreshTextViewPlaceHolder();
    refreshSaveButton();
}

void QXHtmlContentEditViewController::hideKeyBoard()
{
    if (m_textView && m_textView->hasFocus())
        m_textView->clearFocus();
}

void QXHtmlContentEditViewController::modelButtonDidPressed()
{
    auto *list = new QXOutingTextModelListViewController;
    list->setTitle(KRLocalizedString(QStringLiteral("文字模版")));
    // The list can call back after this screen has gone, hence the guarded pointer.
    QPointer<QXHtmlContentEditViewController> self(this);
    list->setDoneAction([self](const QList<QVariantMap> &models) {
        if (self)
            self->insertTextModels(models);
    });
    // Without a navigation controller the list has nowhere to go and no parent, so it is deleted
    // here.
    if (navigationController())
        navigationController()->pushViewController(list, true);
    else
        delete list;
}

void QXHtmlContentEditViewController::insertTextModels(const QList<QVariantMap> &models)
{
    if (!m_textView)
        return;
    const QTextCharFormat title = htmlCharFormat(defaultTitleFont(), defaultTitleColor());
    const QTextCharFormat body = htmlCharFormat(defaultContentFont(), defaultContentColor());
    QTextCursor cursor = m_textView->textCursor();
    const int start = cursor.selectionStart();
    // Moving to the start of the selection also drops the selection from this cursor, so selected
    // text is kept and the templates go in front of it.
    cursor.setPosition(start);
    bool inserted = false;
    for (const QVariantMap &model : models) {
        // Both inserts name their format so that the heading's style does not run on into the
        // body. Title "T" and content "C" give a line break, 【T】, another break and C; a missing
        // key gives an empty string.
        cursor.insertText(QStringLiteral("\n【%1】").arg(model.value(QStringLiteral("title")).toString()), title);
        cursor.insertText(QStringLiteral("\n%1").arg(model.value(QStringLiteral("content")).toString()), body);
        inserted = true;
    }
    if (inserted) {
        cursor.insertText(QStringLiteral("\n"), body);
        // The closing line break separates the templates from the text that follows. Stepping back
        // by one puts the cursor at the end of the last template's content, ready to go on typing
        // there.
        cursor.setPosition(cursor.position() - 1);
        m_textView->setTextCursor(cursor);
        m_textView->ensureCursorVisible();
    }
    refreshTextViewPlaceHolder();
    refreshSaveButton();
}

void QXHtmlContentEditViewController::photoButtonDidPressed()
{
    // Clearing the focus leaves the text cursor in place. insertPhotos reads that cursor when the
    // picker answers, not when the button is tapped.
    hideKeyBoard();
    QPointer<QXHtmlContentEditViewController> self(this);
    auto picked = [self](const QStringList &paths) {
        if (self)
            self->insertPhotos(paths);
    };
    if (m_photoPicker)
        m_photoPicker(this, kMaxPhotoCount, std::move(picked));
    else
        MediaRoutes::shared().pickPhotosFromSource(this, kMaxPhotoCount, std::move(picked));
}

void QXHtmlContentEditViewController::insertPhotos(const QStringList &paths)
{
    if (!m_textView)
        return;
    const double limit = shorterSideLimit();
    const QTextCharFormat body = htmlCharFormat(defaultContentFont(), defaultContentColor());
    // The text area: the view's viewport less the document's own margins.
    // Pictures make the text scroll, so room is kept for the scroll bar that then shows.
    const int scrollBar = m_textView->verticalScrollBar()->isVisible() ? 0 : m_textView->verticalScrollBar()->sizeHint().width();
    // A viewport of 343, a hidden scroll bar of 12 and a margin of 4 give 343 - 12 - 8 - 1 = 322.
    // The lower bound of 1 keeps the picture width positive in a very narrow view.
    const double width =
        qMax(1.0, double(m_textView->viewport()->width() - scrollBar) - 2 * m_textView->document()->documentMargin() - 1);
    QTextCursor cursor = m_textView->textCursor();
    // As with the templates, a selection is not replaced: the pictures go in at its start.
    cursor.setPosition(cursor.selectionStart());
    bool inserted = false;
    for (const QString &path : paths) {
        QImageReader reader(path);
        // Applies the orientation stored in the file before the image is measured, so width and
        // height below are those of the upright picture.
        reader.setAutoTransform(true);
        const QImage loaded = reader.read();
        // A file that can't be read is skipped and the others still go in. The check also keeps
        // the division by the picture's width valid.
        if (loaded.isNull() || loaded.width() <= 0)
            continue;
        const QImage picture = resizedByShorterSide(loaded, limit);
        // A fresh name for each insertion keeps the same photo picked twice as two separate
        // resources. The name is a key within the document, and addResource must use the same one
        // as the image format.
        const QString name = QStringLiteral("pendari-picture://%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_textView->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat image;
        // Merging, unlike assigning, adds the body font and colour while keeping the format marked
        // as an image.
        image.merge(body);
        image.setName(name);
        image.setWidth(width);
        // The shown size fills the text width whatever the stored size is: a 480 x 360 picture at
        // a width of 322 is shown 241.5 high.
        image.setHeight(width * picture.height() / picture.width());
        // The picture goes with the text wherever it is copied.
        image.setProperty(AttributedStringHtml::kAttachmentImageProperty, picture);
        // Each picture starts on a new line, and one more break follows the last.
        cursor.insertText(QStringLiteral("\n"), body);
        cursor.insertImage(image);
        inserted = true;
    }
    if (inserted) {
        cursor.insertText(QStringLiteral("\n"), body);
        // The cursor stays below the last picture, and the focus that photoButtonDidPressed took
        // away is given back, so typing can go on there.
        m_textView->setTextCursor(cursor);
        m_textView->setFocus(Qt::OtherFocusReason);
        m_textView->ensureCursorVisible();
        refreshTextViewPlaceHolder();
    }
    refreshSaveButton();
}

void QXHtmlContentEditViewController::handBack(const QTextDocumentFragment &content, bool edited)
{
    if (m_editedHandle)
        m_editedHandle(content, edited);
}

void QXHtmlContentEditViewController::saveAttributedString()
{
    const QTextDocumentFragment text = currentText();
    // A text that is too short stays on screen with a message; neither m_attributedContent nor the
    // callback is touched.
    if (contentLength(text) < AttributedStringHtml::kWrittenDescriptionLength) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("活动说明不少于30字")));
        return;
    }
    // Must be set before navigationControllerShouldPopBack runs: that method then finds the text
    // equal to the held content and hands it back as edited without asking.
    m_attributedContent = text;
    QPointer<QXHtmlContentEditViewController> self(this);
    navigationControllerShouldPopBack();
    // The callback may have destroyed this screen, so the guard is checked before any member is
    // used.
    if (self && navigationController())
        navigationController()->popViewController(true);
}

// True lets the caller leave now; false keeps the screen while the alert decides, and its buttons
// then pop the screen themselves. Without a callback there is nobody to report to, so leaving is
// free.
bool QXHtmlContentEditViewController::navigationControllerShouldPopBack()
{
    hideKeyBoard();
    if (!m_editedHandle)
        return true;
    const bool saveEnabled = isSaveEnabled();
    const QTextDocumentFragment text = currentText();
    // shouldSaveForActivity takes a document, so the held fragment is copied into a temporary one.
    QTextDocument held;
    if (!m_attributedContent.isEmpty())
        QTextCursor(&held).insertFragment(m_attributedContent);
    // Leaves without calling the callback at all. This covers an untouched text and also one that
    // was erased completely, as both have the button disabled.
    if (!saveEnabled && AttributedStringHtml::shouldSaveForActivity(&held))
        return true;
    // Reached after a save, or when typing was undone until the text equals the held content
    // again: it is reported as edited, with no question.
    if (saveEnabled && fragmentKey(text) == fragmentKey(m_attributedContent)) {
        handBack(m_attributedContent, true);
        return true;
    }
    if (saveEnabled) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提醒")),
                                      KRLocalizedString(QStringLiteral("是否保存当前编辑的内容?")),
                                      KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("保存")));
        QPointer<QXHtmlContentEditViewController> self(this);
        alert->setCancelButtonAction([self](AlertView *) {
            if (!self)
                return;
            // Discarding reports the held content with false, not the text on screen.
            self->handBack(self->m_attributedContent, false);
            // Checked again because the callback just run may have deleted the screen.
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
        alert->setOtherButtonAction([self](AlertView *) {
            if (!self)
                return;
            // The text is read again when the button is pressed, rather than reusing the copy
            // taken before the alert opened.
            const QTextDocumentFragment now = self->currentText();
            // Too short a text leaves the screen open with nothing stored, so the user can go on
            // writing.
            if (contentLength(now) < AttributedStringHtml::kWrittenDescriptionLength) {
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("活动说明不少于30字")));
                return;
            }
            self->m_attributedContent = now;
            self->handBack(now, true);
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
        alert->show();
        return false;
    }
    // Only reached with the button disabled and held content that shouldSaveForActivity turns
    // down. The current text, which may be empty, becomes the held content and is reported as
    // edited.
    m_attributedContent = text;
    handBack(text, true);
    return true;
}
