#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {

class ViewController;

// A desktop application that can open a file, as its desktop entry describes it.
struct DocumentApplication
{
    QString desktopId; // "org.example.Viewer.desktop"; subfolders of applications/ joined by "-"
    QString name;      // the entry's Name, localised where the entry says so
    QString exec;      // the Exec line, field codes still in it
    QString icon;
    QString entryPath; // the .desktop file
};

// The freedesktop rules for which applications open a file: the file's MIME type and its
// ancestors, the defaults and associations of every mimeapps.list, then the MimeType lists of
// the desktop entries, in the XDG folders of the environment.
namespace DesktopApplications {
// The file's type first, then its ancestors (so a KML also offers the XML and text handlers).
QStringList mimeTypesForFile(const QString &path);
// Defaults first, then added associations, then every other entry naming the type; an
// association the user removed is left out, as are hidden entries and entries without Exec.
QList<DocumentApplication> applicationsForMimeTypes(const QStringList &mimeTypes);
QList<DocumentApplication> applicationsForFile(const QString &path);
// The Exec line split into a program and its arguments with the file put in for %f/%F/%u/%U
// (appended when the line has none); deprecated codes dropped. Empty when the line is unusable.
QStringList commandFor(const DocumentApplication &application, const QString &path);
} // namespace DesktopApplications

// The document interaction controller: the "open in" menu for one file. The menu lists the
// applications for the file and hands the file to the one chosen, which is started on it.
class DocumentInteractionController : public QObject
{
    Q_OBJECT
public:
    // How the menu shows: by default an action sheet over `from`; tests install their own and
    // answer through sendToApplication or dismissMenu.
    using Presenter = std::function<void(DocumentInteractionController *controller, ViewController *from)>;
    // How the file reaches an application; finished runs on the main thread once the
    // application is done with the file (its process ended) or could not start (false).
    using Launcher = std::function<void(const DocumentApplication &application, const QString &path,
                                        std::function<void(bool started)> finished)>;

    explicit DocumentInteractionController(const QUrl &url = {}, QObject *parent = nullptr);

    static Presenter &presenter();
    static Launcher &launcher();

    QUrl URL() const { return m_url; }
    void setURL(const QUrl &url) { m_url = url; }
    QString annotation() const { return m_annotation; }
    void setAnnotation(const QString &annotation) { m_annotation = annotation; }

    // The applications for the current file.
    QList<DocumentApplication> applications() const;

    // Shows the menu over the screen's view.
    void presentOpenInMenu(ViewController *from, bool animated);
    // The menu's answers: the file goes to the application, or the menu closes without one.
    void sendToApplication(const DocumentApplication &application);
    void dismissMenu();

signals:
    void willBeginSendingToApplication(const QString &desktopId, const QString &path);
    // The application is done with the file at path (or never got it: started false).
    void didEndSendingToApplication(const QString &desktopId, const QString &path, bool started);
    void didDismissOpenInMenu();

private:
    QUrl m_url;
    QString m_annotation;
};

} // namespace platform
