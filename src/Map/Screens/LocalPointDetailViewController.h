#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Points/Model/InterestPointData.h"

class QLabel;
class QPushButton;

// The detail of a stored interest point: its name, place and description, with the way to
// change it and to browse its attachments.
class LocalPointDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit LocalPointDetailViewController(QObject *parent = nullptr);

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point);
    QLabel *nameLabel() const { return m_name; }
    QPushButton *attachmentsButton() const { return m_attachments; }
    // Pushes the editor for the point (edit mode) or its attachment browser.
    void openEditor();
    void openAttachments();
    void openMap();
    QPushButton *mapButton() const { return m_map; }
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void refresh();

    InterestPointDataPtr m_pointData;
    QLabel *m_name = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_attachments = nullptr;
    QPushButton *m_map = nullptr;
};
