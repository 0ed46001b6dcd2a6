#pragma once

#include <QImage>

#include "Platform/UI/TableView.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class TypeChoiceTableView;

// One type entry: what the row shows, and the caller's own value to map it back.
struct TypeChoiceItem
{
    QString title;
    QString imageName;
    QVariant value;
    // Drawn instead of the named image when set (lists with their own icon sets).
    QImage image;
};

class TypeChoiceTableViewDelegate
{
public:
    virtual ~TypeChoiceTableViewDelegate() = default;
    virtual void didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item) {}
};

// The type filter list: entries with an icon and a title, the current one ticked, shown as the
// content of a drop-down panel (ChoicePopupView). A tap closes the panel and then tells the
// delegate; anywhere else a tap reports nothing.
class TypeChoiceTableView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kDefaultCellHeight = 44;

    explicit TypeChoiceTableView(QWidget *parent = nullptr);
    ~TypeChoiceTableView() override;

    platform::TableView *tableView() const { return m_tableView; }
    QList<TypeChoiceItem> items() const { return m_items; }
    void setItems(const QList<TypeChoiceItem> &items);
    // 0: 44 points.
    double cellHeight() const { return m_cellHeight; }
    void setCellHeight(double height);
    // The caller sets it at each opening; a tap does not move it.
    quint64 currentSelectedIndex() const { return m_currentSelectedIndex; }
    void setCurrentSelectedIndex(quint64 index);
    // Not owned; clear it before it goes away.
    TypeChoiceTableViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TypeChoiceTableViewDelegate *delegate) { m_delegate = delegate; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::TableView *m_tableView = nullptr;
    QList<TypeChoiceItem> m_items;
    double m_cellHeight = 0;
    quint64 m_currentSelectedIndex = 0;
    TypeChoiceTableViewDelegate *m_delegate = nullptr;
};
