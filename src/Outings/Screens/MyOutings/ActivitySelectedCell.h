#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

class KRImageView;
class QLabel;

namespace platform {
class ImageView;
}

// An outing in a choice of outings used as templates: the choice mark, the cover and the name.
// The owner of the list decides which row is marked; a row given another outing starts unmarked.
class ActivitySelectedCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivitySelectedCell");
    static constexpr int kCoverSpecification = 34;

    explicit ActivitySelectedCell(QWidget *parent = nullptr);

    const KRActivityBaseInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityBaseInfoPtr &activityInfo);
    bool hasSelected() const { return m_hasSelected; }
    void setHasSelected(bool hasSelected);

    platform::ImageView *SelectedStatueImageView() const { return m_selectedStatueImageView; }
    KRImageView *activityImageView() const { return m_activityImageView; }
    QLabel *activityTitleLabel() const { return m_activityTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadView();

    KRActivityBaseInfoPtr m_activityInfo;
    bool m_hasSelected = false;
    platform::ImageView *m_selectedStatueImageView = nullptr;
    KRImageView *m_activityImageView = nullptr;
    QLabel *m_activityTitleLabel = nullptr;
};
