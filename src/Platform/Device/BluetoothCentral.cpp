/*
 * Holds the parts of a Bluetooth LE central that do not depend on how the radio is reached. UUID
 * texts are brought to one spelling so that they can be compared as strings, and create() chooses
 * between an installed factory, the adapter and the simulated radio. The rest keeps a file per
 * restore identifier that lists connected peripherals. Implementations add and remove entries as
 * connections come and go, and a later central with the same identifier reads them back through
 * restorablePeripherals(). The file is read afresh for every change, so no copy of the list is
 * held in memory.
 */
#include "Platform/Device/BluetoothCentral.h"

#include "Platform/Device/BluetoothQtCentral.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

namespace platform {

Q_LOGGING_CATEGORY(lcBluetoothCentral, "pendari.platform.bluetooth")

namespace {

// The tail every 16- and 32-bit UUID shares.
const QString kBluetoothBaseTail = QStringLiteral("-0000-1000-8000-00805F9B34FB");

// A type of its own gives the factory its own Shared slot, which create() and setFactory() both
// reach.
struct BluetoothFactoryHolder
{
    // Empty means that no factory is installed, and create() then goes on to its other choices.
    BluetoothCentral::Factory factory;
};

// Maps a restore identifier to its file under the library folder. "main-central" becomes
// Bluetooth/main-central.restore, while "a/b" or ".hidden" is replaced by the 40 hex digits of its
// SHA-1, so a slash or a leading dot does not reach the path.
QString bluetoothRestoreFile(const QString &restoreIdentifier)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    // The identifier is the caller's text; only a plain one is used as a file name.
    const QString name = plain.match(restoreIdentifier).hasMatch() && !restoreIdentifier.startsWith(QLatin1Char('.'))
        ? restoreIdentifier
        : QString::fromLatin1(QCryptographicHash::hash(restoreIdentifier.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir(Paths::library()).filePath(QStringLiteral("Bluetooth/%1.restore").arg(name));
}

QVariantList readBluetoothRestoreList(const QString &restoreIdentifier)
{
    // Without an identifier nothing is restored, so no file is looked up.
    if (restoreIdentifier.isEmpty())
        return {};
    const auto archived = KeyedArchiver::unarchiveObjectWithFile(bluetoothRestoreFile(restoreIdentifier));
    // A file that yields no archived object counts as an empty list, as on a first run.
    return archived ? archived->toList() : QVariantList();
}

void writeBluetoothRestoreList(const QString &restoreIdentifier, const QVariantList &list)
{
    const QString path = bluetoothRestoreFile(restoreIdentifier);
    // The folder has to exist before the archive is written into it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // A failed write is logged and goes no further: the connection carries on, and the file simply
    // does not reflect this change.
    if (!KeyedArchiver::archiveRootObject(list, path, &error))
        qCWarning(lcBluetoothCentral) << "restore list not written:" << error;
}

} // namespace

QString bluetoothUuidString(const QString &anyForm)
{
    QString text = anyForm.trimmed().toUpper();
    // QUuid's default text form has braces; they go first because the patterns below match bare
    // digits.
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
        text = text.mid(1, text.size() - 2);
    // Upper-casing has already turned a "0x" prefix into "0X", so "0x180f" arrives as "0X180F" and
    // its second group is "180F".
    static const QRegularExpression shortForm(QStringLiteral("^(0X)?([0-9A-F]{4}|[0-9A-F]{8})$"));
    if (const auto match = shortForm.match(text); match.hasMatch()) {
        const QString digits = match.captured(2);
        // A 32-bit form whose upper half is zero is the same UUID as the 16-bit one: "0000FFE0"
        // gives "FFE0", while "12345678" stays at eight digits.
        return digits.size() == 8 && digits.startsWith(QLatin1String("0000")) ? digits.mid(4) : digits;
    }
    // A full UUID on the base shrinks to its head: "0000FFE0-0000-1000-8000-00805F9B34FB" gives
    // "FFE0". With a nonzero upper half all eight digits remain.
    if (text.size() == 36 && text.endsWith(kBluetoothBaseTail)) {
        const QString head = text.left(8);
        return head.startsWith(QLatin1String("0000")) ? head.mid(4) : head;
    }
    // Other text comes back trimmed and upper-cased but not checked, so the result need not be a
    // valid UUID.
    return text;
}

// ---- the central

BluetoothCentral::BluetoothCentral(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    // Lets the characteristic type travel through queued connections and QVariant, which look it
    // up at run time.
    qRegisterMetaType<BluetoothCharacteristic>();
}

BluetoothCentral::~BluetoothCentral() = default;

// Affects later create() calls; centrals that already exist are untouched. An empty factory brings
// the normal choice back.
void BluetoothCentral::setFactory(Factory factory)
{
    Shared<BluetoothFactoryHolder>::instance().factory = std::move(factory);
}

bool BluetoothCentral::hasAdapter()
{
    return QtBluetoothCentral::hasAdapter();
}

QStringList BluetoothCentral::settingsCommand(const QString &currentDesktop)
{
    // The variable is a colon-separated list, most specific first.
    for (const QString &name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // With "ubuntu:GNOME" the first name matches nothing and the loop moves on to the second,
        // which gives the GNOME command.
        const QString desktop = name.trimmed().toUpper();
        if (desktop == QLatin1String("GNOME") || desktop == QLatin1String("UNITY") || desktop == QLatin1String("BUDGIE"))
            return {QStringLiteral("gnome-control-center"), QStringLiteral("bluetooth")};
        if (desktop == QLatin1String("KDE"))
            return {QStringLiteral("systemsettings"), QStringLiteral("kcm_bluetooth")};
    }
    return {};
}

bool BluetoothCentral::openSystemSettings()
{
    QStringList command = settingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (command.isEmpty()) {
        qCInfo(lcBluetoothCentral) << "no Bluetooth settings known for this desktop";
        return false;
    }
    // takeFirst() removes the program from the list, so what is left in command is exactly its
    // arguments.
    const QString program = QStandardPaths::findExecutable(command.takeFirst());
    // Started directly, never through a shell.
    if (program.isEmpty() || !QProcess::startDetached(program, command)) {
        qCInfo(lcBluetoothCentral) << "the desktop's Bluetooth settings could not be opened";
        return false;
    }
    return true;
}

std::unique_ptr<BluetoothCentral> BluetoothCentral::create(const Options &options)
{
    // A holder may exist with an empty factory, so both are tested before the factory is called.
    if (Shared<BluetoothFactoryHolder>::exists()) {
        if (const Factory &factory = Shared<BluetoothFactoryHolder>::instance().factory)
            return factory(options);
    }
    if (qEnvironmentVariable("PENDARI_BLUETOOTH").toLower() != QLatin1String("simulated")) {
        // Without an adapter this central reports Bluetooth as unsupported; nothing stands in.
        if (!hasAdapter())
            qCInfo(lcBluetoothCentral) << "no Bluetooth adapter here";
        return std::make_unique<QtBluetoothCentral>(options);
    }
    qCInfo(lcBluetoothCentral) << "the simulated radio, as asked";
    SimulatedRadioMedium &medium = SimulatedRadioMedium::shared();
    // A handset to find and connect, so the device screens work without hardware.
    if (medium.devices().isEmpty())
        medium.addDevice(QStringLiteral("HM-Demo"), QStringLiteral("5E1A0D0C-0000-4000-8000-000000000001"));
    return std::make_unique<SimulatedBluetoothCentral>(options);
}

// Does nothing without a restore identifier. A peripheral already listed keeps its stored entry,
// name and address included, so reconnecting does not add a duplicate.
void BluetoothCentral::rememberConnected(const BluetoothPeripheral *peripheral, const QString &address)
{
    if (m_options.restoreIdentifier.isEmpty() || !peripheral)
        return;
    QVariantList list = readBluetoothRestoreList(m_options.restoreIdentifier);
    for (const QVariant &entry : std::as_const(list)) {
        if (entry.toMap().value(QStringLiteral("identifier")).toString() == peripheral->identifier())
            return;
    }
    list.append(QVariantMap{{QStringLiteral("identifier"), peripheral->identifier()},
                            {QStringLiteral("name"), peripheral->name()},
                            {QStringLiteral("address"), address}});
    writeBluetoothRestoreList(m_options.restoreIdentifier, list);
}

void BluetoothCentral::forgetConnected(const BluetoothPeripheral *peripheral)
{
    if (m_options.restoreIdentifier.isEmpty() || !peripheral)
        return;
    QVariantList list = readBluetoothRestoreList(m_options.restoreIdentifier);
    const auto removed = list.removeIf([&](const QVariant &entry) {
        return entry.toMap().value(QStringLiteral("identifier")).toString() == peripheral->identifier();
    });
    // The file is rewritten only when an entry was really removed.
    if (removed > 0)
        writeBluetoothRestoreList(m_options.restoreIdentifier, list);
}

QList<BluetoothCentral::Restorable> BluetoothCentral::restorablePeripherals() const
{
    QList<Restorable> peripherals;
    for (const QVariant &entry : readBluetoothRestoreList(m_options.restoreIdentifier)) {
        const QVariantMap map = entry.toMap();
        const QString identifier = map.value(QStringLiteral("identifier")).toString();
        // An entry that is not a map, or lacks an identifier, reads as an empty text here and is
        // skipped.
        if (!identifier.isEmpty())
            peripherals.append({identifier, map.value(QStringLiteral("name")).toString(),
                                map.value(QStringLiteral("address")).toString()});
    }
    return peripherals;
}

} // namespace platform
