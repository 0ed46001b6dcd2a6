/*
 * Lists built-in questions in a table where one row at a time shows its answer below the question.
 * The list object holds the open row; a tap changes it and reloads the table, after which the row
 * heights and arrows are worked out anew from it. Answers are laid out as rich text documents, and
 * the same builder serves both for measuring a row and for the label that paints it. Changing the
 * font, width or margin there therefore changes the row height and the drawing together.
 */
#include "Feedback/Screens/About/NormalQuestionViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/Screens/FeedbackStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cmath>

using platform::IndexPath;
using platform::TableView;

namespace {
constexpr double kNormalQuestionFontSize = KitStyle::fontSize(FontRole::Text);
// The inline icons sit in the line like a character of the answers' font.
constexpr double kNormalQuestionIconPoints = 18;

QFont normalQuestionFont()
{
    return TextSizing::systemFontOfSize(kNormalQuestionFontSize);
}
} // namespace

// ---- answer label

NormalQuestionAnswerLabel::NormalQuestionAnswerLabel(const NormalQuestionList::Answer &answer, QWidget *parent)
    : QWidget(parent), m_document(documentForAnswer(answer))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

std::unique_ptr<QTextDocument> NormalQuestionAnswerLabel::documentForAnswer(const NormalQuestionList::Answer &answer)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(normalQuestionFont());
    // Without the default margin the text starts at the label's own edge and the document's height
    // is that of its lines alone.
    document->setDocumentMargin(0);
    // The width has to be fixed for the text to wrap; the height that heightForAnswer reads
    // depends on it.
    document->setTextWidth(NormalQuestionList::kAnswerWidth);
    QTextCursor cursor(document.get());
    QTextCharFormat text;
    text.setFont(normalQuestionFont());
    text.setForeground(Palette::color(PaletteRole::SecondaryTextGrey));
    cursor.insertText(answer.text, text);
    if (!answer.iconName.isEmpty()) {
        const QUrl name(answer.iconName);
        // Registers the picture under the same URL that the image format names below, which is how
        // the document finds it when it lays out and draws.
        document->addResource(QTextDocument::ImageResource, name,
                              Icons::imageForName(answer.iconName, int(kNormalQuestionIconPoints)));
        QTextImageFormat icon;
        icon.setName(name.toString());
        icon.setWidth(kNormalQuestionIconPoints);
        icon.setHeight(kNormalQuestionIconPoints);
        icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertImage(icon);
        // Inserted at the same cursor without a new block, so the text runs on behind the icon in
        // the same paragraph. The character format is passed again so that the text does not take
        // on the image's format.
        cursor.insertText(answer.textAfterIcon, text);
    }
    return document;
}

double NormalQuestionAnswerLabel::heightForAnswer(const NormalQuestionList::Answer &answer)
{
    // Rounded up so that a fraction never cuts the last line: 53.2 becomes 54. Each call builds
    // and lays out a temporary document, separate from the one a label owns.
    return std::ceil(documentForAnswer(answer)->size().height());
}

std::optional<QRectF> NormalQuestionAnswerLabel::iconRect() const
{
    m_document->size(); // lays the document out
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            // Fragment positions count from the start of the document, while the block's layout
            // counts from the start of the block. A fragment at 52 in a block starting at 40 is
            // therefore looked up at 12.
            const QTextLine line = block.layout()->lineForTextPosition(fragment.position() - block.position());
            if (!line.isValid())
                return std::nullopt;
            const double x = line.cursorToX(fragment.position() - block.position());
            const QPointF origin = block.layout()->position();
            // Line coordinates are relative to the block, hence the added origin. The width is the
            // icon's, but the height is that of the whole line, which may be taller than the icon.
            return QRectF(origin.x() + x, origin.y() + line.y(), kNormalQuestionIconPoints, line.height());
        }
    }
    return std::nullopt;
}

void NormalQuestionAnswerLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_document->drawContents(&painter, QRectF(rect()));
}

// ---- screen

NormalQuestionViewController::NormalQuestionViewController(QObject *parent) : KorvaViewController(parent) {}

NormalQuestionViewController::~NormalQuestionViewController()
{
    // The table may already have gone with the view; if it still exists, it must stop calling this
    // object before the object is destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void NormalQuestionViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("常见问题解答")));
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setBackgroundColor(Qt::transparent);
    table->setGeometry(view()->rect());
    table->setDataSource(this);
    table->setTableDelegate(this);
    m_tableView = table;
}

void NormalQuestionViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (!m_tableView)
        return;
    // The table follows the view, starting below a see-through bar rather than under it.
    int top = 0;
    // Only a visible, translucent bar pushes the table down, by the status bar and navigation bar
    // heights together. With no navigation controller, a hidden bar or an opaque one the table
    // starts at 0.
    if (platform::NavigationController *navigation = navigationController();
        navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent())
        top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    m_tableView->setGeometry(view()->rect().adjusted(0, top, 0, 0));
}

std::optional<IndexPath> NormalQuestionViewController::selindexpath() const
{
    // A negative open row means that every answer is folded.
    if (m_list.openRow() < 0)
        return std::nullopt;
    return IndexPath{1, m_list.openRow()};
}

int NormalQuestionViewController::numberOfRowsInSection(TableView *, int section)
{
    // Section 0 is kept empty and the questions sit in section 1, which is why selindexpath()
    // answers with section 1.
    return section == 0 ? 0 : int(NormalQuestionList::questions().size());
}

platform::TableViewCell *NormalQuestionViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                             const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("RouteCellIdentifier");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    }
    // Built again on every use: the open row differs from the closed ones.
    QWidget *content = cell->contentView();
    // findChildren returns a list of its own, so deleting children does not disturb the loop. The
    // cell's own labels and image view are spared because the cell still owns and uses them; the
    // rest was added by an earlier use and would otherwise pile up.
    for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != cell->textLabel() && child != cell->detailTextLabel() && child != cell->imageView())
            delete child;
    const int row = indexPath.row;
    const double width = tableView->width();
    const bool open = m_list.openRow() == row;

    auto *question = new QLabel(NormalQuestionList::questions().value(row), content);
    // Leaves room for the arrow on the right: in a table 320 wide the question ends at 10 + 250 =
    // 260 and the arrow starts at 320 - 48 = 272.
    question->setGeometry(QRectF(10, 3, width - 70, 50).toRect());
    question->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    question->setWordWrap(true);
    question->setFont(normalQuestionFont());
    QPalette ink = question->palette();
    ink.setColor(QPalette::WindowText, FeedbackStyle::commonQuestion());
    question->setPalette(ink);
    question->show();

    auto *arrow = new KRButton(content);
    arrow->setImage(Icons::imageForName(open ? QStringLiteral("up_arrow_img.png") : QStringLiteral("down_arrow_img.png"), 20),
                    KRButton::Normal);
    arrow->setFrame(QRectF(width - 48, 10, 30, 30));
    // It only shows the state; the row takes the tap.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->show();

    // Questions and answers are matched by row, so the answers need an entry for each question.
    // value() above tolerates a row outside the list, at() does not.
    const NormalQuestionList::Answer &text = NormalQuestionList::answers().at(row);
    auto *answer = new NormalQuestionAnswerLabel(text, content);
    answer->setObjectName(QStringLiteral("answer"));
    // The answer is added to closed rows as well; opening a row changes its height and arrow, not
    // its set of child views.
    answer->setGeometry(QRectF(10, 50, NormalQuestionList::kAnswerWidth, NormalQuestionAnswerLabel::heightForAnswer(text)).toRect());
    answer->show();
    return cell;
}

double NormalQuestionViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // With no open row the stored value is negative, so no row matches and each gets the closed
    // height.
    if (indexPath.row != m_list.openRow())
        return NormalQuestionList::kClosedRowHeight;
    const double answer = NormalQuestionAnswerLabel::heightForAnswer(NormalQuestionList::answers().at(indexPath.row));
    // The sum passes through single precision before it is returned as a double.
    return float(answer + NormalQuestionList::kOpenRowExtra);
}

void NormalQuestionViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The list must change before the reload, because the reload asks for heights and cells that
    // read the open row. All rows are reloaded since a tap can fold one row and unfold another.
    m_list.tapRow(indexPath.row);
    tableView->reloadData();
}
