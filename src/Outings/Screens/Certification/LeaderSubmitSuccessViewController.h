#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

// "提交成功": shown in the application form's place once an application was sent, with the
// leaders' chat group, whose number a tap copies.
class LeaderSubmitSuccessViewController : public KorvaViewController
{
    Q_OBJECT
public:
    // User defaults key of the group number; registered with the application's group.
    static inline const QString kLeaderGroupNumberKey = QStringLiteral("leaderChatGroupNumber");
    static inline const QString kDefaultLeaderGroupNumber = QStringLiteral("486517203");

    explicit LeaderSubmitSuccessViewController(QObject *parent = nullptr);
    static QString leaderGroupNumber();

    void qqBtnClick();
    QPushButton *qqButton() const { return m_qqBtn; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<QWidget> m_block;
    QPointer<QWidget> m_picture;
    QPointer<QLabel> m_titleLb;
    QPointer<QLabel> m_firstLb;
    QPointer<QLabel> m_secondLb;
    QPointer<QPushButton> m_qqBtn;
};
