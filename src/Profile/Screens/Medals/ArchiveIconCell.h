/*
 * Declares the collection cell that ArchivePavilionCell creates, reuses and refills through
 * setArchiveInfo().
 */
#pragma once

#include "Platform/UI/CollectionView.h"
#include "Profile/Logic/Medals/ArchivementInfo.h"

class KRImageView;
class QLabel;

// One medal of a group: its picture over its name.
class ArchiveIconCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    // ArchivePavilionCell registers and dequeues the cell under this one key.
    static constexpr const char *kReuseIdentifier = "ArchiveIconCell";
    // Passed to the image view together with the picture's file id.
    static constexpr int kPictureSpec = 34;

    explicit ArchiveIconCell(QWidget *parent = nullptr);

    ArchivementInfoPtr archiveInfo() const { return m_archiveInfo; }
    void setArchiveInfo(const ArchivementInfoPtr &archiveInfo);
    KRImageView *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Null before the first setArchiveInfo() and after a null one.
    ArchivementInfoPtr m_archiveInfo;
    KRImageView *m_iconView = nullptr;
    QLabel *m_nameLabel = nullptr;
};
