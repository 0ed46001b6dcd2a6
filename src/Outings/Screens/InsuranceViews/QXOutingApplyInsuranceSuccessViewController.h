#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QUrl>

#include <functional>
#include <optional>

class AKGradientButton;
class KRButton;
class QLabel;
namespace platform {
class ImageView;
}

// "提交成功": what happens next with the leader's application, the leaders' chat group, and
// the confirm button that reports the outing's new insurance state and closes the stack.
class QXOutingApplyInsuranceSuccessViewController : public KorvaViewController
{
    Q_OBJECT
public:
    // Opens the group-card address; false when no program takes it. By default the
    // desktop's handler; tests swap it.
    using GroupOpener = std::function<bool(const QUrl &url)>;

    explicit QXOutingApplyInsuranceSuccessViewController(QObject *parent = nullptr);

    // Its back closes the whole insurance stack; an edge swipe would return to the sent form.
    bool interactivePopShouldBegin() override { return false; }

    bool isNoExemption() const { return m_isNoExemption; }
    void setIsNoExemption(bool noExemption) { m_isNoExemption = noExemption; }
    qint64 totalFreeDay() const { return m_totalFreeDay; }
    void setTotalFreeDay(qint64 days) { m_totalFreeDay = days; }
    qint64 leftDay() const { return m_leftDay; }
    void setLeftDay(qint64 days) { m_leftDay = days; }
    // The configured group number unless set.
    qint64 leaderGroupNum() const;
    void setLeaderGroupNum(qint64 number) { m_leaderGroupNum = number; }
    void setGroupOpener(GroupOpener opener) { m_groupOpener = std::move(opener); }

    bool isAuthenticationLeader() const;
    QString successMessage() const;

    QLabel *successMessageLabel() const { return m_successMessageLabel; }
    QLabel *leftDayLabel() const { return m_leftDayLabel; }
    KRButton *leaderGroupNumButton() const { return m_leaderGroupNumButton; }

    void openQQqun();
    bool joinGroup();
    void dismiss();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupView();

    bool m_isNoExemption = false;
    qint64 m_totalFreeDay = 0;
    qint64 m_leftDay = 0;
    std::optional<qint64> m_leaderGroupNum;
    GroupOpener m_groupOpener;
    platform::ImageView *m_successImageView = nullptr;
    QLabel *m_successLabel = nullptr;
    QLabel *m_successMessageLabel = nullptr;
    QLabel *m_leftDayLabel = nullptr;
    KRButton *m_leaderGroupNumButton = nullptr;
    AKGradientButton *m_makeSureButton = nullptr;
};
