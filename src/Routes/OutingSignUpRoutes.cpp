/*
 * Installs the openers of the emergency contact editor and the phone check. Both screens report
 * through a delegate while the callers pass a plain function, so a small relay object sits between
 * them. Each relay is a QObject child of its screen: it registers itself as the delegate, forwards
 * the result and is deleted along with the screen.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/Views/BindPhoneViewController.h"
#include "Routes/RouteSupport.h"
#include "Safety/Emergency/NSEmergencyUser.h"
#include "Safety/SOSViews/SOSAddEmergencyViewController.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace {

// Hands the contact editor's result to the sign-up form; it goes with the editor.
class EmergencyContactRelay : public QObject, public SOSAddEmergencyViewControllerDelegate
{
public:
    EmergencyContactRelay(SOSAddEmergencyViewController *editor, std::function<void(const QString &)> added)
        : QObject(editor), m_editor(editor), m_added(std::move(added))
    {
        editor->setDelegate(this);
    }
    ~EmergencyContactRelay() override
    {
        // When the editor itself is being destroyed, Qt clears the QPointer before deleting the
        // children, so no call reaches a half-destroyed editor. The delegate is reset only if the
        // relay goes first.
        if (m_editor)
            m_editor->setDelegate(nullptr);
    }

    void didAddEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user) override
    {
        // A null contact is not reported; a real one is handed over in its string form.
        if (user && m_added)
            m_added(user->emergencyUserString());
    }

private:
    QPointer<SOSAddEmergencyViewController> m_editor;
    std::function<void(const QString &)> m_added;
};

// Hands the code check's report, with the checked number, to whoever opened it.
class PhoneCheckRelay : public QObject, public BindPhoneViewControllerDelegate
{
public:
    PhoneCheckRelay(BindPhoneViewController *screen, std::function<void(bool, const QString &)> done)
        : QObject(screen), m_done(std::move(done))
    {
        screen->setDelegate(this);
    }

    void bindPhoneViewController(BindPhoneViewController *, bool finished, const QString &phoneNumber) override
    {
        // A check that did not finish is reported too, with false, so the caller must look at the
        // flag before using the number.
        if (m_done)
            m_done(finished, phoneNumber);
    }

private:
    std::function<void(bool, const QString &)> m_done;
};

} // namespace

// The screens of other subsystems the sign-up form opens.
void installOutingSignUpRoutes(AppRoutes &routes)
{
    routes.pushOutingEmergencyContactEditor.install(
        [](platform::ViewController *from, const QString &contact, std::function<void(const QString &)> added) {
            auto *editor = new SOSAddEmergencyViewController;
            editor->setDisableDelete(true);
            // An empty contact opens the editor without a user to start from; otherwise the string
            // is turned back into a contact first.
            if (!contact.isEmpty())
                editor->setEmergencyUser(NSEmergencyUser::initWithString(contact));
            // The pointer is not kept, because the editor owns the relay as its parent.
            new EmergencyContactRelay(editor, std::move(added));
            routes::push(from, editor);
        });
    routes.presentOutingPhoneCheck.install([](platform::ViewController *from, const QString &phone, int codeType,
                                              std::function<void(bool, const QString &)> done) {
        auto *screen = new BindPhoneViewController;
        // The cast would wrap a negative type, turning -1 into 4294967295, so callers must pass 0
        // or more.
        screen->authCodeType = quint32(codeType);
        screen->toVerifyPhoneNum = phone;
        new PhoneCheckRelay(screen, std::move(done));
        routes::present(from, screen);
    });
}
