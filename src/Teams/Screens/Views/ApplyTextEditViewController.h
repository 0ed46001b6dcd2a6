#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

class ApplyTextEditViewController;
class QLabel;
class TeamTextEditView;

class ApplyTextEditViewControllerDelegate
{
public:
    virtual ~ApplyTextEditViewControllerDelegate() = default;
    virtual void editApplyMsgViewController(ApplyTextEditViewController *screen, const QString &text) {}
};

// Where the user writes the reason of an application (joining a team, asking to be a friend)
// before the opener sends it. Nothing is sent from here: "发送" hands the text back and leaves.
class ApplyTextEditViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr quint16 kApplyTextLimit = 90;

    explicit ApplyTextEditViewController(QObject *parent = nullptr);
    ~ApplyTextEditViewController() override;

    static QString defaultTitle();
    static QString defaultTips();

    // Empty gives the default hint.
    QString tipsString() const { return m_tipsString; }
    void setTipsString(const QString &tips) { m_tipsString = tips; }
    QString preText() const { return m_preText; }
    void setPreText(const QString &text) { m_preText = text; }

    // Not owned; clear it before it goes away.
    ApplyTextEditViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ApplyTextEditViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Told the confirmed text after the delegate, for openers without a delegate object.
    void setConfirmedHandler(std::function<void(const QString &text)> handler) { m_confirmed = std::move(handler); }

    TeamTextEditView *textView() const;
    QLabel *tipsLabel() const;

    // "发送": hands the editor's text (empty too) to the opener and pops the screen.
    void rightBarButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QString m_tipsString;
    QString m_preText;
    ApplyTextEditViewControllerDelegate *m_delegate = nullptr;
    std::function<void(const QString &text)> m_confirmed;
    QPointer<TeamTextEditView> m_textView;
    QPointer<QLabel> m_tipsLabel;
};
