#pragma once

#include "Tracks/Screens/CloudViews/AlbumListViewController.h"

// The albums the signed-in user liked; page 1 again every time it comes into view.
class LikedAlubmViewController : public AlbumListViewController
{
    Q_OBJECT
public:
    explicit LikedAlubmViewController(QObject *parent = nullptr);
    void viewWillAppear(bool animated) override;

protected:
    void updateEmptyState() override;
};
