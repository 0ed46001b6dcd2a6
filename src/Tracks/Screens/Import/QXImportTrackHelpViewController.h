#pragma once

#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewController.h"

class QLabel;

// The help page of the local track list's import entry: three steps from a chat application's
// file to this application.
class QXImportTrackHelpViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit QXImportTrackHelpViewController(QObject *parent = nullptr);

    QLabel *headingLabel() const { return m_heading; }
    QWidget *rule() const { return m_rule; }
    QLabel *bodyLabel() const { return m_body; }

    static QColor accentColor() { return Palette::color(PaletteRole::Brand); }
    // The body as rich text: the text with the first occurrence of each phrase in the accent.
    static QString bodyHtml(const QString &text, const QStringList &phrases);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QLabel *m_heading = nullptr;
    QWidget *m_rule = nullptr;
    QLabel *m_body = nullptr;
};
