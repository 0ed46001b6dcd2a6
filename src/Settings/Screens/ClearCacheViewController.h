#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QStringList>

// Shows how much disk the map tile cache takes and empties either the downloaded-file caches
// or the map tile cache, off the main thread.
class ClearCacheViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit ClearCacheViewController(QObject *parent = nullptr);

    QStringList items() const { return m_items; }
    QString MapCacheString() const { return m_mapCacheString; }
    // "%.2fMB" of the bytes in decimal megabytes.
    static QString mapCacheText(qint64 bytes);

    void getMapCache();
    // Run on a background queue; the screen hears back on the main thread.
    static void clearDownloadFileCache();
    static void clearMapCache();
    void showSuccess();
    bool isClearing() const { return m_clearing; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override
    {
        return 44;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

signals:
    void clearingFinished();

protected:
    void viewDidLoad() override;

private:
    QStringList m_items;
    QString m_mapCacheString;
    bool m_clearing = false;
};
