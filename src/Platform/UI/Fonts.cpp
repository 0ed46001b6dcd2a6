#include "Platform/UI/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace platform::Fonts {

namespace {
Q_LOGGING_CATEGORY(lcFonts, "pendari.fonts")
}

QString applicationFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

QStringList substitutedFamilies()
{
    // Families the screens name after the phone's fonts, and the generic names Qt and style
    // sheets fall back to.
    return {QStringLiteral("Helvetica"),  QStringLiteral("Helvetica Neue"), QStringLiteral("Arial"),
            QStringLiteral("PingFang SC"), QStringLiteral("Sans Serif"),     QStringLiteral("sans-serif"),
            QStringLiteral("system-ui")};
}

bool install()
{
    const QString family = applicationFamily();
    if (!QFontDatabase::hasFamily(family)) {
        qCWarning(lcFonts) << "font family" << family << "is not installed; text takes the desktop's fonts";
        return false;
    }
    for (const QString &name : substitutedFamilies()) {
        QFont::removeSubstitutions(name);
        QFont::insertSubstitution(name, family);
    }
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
    return true;
}

} // namespace platform::Fonts
