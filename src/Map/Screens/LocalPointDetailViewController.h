#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Points/Model/InterestPointData.h"

class QLabel;

// The detail of a stored interest point: its name, place and description.
class LocalPointDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit LocalPointDetailViewController(QObject *parent = nullptr);

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point);
    QLabel *nameLabel() const { return m_name; }

protected:
    void viewDidLoad() override;

private:
    void refresh();

    InterestPointDataPtr m_pointData;
    QLabel *m_name = nullptr;
    QLabel *m_detail = nullptr;
};
