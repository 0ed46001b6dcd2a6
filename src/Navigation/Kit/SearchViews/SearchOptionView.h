#pragma once

#include "Navigation/Screens/SearchViews/SearchOptionCell.h"
#include "Navigation/Services/Districts/NSAreaModel.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;
class SearchOptionView;
namespace platform {
class ImageView;
}

class SearchOptionViewDataSouce
{
public:
    virtual ~SearchOptionViewDataSouce() = default;
    // The rows of a list: area nodes (NSAreaModelPtr) for 0, track type codes for 1, sort
    // texts for 2.
    virtual QVariantList itemsWithType(SearchOptionView *view, qint8 optionType) = 0;
};

class SearchOptionViewDelegate
{
public:
    virtual ~SearchOptionViewDelegate() = default;
    // The item: the area node, the track type code, or the sort row as a number.
    virtual void searchOptionViewDidChoose(SearchOptionView *view, qint8 optionType, const QVariant &item,
                                           const QString &title) = 0;
};

// The drop-down panel of the cloud track search: the area in three columns, the track type or
// the sort order. It only collects a choice.
class SearchOptionView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    enum OptionType : qint8 { Area = 0, TrackType = 1, SortOrder = 2 };
    static constexpr int kRowHeight = 44;

    explicit SearchOptionView(QWidget *parent = nullptr);
    ~SearchOptionView() override;

    // Both held weakly.
    void setDataSource(SearchOptionViewDataSouce *dataSource) { m_dataSource = dataSource; }
    void setDelegate(SearchOptionViewDelegate *delegate) { m_delegate = delegate; }

    qint8 optionType() const { return m_optionType; }
    void setOptionType(qint8 type);
    // Preselects the path of a node, once per view.
    void setSelectedArea(const NSAreaModelPtr &area);
    NSAreaModelPtr selectedArea() const { return m_selectedArea; }
    qint8 selectedTrackType() const { return m_selectedTrackType; }
    void setSelectedTrackType(qint8 type) { m_selectedTrackType = type; }
    qint64 selectedQueue() const { return m_selectedQueue; }
    NSAreaModelPtr firstSelectedArea() const { return m_firstSelectedArea; }
    NSAreaModelPtr secondSelectedArea() const { return m_secondSelectedArea; }
    NSAreaModelPtr thirdSelectedArea() const { return m_thirdSelectedArea; }
    double viewDefaultHeight() const { return m_viewDefaultHeight; }
    const QVariantList &items() const { return m_items; }

    QWidget *areaOptionView();
    platform::TableView *areaFirstTableView();
    platform::TableView *areaSecondTableView();
    platform::TableView *areaThirdTableView();
    platform::TableView *typeOrQueueTableView();

    // Taps a row of one of the lists as the user would.
    void chooseRow(platform::TableView *table, int row);
    bool rowIsChosen(platform::TableView *table, int row);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // A column showing its cells takes a pending preselection scroll.
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;

private:
    NSAreaModelPtr countryArea();
    NSAreaModelPtr areaAt(platform::TableView *table, int row);
    platform::TableView *makeTable(QWidget *parent, const QRect &frame, const QColor &background);
    void scrollPendingRow(platform::TableView *table);
    qint64 *pendingRowOf(platform::TableView *table);

    qint8 m_optionType = Area;
    QVariantList m_items;
    NSAreaModelPtr m_firstSelectedArea, m_secondSelectedArea, m_thirdSelectedArea;
    NSAreaModelPtr m_countryArea;
    NSAreaModelPtr m_selectedArea;
    qint64 m_firstSelectedRow = 0, m_secondSelectedRow = 0, m_thirdSelectedRow = 0;
    qint8 m_selectedTrackType = 0;
    qint64 m_selectedQueue = 0;
    double m_viewDefaultHeight = 0;
    SearchOptionViewDelegate *m_delegate = nullptr;
    SearchOptionViewDataSouce *m_dataSource = nullptr;
    QPointer<QWidget> m_areaOptionView;
    QPointer<platform::TableView> m_areaFirstTableView, m_areaSecondTableView, m_areaThirdTableView;
    QPointer<platform::TableView> m_typeOrQueueTableView;
};

Q_DECLARE_METATYPE(NSAreaModelPtr)
