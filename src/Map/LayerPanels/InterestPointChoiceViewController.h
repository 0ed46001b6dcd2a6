#pragma once

#include "Points/Model/InterestPointData.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QSet>

// The interest point chooser: the stored points with check marks. In its map mode (pointSel)
// confirming marks the chosen points as shown on every map, unmarks those chosen on entry but
// no longer, saves both and rebuilds the points every map shows.
class InterestPointChoiceViewController : public platform::ViewController,
                                          private platform::TableViewDataSource,
                                          private platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kMultipleChoice = 2;

    explicit InterestPointChoiceViewController(QObject *parent = nullptr);
    ~InterestPointChoiceViewController() override;

    int selectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode) { m_selectionMode = mode; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    QList<qint64> defaultSelectedIds() const { return m_defaultSelectedIds; }
    void setDefaultSelectedIds(const QList<qint64> &ids);
    bool pointSel() const { return m_pointSel; }
    void setPointSel(bool pointSel) { m_pointSel = pointSel; }

    const InterestPointList &points() const { return m_points; }
    bool isChosen(qint64 pointId) const { return m_chosen.contains(pointId); }
    void toggleRow(int row);
    // The confirm button.
    void confirm();
    platform::TableView *tableView() const { return m_tableView; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    int m_selectionMode = kMultipleChoice;
    int m_style = 0;
    QList<qint64> m_defaultSelectedIds;
    bool m_pointSel = false;
    InterestPointList m_points;
    QSet<qint64> m_chosen;
    platform::TableView *m_tableView = nullptr;
};
