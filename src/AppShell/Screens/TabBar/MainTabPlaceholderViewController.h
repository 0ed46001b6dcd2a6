#pragma once

#include "Controls/Screens/KorvaViewController.h"

class QLabel;

// Stands in for a screen whose subsystem is not built here: a plain screen with its title.
class MainTabPlaceholderViewController : public KorvaViewController
{
    Q_OBJECT
public:
    // tabType is the tab it stands for, or -1 for a screen outside the tabs.
    MainTabPlaceholderViewController(int tabType, const QString &title, QObject *parent = nullptr);

    int tabType() const { return m_tabType; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int m_tabType;
    QLabel *m_label = nullptr;
};
