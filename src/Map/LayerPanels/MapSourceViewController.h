#pragma once

#include "Map/Sources/KRMapSource.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

// The map source manager: every source the user may choose, the common one ticked. A tap
// makes a source the common one, a swipe deletes a source the user added, and the bar button
// adds one from a name and a tile address with {x}, {y} and {z}.
class MapSourceViewController : public platform::ViewController,
                                private platform::TableViewDataSource,
                                private platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit MapSourceViewController(QObject *parent = nullptr);
    ~MapSourceViewController() override;

    const QList<KRMapSourcePtr> &sources() const { return m_sources; }
    platform::TableView *tableView() const { return m_tableView; }
    void reloadSources();
    void selectSourceAtIndex(int index);
    // False for the sources that ship with the application.
    bool canDeleteSourceAtIndex(int index) const;
    void deleteSourceAtIndex(int index);
    // A new source, when the name is not empty and the address is an http(s) tile template.
    // Returns the error to show, empty on success.
    QString addSource(const QString &name, const QString &tileTemplate);
    // The bar button: asks for the name and the address.
    void addSourceTapped();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    QList<KRMapSourcePtr> m_sources;
    platform::TableView *m_tableView = nullptr;
};
