// Our QR links told from any other text: exact hosts and ports, each key once, the two
// ciphers of the ids, and the http links read back as https.

#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

#include "Toolbox/Services/QR/QrLinkCipher.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/PendariTest.h"

#include <QUrl>

namespace {

// An id as our links carry it: the link key, then percent escapes for "+", "/" and "=".

// A link key cipher that holds a "+", so that the escape of "%20" matters.
QString cipherWithPlus(qint64 *id)
{
    // Tries the ids from 1000 to 4999 in order and stops at the first whose cipher holds a "+".
    // The id is written only on success.
    for (qint64 candidate = 1000; candidate < 5000; ++candidate) {
        const QString cipher = DesUtil::encryptUseDES(QString::number(candidate), DesKeys::linkKey()).value();
        if (cipher.contains(u'+')) {
            *id = candidate;
            return cipher;
        }
    }
    // An empty result means that no candidate fitted and that the caller's id is untouched, so
    // callers must check for it first.
    return QString();
}

// Registers the default network settings before each test, because the hosts that count as ours
// depend on them.
class QrDecodeTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ServerEnvironment::registerDefaultNetworkSetting();
    }
};

} // namespace

// Runs whole texts through the decoder and checks the kind, the id and the kept original of each.
TEST_F(QrDecodeTest, OwnLinksTheirKindsAndIdsAgainstLookAlikes)
{
    // These ciphers are already percent-escaped, so they can be joined into a query as they are.
    // User cards carry their id in plain digits instead.
    const QString team = qrLinkCipher(4012);
    const QString track = qrLinkCipher(987654);
    struct Case
    {
        QString text;
        // As the rows show, 1 is a team link, 2 a track link, 0 a user card, and 66 any text not
        // recognised as one of these.
        qint8 type;
        // The id is 0 whenever none could be read. A kind of 0 with an id of 0 is thus a user card
        // whose id is not a number.
        qint64 id;
        const char *why;
    };
    // The look-alike team links carry the same valid cipher as the accepted ones. A result of 66
    // therefore comes from the scheme, host, port, credentials or key, and not from an id that
    // failed to decipher.
    const QList<Case> cases{
        {"https://www.pendari.app/share/share_team.htm?teamId=" + team + "&type=1", 1, 4012, "team link, cut at &"},
        {"https://www.pendari.app/share/share_team.htm?type=1&teamId=" + team, 1, 4012, "value at the end, taken whole"},
        {"https://WWW.pendari.app/share/share_team.htm?teamId=" + team, 1, 4012, "host names ignore case"},
        {"https://www.pendari.app/track/track_detail.htm?trackId=" + track, 2, 987654, "track link"},
        {"https://www.pendari.app/share/personal_card.htm?userId=77&picId=5&nickName=%E5%B1%B1", 0, 77, "user card, plain id"},
        {"https://www.pendari.app/share/personal_card.htm?userId=walker&picId=5", 0, 0, "user id not a number"},
        {"https://www.pendari.app/x.htm?teamId=" + team + "&userId=77", 1, 4012, "the team key is tested first"},
        {"https://www.pendari.app/x.htm?teamId=" + team + "&teamId=" + team + "&userId=77", 0, 77,
         "a key twice is not that link; the next key is tried"},
        {"https://www.pendari.app/x.htm?teamId=" + team + "&teamId=" + team, 66, 0, "twice and nothing else"},
        {"https://www.pendari.app/x.htm?xteamId=" + team, 66, 0, "a longer parameter name is another key"},
        {"https://www.pendari.app/news/today.htm", 66, 0, "own page without a key"},
        {"https://test.pendari.app:7202/web/share/share_team.htm?teamId=" + team, 1, 4012, "test web host with its port"},
        {"https://sim.pendari.app/web/share/share_team.htm?teamId=" + team, 1, 4012, "simulation web host"},
        {"https://test.pendari.app:7201/web/share/share_team.htm?teamId=" + team, 66, 0, "right host, wrong port"},
        {"https://test.pendari.app/web/share/share_team.htm?teamId=" + team, 66, 0, "right host, no port"},
        {"https://www.pendari.app:8443/share/share_team.htm?teamId=" + team, 66, 0, "own host on another port"},
        {"http://www.pendari.app/share/share_team.htm?teamId=" + team, 1, 4012, "http reads as our https link"},
        {"https://www.pendari.app.evil.example/share/share_team.htm?teamId=" + team, 66, 0, "own host as a prefix"},
        {"https://evil.example/www.pendari.app/share/share_team.htm?teamId=" + team, 66, 0, "own host in the path"},
        {"https://evil.example/?next=https://www.pendari.app/&teamId=" + team, 66, 0, "own host in the query"},
        {"https://www.pendari.app@evil.example/share/share_team.htm?teamId=" + team, 66, 0, "own host as a user name"},
        {"https://guest:pw@www.pendari.app/share/share_team.htm?teamId=" + team, 66, 0, "credentials are not ours"},
        {"ftp://www.pendari.app/share/share_team.htm?teamId=" + team, 66, 0, "another scheme"},
        {"pendari://www.pendari.app/?teamId=" + team, 66, 0, "a scheme of our own is no web link"},
        {"www.pendari.app/share/share_team.htm?teamId=" + team, 66, 0, "no scheme"},
        {"队伍 https://www.pendari.app/?teamId=" + team, 66, 0, "text around a link"},
        {"https://evil.example/share/personal_card.htm?userId=77", 66, 0, "user card of another host"},
        {"", 66, 0, "empty"},
    };
    for (const Case &c : cases) {
        const QRCodeDecodeObj result = QRCodeDecodeHelper::decodevexaQRCodeString(c.text);
        // The original text comes back unchanged for every row, also where an http link was read
        // as https or nothing was recognised.
        EXPECT_EQ(result.originalQrString, c.text) << c.why;
        // Compared as int because qint8 is a character type and would be printed as one. The text
        // is added since many rows differ only in their host or port.
        EXPECT_EQ(int(result.qrType), int(c.type)) << c.why << ": " << c.text.toStdString();
        EXPECT_EQ(result.decodedId, c.id) << c.why << ": " << c.text.toStdString();
    }
}

// Decodes one link before and after its host becomes the web base address. Only the setting
// changes in between, so the decoder must read it at the time of the call.
TEST_F(QrDecodeTest, TheHostInUseCountsAsOursAsWell)
{
    const QString link = "https://links.example.org:9443/w/share/share_team.htm?teamId=" + qrLinkCipher(55);
    // Shows that this host is unknown under the default settings, without which the later success
    // would prove nothing.
    EXPECT_FALSE(QRCodeDecodeHelper::isvexaQRString(link));
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://links.example.org:9443/w/"), kWebBaseUrlSetting);
    const QRCodeDecodeObj result = QRCodeDecodeHelper::decodevexaQRCodeString(link);
    EXPECT_EQ(int(result.qrType), 1);
    EXPECT_EQ(result.decodedId, 55);
}

// Checks the order of the two keys and the forms in which a cipher may arrive: escaped, unescaped,
// or with its "+" turned into a space.
TEST_F(QrDecodeTest, IdsDecipherWithTheLinkKeyThenTheGeneralKey)
{
    qint64 plusId = 0;
    const QString plus = cipherWithPlus(&plusId);
    ASSERT_FALSE(plus.isEmpty());
    QString spaced = plus;
    // Once unescaped, "%20" is a space, which the decoder has to turn back into "+" before
    // deciphering.
    spaced.replace(u'+', QLatin1String("%20"));
    const QString general = DesUtility::encryptStr(QStringLiteral("31337"));
    // The general cipher is used below without escaping, so a "%" in it would be taken for the
    // start of an escape.
    ASSERT_FALSE(general.contains(u'%'));
    struct Case
    {
        QString value;
        qint64 id;
        const char *why;
    };
    // There is no separate sign of failure: a real id of 0, a broken escape, an empty value and a
    // text that neither key deciphers all give 0.
    const QList<Case> cases{
        {qrLinkCipher(4012), 4012, "link key, escaped"},
        {DesUtil::encryptUseDES(QStringLiteral("4012"), DesKeys::linkKey()).value(), 4012, "link key, unescaped"},
        {spaced, plusId, "a '+' that came as %20"},
        {general, 31337, "the general key when the link key gives nothing"},
        {qrLinkCipher(0), 0, "an id of 0"},
        {QStringLiteral("not-a-cipher"), 0, "neither key"},
        {QStringLiteral("%ZZ"), 0, "a broken escape"},
        {QString(), 0, "empty"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QRCodeDecodeHelper::decryptUseDES(c.value), c.id) << c.why;

    // The general cipher is tried only when the link key gives 0.
    const QRCodeDecodeObj viaGeneral =
        QRCodeDecodeHelper::decodevexaQRCodeString("https://www.pendari.app/track/track_detail.htm?trackId=" + general);
    // The kind follows from the parameter name, so a track link stays kind 2 even when its id
    // needed the general key.
    EXPECT_EQ(int(viaGeneral.qrType), 2);
    EXPECT_EQ(viaGeneral.decodedId, 31337);
}

// Checks that the scheme alone is replaced, with port, path and query kept, and that other input
// comes back as it was.
TEST_F(QrDecodeTest, OnlyOurHttpLinksAreUpgraded)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // The match is narrow: an upper-case scheme or an explicit port 80 leaves even our own host's
    // link as it is. The test web host, by contrast, is upgraded with its port 7202 kept.
    const QList<Case> cases{
        {"http://www.pendari.app/share/x.htm?a=1", "https://www.pendari.app/share/x.htm?a=1"},
        {"http://test.pendari.app:7202/web/x", "https://test.pendari.app:7202/web/x"},
        {"https://www.pendari.app/x", "https://www.pendari.app/x"},
        {"http://evil.example/?www.pendari.app", "http://evil.example/?www.pendari.app"},
        {"HTTP://www.pendari.app/x", "HTTP://www.pendari.app/x"},
        {"http://www.pendari.app:80/x", "http://www.pendari.app:80/x"},
        {"plain text", "plain text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QRCodeDecodeHelper::httpToHttpsSting(c.in), c.out) << c.in.toStdString();
}
