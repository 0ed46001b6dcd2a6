#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// One row of the list: an icon and a title.
struct KOEditTableItem
{
    QString title;
    QImage image;
};

// One value out of a list of items with an icon and a title (the track type, say), opened
// through showEditTableBy. A tap on another row ticks it and goes back; every tap is reported.
class KOEditTableViewController : public KorvaViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using SelectBlock = std::function<void(KOEditTableViewController *screen, qint64 row)>;

    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderHeight = 1;
    static constexpr int kImageSide = 36;

    explicit KOEditTableViewController(QObject *parent = nullptr);
    ~KOEditTableViewController() override;

    // Pushes a new list from the screen, with the items and the row currentIndex ticked (none
    // when it is not one of them); the title is "选择" when none is given. Nothing without a
    // screen or items. Returns the screen pushed.
    static KOEditTableViewController *showEditTableBy(KorvaViewController *from, const QString &title,
                                                      const QList<KOEditTableItem> &dataSource, qint64 currentIndex,
                                                      SelectBlock selectBlock);

    platform::TableView *tableView() const { return m_tableView; }
    QList<KOEditTableItem> dataSource() const { return m_dataSource; }
    void setDataSource(const QList<KOEditTableItem> &items);
    std::optional<platform::IndexPath> selectedIndexPath() const { return m_selectedIndexPath; }
    void setSelectedIndexPath(const std::optional<platform::IndexPath> &indexPath);
    SelectBlock selectBlock() const { return m_selectBlock; }
    void setSelectBlock(SelectBlock block) { m_selectBlock = std::move(block); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::TableView> m_tableView;
    QList<KOEditTableItem> m_dataSource;
    std::optional<platform::IndexPath> m_selectedIndexPath;
    SelectBlock m_selectBlock;
};
