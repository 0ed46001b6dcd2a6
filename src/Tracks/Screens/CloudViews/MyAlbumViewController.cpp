/*
 * Shows the user's own albums on top of the shared album list, adding a leading row that opens the
 * liked albums, a create button along the bottom and deletion by long press. A deletion passes
 * from the press through an action sheet and an alert to a queue of album ids, whose first entry
 * is the one request under way. Success and failure replies both take that entry off and send the
 * next, so replies must arrive in the order of sending. A created album comes back through the
 * delegate call, which reloads the list.
 */
#include "Tracks/Screens/CloudViews/MyAlbumViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Tracks/Screens/CloudViews/LikedAlubmViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Core/Network/KRError.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QPushButton>
#include <QPalette>

namespace {

// The leading row has a reuse id of its own, so that its cells, set up with an arrow and a colour,
// are not mixed with album cells.
const QString kTitleCellId = QStringLiteral("titleCell");
// Compared with the url of a failed request to tell a failed deletion from other failures.
const QString kDeletePath = QStringLiteral("deleteTrackAlbum");

using platform::keytext::text;

} // namespace

MyAlbumViewController::MyAlbumViewController(QObject *parent)
    : AlbumListViewController(TrackAlbumData::CreatedByUser, parent)
{
}

MyAlbumViewController::~MyAlbumViewController()
{
    // The token stays 0 until viewDidLoad registers the observer, so a screen whose view was never
    // loaded has nothing to remove.
    if (m_signOutObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_signOutObserver);
}

void MyAlbumViewController::viewDidLoad()
{
    AlbumListViewController::viewDidLoad();
    auto *press = new platform::LongPressGestureRecognizer(tableView());
    QPointer<MyAlbumViewController> self(this);
    press->setAction([self](platform::GestureRecognizer &gesture) {
        // A held press goes through several states; acting on Began alone asks once for each
        // press.
        if (!self || gesture.state() != platform::GestureRecognizer::State::Began)
            return;
        // The row lookup works in content coordinates, so the scroll offset is added: a press 50
        // points down a table scrolled by 200 looks up y = 250.
        const QPointF point = gesture.locationInView(self->tableView()) + self->tableView()->contentOffset();
        if (const auto indexPath = self->tableView()->indexPathForRowAtPoint(point))
            self->askToDeleteRow(indexPath->row);
    });
    m_createButton = new QPushButton(text("创建新专辑"), view());
    m_createButton->setObjectName(QStringLiteral("createAlbumButton"));
    m_createButton->setFlat(true);
    // The first arg call fills the lowest marker, %1, with the font size; the second then fills
    // %2, %3 and %4 together, in the order given.
    m_createButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: %2; color: lightgray; font-size: %1; padding: 6px;"
        " border-top: 1px solid %3; }"
        " QPushButton:pressed { color: %4; } QPushButton:disabled { color: lightgray; }").arg(KitStyle::cssFontSize(FontRole::Footnote)).arg(Palette::css(PaletteRole::FillWhisper), Palette::css(PaletteRole::SeparatorLight), Palette::css(PaletteRole::Brand)));
    const QImage normalIcon = Icons::image(IconId::AddCircle, 24, PaletteRole::Text);
    const QIcon normal(QPixmap::fromImage(normalIcon));
    const QIcon highlighted(QPixmap::fromImage(Icons::image(IconId::AddCircle, 24, PaletteRole::Brand)));
    m_createButton->setIcon(normal);
    m_createButton->setIconSize(normalIcon.size());
    // The button is also the context object of the two icon connections, so they end with it and
    // the captured raw pointer is not used after its deletion.
    QPushButton *button = m_createButton;
    connect(m_createButton, &QPushButton::pressed, button, [button, highlighted] { button->setIcon(highlighted); });
    connect(m_createButton, &QPushButton::released, button, [button, normal] { button->setIcon(normal); });
    connect(m_createButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->addNewTrackAlbum();
    });
    // The same constant places the button in viewDidLayoutSubviews; change both together, or list
    // and bar no longer fit each other.
    setBottomOffset(kBottomBarHeight);
    m_signOutObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, kSignOutTriggedNote, nullptr, [self](const platform::Notification &) {
            if (self && self->navigationController())
                self->navigationController()->popToRootViewController(true);
        });
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    loadDataAtIndex(1);
}

void MyAlbumViewController::viewDidLayoutSubviews()
{
    AlbumListViewController::viewDidLayoutSubviews();
    if (m_createButton) {
        m_createButton->setGeometry(0, view()->height() - kBottomBarHeight, view()->width(), kBottomBarHeight);
        // Brings the button in front of its sibling views, which could otherwise cover it.
        m_createButton->raise();
    }
}

void MyAlbumViewController::addNewTrackAlbum()
{
    // Checked before the editor is made, so that no screen is created with nothing to push it.
    if (!navigationController())
        return;
    auto *editor = new CreateAlbumViewController;
    editor->setOperationType(1);
    editor->setDelegate(this);
    navigationController()->pushViewController(editor, true);
}

void MyAlbumViewController::createAlbumViewControllerDidUpdateAlbumWithParameters(CreateAlbumViewController *,
                                                                                 const QVariantMap &)
{
    // The parameters sent with the call are not used to patch the list; it is loaded again, so the
    // new album appears as the server reports it.
    if (refreshControl() && tableView())
        refreshControl()->refreshControlDidStartLoading(tableView());
    else
        loadDataAtIndex(1);
}

platform::TableViewCell *MyAlbumViewController::leadingCell(platform::TableView *tableView, int)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kTitleCellId);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kTitleCellId);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    }
    // The text is set on reused cells too, while the arrow and colour, which stay with a cell, are
    // set at creation.
    cell->textLabel()->setText(text("like_album"));
    return cell;
}

void MyAlbumViewController::didSelectLeadingRow(int)
{
    if (!navigationController())
        return;
    auto *liked = new LikedAlubmViewController;
    liked->setTitle(text("like_album"));
    navigationController()->pushViewController(liked, true);
}

void MyAlbumViewController::updateEmptyState()
{
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    // The liked-albums row stays above the empty state.
    EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), text("no_albums"), 22);
}

void MyAlbumViewController::askToDeleteRow(int row)
{
    // Table rows count the leading row, m_items does not: row 3 is m_items index 2. Row 0 gives
    // index -1, for which value() returns a null album instead of reading out of range.
    const TrackAlbumDataPtr album = m_items.value(row - leadingRows());
    if (row < leadingRows() || !album)
        return;
    // The album is held by id from here on: the list may be refreshed while the questions are up.
    const qint64 albumId = album->albumId;
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<MyAlbumViewController> self(this);
    sheet->addAction({text("delete"), platform::AlertAction::Style::Destructive, [self, albumId](const platform::AlertAction &) {
                          if (self)
                              self->showDeleteAlert(albumId);
                      }});
    sheet->addAction({text("cancel"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void MyAlbumViewController::showDeleteAlert(qint64 albumId)
{
    // The album may have left the list while the action sheet was up; then there is nothing to ask
    // about.
    if (indexOfAlbumId(albumId) < 0)
        return;
    auto *alert = new QXAlertView(text("确定删除专辑吗?"), QString(), text("cancel"), text("sure"));
    QPointer<MyAlbumViewController> self(this);
    alert->setOtherButtonAction([self, albumId](AlertView *) {
        if (self)
            self->deleteAlbum(albumId);
    });
    alert->show();
}

void MyAlbumViewController::deleteAlbum(qint64 albumId)
{
    // An album already waiting is not queued twice, which would send a second request for it after
    // the first had succeeded.
    if (m_pendingDeletes.contains(albumId) || indexOfAlbumId(albumId) < 0)
        return;
    // Appended before the size is tested, so size 1 means nothing else is under way. Deleting 7
    // and then 9 gives the queue [7, 9] with only 7 sent; the reply for 7 takes it off and sends
    // 9.
    m_pendingDeletes.append(albumId);
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    setRightButtonEnabled(false);
    // The reply names no album: one deletion at a time keeps it with its album.
    if (m_pendingDeletes.size() == 1)
        albumAssistObject()->deleteTrackAlbum(albumId);
}

void MyAlbumViewController::setRightButtonEnabled(bool enabled)
{
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setEnabled(enabled);
}

void MyAlbumViewController::deleteAlbumFinished(AlbumAssistObject &, bool)
{
    if (m_pendingDeletes.isEmpty())
        return;
    // The finished id is taken off first, so that first() below is the next album and not the one
    // just answered.
    const qint64 albumId = m_pendingDeletes.takeFirst();
    if (!m_pendingDeletes.isEmpty())
        albumAssistObject()->deleteTrackAlbum(m_pendingDeletes.first());
    else
        ViewProgress::stopLoadingAnimated(messageView(), false);
    // The button comes back once the queue has run empty, not after each single deletion.
    setRightButtonEnabled(m_pendingDeletes.isEmpty());
    removeAlbumWithId(albumId);
}

void MyAlbumViewController::responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg,
                                                  quint64 page, const QString &url)
{
    // Other requests report their errors here as well; passing them to the base class keeps them
    // from taking an id off the delete queue.
    if (url != kDeletePath) {
        AlbumListViewController::responseWithErrorType(object, errorType, errMsg, page, url);
        return;
    }
    // A failed deletion leaves its album in the list and does not hold up the rest: with [7, 9],
    // an error for 7 drops it and sends 9.
    if (!m_pendingDeletes.isEmpty())
        m_pendingDeletes.removeFirst();
    if (!m_pendingDeletes.isEmpty())
        albumAssistObject()->deleteTrackAlbum(m_pendingDeletes.first());
    else
        ViewProgress::stopLoadingAnimated(messageView(), false);
    setRightButtonEnabled(m_pendingDeletes.isEmpty());
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
}
