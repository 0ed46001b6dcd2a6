/*
 * Shows a form with one title line and one growing text area, and hands both texts to a callback
 * when the user taps done. The setters work before and after the view exists: the stored strings
 * fill the widgets in loadView, and later calls update the widgets directly. loadView builds the
 * widgets, viewDidLoad adds the done button and runs the first layout, and each later text change
 * runs layoutContent again. doneButtonDidPressed checks the input, calls back and then leaves the
 * screen.
 */
#include "Outings/Screens/PublishTexts/QXOutingDetailEditViewController.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/PublishTexts/PublishTextsLayout.h"
#include "Outings/Screens/PublishTexts/QXHtmlContentEditViewController.h"
#include "Controls/Style/Palette.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QtMath>

namespace {
constexpr int kModelEditInsetTop = 10;
constexpr int kModelEditInsetBottom = 10;
constexpr int kModelEditInsetRight = 10;
constexpr int kModelEditMinHeight = 200;
} // namespace

QXOutingDetailEditViewController::QXOutingDetailEditViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

QXOutingDetailEditViewController::~QXOutingDetailEditViewController() = default;

void QXOutingDetailEditViewController::loadView()
{
    auto *root = new QWidget;
    root->setStyleSheet(QStringLiteral("background: white;"));
    auto *scroll = new QScrollArea(root);
    scroll->setFrameShape(QFrame::NoFrame);
    // The canvas does not follow the viewport; layoutContent gives it its size by hand.
    scroll->setWidgetResizable(false);
    auto *canvas = new QWidget;
    scroll->setWidget(canvas);
    m_contentScrollView = scroll;
    m_canvas = canvas;

    const QString tipStyle = QStringLiteral("color: %1;").arg(Palette::css(OutingsStyle::detailEditTip()));
    m_titleLabel = new QLabel(m_titleTips, canvas);
    m_titleLabel->setStyleSheet(tipStyle);
    m_titleField = new QLineEdit(m_editTitle, canvas);
    m_titleField->setFont(QXHtmlContentEditViewController::defaultTitleFont());
    m_titleField->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %2; border-radius: 4px;").arg(Palette::css(OutingsStyle::outingEditorText())).arg(Palette::css(PaletteRole::SeparatorLight)));
    m_contentLabel = new QLabel(m_contentTips, canvas);
    m_contentLabel->setStyleSheet(tipStyle);
    m_contentView = new QTextEdit(canvas);
    m_contentView->setAcceptRichText(false);
    m_contentView->setPlainText(m_editContent);
    m_contentView->setFont(QXHtmlContentEditViewController::defaultContentFont());
    // Each arg() fills the lowest number still in the string, so the insets go to %1 to %3 and the
    // two colours to %4 and %5, although those stand earlier in the text.
    m_contentView->setStyleSheet(QStringLiteral("QTextEdit { color: %4; border: 1px solid %5; "
                                                "border-radius: 4px; padding: %1px %2px %3px 0px; }")
                                     .arg(kModelEditInsetTop)
                                     .arg(kModelEditInsetRight)
                                     .arg(kModelEditInsetBottom).arg(Palette::css(PaletteRole::TextMid)).arg(Palette::css(PaletteRole::SeparatorLight)));
    // The text area grows with its text and the outer scroll area does the scrolling, so it needs
    // no bar of its own.
    m_contentView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QPointer<QXOutingDetailEditViewController> self(this);
    // The return key of the title moves on to the content.
    QObject::connect(m_titleField, &QLineEdit::returnPressed, root, [self] {
        if (self && self->m_contentView)
            self->m_contentView->setFocus(Qt::TabFocusReason);
    });
    // Connected after the first text is set, so that text does not start a layout before setView
    // has run.
    QObject::connect(m_contentView, &QTextEdit::textChanged, root, [self] {
        if (self)
            self->layoutContent();
    });
    setView(root);
}

void QXOutingDetailEditViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QPointer<QXOutingDetailEditViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("完成")), platform::BarButtonItem::Style::Done, [self](platform::BarButtonItem *) {
            if (self)
                self->doneButtonDidPressed();
        }));
    layoutContent();
}

void QXOutingDetailEditViewController::viewWillDisappear(bool animated)
{
    hideKeyBoard();
    KorvaViewController::viewWillDisappear(animated);
}

void QXOutingDetailEditViewController::layoutContent()
{
    if (!m_contentScrollView)
        return;
    QWidget *root = view();
    const int top = publishTextsTopInset(*this);
    m_contentScrollView->setGeometry(0, top, root->width(), root->height() - top);
    // The floor of 60 keeps the widths positive: at 60 the fields are 30 wide and the text wraps
    // at 20.
    const int w = qMax(60, root->width());
    m_titleLabel->setGeometry(15, 20, w - 30, 20);
    m_titleField->setGeometry(15, 45, w - 30, 44);
    m_contentLabel->setGeometry(15, 109, w - 30, 20);
    const int textWidth = w - 30 - kModelEditInsetRight;
    QTextDocument *doc = m_contentView->document();
    // The wrap width has to be set before the height is read, because the document's height
    // depends on it.
    doc->setTextWidth(textWidth);
    // A document 300 high gives 300 + 10 + 10 + 50 = 370; one of 100 gives 170 and is raised to
    // 200.
    const int height = qMax(kModelEditMinHeight, int(qCeil(doc->size().height())) + kModelEditInsetTop + kModelEditInsetBottom + 50);
    m_contentView->setGeometry(15, 134, w - 30, height);
    // The canvas fills at least the visible area and otherwise ends with the text area, so a long
    // text can be scrolled to its end.
    m_canvas->resize(w, qMax(134 + height, root->height() - top));
}

void QXOutingDetailEditViewController::setTitleTips(const QString &tips)
{
    if (tips == m_titleTips)
        return;
    m_titleTips = tips;
    if (m_titleLabel)
        m_titleLabel->setText(tips);
}

void QXOutingDetailEditViewController::setContentTips(const QString &tips)
{
    if (tips == m_contentTips)
        return;
    m_contentTips = tips;
    if (m_contentLabel)
        m_contentLabel->setText(tips);
}

void QXOutingDetailEditViewController::setEditTitle(const QString &title)
{
    if (title == m_editTitle)
        return;
    m_editTitle = title;
    if (m_titleField)
        m_titleField->setText(title);
}

void QXOutingDetailEditViewController::setEditContent(const QString &content)
{
    if (content == m_editContent)
        return;
    m_editContent = content;
    if (m_contentView) {
        m_contentView->setPlainText(content);
        layoutContent();
    }
}

void QXOutingDetailEditViewController::hideKeyBoard()
{
    if (m_titleField)
        m_titleField->clearFocus();
    if (m_contentView)
        m_contentView->clearFocus();
}

void QXOutingDetailEditViewController::doneButtonDidPressed()
{
    // What the user typed lives only in the widgets; the stored strings are used when no view has
    // been loaded.
    const QString title = m_titleField ? m_titleField->text() : m_editTitle;
    const QString content = m_contentView ? m_contentView->toPlainText() : m_editContent;
    QString refusal;
    // Only the first failing check is reported: title missing, title too long, content missing.
    // The length limit applies only while the screen carries the template editor's title; 10
    // UTF-16 units pass and 11 are refused.
    if (title.isEmpty())
        refusal = formatText(KRLocalizedString(QStringLiteral("请输入%@")), {m_titleTips});
    else if (this->title() == KRLocalizedString(QStringLiteral("模版编辑")) && title.size() > kMaxModelTitleLength)
        refusal = KRLocalizedString(QStringLiteral("模版标题不能超过10个字"));
    else if (content.isEmpty())
        refusal = formatText(KRLocalizedString(QStringLiteral("请输入%@")), {m_contentTips});
    if (!refusal.isEmpty()) {
        ViewProgress::showMessageWithStatus(view(), refusal, MessageStatus::Plain);
        return;
    }
    hideKeyBoard();
    QPointer<QXOutingDetailEditViewController> self(this);
    if (m_didEndEditContent)
        m_didEndEditContent(title, content);
    // The callback may have destroyed this controller, so self is tested before any member is
    // used.
    if (self && navigationController())
        navigationController()->popViewController(true);
}
