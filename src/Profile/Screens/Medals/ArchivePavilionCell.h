/*
 * Declares the table row that owns the list of a group's medals and shows it in an embedded grid.
 * The collection view's data source and delegate are private bases, so hosts use only
 * setArchivementInfos() and the click callback.
 */
#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableViewCell.h"
#include "Profile/Logic/Medals/ArchivementInfo.h"

#include <QList>

#include <functional>

class QLabel;

// A row of the pavilion: the group's name over its medals, three to a line; a tap reports
// the medal's id.
class ArchivePavilionCell : public platform::TableViewCell,
                            private platform::CollectionViewDataSource,
                            private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "ArchivePavilionCell";

    ArchivePavilionCell(Style style = Style::Default, const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                        QWidget *parent = nullptr);

    const QList<ArchivementInfoPtr> &archivementInfos() const { return m_archivementInfos; }
    // Replaces the whole group; the title, the grid's frame and its cells all follow.
    void setArchivementInfos(const QList<ArchivementInfoPtr> &infos);
    // Receives the archiveID of the tapped medal. It may stay empty, and a null medal is not
    // reported.
    std::function<void(qint64 archiveId)> didClickAchivementBlock;

    QLabel *titleLabel() const { return m_titleLabel; }
    platform::CollectionView *collectionView() const { return m_collectionView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    // Runs on resize and on new medals, since the grid's height depends on both the row and the
    // count.
    void layoutGrid();

    // Items are looked up here by row, so the list and the grid must change together, as
    // setArchivementInfos() does.
    QList<ArchivementInfoPtr> m_archivementInfos;
    QLabel *m_titleLabel = nullptr;
    platform::CollectionView *m_collectionView = nullptr;
};
