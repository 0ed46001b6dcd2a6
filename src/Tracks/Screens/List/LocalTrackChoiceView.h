#pragma once

#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QWidget>

#include <functional>

class LocalTrackChoiceView;

class LocalTrackChoiceViewDeledate
{
public:
    virtual ~LocalTrackChoiceViewDeledate() = default;
    // Asked for a tap at the page's limit; true when the delegate took the tap over (it calls
    // response with true to check the track).
    virtual bool shouldSelectedTrack(LocalTrackChoiceView *page, const KorvaTrackInfoPtr &track,
                                     std::function<void(bool)> response) = 0;
};

// The local page of the local-or-cloud choice: every stored track with a check box; the
// chosen ones in the order they were chosen.
class LocalTrackChoiceView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit LocalTrackChoiceView(QWidget *parent = nullptr);
    ~LocalTrackChoiceView() override;

    const QList<KorvaTrackInfoPtr> &allLocalTracks() const { return m_allLocalTracks; }
    const QList<KorvaTrackInfoPtr> &localSelectedArray() const { return m_localSelectedArray; }
    void clearSelection();
    // Cloud track ids whose local copies are checked.
    void setDefaultSelectedIds(const QList<qint64> &ids);
    qint64 selectCountLimit() const { return m_selectCountLimit; }
    void setSelectCountLimit(qint64 limit) { m_selectCountLimit = limit; }
    void setDelegate(LocalTrackChoiceViewDeledate *delegate) { m_delegate = delegate; }
    platform::TableView *localTableView() const { return m_localTableView; }

    void tapRowAtIndex(int row);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void checkIsSelectedWithTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void select(const KorvaTrackInfoPtr &track);

    QList<KorvaTrackInfoPtr> m_allLocalTracks;
    QList<KorvaTrackInfoPtr> m_localSelectedArray;
    QList<qint64> m_defaultSelectedIds;
    qint64 m_selectCountLimit = -1;
    LocalTrackChoiceViewDeledate *m_delegate = nullptr;
    platform::TableView *m_localTableView = nullptr;
};
