#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testing_support {

// A desktop of the test's own: its MIME associations in a temporary folder, none from the
// machine, until it goes. installHandlerFor registers a program for a URL scheme, as
// installing one would.
class FakeDesktop
{
public:
    FakeDesktop()
    {
        for (const char *name : kVariables)
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("data"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_folder.filePath(QStringLiteral("none"))));
        QDir().mkpath(m_folder.filePath(QStringLiteral("config")));
    }
    ~FakeDesktop()
    {
        for (int i = 0; i < int(m_saved.size()); ++i) {
            if (m_saved.at(i))
                qputenv(kVariables[i], *m_saved.at(i));
            else
                qunsetenv(kVariables[i]);
        }
    }
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    // An installed program, <scheme>.desktop, named the scheme's default.
    bool installHandlerFor(const QString &scheme)
    {
        return installEntry(scheme + QStringLiteral(".desktop"))
               && appendAssociations("[Default Applications]\nx-scheme-handler/" + scheme.toUtf8() + "=" + scheme.toUtf8()
                                     + ".desktop\n");
    }
    // A desktop entry of that id (a relative path below the applications folder).
    bool installEntry(const QString &id)
    {
        const QString path = m_folder.filePath(QStringLiteral("data/applications/") + id);
        QDir().mkpath(QFileInfo(path).path());
        QFile entry(path);
        if (!entry.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        entry.write("[Desktop Entry]\nType=Application\nName=Handler\nExec=true %u\n");
        return true;
    }
    // Lines added to the user's association file.
    bool appendAssociations(const QByteArray &text)
    {
        QFile list(m_folder.filePath(QStringLiteral("config/mimeapps.list")));
        if (!list.open(QIODevice::Append | QIODevice::Text))
            return false;
        return list.write(text) == text.size();
    }

private:
    static constexpr const char *kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    QTemporaryDir m_folder;
    QList<std::optional<QByteArray>> m_saved;
};

} // namespace testing_support
