/*
 * Edits a working list of chosen tags, m_selectedTags, through the text field and through taps on
 * the two sections of a collection view. Changes to either list go through reload, which redraws
 * the sections from them. Hot tags come from the stored list first and are replaced when the
 * server's reply arrives in getRouteTags. The track info itself is written only in
 * saveTheTrackInfo, so leaving the screen by another way drops the edits.
 */
#include "Tracks/Screens/Detail/TrackTagEditViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Collections/CollectionHeaders.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QMouseEvent>

namespace {


} // namespace

TrackTagEditViewController::TrackTagEditViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

TrackTagEditViewController::~TrackTagEditViewController()
{
    // The pending request goes with its object; its reply reaches nobody.
    m_assistObject.reset();
    // The collection view belongs to the view and may outlive this object, so it must not call
    // back into it. The pointer is null when the view went first or was never loaded.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
}

void TrackTagEditViewController::setTrackInfo(const KorvaTrackInfoPtr &info)
{
    // Setting the same track again keeps the edits made so far; a different one, or null, replaces
    // the chosen tags.
    if (info == m_trackInfo)
        return;
    m_trackInfo = info;
    m_selectedTags = info ? info->trackTag() : QStringList();
    reload();
}

void TrackTagEditViewController::setTagArray(const QStringList &tags)
{
    // A repeated non-empty list keeps the user's edits, while an empty list is taken each time and
    // clears the chosen tags.
    if (tags == m_tagArray && !m_tagArray.isEmpty())
        return;
    m_tagArray = tags;
    m_selectedTags = tags;
    reload();
}

void TrackTagEditViewController::reload()
{
    // The call is handed to the main thread, so the screen may be gone when it runs. Before
    // viewDidLoad there is no collection view and nothing happens; viewDidLoad loads the data
    // itself.
    QPointer<TrackTagEditViewController> self(this);
    Helper::mainThreadExcute([self] {
        if (self && self->m_collectionView)
            self->m_collectionView->reloadData();
    });
}

void TrackTagEditViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("标签")));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    QPointer<TrackTagEditViewController> self(this);
    navigationItem()->setRightBarButtonItem(new AKBarButtonItem(KRLocalizedString(QStringLiteral("确定")),
                                                                platform::BarButtonItem::Style::Plain,
                                                                [self](platform::BarButtonItem *) {
                                                                    if (self)
                                                                        self->saveTheTrackInfo();
                                                                }));
    m_textField = new QLineEdit(view());
    m_textField->setFont(TrackTagCollectionViewCell::tagFont());
    m_textField->setPlaceholderText(KRLocalizedString(QStringLiteral("输入标签")));
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; padding-left: 15px; }"));
    connect(m_textField, &QLineEdit::returnPressed, this, [self] {
        if (self)
            self->textFieldEndEdit();
    });

    platform::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = QMarginsF(15, 0, 15, 10);
    m_collectionView = new platform::CollectionView(layout, view());
    platform::setBackgroundColor(m_collectionView, Palette::color(PaletteRole::Background));
    m_collectionView->setContentInset(QMarginsF(0, 10, 0, 0));
    // Registered before the data source is set, since cellForItemAtIndexPath dequeues by this
    // identifier.
    m_collectionView->registerClass(TrackTagCollectionViewCell::kReuseIdentifier,
                                    [] { return new TrackTagCollectionViewCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    // A tap outside the field ends the typing.
    m_collectionView->installEventFilter(this);

    // The stored tags fill the section until the reply comes, and stay if the request fails. Both
    // the store and the request go by the track's type, so the track has to be set before the view
    // loads.
    m_hotTags = hotTagsFromCacheByTrackType(trackType());
    m_assistObject = std::make_unique<TrackAssistObject>(this);
    m_assistObject->getRouteTags(trackType());
    // Called by hand because the method returns early until the collection view exists, so an
    // earlier layout pass has placed nothing.
    viewDidLayoutSubviews();
    m_collectionView->reloadData();
}

void TrackTagEditViewController::viewDidLayoutSubviews()
{
    if (!m_collectionView)
        return;
    // The content starts below the status and navigation bars only when a visible navigation bar
    // is there; otherwise it starts at 0.
    const int top = navigationController() && !navigationController()->isNavigationBarHidden()
                        ? platform::kStatusBarHeight + platform::kNavigationBarHeight
                        : 0;
    m_textField->setGeometry(0, top, view()->width(), TracksStyle::kRowHeight);
    m_collectionView->setGeometry(0, top + TracksStyle::kRowHeight, view()->width(), std::max(0, view()->height() - top - TracksStyle::kRowHeight));
}

bool TrackTagEditViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only the focus is dropped: the typed text stays in the field, and the press goes on to the
    // base class instead of being consumed here.
    if (event->type() == QEvent::MouseButtonPress && watched == m_collectionView && m_textField && m_textField->hasFocus())
        m_textField->clearFocus();
    return KorvaViewController::eventFilter(watched, event);
}

void TrackTagEditViewController::textFieldEndEdit()
{
    if (!m_textField)
        return;
    // Taken as typed, and compared exactly below: "Run" and "run" count as two tags.
    const QString text = m_textField->text();
    if (text.isEmpty())
        return;
    // A duplicate leaves the text in the field, so the user can change it; only an added tag
    // clears the field.
    if (m_selectedTags.contains(text)) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("该标签已添加")));
        return;
    }
    m_selectedTags.append(text);
    reload();
    m_textField->clear();
}

void TrackTagEditViewController::saveTheTrackInfo()
{
    // Text typed but not confirmed with Return is added first. When it is a duplicate, the message
    // appears and saving goes on with the list as it is.
    textFieldEndEdit();
    if (m_trackInfo)
        m_trackInfo->setTrackTag(m_selectedTags);
    // Filled before the block runs, so the opener can read the result from within it.
    m_retuernSelectedTagArray = m_selectedTags;
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    if (m_didSaveBlock)
        m_didSaveBlock();
}

QString TrackTagEditViewController::cacheKeyForTrackType(qint8 type)
{
    // Each type has its own entry: type 3 is kept under "hottagCacheInfo_3".
    return QStringLiteral("hottagCacheInfo_%1").arg(int(type));
}

void TrackTagEditViewController::cacheHotTags(const QStringList &tags, qint8 type)
{
    // An empty list never overwrites the tags remembered earlier.
    if (tags.isEmpty())
        return;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(tags, cacheKeyForTrackType(type));
    defaults.synchronize();
}

QStringList TrackTagEditViewController::hotTagsFromCacheByTrackType(qint8 type)
{
    return platform::UserDefaults::standardUserDefaults().objectForKey(cacheKeyForTrackType(type)).toStringList();
}

void TrackTagEditViewController::getRouteTags(TrackAssistObject &, const std::optional<QStringList> &tags,
                                              const NetworkAssistResponse &response)
{
    // An empty list or a failed request leaves the remembered tags on screen.
    if (!response.isSuccess() || !tags || tags->isEmpty())
        return;
    m_hotTags = *tags;
    reload();
    cacheHotTags(*tags, trackType());
}

int TrackTagEditViewController::numberOfSectionsInCollectionView(platform::CollectionView *)
{
    // Section 0 holds the chosen tags and section 1 the hot ones; the methods below rely on these
    // numbers.
    return 2;
}

int TrackTagEditViewController::numberOfItemsInSection(platform::CollectionView *, int section)
{
    if (section == 0)
        return int(m_selectedTags.size());
    if (section == 1)
        return int(m_hotTags.size());
    return 0;
}

platform::CollectionViewCell *TrackTagEditViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<TrackTagCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(TrackTagCollectionViewCell::kReuseIdentifier, indexPath));
    // A row past the end gives an empty string through value() instead of an out-of-range access.
    // Text and style are both set each time, as a reused cell may come from the other section.
    const QStringList &list = indexPath.section == 0 ? m_selectedTags : m_hotTags;
    cell->setTrackTag(list.value(indexPath.row));
    cell->setStyle(indexPath.section == 0 ? 1 : 0);
    return cell;
}

QWidget *TrackTagEditViewController::viewForSupplementaryElementOfKind(platform::CollectionView *, const QString &,
                                                                       const platform::IndexPath &indexPath)
{
    auto *header = new TitleCollectionReusableView;
    header->cTitleLabel()->setText(KRLocalizedString(indexPath.section == 0 ? QStringLiteral("已添加") : QStringLiteral("热门标签")));
    return header;
}

void TrackTagEditViewController::didSelectItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // Checked because removeAt needs a valid row, unlike value() in the branch below.
        if (indexPath.row >= 0 && indexPath.row < m_selectedTags.size())
            m_selectedTags.removeAt(indexPath.row);
    } else if (indexPath.section == 1) {
        // An empty result also covers a row past the end, so neither case adds a tag.
        const QString tag = m_hotTags.value(indexPath.row);
        if (tag.isEmpty())
            return;
        if (m_selectedTags.contains(tag)) {
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("该标签已添加")));
            return;
        }
        // The tag is not taken out of the hot list, so it then stands in both sections and a
        // second tap reports it as added.
        m_selectedTags.append(tag);
    }
    reload();
}

QSizeF TrackTagEditViewController::sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    const QStringList &list = indexPath.section == 0 ? m_selectedTags : m_hotTags;
    // The extra 40 leaves 20 on each side of the centred text, the right side giving room to the
    // delete mark: text 60 wide makes a chip of 100. In a view 320 wide no chip exceeds 300. The
    // font must be the one the chip draws with, or the text would not fit.
    const double width = TextSizing::widthWithFont(list.value(indexPath.row), TrackTagCollectionViewCell::tagFont()) + 40;
    return QSizeF(std::min(width, collectionView->width() - 20.0), 30);
}

QSizeF TrackTagEditViewController::referenceSizeForHeaderInSection(platform::CollectionView *collectionView, int)
{
    return QSizeF(collectionView->width(), 50);
}
