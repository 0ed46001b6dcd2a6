#pragma once

#include "Outings/Screens/DetailViews/OutingDetailLocationTagView.h"
#include "Outings/Screens/Rows/QXOutingBaseCell.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

// The places row of the outing detail: start, type tags, destination and one line per gather
// site with a navigate button. Every frame comes from the outing's KRActivityInfoLayout.
class QXOutingLocationCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("outingLocationCell");
    // Gets the tapped button; buttonTag() of it is the gather site's index.
    using NavigateAction = std::function<void(QAbstractButton *button)>;

    explicit QXOutingLocationCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                  QWidget *parent = nullptr);

    // The text of one gather site: its name (this system's outings only), then "(HH:mm)".
    static QString togatherPlaceTimeStringForActivity(const KRActivityBaseInfo &activityInfo,
                                                      const KRActivityGatherSite &site);

    void setActivityInfo(const KRActivityInfoPtr &activityInfo);
    // The gather site index a navigate button stands for (-1 for none).
    static int buttonTag(const QAbstractButton *button);
    // Taps go to action on the next turn of the event loop, while target lives.
    void setNavigateTarget(QObject *target, NavigateAction action);

    // Applies the layout's frames (also on every resize).
    void setupLayout();
    // The row width the layout was computed for (tests lay the row out at other widths).
    void setLayoutWidth(double width) { m_layoutWidth = width; }

    // The bordered card behind the row, as high as the layout's content.
    platform::ImageView *card() const { return m_card; }
    QLabel *promptFromLabel() const { return m_promptFromLabel; }
    QLabel *promptToLabel() const { return m_promptToLabel; }
    QLabel *fromLabel() const { return m_fromLabel; }
    QLabel *toLabel() const { return m_toLabel; }
    OutingDetailLocationTagView *tagView() const { return m_tagView; }
    // First the first row's views, then one per further gather site.
    QList<QLabel *> gatherTitleLabels() const { return m_gatherTitleLabels; }
    QList<QLabel *> gatherLabels() const { return m_gatherLabels; }
    QList<QPushButton *> gatherLabelsNaviButtons() const { return m_gatherLabelsNaviButtons; }

    void tapNaviButton(QAbstractButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void creatGatherSiteLabels();
    QPushButton *makeNaviButton(int tag);

    platform::ImageView *m_card = nullptr;
    QLabel *m_promptFromLabel = nullptr;
    QLabel *m_promptToLabel = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    OutingDetailLocationTagView *m_tagView = nullptr;
    QLabel *m_promptLocationLabel = nullptr;
    QLabel *m_locationLabel = nullptr;
    QPushButton *m_navigateButton = nullptr;
    QList<QLabel *> m_gatherTitleLabels;
    QList<QLabel *> m_gatherLabels;
    QList<QPushButton *> m_gatherLabelsNaviButtons;
    QPointer<QObject> m_target;
    NavigateAction m_action;
    double m_layoutWidth = 0;
};
