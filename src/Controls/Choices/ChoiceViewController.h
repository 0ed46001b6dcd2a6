#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class ChoiceViewController;

class ChoiceViewControllerDelegate
{
public:
    virtual ~ChoiceViewControllerDelegate() = default;
    virtual void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                    const std::optional<platform::IndexPath> &indexPath)
    {
    }
};

// One value out of a list of texts or images, the current one ticked. A tap reports the row
// (to the delegate, then to the block) and goes back; going back by the bar reports nothing.
class ChoiceViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using SelectedIndexBlock = std::function<void(ChoiceViewController *screen, quint64 index)>;

    static constexpr double kRowHeight = 44;
    static constexpr double kMinimumHeaderHeight = 40;

    explicit ChoiceViewController(QObject *parent = nullptr);
    ~ChoiceViewController() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    // When not empty, these decide the number of rows.
    QList<QImage> imageItems() const { return m_imageItems; }
    void setImageItems(const QList<QImage> &images);
    quint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(quint64 index);
    QString headerTitle() const { return m_headerTitle; }
    // Also measures the header.
    void setHeaderTitle(const QString &title);
    double titleHeight() const { return m_titleHeight; }
    // The caller's row that opened the list, handed back in the report.
    std::optional<platform::IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_indexPath = indexPath; }
    // Not owned; clear it before it goes away.
    ChoiceViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ChoiceViewControllerDelegate *delegate) { m_delegate = delegate; }
    SelectedIndexBlock selectedIndexBlock() const { return m_selectedIndexBlock; }
    void setSelectedIndexBlock(SelectedIndexBlock block) { m_selectedIndexBlock = std::move(block); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void reload();

    QStringList m_items;
    QList<QImage> m_imageItems;
    quint64 m_selectedIndex = 0;
    QString m_headerTitle;
    double m_titleHeight = 0;
    std::optional<platform::IndexPath> m_indexPath;
    ChoiceViewControllerDelegate *m_delegate = nullptr;
    SelectedIndexBlock m_selectedIndexBlock;
};
