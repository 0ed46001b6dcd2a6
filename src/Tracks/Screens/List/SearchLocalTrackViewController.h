/*
 * Declares a page that acts as its own search bar delegate, table data source and table delegate,
 * so events from the bar and questions from the table arrive at the same object. Accessors expose
 * the widgets and the current item list for reading, while the list of stored tracks stays private
 * behind allLocalTracks().
 */
#pragma once

#include "Controls/Search/SearchNaviBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

class QLabel;
class TrackDataManager;

// The full-screen search over the stored tracks: the word is looked for in every track's name
// and description when the return key is tapped; a result opens the track.
class SearchLocalTrackViewController : public platform::ViewController,
                                       public SearchNaviBarDelegate,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit SearchLocalTrackViewController(QObject *parent = nullptr);
    ~SearchLocalTrackViewController() override;

    SearchNaviBar *naviBar() const { return m_naviBar; }
    platform::TableView *tableView() const { return m_tableView; }
    // A reference to the live member, not a snapshot: copy it if it has to survive a change of the
    // list or the end of the screen.
    const QList<KorvaTrackInfoPtr> &items() const { return m_items; }
    bool hasReadStore() const { return m_loaded; }
    // Null until the label has been created, because the field starts out null.
    QLabel *resultInfoLabel() const { return m_resultInfoLabel; }
    static bool hideNavigationBarOnViewAppear() { return true; }

    void searchKey(const QString &key);
    // Static, so the answer can depend on no state of a particular screen.
    static bool isContainKey(const QString &key, const QString &text);
    void updateResult();

    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // Each section gets the same height of 20; both arguments are ignored.
    double heightForHeaderInSection(platform::TableView *tableView, int section) override { return 20; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    const QList<KorvaTrackInfoPtr> &allLocalTracks();

    SearchNaviBar *m_naviBar = nullptr;
    // Turns null by itself when the table is destroyed, so test it before use.
    QPointer<platform::TableView> m_tableView;
    QList<KorvaTrackInfoPtr> m_items;
    QList<KorvaTrackInfoPtr> m_allLocalTracks;
    // Reported by hasReadStore(). An empty list alone could not tell an unread store from one
    // without tracks.
    bool m_loaded = false;
    bool m_searched = false;
    QLabel *m_resultInfoLabel = nullptr;
};
