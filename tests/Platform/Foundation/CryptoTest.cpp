#include "Platform/Foundation/Crypto.h"

#include <gtest/gtest.h>

using platform::CipherDirection;
using platform::Crypto;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A throw-away 1024-bit key made for these tests only.
const char kPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIICdgIBADANBgkqhkiG9w0BAQEFAASCAmAwggJcAgEAAoGBAOlMts5UzmpesWeA\n"
    "Uy8si1ySG84oEQnoGck/3iq7h7yh0RMYXbjlRCIxccrvJX6M70mLDNr/MKhUlN+g\n"
    "7gMOkholrFHSmdrg4wsN5Q1h687xdVVpWamoffqVYimmZ8NwsIh3wIkWzPGhyWps\n"
    "mJTtbXovRqqaK4Pq+WUs4Na6b7RVAgMBAAECgYAuG1Mlg+0naH93DQ1jjVIdgWKt\n"
    "Y426f3xZIZ4uo9E3nmNLes1K9UR53Xu3t3uZfxDrX+eygCyFl/G0IIHpaL/GuoIv\n"
    "tBT2udDPnCzTS9SeqP8aZKdpPeufctLDJSkCJgKUEt5YZ10fCOjGJRdGRLCcESBz\n"
    "T6cGWVQ7AEBgb++RIQJBAPWCwmuzuH1Gb/UP+EfHKHv44L4f+tiESIDiF1xzM5J7\n"
    "ZEei1dZQFh6pwFCS3Taxliyj1OhjVCeHfEzXqD1rTtcCQQDzRGWxH8shNaPaccrF\n"
    "jKU9tpPnHjYPSUh8L0+kUbWtuo4uK7VaT4INzPw3lizN14wPWs0nYPjjVa2mGKn5\n"
    "xoyzAkBPoqyB1vf+2rwyF44Halh9bgsoYKMzXCVQeQXu3Qdbel7axbzrGWszYwiY\n"
    "mirbNNtre3DyOFXxxIbTPhi6Y3ZdAkAP8zcbsvL1nXe91eIuq7cV4ce2yqNOw0ZO\n"
    "Zie5pWXdGzNBUbpVTos/bmZHGsCbSnuzcgergk8vUKnPDyTt7JfDAkEAv64W4LWY\n"
    "dL08ueq7sTgwHqWEh72moGRtQbht61FWZ/UJVBpHNoAL4Ps7/vN6stnh3Kw9ppPb\n"
    "UKucPd1vtWXERA==\n"
    "-----END PRIVATE KEY-----\n";
const char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDpTLbOVM5qXrFngFMvLItckhvO\n"
    "KBEJ6BnJP94qu4e8odETGF245UQiMXHK7yV+jO9Jiwza/zCoVJTfoO4DDpIaJaxR\n"
    "0pna4OMLDeUNYevO8XVVaVmpqH36lWIppmfDcLCId8CJFszxoclqbJiU7W16L0aq\n"
    "miuD6vllLODWum+0VQIDAQAB\n"
    "-----END PUBLIC KEY-----\n";

} // namespace

// Published DES vectors (the "Now is the time for all " example); the last block of each is
// the PKCS#7 padding block that a full-block input gains.
TEST(CryptoTest, DesMatchesKnownVectorsInBothModes)
{
    const QByteArray key = hex("0123456789abcdef");
    const auto cbc = Crypto::desCbc("Now is the time for all ", key, hex("1234567890abcdef"), CipherDirection::Encrypt);
    ASSERT_TRUE(cbc);
    EXPECT_EQ(cbc->toHex(), QByteArray("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277"));

    const auto ecb = Crypto::desEcb("Now is t", key, CipherDirection::Encrypt);
    ASSERT_TRUE(ecb);
    EXPECT_EQ(ecb->toHex(), QByteArray("3fa40e8a984d4815086f9a1d74c94d4e"));

    const auto empty = Crypto::desEcb({}, key, CipherDirection::Encrypt);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->toHex(), QByteArray("086f9a1d74c94d4e")) << "the empty input is one padding block";
}

TEST(CryptoTest, DesRoundTripsEveryPaddingLength)
{
    const QByteArray key("quiv7385");
    const QByteArray iv = hex("0102030405060708");
    for (int length = 0; length <= 17; ++length) {
        const QByteArray plain(length, char('a' + length));
        const auto cbc = Crypto::desCbc(plain, key, iv, CipherDirection::Encrypt);
        const auto ecb = Crypto::desEcb(plain, key, CipherDirection::Encrypt);
        ASSERT_TRUE(cbc && ecb);
        EXPECT_EQ(cbc->size(), (length / 8 + 1) * 8) << length;
        EXPECT_EQ(Crypto::desCbc(*cbc, key, iv, CipherDirection::Decrypt), plain) << length;
        EXPECT_EQ(Crypto::desEcb(*ecb, key, CipherDirection::Decrypt), plain) << length;
    }
}

TEST(CryptoTest, DesRefusesBadKeysAndBadCipherTexts)
{
    const QByteArray key("kervopax");
    const QByteArray good = *Crypto::desEcb("hello", key, CipherDirection::Encrypt);
    struct Case { QByteArray input, key; const char *why; };
    const Case cases[] = {
        {good, "short", "key of the wrong length"},
        {good.left(7), key, "cipher text not a whole number of blocks"},
        {QByteArray(), key, "empty cipher text"},
        {good, "12345678", "another key breaks the padding check"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(Crypto::desEcb(c.input, c.key, CipherDirection::Decrypt)) << c.why;
    EXPECT_FALSE(Crypto::desCbc("x", key, "1234", CipherDirection::Encrypt)) << "IV of the wrong length";
}

TEST(CryptoTest, Md5MatchesKnownDigests)
{
    EXPECT_EQ(Crypto::md5({}).toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(Crypto::md5("The quick brown fox jumps over the lazy dog").toHex(),
              QByteArray("9e107d9d372bb6826bd81d3542a419d6"));
}

TEST(CryptoTest, RsaSha1SignaturesAreDeterministicAndVerify)
{
    const auto signature = Crypto::rsaSha1Sign("pendari", kPrivateKey);
    ASSERT_TRUE(signature);
    // Made with: printf pendari | openssl dgst -sha1 -sign key.pem | base64
    EXPECT_EQ(signature->toBase64(),
              QByteArray("2Pm2mDMDrcYXbCrSLN5Pd2x1Hsm9AKA3HESOWhFmZ6a5XEZ43THB7e4bIkbLZdOepw5NLkhby5O81k0PjoeW0EZ1FZc3rWFsdOkdBqom2LPHgPcGkxdYQ8NX7Z8mAhmy+pBVJkVmxRRcz+yniUNn1xoaEoRGPAmkTfsvJ7ZxD9I="));
    EXPECT_TRUE(Crypto::rsaSha1Verify("pendari", *signature, kPublicKey));
    EXPECT_FALSE(Crypto::rsaSha1Verify("pendarj", *signature, kPublicKey)) << "other data";
    QByteArray damaged = *signature;
    damaged[5] = char(damaged[5] ^ 1);
    EXPECT_FALSE(Crypto::rsaSha1Verify("pendari", damaged, kPublicKey)) << "damaged signature";
    EXPECT_FALSE(Crypto::rsaSha1Sign("pendari", "not a key"));
    EXPECT_FALSE(Crypto::rsaSha1Verify("pendari", *signature, "not a key"));
}
