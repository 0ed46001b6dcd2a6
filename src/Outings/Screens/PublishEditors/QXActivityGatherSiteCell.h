/*
 * Declares a table row that keeps a gather site and the three labels that show it.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

class QLabel;

// One gather site in the basic info list: its ordinal, its name and its time.
class QXActivityGatherSiteCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("QXActivityGatherSiteCell");
    // The second row of labels ends at 34 + 30 = 64, so a smaller height would cut it.
    static constexpr double kRowHeight = 65;

    explicit QXActivityGatherSiteCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    KRActivityGatherSitePtr gatherSite() const { return m_gatherSite; }
    // Null clears the name and time. The ordinal label is left alone and has to be filled through
    // rangOfGatherSiteLabel(). Call this again after changing the site's time, since a resize does
    // not read it anew.
    void setGatherSite(const KRActivityGatherSitePtr &site);

    QLabel *rangOfGatherSiteLabel() const { return m_rangOfGatherSiteLabel; }
    QLabel *siteNameLabel() const { return m_siteNameLabel; }
    QLabel *gatherTimeLabel() const { return m_gatherTimeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    KRActivityGatherSitePtr m_gatherSite;
    QLabel *m_rangOfGatherSiteLabel = nullptr;
    QLabel *m_siteNameLabel = nullptr;
    QLabel *m_gatherTimeLabel = nullptr;
};
