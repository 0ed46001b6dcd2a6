/*
 * Lists outings a new one can be copied from, and reads and writes the current user's draft file.
 * The list has up to three sections in fixed order: template, draft, published. setupDataSource
 * builds them, while sectionTitles and reloadTable read meaning from the section index, so a
 * change of order must be made in all three. viewDidLoad fills the list and reads page 1; a
 * further page is appended to m_publishedSectionArray, copied into the sections and followed by a
 * rebuild of the rows. A tap runs through selectRow and tapRightBar to the delegate, then the
 * screen closes. The draft functions are static and work without a screen.
 */
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/PublishTexts/PublishTextsLayout.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcOutingModels, "pendari.outing.models")

namespace {

// The size specification of the covers in the template rows.
constexpr qint32 kTemplateCoverSpec = 34;
const QString kDraftFileName = QStringLiteral("creatActivityDraft.draft");
// This key shares one map with the keys of the outing's own encoding, so it must differ from them
// or writeDraft would overwrite a field.
const QString kDraftOutingLines = QStringLiteral("outingLines");
const QString kDraftRichHtml = QStringLiteral("html");
const QString kDraftRichPictures = QStringLiteral("pictures");
// The model page is a short text; a longer reply is no model page.
constexpr qint64 kMaxModelPageBytes = qint64(1) << 20;

// Every picture of the document with the name it is shown under.
QList<std::pair<QString, QImage>> picturesOf(const QTextDocument &document)
{
    QList<std::pair<QString, QImage>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters with one format, so pictures are found by the format
        // of the run and not by its text.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            pictures.append({image.name(), AttributedStringHtml::attachmentImage(&document, image)});
        }
    }
    return pictures;
}

// The rich description as an archive value: its HTML and its pictures as PNG by name.
QVariantMap archivedRichText(const QTextDocumentFragment &fragment)
{
    // A fragment offers no walk over its blocks, so it is first inserted into a scratch document
    // that does.
    QTextDocument document;
    QTextCursor(&document).insertFragment(fragment);
    QVariantMap pictures;
    // Pictures are told apart by name alone: if a name occurs twice, the later image replaces the
    // earlier one in the map. A null image writes no bytes and comes back as a null image.
    for (const auto &[name, image] : picturesOf(document)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pictures.insert(name, png);
    }
    return {{kDraftRichHtml, document.toHtml()}, {kDraftRichPictures, pictures}};
}

// The inverse of archivedRichText: the HTML refers to pictures by name, and the map holds the
// bytes under the same names. A missing key reads as an empty map or an empty string, which gives
// an empty fragment and no error.
QTextDocumentFragment richTextFromArchive(const QVariantMap &archive)
{
    QTextDocument document;
    const QVariantMap pictures = archive.value(kDraftRichPictures).toMap();
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(it.key()), QImage::fromData(it.value().toByteArray()));
    document.setHtml(archive.value(kDraftRichHtml).toString());
    // Each picture carries its image again, so the fragment keeps it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (!piece.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = piece.charFormat().toImageFormat();
            image.setProperty(AttributedStringHtml::kAttachmentImageProperty,
                              QImage::fromData(pictures.value(image.name()).toByteArray()));
            // The cursor has to select the whole run of the picture. Without a selection,
            // setCharFormat would set the format for text inserted next and leave the existing
            // picture as it is.
            QTextCursor cursor(&document);
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return QTextDocumentFragment(&document);
}
} // namespace

// Binds the list to the local store. The manager is fetched again on each call and not captured,
// so the source holds no store of its own between calls.
ActivityModelSelectViewController::PublishedSource ActivityModelSelectViewController::PublishedSource::standard()
{
    PublishedSource source;
    source.count = [] { return KRActivityDataBaseManager::manager()->countOfCreatedActivity(); };
    // The two kinds of "nothing" must stay apart, because loadActivityWithPageIndex ends the list
    // on an empty page but keeps a failed one for another try. With 20 outings, page 3 starts at
    // 20; 20 >= 20, so it is an empty page. A failure at start 10 stays nullopt.
    source.page = [](qint32 start, qint32 length) -> std::optional<QList<KRActivityBaseInfoPtr>> {
        const auto store = KRActivityDataBaseManager::manager();
        auto page = store->getCreatedActivitysInRange({start, length}, true);
        // The store gives nothing for a range past the end: that is an empty page, the end of
        // the list, not a page that failed.
        if (!page && start >= store->countOfCreatedActivity())
            return QList<KRActivityBaseInfoPtr>();
        return page;
    };
    return source;
}

// The source can be replaced until the view loads, when viewDidLoad first reads from it. Both of
// its functions must be set: they are called unchecked, and an empty std::function throws.
ActivityModelSelectViewController::ActivityModelSelectViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_source(PublishedSource::standard())
{
}

ActivityModelSelectViewController::~ActivityModelSelectViewController() = default;

// Must use the same key and the same flag as the save in requestActivityModelString.
// modleActivityInfo takes an empty result as "no text cached".
QString ActivityModelSelectViewController::cachedModelText()
{
    return ArchiverHelper::loadCachedDataWithKey(QString::fromLatin1(kModelCacheKey), false).toString();
}

// With nothing cached the description keeps its default, so the template row still exists and can
// be chosen. Each call makes a new object; modleSection keeps the one that the screen shows.
KRActivityInfoPtr ActivityModelSelectViewController::modleActivityInfo()
{
    auto outing = std::make_shared<KRActivityInfo>();
    const QString text = cachedModelText();
    if (!text.isEmpty())
        outing->detailsDescription = text;
    return outing;
}

// An empty path is the sign for "no user folder", and the callers test for it: readDraft then
// returns null, writeDraft returns false and removeDraft does nothing.
QString ActivityModelSelectViewController::draftPath()
{
    const QString folder = gUserDirectory();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(kDraftFileName);
}

KRActivityInfoPtr ActivityModelSelectViewController::readDraft(QTextDocumentFragment *richDescription)
{
    // Cleared before the first early return, so a caller who reuses a fragment is not left with
    // the content of an earlier draft.
    if (richDescription)
        *richDescription = {};
    const QString path = draftPath();
    if (path.isEmpty() || !QFile::exists(path))
        return nullptr;
    // An archive that cannot be decoded, or whose root is no map, counts as no draft.
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap archive = root->toMap();
    auto draft = std::make_shared<KRActivityDraftInfo>();
    draft->decodeWithCoder(archive);
    // A draft saved without rich text has no such key, and its value then has no map type. The
    // rich description stays empty and the description decoded with the outing is what remains.
    const QVariant lines = archive.value(kDraftOutingLines);
    if (lines.typeId() == QMetaType::QVariantMap)
        draft->richDescription = richTextFromArchive(lines.toMap());
    if (richDescription)
        *richDescription = draft->richDescription;
    return draft;
}

// The cast gives null both for a null outing and for one that is no draft, so callers can pass
// what the delegate received without testing it first.
QTextDocumentFragment ActivityModelSelectViewController::richDescriptionOf(const KRActivityBaseInfoPtr &outing)
{
    const auto *draft = dynamic_cast<const KRActivityDraftInfo *>(outing.get());
    return draft ? draft->richDescription : QTextDocumentFragment();
}

bool ActivityModelSelectViewController::writeDraft(const KRActivityInfo &outing, const QTextDocumentFragment &richDescription)
{
    const QString path = draftPath();
    if (path.isEmpty())
        return false;
    // The rich text is added beside the encoded outing and not in place of its description. The
    // key is left out when the fragment is empty, which is how readDraft tells the two cases
    // apart.
    QVariantMap archive = outing.encodeWithCoder();
    if (!richDescription.isEmpty())
        archive.insert(kDraftOutingLines, archivedRichText(richDescription));
    // The archive replaces the old draft only once it is wholly written, so a failed write
    // leaves the old one as it was.
    return platform::KeyedArchiver::archiveRootObject(archive, path);
}

// A missing file is no error here. A screen that has already read the draft keeps its copy,
// because draftInfo reads the file once.
void ActivityModelSelectViewController::removeDraft()
{
    const QString path = draftPath();
    if (!path.isEmpty())
        QFile::remove(path);
}

QUrl ActivityModelSelectViewController::modelPageUrl()
{
    QUrl base(ServerEnvironment::webBaseUrl());
    if (!base.isValid() || base.host().isEmpty())
        return {};
    // The page is read over TLS only.
    base.setScheme(QStringLiteral("https"));
    // Path, query and fragment are replaced while host and port stay. A base with path "/a" and
    // query "b=1" ends in "/event_app/event_jieshao.htm" without a query.
    base.setPath(QString::fromLatin1(kModelPagePath));
    base.setQuery(QString());
    base.setFragment(QString());
    return base;
}

KRActivityInfoPtr ActivityModelSelectViewController::draftInfo()
{
    // The flag is separate from the pointer so that "no draft" is remembered too; testing
    // m_draftInfo alone would read the disk on each call. A draft written later is not seen by
    // this screen.
    if (!m_draftRead) {
        m_draftRead = true;
        m_draftInfo = readDraft();
    }
    return m_draftInfo;
}

// Keeps one template object for the life of the screen. The sections share its pointer, which lets
// requestActivityModelString change the description in place.
QList<KRActivityBaseInfoPtr> ActivityModelSelectViewController::modleSection()
{
    if (m_modleSection.isEmpty())
        m_modleSection.append(modleActivityInfo());
    return m_modleSection;
}

// Refreshes the template text in the background. A failure is only logged, and the cached text
// stays in use.
void ActivityModelSelectViewController::requestActivityModelString()
{
    const QUrl url = modelPageUrl();
    if (!url.isValid()) {
        qCDebug(lcOutingModels) << "activity model request failed {no web site configured}";
        return;
    }
    QPointer<ActivityModelSelectViewController> self(this);
    HttpClientEngine::httpGetRequest(
        QNetworkRequest(url), {},
        [self](const QVariant &response, bool ok) {
            // An empty reply is handled like a failure, so it cannot replace a good cached text.
            const QString text = ok ? QString::fromUtf8(response.toByteArray()) : QString();
            if (text.isEmpty()) {
                qCDebug(lcOutingModels) << "activity model request failed";
                return;
            }
            // Saved before the screen is looked at, so the text is kept for the next visit even if
            // this screen has closed meanwhile.
            ArchiverHelper::saveCacheData(text, QString::fromLatin1(kModelCacheKey), false);
            // The row shows no description, so changing the shared outing is enough and no rebuild
            // is needed. If the section is still empty, modleSection will later read the text just
            // cached.
            if (self && !self->m_modleSection.isEmpty()) {
                if (auto outing = std::dynamic_pointer_cast<KRActivityInfo>(self->m_modleSection.first()))
                    outing->detailsDescription = text;
            }
        },
        kMaxModelPageBytes);
}

// Rebuilds the sections from scratch in the order template, draft, published.
// m_publishedSectionArray is copied in by value, so this must run again after that list changes.
void ActivityModelSelectViewController::setupDataSource()
{
    m_dataSourceArray.clear();
    const QList<KRActivityBaseInfoPtr> models = modleSection();
    if (!models.isEmpty())
        m_dataSourceArray.append(models);
    if (KRActivityInfoPtr draft = draftInfo())
        m_dataSourceArray.append(QList<KRActivityBaseInfoPtr>{draft});
    // The count decides, not the rows loaded so far: before page 1 is read, the published section
    // is already there with a header and no rows.
    if (m_source.count() > 0)
        m_dataSourceArray.append(m_publishedSectionArray);
}

// Titles go by position. With a draft, section 1 is the draft and section 2 the published outings;
// without one, section 1 is the published outings. It looks at m_draftInfo directly, so
// setupDataSource must have run to read the draft.
QStringList ActivityModelSelectViewController::sectionTitles() const
{
    QStringList titles;
    for (int section = 0; section < m_dataSourceArray.size(); ++section) {
        if (section == 0)
            titles << KRLocalizedString(QStringLiteral("系统模板活动规范模板"));
        else if (section == 1 && m_draftInfo)
            titles << KRLocalizedString(QStringLiteral("已保存的活动信息"));
        else
            titles << KRLocalizedString(QStringLiteral("已发布的活动"));
    }
    return titles;
}

bool ActivityModelSelectViewController::loadActivityWithPageIndex(qint64 pageIndex)
{
    if (isViewLoaded())
        ViewProgress::stopLoading(view());
    // Pages count from 1 while the store counts rows from 0: page 3 asks for start (3 - 1) * 10 =
    // 20.
    const std::optional<QList<KRActivityBaseInfoPtr>> page = m_source.page(qint32((pageIndex - 1) * kPageSize), kPageSize);
    if (!page) {
        // The same page is asked again next time; nothing after it is shown before it.
        qCWarning(lcOutingModels) << "published outings page" << pageIndex << "could not be read";
        refreshLoadMore();
        return false;
    }
    // Page 1 starts the list anew. The old rows are dropped only here, after the read succeeded,
    // so a failed reload keeps them.
    if (pageIndex == 1)
        m_publishedSectionArray.clear();
    m_publishedSectionArray.append(*page);
    setupDataSource();
    // A full page may have more behind it, a shorter one is the last: 10 rows move on to the next
    // page, 7 end the list. With exactly 20 outings, the empty page 3 is what ends it.
    if (page->size() >= kPageSize) {
        m_currentPageIndex = pageIndex + 1;
        m_allLoaded = false;
    } else {
        m_currentPageIndex = pageIndex;
        m_allLoaded = true;
    }
    reloadTable();
    return true;
}

// After a short last page m_currentPageIndex still names that page. Without the test, a last page
// beyond the first would be read and appended a second time.
void ActivityModelSelectViewController::loadMore()
{
    if (!m_allLoaded)
        loadActivityWithPageIndex(m_currentPageIndex);
}

void ActivityModelSelectViewController::selectRow(int section, int row)
{
    // The buttons carry the indexes they were built with, so these are checked against the
    // sections as they are now.
    if (section < 0 || section >= m_dataSourceArray.size() || row < 0 || row >= m_dataSourceArray.at(section).size())
        return;
    m_selectedActivity = m_dataSourceArray.at(section).at(row);
    tapRightBar();
}

void ActivityModelSelectViewController::tapRightBar()
{
    if (!m_selectedActivity) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请先选择一个模板")));
        return;
    }
    // The delegate may destroy this screen during the call. The pointer is then null and the
    // dismissal is skipped; without a delegate the screen still closes.
    QPointer<ActivityModelSelectViewController> self(this);
    if (m_delegate)
        m_delegate->activityModelSelectViewControllerSelectedActivity(this, m_selectedActivity);
    if (self)
        GlobalConfig::dismissView(*this);
}

void ActivityModelSelectViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("modelRoot"));
    root->setStyleSheet(QStringLiteral("#modelRoot, #modelList { background: %1; }").arg(Palette::css(OutingsStyle::templateGround())));
    auto *outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("modelList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *more = new QPushButton;
    more->setFlat(true);
    more->setFixedHeight(44);
    // Each arg() fills the lowest marker still open, so the size goes to %1 and the colour to %2,
    // although %2 stands first in the text.
    more->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(OutingsStyle::templateText())));
    // The button and the stretch must remain the last two items of this layout: reloadTable clears
    // down to a count of 2 and inserts in front of them.
    rows->addWidget(more);
    rows->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll);
    m_table = list;
    m_rows = rows;
    m_loadMore = more;
    QPointer<ActivityModelSelectViewController> self(this);
    QObject::connect(more, &QPushButton::clicked, root, [self] {
        if (self)
            self->loadMore();
    });
    setView(root);
}

void ActivityModelSelectViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("我的模板")));
    view()->layout()->setContentsMargins(0, publishTextsTopInset(*this), 0, 0);
    // Asked for first but not waited for: the sections are built with the cached template text,
    // and the reply updates it when it comes.
    requestActivityModelString();
    setupDataSource();
    m_currentPageIndex = 1;
    ViewProgress::startLoading(view());
    loadActivityWithPageIndex(1);
    // A failed page 1 returns without a rebuild, so this call is what shows the template and the
    // draft in that case.
    reloadTable();
}

// Also called after a failed page. m_allLoaded is unchanged then, so the button stays enabled and
// another press asks for the same page.
void ActivityModelSelectViewController::refreshLoadMore()
{
    if (!m_loadMore)
        return;
    m_loadMore->setText(m_allLoaded ? KRLocalizedString(QStringLiteral("已全部加载"))
                                    : KRLocalizedString(QStringLiteral("加载更多")));
    m_loadMore->setEnabled(!m_allLoaded);
}

void ActivityModelSelectViewController::reloadTable()
{
    if (!m_rows)
        return;
    // Everything before the load-more footer is rebuilt.
    while (m_rows->count() > 2) {
        // takeAt hands over the layout item but does not delete its widget, so both are disposed
        // of. deleteLater keeps the widget alive until control is back in the event loop, in case
        // the rebuild began in its own click.
        QLayoutItem *item = m_rows->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const QStringList titles = sectionTitles();
    QPointer<ActivityModelSelectViewController> self(this);
    // Insert position, raised once per inserted widget. The template section takes 0 to 2 (header,
    // strip, gap); a draft after it takes 3 to 5 (header, cell, gap).
    int at = 0;
    for (int section = 0; section < m_dataSourceArray.size(); ++section) {
        auto *header = new QLabel(titles.value(section));
        header->setFixedHeight(40);
        header->setContentsMargins(20, 10, 0, 5);
        header->setStyleSheet(QStringLiteral("background: white; font-size: %1; color: %2;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(OutingsStyle::templateText())));
        m_rows->insertWidget(at++, header);
        const QList<KRActivityBaseInfoPtr> &outings = m_dataSourceArray.at(section);
        if (section == 0) {
            // The template strip: one picture item per template.
            auto *strip = new QWidget;
            // A height of 80 less the margins of 10 above and below leaves exactly the 60 of an
            // item.
            strip->setFixedHeight(80);
            strip->setStyleSheet(QStringLiteral("background: white;"));
            auto *items = new QHBoxLayout(strip);
            items->setContentsMargins(10, 10, 10, 10);
            items->setSpacing(5);
            for (int row = 0; row < outings.size(); ++row) {
                auto *item = new QPushButton;
                item->setFixedSize(3 * 60, 60);
                item->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ImagePlaceholder, 48, OutingsStyle::outingPlaceholderIcon()))));
                item->setIconSize(QSize(48, 48));
                item->setText(KRLocalizedString(QStringLiteral("活动规范模板")));
                item->setStyleSheet(QStringLiteral("background: %1; color: %2; border: none;").arg(Palette::css(PaletteRole::FillPale)).arg(Palette::css(OutingsStyle::templateText())));
                QObject::connect(item, &QPushButton::clicked, strip, [self, row] {
                    if (self)
                        self->selectRow(0, row);
                });
                items->addWidget(item);
            }
            items->addStretch(1);
            m_rows->insertWidget(at++, strip);
        } else {
            for (int row = 0; row < outings.size(); ++row) {
                auto *cell = new QPushButton;
                cell->setObjectName(QStringLiteral("ActivityModelSelectCell"));
                cell->setFixedHeight(80);
                // The selector by object name keeps this style off the picture and the label
                // inside the button.
                cell->setStyleSheet(QStringLiteral("#ActivityModelSelectCell { background: white; border: none; }"));
                auto *layout = new QHBoxLayout(cell);
                // 80 less 5 above and below leaves 70, the height of the cover.
                layout->setContentsMargins(10, 5, 10, 5);
                layout->setSpacing(10);
                // The outing's own cover, over the placeholder while it loads or when it has none.
                auto *picture = new KRImageView;
                picture->setObjectName(QStringLiteral("templateCover"));
                picture->setFixedSize(70, 70);
                picture->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 70, Palette::color(PaletteRole::DisabledText)));
                picture->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
                picture->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillLight)));
                picture->setImageUrl(outings.at(row)->urlOfCoverPicWithSpecification(kTemplateCoverSpec));
                auto *name = new QLabel(outings.at(row)->activityName);
                name->setWordWrap(true);
                name->setMaximumHeight(70);
                name->setStyleSheet(QStringLiteral("background: %2; font-size: %1; color: %3; padding: 4px;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::FillPale)).arg(Palette::css(OutingsStyle::templateText())));
                layout->addWidget(picture);
                layout->addWidget(name, 1);
                // Section and row are captured by value. The connection ends with the cell, and
                // the guarded pointer covers a screen that goes before its widgets.
                QObject::connect(cell, &QPushButton::clicked, cell, [self, section, row] {
                    if (self)
                        self->selectRow(section, row);
                });
                m_rows->insertWidget(at++, cell);
            }
        }
        auto *footer = new QWidget;
        footer->setFixedHeight(10);
        m_rows->insertWidget(at++, footer);
    }
    refreshLoadMore();
}
