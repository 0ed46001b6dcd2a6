#pragma once

#include <QString>

class QWidget;

// The main job without a display: drives the application through its work and leaves the
// results in one folder.
class OffscreenDemo
{
public:
    OffscreenDemo(QWidget &window, const QString &outputFolder);

    // Runs once the event loop turns; quits the application with 0, or 1 on any failure.
    void start();

private:
    bool writeScreen(const QString &fileName);

    QWidget &m_window;
    QString m_output;
};
