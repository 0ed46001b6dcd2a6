#pragma once

#include <QWidget>

// The root view shown until the root tab bar exists.
class LaunchPlaceholderView : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchPlaceholderView(QWidget *parent = nullptr);
};
