#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>

#include "Platform/UI/ActivityIndicatorView.h"

#include <QLabel>

// Shown while the data of an older version is moved into the current stores; it has no
// controls and stays until start-up replaces the window's root.
class DataUpgradeViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit DataUpgradeViewController(QObject *parent = nullptr);

    QLabel *label() const { return m_label; }
    platform::ActivityIndicatorView *activityIndicator() const { return m_indicator; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<QLabel> m_label;
    QPointer<platform::ActivityIndicatorView> m_indicator;
};
