#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/TableView.h"

#include <QHash>
#include <QImage>
#include <QPointer>

class AssetGroupViewController;

class AssetGroupViewControllerDelegate
{
public:
    virtual ~AssetGroupViewControllerDelegate() = default;
    // The delegate dismisses the list.
    virtual void didSelectGroup(AssetGroupViewController *screen, const platform::PhotoCollection &group) {}
};

// The photo albums to choose one from: a row per album with its newest photo, its name and
// how many photos it holds. Presented as the root of a stack of its own, which it closes
// with its back button.
class AssetGroupViewController : public KorvaViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 90;
    static constexpr int kPosterHeight = 78;

    explicit AssetGroupViewController(QObject *parent = nullptr);
    ~AssetGroupViewController() override;

    const QList<platform::PhotoCollection> &groups() const { return m_groups; }
    void setGroups(const QList<platform::PhotoCollection> &groups);
    void setDelegate(AssetGroupViewControllerDelegate *delegate) { m_delegate = delegate; }
    void backItemTapped();
    platform::TableView *tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    struct GroupFacts
    {
        int photos = 0;
        platform::PhotoAsset poster;
    };
    void requestPoster(int row);

    QList<platform::PhotoCollection> m_groups;
    QList<GroupFacts> m_facts;
    QHash<QString, QImage> m_posters;
    QList<platform::PhotoLibrary::RequestId> m_requests;
    AssetGroupViewControllerDelegate *m_delegate = nullptr;
    QPointer<platform::TableView> m_tableView;
};
