/*
 * Shows the user's albums in a pop-up, lets them create one in place, and sends the chosen tracks
 * to the album they tap. Construction builds the views and requests page 1; each full page
 * requests the next until a short one arrives. A created album waits in m_newAlbum until the
 * server returns its id, then becomes row 0. A tap hands the work to an AlbumAddRequest, which
 * lives on after the pop-up is dismissed and reports to the opener, while list and create failures
 * are reported by the pop-up itself.
 */
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kCellId = QStringLiteral("Cell");
const QColor kGreen = Palette::color(PaletteRole::Brand);

using platform::keytext::text;

// The add request outlives the pop-up, which closes as soon as an album is tapped.
class AlbumAddRequest : public QObject, public AlbumAssistObjectDelegate
{
public:
    // Takes its own copies of what it needs: a weak pointer to the opener and a shared pointer to
    // the album. Nothing here refers back to the pop-up. The object has no parent and frees itself
    // in finish.
    AlbumAddRequest(QObject *opener, TrackAlbumDataPtr album) : m_opener(opener), m_album(std::move(album))
    {
        m_object = std::make_unique<AlbumAssistObject>(this);
    }

    void send(const QList<qint64> &trackIds) { m_object->addTrackToAlbum(m_album ? m_album->albumId : 0, trackIds); }

    void assistObjectAddTrackToAlbumFinished(AlbumAssistObject &) override { finish(true, std::nullopt); }
    void responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64, const QString &) override
    {
        // A network error passes no message, which tells the opener that the text did not come
        // from the server.
        finish(false, errorType == KRError::kNetworkErrorCode ? std::nullopt : std::optional<QString>(errMsg));
    }

private:
    void finish(bool success, const std::optional<QString> &message)
    {
        // The opener may have been destroyed while the request was running. The QPointer is then
        // null, dynamic_cast of null gives null, and the outcome is dropped.
        if (auto *delegate = dynamic_cast<AddTrackToAlbumViewDelegate *>(m_opener.data()))
            delegate->collectTrackSuccess(success, m_album, message);
        // finish runs inside a callback from m_object, which this object owns. Deleting at once
        // would destroy the caller while it is still on the stack, so deletion waits for the event
        // loop.
        deleteLater();
    }

    QPointer<QObject> m_opener;
    TrackAlbumDataPtr m_album;
    std::unique_ptr<AlbumAssistObject> m_object;
};

} // namespace

// ---- pop-up

AddTrackToAlbumView::AddTrackToAlbumView() : QXAlertView(text("收藏到专辑"), QString(), QString(), QString())
{
    // The views must exist before loadAlbums runs, because it places the activity indicator on the
    // table and reads the table's rectangle.
    stepContentView();
    setDismissWhenTouchedBackground(true);
    loadAlbums();
}

AddTrackToAlbumView::~AddTrackToAlbumView()
{
    // This object is the table's data source and delegate, so both links are cut before it goes
    // away. The pointer is already null if the table was destroyed first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_nameAlert)
        m_nameAlert->dismiss();
}

void AddTrackToAlbumView::stepContentView()
{
    const QSize screen = platform::screenSize();
    // The pop-up takes 80% of the screen width up to 480: a 400 wide screen gives 320, a 1000 wide
    // one gives 480. The height follows the same pattern with 60% and 640.
    const int width = qMin(int(0.8 * screen.width()), 480);
    const int height = qMin(int(0.6 * screen.height()), 640);
    m_contentView = new QWidget;
    m_contentView->setFixedSize(width, height);
    m_contentView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_createButton = new QPushButton(text("创建轨迹专辑"), m_contentView);
    m_createButton->setFlat(true);
    m_createButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AddCircle, 20))));
    m_createButton->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; text-align: left;"
                                                 " border: none; background: transparent; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
    m_createButton->setGeometry(5, 0, width, 40);
    QPointer<AddTrackToAlbumView> self(this);
    connect(m_createButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->addNewAlbum();
    });
    auto *line = new QWidget(m_contentView);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::SeparatorLight)));
    line->setGeometry(2, 40, qMax(0, width - 4), 1);
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, m_contentView);
    m_tableView->setBackgroundColor(Qt::transparent);
    // The table starts below the 40 high button and the 1 high line, so 41 is both its top and the
    // amount taken off its height.
    m_tableView->setGeometry(0, 41, width, qMax(0, height - 41));
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    setContentView(m_contentView);
}

void AddTrackToAlbumView::loadAlbums()
{
    // Must come before requestPage, which uses this object without checking it. A repeated
    // loadAlbums replaces the object and starts again with an empty list.
    m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    if (m_indicatorView)
        m_indicatorView->deleteLater();
    m_indicatorView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, m_tableView);
    const QPoint centre = m_tableView->rect().center();
    // A 30 by 30 square whose centre sits 40 above the middle of the table.
    m_indicatorView->setGeometry(centre.x() - 15, centre.y() - 40 - 15, 30, 30);
    m_indicatorView->show();
    m_indicatorView->startAnimating();
    m_albumsArray.clear();
    requestPage(1);
}

void AddTrackToAlbumView::requestPage(quint64 page)
{
    // Without a logged-in user the request is sent with user id 0.
    const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
    m_albumAssistObject->requestTrackAlbumList(user ? user->uid : 0, 1, PageInfo{qint16(page), qint16(kPageSize)});
}

void AddTrackToAlbumView::stopIndicator()
{
    if (m_indicatorView) {
        m_indicatorView->stopAnimating();
        m_indicatorView->deleteLater();
        m_indicatorView = nullptr;
    }
}

void AddTrackToAlbumView::requestTrackAlbumListFinished(AlbumAssistObject &, const std::optional<TrackAlbumList> &albums,
                                                        quint64 currentPage)
{
    // A missing list counts as an empty page, so it also ends the paging below.
    const TrackAlbumList page = albums.value_or(TrackAlbumList());
    // Page 1 starts the list afresh, while later pages are appended in the order they arrive.
    if (currentPage <= 1)
        m_albumsArray.clear();
    m_albumsArray.append(page);
    if (m_tableView)
        m_tableView->reloadData();
    // A user may keep more albums than one page holds: the rest follow page by page.
    if (page.size() >= kPageSize) {
        // With 250 albums the pages hold 100, 100 and 50, and the third ends the loop. With
        // exactly 200, a third, empty page is needed to learn that there are no more. The
        // indicator keeps turning until then.
        requestPage(currentPage + 1);
        return;
    }
    stopIndicator();
}

void AddTrackToAlbumView::addNewAlbum()
{
    // One name prompt at a time: the QPointer becomes null again when the alert is destroyed.
    if (m_nameAlert)
        return;
    auto *alert = new QXMultilineAlertView(text("创建轨迹专辑"), QString(), text("取消"), text("确定"));
    alert->setLengthLimit(kNameLimit);
    alert->setAllowMultipleLine(false);
    // The prompt stays open when a button is pressed, so a rejected name can be corrected. Each
    // button action therefore has to call dismiss itself.
    alert->setDismissWhenTouchedButton(false);
    QPointer<AddTrackToAlbumView> self(this);
    alert->setCancelButtonAction([](AlertView *shown) { shown->dismiss(); });
    alert->setOtherButtonAction([self](AlertView *shown) {
        auto *nameAlert = static_cast<QXMultilineAlertView *>(shown);
        const QString name = nameAlert->textView()->toPlainText();
        if (name.isEmpty()) {
            ViewProgress::showMessage(nameAlert, text("专辑名称不能为空"));
            return;
        }
        // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
        // uses two of the 30.
        if (name.size() > kNameLimit) {
            ViewProgress::showMessage(nameAlert, text("专辑名称超过规定字数"));
            return;
        }
        nameAlert->dismiss();
        // The prompt may outlive the pop-up, so the weak pointer is checked before the album is
        // created.
        if (self)
            self->createAlbumWithName(name);
    });
    m_nameAlert = alert;
    alert->show();
}

void AddTrackToAlbumView::createAlbumWithName(const QString &name)
{
    // Held aside until the server answers, because the album has no id yet and could not be used
    // as the target of an add request.
    m_newAlbum = std::make_shared<TrackAlbumData>();
    m_newAlbum->name = name;
    m_newAlbum->privacy = 0;
    m_newAlbum->cover = 0;
    m_newAlbum->desc = QString();
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("name"), name);
    parameters.insert(QStringLiteral("privacy"), 0);
    m_albumAssistObject->updateTrackAlbumWithAlbumInfo(parameters);
}

void AddTrackToAlbumView::updateTrackAlbumFinishedAlbumId(AlbumAssistObject &, qint64 albumId)
{
    // Without a pending album there is nothing to attach the id to, so the answer is ignored.
    if (!m_newAlbum)
        return;
    m_newAlbum->albumId = albumId;
    // The array grows before the table is told, so that numberOfRowsInSection already counts the
    // new album when row 0 is inserted.
    m_albumsArray.prepend(m_newAlbum);
    m_newAlbum.reset();
    if (m_tableView) {
        m_tableView->insertRowsAtIndexPaths({platform::IndexPath{0, 0}});
    }
}

void AddTrackToAlbumView::assistObjectAddTrackToAlbumFinished(AlbumAssistObject &)
{
    report(true, std::nullopt);
}

void AddTrackToAlbumView::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64,
                                                const QString &)
{
    // Listing and creating go through the same assist object, so a failure of either arrives here.
    stopIndicator();
    m_newAlbum.reset();
    report(false, errorType == KRError::kNetworkErrorCode ? std::nullopt : std::optional<QString>(errMsg));
}

void AddTrackToAlbumView::report(bool success, const std::optional<QString> &message)
{
    if (AddTrackToAlbumViewDelegate *delegate = addTrackDelegate())
        delegate->collectTrackSuccess(success, m_selectedAlbum, message);
}

void AddTrackToAlbumView::removeAddAlbumView()
{
    dismiss();
}

int AddTrackToAlbumView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_albumsArray.size());
}

platform::TableViewCell *AddTrackToAlbumView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    // The cast holds because AddTrackCell is the one type this class creates under kCellId.
    auto *cell = static_cast<AddTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell) {
        cell = new AddTrackCell(kCellId);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // value() returns a null pointer for a row outside the array instead of asserting as at()
    // would.
    cell->setTrackAlbumData(m_albumsArray.value(indexPath.row));
    return cell;
}

void AddTrackToAlbumView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const TrackAlbumDataPtr album = m_albumsArray.value(indexPath.row);
    if (!album)
        return;
    m_selectedAlbum = album;
    // The request gets the opener, the album and the track ids directly, so dismissing the pop-up
    // below does not cut it short. Its result goes from the request to the opener without passing
    // through this view.
    auto *request = new AlbumAddRequest(m_addTrackDelegate.data(), album);
    request->send(m_trackIDs);
    dismiss();
}
